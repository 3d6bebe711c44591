#!/usr/bin/env bash
# Runs every test through CTest on the offscreen platform, beside a throwaway PostgreSQL server.
# Extra arguments go to ctest (for example -L sqlite, or -R tst_schema).
set -euo pipefail
BUILD=${1:-build}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen
exec bash "$here/with-postgres.sh" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 600 "$@"
