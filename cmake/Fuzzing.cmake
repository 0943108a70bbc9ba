# libFuzzer targets of the parsers of outside input (fuzz/), with AddressSanitizer and
# UndefinedBehaviorSanitizer over every target they link. They need clang:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQOVAN_BUILD_FUZZERS=ON
# With another compiler the option is ignored with a warning. The replay test of the kept
# inputs is built in every build.
option(QOVAN_BUILD_FUZZERS "Build the libFuzzer targets under fuzz/ (clang only)" OFF)
set(QOVAN_FUZZING OFF)
if(QOVAN_BUILD_FUZZERS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(QOVAN_FUZZING ON)
    add_compile_options(-fsanitize=fuzzer-no-link)
  else()
    message(WARNING "QOVAN_BUILD_FUZZERS needs clang (CC=clang CXX=clang++); the fuzz targets are not built")
  endif()
endif()
