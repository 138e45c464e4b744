option(TAVOLEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVOLEX_TSAN "Build with ThreadSanitizer (not together with TAVOLEX_SANITIZE)" OFF)

if(TAVOLEX_SANITIZE AND TAVOLEX_TSAN)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: use two build folders")
endif()

# Line tables are all a sanitizer's report needs (file, line and function of each frame);
# the full debug information took a third of each compile. TAVOLEX_FULL_DEBUG_INFO=ON keeps
# it, for a debugger's view of variables.
option(TAVOLEX_FULL_DEBUG_INFO "Full debug information in the sanitizer builds" OFF)
if((TAVOLEX_SANITIZE OR TAVOLEX_TSAN) AND NOT TAVOLEX_FULL_DEBUG_INFO)
  add_compile_options(-g1)
endif()

if(TAVOLEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' records make a program millions of relocations long, which a position-
  # independent program applies every time it starts (half its start-up); the tests start
  # the system's programs thousands of times, so these are linked at fixed addresses.
  add_link_options(-no-pie)
  # The tests spend most of their processor time in the system's own programs (the editor
  # drawing its windows, tvx compiling packages), which run faster optimised a little; the
  # tests' own code then stays unoptimised and without UndefinedBehaviorSanitizer's checks
  # (tests/CMakeLists.txt), which makes the compile shorter too. Only a Debug build is changed
  # (an optimised build keeps its own level). Off by default: with it, the editor's corner-drag
  # display test has failed on a loaded two-core machine and the cause is not found yet.
  option(TAVOLEX_SANITIZE_OPTIMIZE "Optimise the system's code a little in the sanitizer build" OFF)
  if(TAVOLEX_SANITIZE_OPTIMIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(TAVOLEX_SYSTEM_AT_O1 ON)
    add_compile_options(-O1)
  endif()
endif()

if(TAVOLEX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
