#!/usr/bin/env bash
# Runs the fuzz targets built in BUILD_DIR/fuzz (all of them, or the TARGETs named)
# for SECONDS each, from a copy of its committed seed corpus (what the run adds
# stays out of the repository), with its dictionary. Fails on any finding.
#   tests/fuzz/run.sh [--max-len=BYTES] [--timeout=SECONDS] BUILD_DIR SECONDS [TARGET...]
# --max-len lets inputs grow to BYTES from the start (libFuzzer's default keeps
# them near the seeds' size); --timeout is the limit for one input (default 10),
# a finding when passed.
set -euo pipefail
max_len=""
timeout=10
while [ $# -gt 0 ]; do
  case "$1" in
    --max-len=*) max_len="${1#--max-len=}"; shift ;;
    --timeout=*) timeout="${1#--timeout=}"; shift ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "usage: $0 [--max-len=BYTES] [--timeout=SECONDS] BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$build/fuzz/$name"); done
else
  targets=("$build"/fuzz/*)
fi

found=0
for target in "${targets[@]}"; do
  if [ ! -f "$target" ] || [ ! -x "$target" ]; then
    [ $# -eq 0 ] && continue
    echo "no fuzz target $target" >&2
    found=1
    continue
  fi
  name="$(basename "$target")"
  corpus="$work/$name/corpus"
  mkdir -p "$corpus" "$work/$name/artifacts"
  if [ -d "$here/$name/corpus" ]; then
    cp -r "$here/$name/corpus/." "$corpus/"
  fi
  args=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$work/$name/artifacts/")
  if [ -n "$max_len" ]; then
    args+=(-max_len="$max_len" -len_control=0)
  fi
  if [ -f "$here/$name/dict" ]; then
    args+=(-dict="$here/$name/dict")
  fi
  echo "== fuzz $name for ${seconds}s${max_len:+, inputs up to $max_len bytes}, ${timeout}s an input"
  if ! (cd "$work/$name" && "$target" "${args[@]}" "$corpus" >"$work/$name/log" 2>&1); then
    echo "fuzz target $name found a fault:" >&2
    tail -n 60 "$work/$name/log" >&2
    mkdir -p "$build/fuzz-findings/$name"
    cp -r "$work/$name/artifacts/." "$build/fuzz-findings/$name/" 2>/dev/null || true
    echo "inputs kept in $build/fuzz-findings/$name" >&2
    found=1
    continue
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$name/log" || true
done
exit $found
