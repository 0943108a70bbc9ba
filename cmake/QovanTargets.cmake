# Sources are gathered per folder, so a new class needs no build-file edit.

# qovan_collect_sources(<var> <dir> [EXCLUDE <regex>...])
function(qovan_collect_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.c" "${dir}/*.h" "${dir}/*.hpp")
  list(FILTER found EXCLUDE REGEX "/(tests|bench)/")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER found EXCLUDE REGEX "${pattern}")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Test code is built without optimisation: it runs once per build, and compiling it with -O2
# cost more than half of the build.
function(qovan_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# qovan_add_test_binary(<name> <dir> LIBS <libs...> [EXCLUDE <regex>...])
# One GoogleTest binary per test folder, run by CTest one suite per process.
function(qovan_add_test_binary name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER test_sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  qovan_test_code(${name})
  qovan_add_suite_tests(${name})
endfunction()

# Registers one CTest test per GoogleTest suite of <target>, named "Suite.*", so that
# `ctest -R '^Suite\.'` runs one class's tests in one process. The suites are listed from the
# binary when ctest runs (cmake/GTestSuites.cmake); a binary not built yet shows as
# <target>_NOT_BUILT.
function(qovan_add_suite_tests target)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(properties "ENVIRONMENT [=[QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1]=] TIMEOUT 300")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  set(QOVAN_SUITES_BINARY \"$<TARGET_FILE:${target}>\")
  set(QOVAN_SUITES_LIST \"${list_file}\")
  set(QOVAN_SUITES_WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
  set(QOVAN_SUITES_PROPERTIES [==[${properties}]==])
  include(\"${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
