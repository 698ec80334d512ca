#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR/fuzz for SECONDS each, from a copy of
# its committed seed corpus (what the run adds stays out of the repository), with
# its dictionary. Fails on any finding.
#   tests/fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

found=0
for target in "$build"/fuzz/*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$work/$name/corpus"
  mkdir -p "$corpus" "$work/$name/artifacts"
  if [ -d "$here/$name/corpus" ]; then
    cp -r "$here/$name/corpus/." "$corpus/"
  fi
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$work/$name/artifacts/")
  if [ -f "$here/$name/dict" ]; then
    args+=(-dict="$here/$name/dict")
  fi
  echo "== fuzz $name for ${seconds}s"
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
