# ccache, set so that clones in different folders share their hits (see compiler-launcher.sh).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher sh ${CMAKE_CURRENT_LIST_DIR}/compiler-launcher.sh ${PROJECT_SOURCE_DIR} ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
