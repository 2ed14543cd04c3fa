# Run by CTest before the tests of one program (the include file that
# ks_discover_tests writes): lists the program's GoogleTest cases and adds one
# CTest test per suite ("Suite.*"), which runs that suite's cases in a process
# of its own, or, with KS_GRANULARITY "case", one per case ("Suite.Case").
# Each case starts from a fresh home, clock and singletons either way (the
# harness); a process of its own per case costs a program start (0.4 s of a
# sanitized program) for each of thousands of cases.
#
# A program that cannot be listed (it crashes, or does not answer within
# KS_DISCOVERY_TIMEOUT seconds) gets one test, "<program>.listing", that fails
# and says why, so the run goes on with the others and reports it by name.
#
# Variables: KS_PROGRAM (path), KS_TARGET (name), KS_TIMEOUT (seconds),
# KS_GRANULARITY (suite or case), KS_ENVIRONMENT (list of NAME=value),
# KS_OUTPUT (the CTest file to write).

cmake_policy(VERSION 3.25)

function(ks_quote out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

execute_process(
  COMMAND "${KS_PROGRAM}" --gtest_list_tests
  TIMEOUT ${KS_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)

set(script "")
ks_quote(environment "${KS_ENVIRONMENT}")
if(NOT result EQUAL 0)
  string(REPLACE "\n" " " errors "${errors}")
  string(SUBSTRING "${errors}" 0 2000 errors)
  ks_quote(reason "${KS_TARGET} could not list its tests (${result}) within ${KS_TIMEOUT} s: ${errors}")
  string(APPEND script
    "add_test(${KS_TARGET}.listing \"${CMAKE_COMMAND}\" -E echo ${reason})\n"
    "set_tests_properties(${KS_TARGET}.listing PROPERTIES WILL_FAIL TRUE)\n")
  message(WARNING "${KS_TARGET} could not list its tests: ${result}")
else()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.[ ]*(#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(KS_GRANULARITY STREQUAL "suite" AND NOT suite MATCHES "(^|/)DISABLED_")
        list(APPEND names "${suite}.*")
      endif()
    elseif(line MATCHES "^  ([^ #]+)" AND suite AND KS_GRANULARITY STREQUAL "case")
      set(case "${CMAKE_MATCH_1}")
      if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
        list(APPEND names "${suite}.${case}")
      endif()
    endif()
  endforeach()
  foreach(name IN LISTS names)
    ks_quote(quoted "${name}")
    ks_quote(filter "--gtest_filter=${name}")
    string(APPEND script
      "add_test(${quoted} \"${KS_PROGRAM}\" ${filter})\n"
      "set_tests_properties(${quoted} PROPERTIES ENVIRONMENT ${environment})\n")
  endforeach()
endif()
file(WRITE "${KS_OUTPUT}" "${script}")
