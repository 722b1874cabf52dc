#!/usr/bin/env bash
# Builds everything and runs the whole test suite: scripts/test.sh
#
# The suite's printing and PostgreSQL tests need the CUPS scheduler with the
# PDF queue (scripts/cups-pdf-queue.sh) and a PostgreSQL server
# (scripts/postgres-server.sh, on VREX_PG_PORT, default 54329). What is not
# running yet is started here and stopped again when the suite is done; what
# was running is left running. Once both run, a test that cannot reach them
# fails instead of skipping (VREX_REQUIRE_SERVICES=1). Under CI (CI=true) a
# service that cannot start fails the run; elsewhere its tests skip, with a
# warning here.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
bash scripts/deps.sh

ci=false
case "${CI:-}" in true | TRUE | True | 1) ci=true ;; esac
missing=0
# A service that cannot start: the end of the run under CI, else a warning.
unavailable() {
  if $ci; then
    echo "test.sh: $1" >&2
    exit 1
  fi
  echo "warning: $1; its tests will skip" >&2
  missing=1
}

started_cups=""
started_pg=false
stop_started() {
  if $started_pg; then bash "$top/scripts/postgres-server.sh" stop || true; fi
  if [ -n "$started_cups" ]; then kill "$started_cups" 2>/dev/null || true; fi
}
trap stop_started EXIT

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  if bash scripts/cups-pdf-queue.sh >/dev/null; then
    started_cups=$(pidof cupsd || true)
  else
    unavailable "no CUPS PDF queue (scripts/cups-pdf-queue.sh failed)"
  fi
elif ! bash scripts/cups-pdf-queue.sh >/dev/null; then
  unavailable "no CUPS PDF queue (scripts/cups-pdf-queue.sh failed)"
fi
if ! bash scripts/postgres-server.sh status >/dev/null 2>&1; then
  if bash scripts/postgres-server.sh start; then
    started_pg=true
  else
    unavailable "no PostgreSQL server (scripts/postgres-server.sh start failed)"
  fi
fi
[ "$missing" -eq 0 ] && export VREX_REQUIRE_SERVICES=1

build=${VREX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
