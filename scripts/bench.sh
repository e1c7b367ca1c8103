#!/usr/bin/env bash
# Runs every benchmark of a build folder; each benchmark measures its reference in the same run
# (benchmarks named BM_Reference_*). A bench may ship a companion script bench/<name>.ref.sh that times
# outside tools on the same data once per call; such a bench runs one repetition at a time, each followed by
# one run of its references, so both see the same load, and bench/ref_compare.py sets the medians side by
# side. A bench that fails is reported and the others still run. Results go to <build>/bench-results/.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-bench}
out="$build/bench-results"
repetitions=${BENCH_REPETITIONS:-5}
mkdir -p "$out"

# Within one run the repetitions of every routine and of its reference are shuffled into one sequence, so
# a change of the machine's load falls on both alike; each benchmark warms up before it is timed.
options=(
  --benchmark_enable_random_interleaving=true
  --benchmark_min_warmup_time=0.2
  --benchmark_out_format=json
)

# The benches that show windows (the playback tick, start-up to the chooser) need an X server: all run on a
# private one, so that nothing shows on a desktop and every program started is on the same server.
# -displayfd: the server picks a free display and writes its number when it is ready.
x_ready=$(mktemp -u)
mkfifo "$x_ready"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$x_ready" 2>"$out/Xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
display=
read -r -t 30 display <"$x_ready"
rm -f "$x_ready"
if [ -z "$display" ]; then
  echo "Xvfb did not start (see $out/Xvfb.log); the benches that show windows will fail" >&2
else
  export DISPLAY=":$display"
fi
unset WAYLAND_DISPLAY

echo "load: $(uptime)"
failed=()
for exe in "$build"/bench/*_bench; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  ref="$source_dir/bench/$name.ref.sh"
  echo "== $name ($(uptime | sed 's/.*load/load/'))"
  if [ ! -x "$ref" ]; then
    "$exe" "${options[@]}" --benchmark_repetitions=$repetitions --benchmark_display_aggregates_only=true \
      --benchmark_out="$out/$name.json" || failed+=("$name")
    continue
  fi
  rm -f "$out/$name".*.json "$out/$name.ref.txt"
  ok=1
  for ((rep = 1; rep <= repetitions; rep++)); do
    "$exe" "${options[@]}" --benchmark_repetitions=1 --benchmark_out="$out/$name.$rep.json" >/dev/null || ok=0
    "$ref" "$build" >>"$out/$name.ref.txt" || ok=0
  done
  python3 "$source_dir/bench/ref_compare.py" "$out/$name.ref.txt" "$out/$name".*.json | tee "$out/$name.compare.txt" || ok=0
  [ $ok -eq 1 ] || failed+=("$name")
done

# Other stop-motion programs, when installed (the script leaves out those that are not).
echo "== peers ($(uptime | sed 's/.*load/load/'))"
"$source_dir/bench/peers.sh" "$build" || failed+=("peers")

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
