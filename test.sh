#!/usr/bin/env bash
# Builds the three host generations, runs every test, then builds and runs the
# unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs each fuzz target for a short time.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh

JOBS=$(nproc 2>/dev/null || echo 4)
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi

echo "== build"
cmake -S . -B build -G Ninja -DTOLVANE_WERROR=$WERROR >/dev/null
cmake --build build -j "$JOBS"

echo "== tests"
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== unit tests under sanitizers"
cmake -S . -B build-asan -G Ninja -DTOLVANE_WERROR=$WERROR -DTOLVANE_SANITIZE=ON -DTOLVANE_UNIT_ONLY=ON >/dev/null
cmake --build build-asan -j "$JOBS" --target unit_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -L unit --output-on-failure -j "$JOBS"

if [ -f tests/fuzz/CMakeLists.txt ]; then
  echo "== fuzz targets"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTOLVANE_WERROR=$WERROR -DTOLVANE_FUZZ=ON -DTOLVANE_UNIT_ONLY=ON -DTOLVANE_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$JOBS" --target fuzz_targets
  ./tests/fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-30}"
  # The readers once more on inputs up to 64 KB, with a tight limit per input, so
  # that a cost growing faster than the input shows.
  ./tests/fuzz/run.sh --max-len=65536 --timeout=5 build-fuzz "${FUZZ_SECONDS:-30}" fuzz_3ds fuzz_dxf
fi
echo "== all tests passed"
