#!/usr/bin/env bash
# libjpeg-turbo's own tjbench on the files jpeg_bench wrote (same pictures, quality 90, 4:2:0, BGR
# buffers), next to jpeg_bench's figures from this run; the ratio is our time over tjbench's.
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/jpeg_bench_data"
results="$build/bench-results/jpeg_bench.json"
tjbench=/usr/bin/tjbench
if [ ! -x "$tjbench" ]; then
  echo "tjbench is not installed (libjpeg-turbo-progs); no reference"
  exit 0
fi
if [ ! -d "$data" ]; then
  echo "$data is missing: run $build/bench/jpeg_bench first" >&2
  exit 1
fi

options=(-bgr -benchtime 1 -warmup 0.3 -nowrite -quiet)
# The last row of tjbench's quiet table; Comp Perf is the third field from the end, Decomp Perf the last.
row() { "$tjbench" "$@" "${options[@]}" | awk 'NF { last = $0 } END { print last }'; }
decode() { row "$data/$1.jpg" "${@:2}" | awk '{ print $NF }'; }
encode() { row "$data/$1.ppm" 90 -subsamp 420 -componly | awk '{ print $(NF - 2) }'; }

lines=()
for size in 720x576 1920x1080 6000x4000; do
  lines+=("BM_Decode/$size $(decode "$size")")
  lines+=("BM_Encode/$size $(encode "$size")")
done
lines+=("BM_DecodeScaled/6000x4000_to_1920x1080 $(decode 6000x4000 -scale 3/8)")
lines+=("BM_DecodeScaled/6000x4000_to_160x120 $(decode 6000x4000 -scale 1/8)")

printf '%s\n' "${lines[@]}" | /usr/bin/python3 /dev/fd/3 "$results" 3<<'PY'
import json, os, sys
# The median of the repetitions where there are several, else the single run.
ours, medians = {}, {}
if os.path.exists(sys.argv[1]):
    with open(sys.argv[1]) as f:
        for b in json.load(f)["benchmarks"]:
            if "Mpixels/s" not in b:
                continue
            name = b.get("run_name", b["name"])
            if b.get("run_type") != "aggregate":
                ours[name] = b["Mpixels/s"]
            elif b.get("aggregate_name") == "median":
                medians[name] = b["Mpixels/s"]
ours.update(medians)
print(f"{'case':<42}{'ours Mpix/s':>12}{'tjbench':>10}{'time ratio':>12}")
for line in sys.stdin:
    name, reference = line.split()
    reference = float(reference)
    mine = ours.get(name)
    shown = f"{mine:.1f}" if mine else "-"
    ratio = f"{reference / mine:.3f}" if mine else "-"
    print(f"{name:<42}{shown:>12}{reference:>10.1f}{ratio:>12}")
PY
