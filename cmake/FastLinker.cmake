# lld when it is there: it links the test binary in about a sixth of the time of the default
# linker, which matters most to a build that takes every object from the cache.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" QOVAN_HAS_LLD)
if(QOVAN_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
