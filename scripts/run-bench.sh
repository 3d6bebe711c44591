#!/usr/bin/env bash
# Runs every benchmark program beside a throwaway PostgreSQL server; each prints one line a figure.
set -euo pipefail
BUILD=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen
run_all() {
  local found=""
  for program in "$BUILD"/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    found=yes
    echo "== $(basename "$program")"
    "$program"
  done
  [ -n "$found" ] || echo "no benchmark programs built yet"
}
export -f run_all
export BUILD
exec bash "$here/with-postgres.sh" bash -c run_all
