#!/usr/bin/env bash
# A PostgreSQL 15 server for the tests, on localhost only, in a data folder of
# its own: scripts/postgres-server.sh start|stop|status
#
# start: makes the cluster on first use (trust authentication for local
# connections only, so no password exists anywhere), starts the server and
# makes the login role and database the tests use. The server runs as the
# postgres user when started by root. Defaults, which the tests also use:
#   VREX_PG_PORT=54329  VREX_PG_USER=vrex  VREX_PG_DATABASE=vrex_test
#   VREX_PG_DIR=/tmp/vrex-pg-$VREX_PG_PORT (data in data/, socket beside it)
set -euo pipefail
port=${VREX_PG_PORT:-54329}
user=${VREX_PG_USER:-vrex}
database=${VREX_PG_DATABASE:-vrex_test}
dir=${VREX_PG_DIR:-/tmp/vrex-pg-$port}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
[ -n "$bin" ] && [ -x "$bin/pg_ctl" ] || { echo "postgres-server: no PostgreSQL server installed" >&2; exit 1; }

# Runs a command as the server's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

start() {
  if [ ! -s "$dir/data/PG_VERSION" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C >"$dir/initdb.log"
  fi
  if ! as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir" >/dev/null
  fi
  local psql=(as_owner "$bin/psql" -X -q -h 127.0.0.1 -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1)
  "${psql[@]}" -tAc "SELECT 1 FROM pg_roles WHERE rolname = '$user'" | grep -q 1 ||
    "${psql[@]}" -c "CREATE ROLE \"$user\" LOGIN"
  "${psql[@]}" -tAc "SELECT 1 FROM pg_database WHERE datname = '$database'" | grep -q 1 ||
    "${psql[@]}" -c "CREATE DATABASE \"$database\" OWNER \"$user\""
  echo "PostgreSQL server on 127.0.0.1:$port, database $database, user $user (data in $dir)"
}

stop() {
  [ -s "$dir/data/PG_VERSION" ] || return 0
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

case "${1:-}" in
start) start ;;
stop) stop ;;
status) as_owner "$bin/pg_ctl" -D "$dir/data" status ;;
*)
  echo "usage: $0 start|stop|status" >&2
  exit 2
  ;;
esac
