#!/usr/bin/env bash
# The outside checks (tests/e2e) against the release program, the one `make run` builds: only the program
# and the outside checks are built in the release tree.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
targets=(zoetrix)
for source in tests/e2e/*_test.cpp; do
  targets+=("e2e_$(basename "$source" .cpp)")
done
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target "${targets[@]}"
ctest --preset release-e2e -j "$jobs"
