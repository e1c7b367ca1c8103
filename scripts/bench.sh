#!/usr/bin/env bash
# Runs every benchmark of a build folder; each benchmark measures its reference in the same run
# (benchmarks named BM_Reference_*), and a bench may ship a companion script <name>.ref.sh that
# times an outside tool on the same data. Results go to <build>/bench-results/.
set -euo pipefail
build=${1:-build-bench}
out="$build/bench-results"
mkdir -p "$out"
for exe in "$build"/bench/*_bench; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  echo "== $name"
  "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json
  ref="bench/$name.ref.sh"
  if [ -x "$ref" ]; then
    echo "== $name reference"
    "$ref" "$build" | tee "$out/$name.ref.txt"
  fi
done
