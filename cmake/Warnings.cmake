option(TAVOLEX_WERROR "Treat warnings in the system's own code as errors" OFF)

function(tavolex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TAVOLEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
