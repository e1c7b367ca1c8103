#!/usr/bin/env bash
# Start-up and resident memory of the program beside other stop-motion programs installed on the machine
# (KDE Stopmotion, qStopMotion), each started in turn with ours on the X server of DISPLAY until its first
# window is up. A peer that is not installed is left out; with none, the script says so and ends.
# Usage: bench/peers.sh [build folder]
set -euo pipefail
build=${1:-build-bench}
peers=()
# program, the title of the first window it shows to a new user
for entry in "stopmotion=Stopmotion" "qstopmotion=Select image grabber"; do
  program=${entry%%=*}
  if path=$(command -v "$program"); then
    peers+=("$path=${entry#*=}")
  fi
done
if [ ${#peers[@]} -eq 0 ]; then
  echo "peers: neither stopmotion nor qstopmotion is installed; nothing to compare"
  exit 0
fi
list=$(IFS=';'; echo "${peers[*]}")
ZOETRIX_PEERS="$list" "$build/bench/startup_bench" --benchmark_filter='BM_StartBesidePeer' \
  --benchmark_out_format=json --benchmark_out="$build/bench-results/peers.json"
