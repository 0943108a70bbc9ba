# Run at test time (from a CTest include file): lists the suites of a GoogleTest binary and
# registers one CTest test per suite, named "Suite.*", that runs the suite in one process.
# The list is made again only when the binary or these settings are newer than it.
#
# Expects: QOVAN_SUITES_BINARY, QOVAN_SUITES_LIST (output file), QOVAN_SUITES_SETTINGS (the
# include file that sets these, rewritten when they change), QOVAN_SUITES_PROPERTIES
# (a ;-list of test property pairs), QOVAN_SUITES_WORKDIR and QOVAN_SUITES_WEB_ENGINE
# (suites that run the web engine: without AddressSanitizer's new/delete size check, and with
# only the allocating frame of each heap stack).

function(qovan_write_suite_list)
  execute_process(
    COMMAND "${QOVAN_SUITES_BINARY}" --gtest_list_tests
    WORKING_DIRECTORY "${QOVAN_SUITES_WORKDIR}"
    TIMEOUT 120
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${QOVAN_SUITES_BINARY} failed (${result}):\n${listing}\n${errors}")
  endif()

  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end in a dot; test lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND script
        "add_test([==[${suite}.*]==] \"${QOVAN_SUITES_BINARY}\" [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}.*]==] PROPERTIES WORKING_DIRECTORY \"${QOVAN_SUITES_WORKDIR}\" ${QOVAN_SUITES_PROPERTIES})\n")
      list(FIND QOVAN_SUITES_WEB_ENGINE "${suite}" web_engine)
      if(web_engine GREATER -1)
        string(APPEND script
          "set_tests_properties([==[${suite}.*]==] PROPERTIES ENVIRONMENT_MODIFICATION [==[ASAN_OPTIONS=string_append::new_delete_type_mismatch=0:malloc_context_size=2]==])\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${QOVAN_SUITES_LIST}" "${script}")
endfunction()

if(NOT EXISTS "${QOVAN_SUITES_LIST}" OR "${QOVAN_SUITES_BINARY}" IS_NEWER_THAN "${QOVAN_SUITES_LIST}"
   OR "${QOVAN_SUITES_SETTINGS}" IS_NEWER_THAN "${QOVAN_SUITES_LIST}")
  qovan_write_suite_list()
endif()
include("${QOVAN_SUITES_LIST}")
