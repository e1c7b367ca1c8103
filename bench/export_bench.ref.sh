#!/usr/bin/env bash
# The same two exports by outside tools, on the frames export_bench wrote: the ffmpeg command line to an
# MJPEG AVI at quantiser 2 (our quality 100), and to PNG files by ffmpeg and by ImageMagick's mogrify; the
# faster PNG tool is the reference. Each is timed three times, the median kept; the ratio is our speed over
# the reference's.
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/export_bench_data"
results="$build/bench-results/export_bench.json"
if [ ! -d "$data/frames" ]; then
  echo "$data/frames is missing: run $build/bench/export_bench first" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() {
  local times=()
  for _ in 1 2 3; do
    rm -rf "$scratch/out" && mkdir -p "$scratch/out"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 2p
}

lines=()
if command -v ffmpeg >/dev/null; then
  lines+=("BM_ExportMjpegAvi ffmpeg $(median ffmpeg -y -loglevel error -framerate 25 -i "$data/frames/f%04d.jpg" \
    -c:v mjpeg -q:v 2 -qmin 2 -qmax 2 "$scratch/out/clip.avi")")
  lines+=("BM_ExportPng ffmpeg $(median ffmpeg -y -loglevel error -i "$data/frames/f%04d.jpg" \
    "$scratch/out/clip%04d.png")")
else
  echo "ffmpeg is not installed; no AVI reference"
fi
if command -v mogrify >/dev/null; then
  lines+=("BM_ExportPng mogrify $(median mogrify -path "$scratch/out" -format png "$data"/frames/*.jpg)")
fi

printf '%s\n' "${lines[@]}" | /usr/bin/python3 /dev/fd/3 "$results" 3<<'PY'
import json, os, sys
ours = {}
if os.path.exists(sys.argv[1]):
    with open(sys.argv[1]) as f:
        for b in json.load(f)["benchmarks"]:
            name = b.get("run_name", b["name"]).split("/")[0]
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            ours[name] = b["real_time"]  # seconds
best = {}
for line in sys.stdin:
    name, tool, seconds = line.split()
    seconds = float(seconds)
    print(f"{name:<22}{tool:<10}{seconds:>8.2f} s")
    if name not in best or seconds < best[name][1]:
        best[name] = (tool, seconds)
print(f"{'case':<22}{'ours s':>8}{'reference':>12}{'ref s':>8}{'speed ratio':>13}")
for name, (tool, seconds) in best.items():
    mine = ours.get(name)
    ratio = f"{seconds / mine:.2f}" if mine else "-"
    print(f"{name:<22}{(f'{mine:.2f}' if mine else '-'):>8}{tool:>12}{seconds:>8.2f}{ratio:>13}")
PY
