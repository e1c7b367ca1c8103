#!/usr/bin/env bash
# One run of libjpeg-turbo's own tjbench on the files jpeg_bench wrote (same pictures, quality 90, 4:2:0,
# BGR buffers). Prints "<benchmark> tjbench <Mpix/s> Mpix/s" lines for bench/ref_compare.py.
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/jpeg_bench_data"
tjbench=/usr/bin/tjbench
[ -x "$tjbench" ] || exit 0
if [ ! -d "$data" ]; then
  echo "$data is missing: run $build/bench/jpeg_bench first" >&2
  exit 1
fi

options=(-bgr -benchtime 1 -warmup 0.3 -nowrite -quiet)
# The last row of tjbench's quiet table; Comp Perf is the third field from the end, Decomp Perf the last.
row() { "$tjbench" "$@" "${options[@]}" | awk 'NF { last = $0 } END { print last }'; }
decode() { row "$data/$1.jpg" "${@:2}" | awk '{ print $NF }'; }
encode() { row "$data/$1.ppm" 90 -subsamp 420 -componly | awk '{ print $(NF - 2) }'; }

for size in 720x576 1920x1080 6000x4000; do
  echo "BM_Decode/$size tjbench $(decode "$size") Mpix/s"
  echo "BM_Encode/$size tjbench $(encode "$size") Mpix/s"
done
echo "BM_DecodeScaled/6000x4000_to_1920x1080 tjbench $(decode 6000x4000 -scale 3/8) Mpix/s"
echo "BM_DecodeScaled/6000x4000_to_160x120 tjbench $(decode 6000x4000 -scale 1/8) Mpix/s"
