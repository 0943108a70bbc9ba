#!/bin/sh
# Runs a compile through ccache so that clones in different folders share hits. A precompiled
# header gets a checksum file beside it: ccache then hashes 64 bytes instead of re-reading the
# whole header (hundreds of megabytes) for every file that includes it.
# Usage: compiler-launcher.sh <source root> <ccache> <compiler> <arguments…>
CCACHE_BASEDIR=$1
CCACHE_NOHASHDIR=1
CCACHE_PCH_EXTSUM=1
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_PCH_EXTSUM CCACHE_SLOPPINESS
ccache=$2
shift 2

output=
previous=
for argument in "$@"; do
  [ "$previous" = -o ] && output=$argument
  previous=$argument
done

"$ccache" "$@" || exit
case $output in
  *.gch)
    sha256sum < "$output" | cut -c1-64 > "$output.sum.tmp" && mv "$output.sum.tmp" "$output.sum" ;;
esac
