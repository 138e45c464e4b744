# Run by CTest as it starts (see TestSuites.cmake): lists the program's suites and adds one
# test per suite. Set by the caller: program, script (the caller, whose settings the list
# follows), listing (the cached list), isolated (suites run test by test), long (suites known
# to run long), environment,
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
  # `cost` orders the start: CTest starts the costlier entries first, so that a long one does
  # not begin last and run alone at the end. The times of its last run replace it; until there
  # are any (a fresh clone) a suite known to be long counts most, then an entry that runs
  # programs on a display or the system's tools, a test of a suite run test by test, and a
  # batch of short suites last.
  macro(add_entry name filter disabled timeout cost)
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
           "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"${working}\" TIMEOUT ${timeout}"
           " COST ${cost} ENVIRONMENT \"${environment}\" DISABLED ${disabled}${lock})\n")
  endmacro()

  # Short suites run a few to a process: each start and end of a sanitized program costs a
  # good part of a second. A suite that runs programs on a display, or the system's tools, is
  # long: it runs on its own, as do suites that hold a resource. The batch's time-out grows
  # with its suites.
  set(batch "")
  set(batch_size 0)
  macro(flush_batch)
    if(batch_size EQUAL 1)
      add_entry("${batch}" "${batch}.*" FALSE 900 10)
    elseif(batch_size GREATER 1)
      list(GET batch 0 batch_first)
      math(EXPR batch_more "${batch_size} - 1")
      list(TRANSFORM batch APPEND ".*" OUTPUT_VARIABLE batch_filters)
      string(JOIN ":" batch_filter ${batch_filters})
      math(EXPR batch_timeout "900 + 300 * ${batch_more}")
      add_entry("${batch_first}+${batch_more}" "${batch_filter}" FALSE ${batch_timeout} 20)
    endif()
    set(batch "")
    set(batch_size 0)
  endmacro()
  macro(add_suite name)
    string(FIND "${name}" "Display" suite_display_at)
    string(FIND "${name}" "Tvx" suite_tvx_at)
    set(suite_alone FALSE)
    set(suite_cost 60)
    if(suite_display_at GREATER -1 OR suite_tvx_at EQUAL 0)
      set(suite_alone TRUE)
    endif()
    if("${name}" IN_LIST long)
      set(suite_alone TRUE)
      set(suite_cost 100)
    endif()
    foreach(pair IN LISTS locks)
      string(FIND "${pair}" "${name}=" pair_at)
      if(pair_at EQUAL 0)
        set(suite_alone TRUE)
      endif()
    endforeach()
    if(suite_alone)
      add_entry("${name}" "${name}.*" FALSE 900 ${suite_cost})
    else()
      list(APPEND batch "${name}")
      math(EXPR batch_size "${batch_size} + 1")
      if(batch_size EQUAL 8)
        flush_batch()
      endif()
    endif()
  endmacro()

  set(suite "")
  set(suite_has_enabled FALSE)
  string(REPLACE "\n" ";" lines "${output}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "  #.*" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(next_suite "${CMAKE_MATCH_1}")
      if(suite_has_enabled)
        add_suite("${suite}")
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
        add_entry("${suite}.${test}" "${suite}.${test}" TRUE 900 0)
      elseif("${suite}" IN_LIST isolated)
        add_entry("${suite}.${test}" "${suite}.${test}" FALSE 900 40)
      else()
        set(suite_has_enabled TRUE)
      endif()
    endif()
  endforeach()
  if(suite_has_enabled)
    add_suite("${suite}")
  endif()
  flush_batch()
  file(WRITE "${listing}" "${entries}")
endif()

include("${listing}")
