#!/usr/bin/env bash
# ffmpeg decoding the clip scopes_bench made beside itself: all of it, and 50 frames from its key frame at 4 s.
# Prints "<benchmark> <tool> <seconds> s" lines for bench/ref_compare.py.
set -euo pipefail
build=${1:-build-bench}
clip="$build/bench/scopes_bench_data/clip.mp4"
command -v ffmpeg >/dev/null || exit 0
[ -f "$clip" ] || { echo "$clip is missing: run scopes_bench first" >&2; exit 1; }
time_of() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
echo "BM_ClipStepping ffmpeg $(time_of ffmpeg -loglevel error -i "$clip" -f null -) s"
echo "BM_ClipSeek ffmpeg $(time_of ffmpeg -loglevel error -ss 4 -i "$clip" -frames:v 50 -f null -) s"
