# Sources are gathered per folder, so a new class needs no build-file edit.

# qovan_collect_sources(<var> <dir> [EXCLUDE <regex>...])
function(qovan_collect_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  # Matched below the folder, so a checkout under a folder named "tests" still builds.
  file(GLOB_RECURSE relative RELATIVE ${dir} CONFIGURE_DEPENDS
       "${dir}/*.cpp" "${dir}/*.c" "${dir}/*.h" "${dir}/*.hpp")
  list(TRANSFORM relative PREPEND "/")
  list(FILTER relative EXCLUDE REGEX "/(tests|bench)/")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER relative EXCLUDE REGEX "${pattern}")
  endforeach()
  list(TRANSFORM relative PREPEND "${dir}")
  set(${out} ${relative} PARENT_SCOPE)
endfunction()

# Test code is built without optimisation: it runs once per build, and compiling it with -O2
# cost more than half of the build.
function(qovan_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# Sources are compiled in batches: most of a unit's compile is the std, Qt and GoogleTest headers
# and its precompiled header, which a batch reads once. The batch files name their sources by a
# path relative to the build folder, so that clones in other folders share the compiler cache.
# Compiled alone: a file with compile definitions, options or precompile settings of its own, a
# Q_OBJECT of its own (it includes its moc output), or the QOVAN_COMPILE_ALONE property, which
# a file that clashes with its neighbours gets with the reason beside it. The batches are cut from
# the sorted list of all the .cpp files, so a file set alone leaves the other batches as they were.
set(QOVAN_BATCH_SIZE 8 CACHE STRING "Source files compiled together in one unit (1: none)")

# qovan_batch_sources(<name> <sources_var>): replaces the batched files of the list by batch
# files in <build folder>/<name>_batches.
function(qovan_batch_sources name sources_var)
  set(units ${${sources_var}})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  if(QOVAN_BATCH_SIZE LESS 2 OR NOT units)
    return()
  endif()
  list(SORT units)
  set(others ${${sources_var}})
  list(REMOVE_ITEM others ${units})
  set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_batches")
  set(batch_files)
  list(LENGTH units count)
  math(EXPR last "${count} - 1")
  foreach(first RANGE 0 ${last} ${QOVAN_BATCH_SIZE})
    list(SUBLIST units ${first} ${QOVAN_BATCH_SIZE} chunk)
    set(members)
    foreach(source IN LISTS chunk)
      qovan_batchable(batchable ${source})
      if(batchable)
        list(APPEND members ${source})
      else()
        list(APPEND others ${source})
      endif()
    endforeach()
    list(LENGTH members size)
    if(size EQUAL 1)
      list(APPEND others ${members})
    elseif(size GREATER 1)
      math(EXPR index "${first} / ${QOVAN_BATCH_SIZE}")
      set(batch_file "${batch_dir}/batch_${index}.cpp")
      set(content "")
      foreach(source IN LISTS members)
        file(RELATIVE_PATH relative ${batch_dir} ${source})
        string(APPEND content "#include \"${relative}\"\n")
      endforeach()
      file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
      list(APPEND batch_files ${batch_file})
    endif()
  endforeach()
  # GCC reads a batch's files as headers and so warns of a class that uses a type of its file's
  # unnamed namespace, which is right in a file compiled on its own. Clang has no such warning and
  # warns of the unknown option.
  if(batch_files)
    set_source_files_properties(${batch_files} PROPERTIES
      COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
  endif()
  set(${sources_var} ${others} ${batch_files} PARENT_SCOPE)
endfunction()

function(qovan_batchable out source)
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS SKIP_PRECOMPILE_HEADERS QOVAN_COMPILE_ALONE)
    get_source_file_property(value ${source} ${property})
    if(value)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  file(STRINGS ${source} own_moc REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
  if(own_moc)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# qovan_add_test_binary(<name> <dir> [BATCHED] LIBS <libs...> [EXCLUDE <regex>...]
#                       [PRECOMPILE <QT|WIDGETS>...])
# GoogleTest's header is always precompiled, and the sets named (PrecompiledHeaders.cmake).
# Per-file compile definitions of its tests must be set before the call (see the batches above).
# One GoogleTest binary per test folder, run by CTest one suite per process.
function(qovan_add_test_binary name dir)
  cmake_parse_arguments(ARG "BATCHED" "" "LIBS;EXCLUDE;PRECOMPILE" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER test_sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(ARG_BATCHED)
    qovan_batch_sources(${name} test_sources)
  endif()
  add_executable(${name} ${test_sources})
  # Exported symbols let a crash report name the binary's own frames, and a module the binary
  # loads (the web tests' module) take the application from it.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  qovan_test_code(${name})
  qovan_precompile(${name} GTEST ${ARG_PRECOMPILE})
  qovan_add_suite_tests(${name})
endfunction()

# Registers one CTest test per GoogleTest suite of <target>, named "Suite.*", so that
# `ctest -R '^Suite\.'` runs one class's tests in one process. The suites are listed from the
# binary when ctest runs (cmake/GTestSuites.cmake); a binary not built yet shows as
# <target>_NOT_BUILT.
function(qovan_add_suite_tests target)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(environment QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ${QOVAN_SANITIZER_TEST_ENVIRONMENT})
  list(JOIN environment ";" environment)
  set(properties "ENVIRONMENT [=[${environment}]=] TIMEOUT 300")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  set(QOVAN_SUITES_BINARY \"$<TARGET_FILE:${target}>\")
  set(QOVAN_SUITES_LIST \"${list_file}\")
  set(QOVAN_SUITES_SETTINGS \"${include_file}\")
  set(QOVAN_SUITES_WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
  set(QOVAN_SUITES_PROPERTIES [==[${properties}]==])
  set(QOVAN_SUITES_WEB_ENGINE [==[${QOVAN_SANITIZER_WEB_ENGINE_SUITES}]==])
  include(\"${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
