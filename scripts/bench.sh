#!/usr/bin/env bash
# Runs every benchmark of a build folder; each benchmark measures its reference in the same run
# (benchmarks named BM_Reference_*), and a bench may ship a companion script bench/<name>.ref.sh that
# times an outside tool on the same data; it runs right after its bench, in this same invocation, and
# compares with that run's results. Results go to <build>/bench-results/.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-bench}
out="$build/bench-results"
mkdir -p "$out"

# The repetitions of every routine and of its reference are shuffled into one sequence, so that a change
# of the machine's load falls on both alike; each benchmark warms up before it is timed. The figure to
# compare is the median of the repetitions.
options=(
  --benchmark_enable_random_interleaving=true
  --benchmark_repetitions=5
  --benchmark_min_warmup_time=0.2
  --benchmark_display_aggregates_only=true
)
# glibc gives the top of the heap back to the kernel when a loop turn frees it and faults it in again on
# the next turn; with that churn the page faults, not the code, decide the figures of every routine that
# allocates (several times apart from one run to the next). Keep the heap, as a running program does.
export GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=33554432

for exe in "$build"/bench/*_bench; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  echo "== $name"
  "$exe" "${options[@]}" --benchmark_out="$out/$name.json" --benchmark_out_format=json
  ref="$source_dir/bench/$name.ref.sh"
  if [ -x "$ref" ]; then
    echo "== $name reference"
    "$ref" "$build" | tee "$out/$name.ref.txt"
  fi
done
