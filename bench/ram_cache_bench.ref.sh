#!/usr/bin/env bash
# ffmpeg decoding the 250 full-HD frames ram_cache_bench wrote, next to that run's fill times.
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/ram_cache_bench_data"
results="$build/bench-results/ram_cache_bench.json"
if ! command -v ffmpeg >/dev/null; then
  echo "ffmpeg is not installed; no reference"
  exit 0
fi
if [ ! -d "$data" ]; then
  echo "$data is missing: run $build/bench/ram_cache_bench first" >&2
  exit 1
fi
best=""
for _ in 1 2 3; do
  start=$(date +%s.%N)
  ffmpeg -loglevel error -i "$data/%05d.jpg" -f null -
  end=$(date +%s.%N)
  t=$(echo "($end - $start) * 1000" | bc)
  if [ -z "$best" ] || (( $(echo "$t < $best" | bc) )); then best=$t; fi
done
/usr/bin/python3 - "$results" "$best" <<'PY'
import json, sys
ffmpeg = float(sys.argv[2])
with open(sys.argv[1]) as f:
    rows = json.load(f)["benchmarks"]
print(f"ffmpeg: {ffmpeg:.0f} ms for the 250 frames")
for b in rows:
    # Only the fills decode the 250 files; the other rows measure the full cache.
    fill = b["run_name"].startswith(("BM_Fill", "BM_Reference_SequentialDecode"))
    if fill and b.get("aggregate_name") == "median":
        print(f"{b['run_name']:<44}{b['real_time']:>10.0f} ms   ffmpeg/ours {ffmpeg / b['real_time']:.2f}")
PY
