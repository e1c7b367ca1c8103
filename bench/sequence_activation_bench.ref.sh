#!/usr/bin/env bash
# An outside thumbnailer on the 200 stills sequence_activation_bench wrote, run on every core, next to that
# run's preview rebuild: vipsthumbnail when installed, else ImageMagick's convert.
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/sequence_activation_bench_data/big"
results="$build/bench-results/sequence_activation_bench.json"
if [ ! -d "$data" ]; then
  echo "$data is missing: run $build/bench/sequence_activation_bench first" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if command -v vipsthumbnail >/dev/null; then
  tool="vipsthumbnail"
  run() { vipsthumbnail "$1" --size 1280 -o "$out/%s.jpg[Q=80]"; }
elif convert -version 2>/dev/null | grep -q ImageMagick; then
  tool="convert"
  run() { convert -define jpeg:size=2560x1708 "$1" -thumbnail 1280x -quality 80 "$out/$(basename "$1")"; }
else
  echo "neither vipsthumbnail nor ImageMagick is installed; no reference"
  exit 0
fi
export -f run
export out
start=$(date +%s.%N)
ls "$data"/*.jpg | xargs -P "$(nproc)" -I{} bash -c 'run "$1"' _ {}
end=$(date +%s.%N)
t=$(echo "($end - $start) * 1000" | bc)
/usr/bin/python3 - "$results" "$t" "$tool" <<'PY'
import json, sys
ref, tool = float(sys.argv[2]), sys.argv[3]
with open(sys.argv[1]) as f:
    rows = json.load(f)["benchmarks"]
print(f"{tool}: {ref:.0f} ms for the 200 previews")
for b in rows:
    if b["name"].startswith("BM_RebuildPreviews") and b.get("aggregate_name", "median") == "median":
        print(f"{b['name']}: {b['real_time']:.0f} ms, {b['real_time'] / ref:.2f}x the reference")
PY
