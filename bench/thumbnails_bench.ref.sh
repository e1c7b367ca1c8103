#!/usr/bin/env bash
# One run of vipsthumbnail on the frames thumbnails_bench wrote, one process per core, each taking an equal
# share of the files; stretched to 160x120 like ours. Prints "<benchmark> vipsthumbnail <seconds> s".
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/thumbnails_bench_data"
command -v vipsthumbnail >/dev/null || exit 0
if [ ! -d "$data" ]; then
  echo "$data is missing: run $build/bench/thumbnails_bench first" >&2
  exit 1
fi
# vipsthumbnail names its output relative to each input's folder unless the path is absolute.
mkdir -p "$data/vips"
out=$(cd "$data/vips" && pwd)
cores=$(nproc)
count=$(ls "$data"/frame*.jpg | wc -l)
per=$(( (count + cores - 1) / cores ))
start=$(date +%s.%N)
ls "$data"/frame*.jpg | xargs -P "$cores" -n "$per" vipsthumbnail --size '160x120!' -o "$out/%s.jpg[Q=75]"
end=$(date +%s.%N)
echo "BM_Thumbnails/1000 vipsthumbnail $(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }') s"
