#!/usr/bin/env bash
# Builds the add-on and the simulated host, then runs the add-on's commands in
# the simulated host and shows what happened.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
JOBS=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$JOBS" >/dev/null
exec ./tools/demo/run-demo.sh build
