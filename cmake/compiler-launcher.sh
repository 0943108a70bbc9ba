#!/bin/sh
# Runs a compile through ccache so that clones in different folders share hits: paths under the
# source root are hashed relative to it and the build folder's own path is left out. Depend mode
# takes the include list from the compiler's own -MD output, so a miss runs the compiler once.
# A header changed while a compile ran keeps that object out of the cache: depend mode hashes the
# headers after the compile, and would file the object under the new text.
# Usage: compiler-launcher.sh <source root> <ccache> <compiler> <arguments…>
CCACHE_BASEDIR=$1
CCACHE_NOHASHDIR=1
CCACHE_DEPEND=1
CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_DEPEND CCACHE_SLOPPINESS
ccache=$2
shift 2
exec "$ccache" "$@"
