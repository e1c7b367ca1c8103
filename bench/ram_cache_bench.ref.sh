#!/usr/bin/env bash
# One run of ffmpeg decoding the 250 full-HD frames ram_cache_bench wrote, beside its full-size fill.
# Prints a "<benchmark> <tool> <seconds> s" line for bench/ref_compare.py.
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/ram_cache_bench_data"
command -v ffmpeg >/dev/null || exit 0
if [ ! -d "$data" ]; then
  echo "$data is missing: run $build/bench/ram_cache_bench first" >&2
  exit 1
fi
start=$(date +%s.%N)
ffmpeg -loglevel error -i "$data/%05d.jpg" -f null -
end=$(date +%s.%N)
echo "BM_Fill/1920x1080 ffmpeg $(echo "$end - $start" | bc -l) s"
