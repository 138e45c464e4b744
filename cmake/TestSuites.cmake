# CTest runs a test program once per few suites (--gtest_filter=<suite>.*:...), not once per
# test: a sanitized program spends a good part of a second starting and ending (mapping the
# whole system, the leak check's scan), which over two thousand tests was most of the test
# run. Up to eight short suites share a run, named after the first (<suite>+<more>); a suite
# whose name says Display or begins with Tvx (programs on a display, the system's tools) runs
# on its own.
#
# tavolex_add_suites(<target> [ISOLATED <suite>...] [LONG <suite>...]
#                    [ENVIRONMENT <var=value>...] [LOCKS <suite>=<resource>...])
#
# The suites are listed when CTest starts (the program's --gtest_list_tests, again only when
# the program is newer than the last list). Suites named in ISOLATED run test by test, each in
# its own process: their tests leave process-wide state that a later test of theirs would
# meet. Disabled tests stay listed, one CTest entry each, shown as not run. A suite named in
# LOCKS holds that resource (RESOURCE_LOCK) while it runs: a fixed port that two suites
# cannot take at once. A suite named in LONG is known to run long (a minute or more on two
# cores): it runs on its own, and CTest starts it among the first, so that it does not keep a
# batch of short suites long nor run alone at the end.
function(tavolex_add_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ISOLATED;LONG;ENVIRONMENT;LOCKS")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_listing.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
"set(program \"$<TARGET_FILE:${target}>\")
set(script \"${script}\")
set(listing \"${listing}\")
set(isolated \"${arg_ISOLATED}\")
set(long \"${arg_LONG}\")
set(environment \"${arg_ENVIRONMENT}\")
set(locks \"${arg_LOCKS}\")
set(working \"${CMAKE_CURRENT_BINARY_DIR}\")
include(\"${CMAKE_SOURCE_DIR}/cmake/TestSuitesList.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
