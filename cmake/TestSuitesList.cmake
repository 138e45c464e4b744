# Run by CTest as it starts (see TestSuites.cmake): lists the program's suites and adds one
# test per suite. Set by the caller: program, script (the caller, whose settings the list
# follows), listing (the cached list), isolated (suites run test by test), environment,
# working (the folder the tests run in), locks (suite=resource pairs).
cmake_policy(VERSION 3.25)

if(NOT EXISTS "${program}")
  # Not built: one test that fails, naming the program.
  add_test([==[${program}]==] "${program}")
  return()
endif()

if(NOT EXISTS "${listing}" OR "${program}" IS_NEWER_THAN "${listing}"
   OR "${script}" IS_NEWER_THAN "${listing}" OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${listing}")
  execute_process(COMMAND "${program}" --gtest_list_tests
                  WORKING_DIRECTORY "${working}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status
                  TIMEOUT 600)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${status}):\n${errors}")
  endif()

  set(entries "")
  # No regular expression in here: a match would overwrite the CMAKE_MATCH_1 that the caller's
  # loop reads after calling it.
  macro(add_entry name filter disabled)
    set(lock "")
    string(FIND "${name}" "." entry_dot)
    if(entry_dot GREATER -1)
      string(SUBSTRING "${name}" 0 ${entry_dot} entry_suite)
    else()
      set(entry_suite "${name}")
    endif()
    foreach(pair IN LISTS locks)
      string(FIND "${pair}" "=" pair_equals)
      if(pair_equals GREATER 0)
        string(SUBSTRING "${pair}" 0 ${pair_equals} pair_suite)
        math(EXPR pair_resource_at "${pair_equals} + 1")
        string(SUBSTRING "${pair}" ${pair_resource_at} -1 pair_resource)
        if(pair_suite STREQUAL entry_suite)
          set(lock " RESOURCE_LOCK ${pair_resource}")
        endif()
      endif()
    endforeach()
    string(APPEND entries
           "add_test([==[${name}]==] \"${program}\" [==[--gtest_filter=${filter}]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"${working}\" TIMEOUT 900"
           " ENVIRONMENT \"${environment}\" DISABLED ${disabled}${lock})\n")
  endmacro()

  set(suite "")
  set(suite_has_enabled FALSE)
  string(REPLACE "\n" ";" lines "${output}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "  #.*" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(next_suite "${CMAKE_MATCH_1}")
      if(suite_has_enabled)
        add_entry("${suite}" "${suite}.*" FALSE)
      endif()
      set(suite "${next_suite}")
      set(suite_has_enabled FALSE)
      if(suite MATCHES "(^|/)DISABLED_")
        set(suite_disabled TRUE)
      else()
        set(suite_disabled FALSE)
      endif()
    elseif(line MATCHES "^  (.+)$" AND NOT suite STREQUAL "")
      set(test "${CMAKE_MATCH_1}")
      if(suite_disabled OR test MATCHES "^DISABLED_")
        add_entry("${suite}.${test}" "${suite}.${test}" TRUE)
      elseif("${suite}" IN_LIST isolated)
        add_entry("${suite}.${test}" "${suite}.${test}" FALSE)
      else()
        set(suite_has_enabled TRUE)
      endif()
    endif()
  endforeach()
  if(suite_has_enabled)
    add_entry("${suite}" "${suite}.*" FALSE)
  endif()
  file(WRITE "${listing}" "${entries}")
endif()

include("${listing}")
