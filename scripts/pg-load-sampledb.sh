#!/usr/bin/env bash
# Loads a sample database made by make_sampledb (an SQLite file) into a
# PostgreSQL database: scripts/pg-load-sampledb.sh SAMPLE.sqlite
#
# The server is the one libpq finds from the usual PG* variables and the
# password file; without them, the test server of scripts/postgres-server.sh
# (127.0.0.1, VREX_PG_PORT, VREX_PG_USER, VREX_PG_DATABASE). No password is
# asked for or kept here.
#
# Every table is made again with the same columns, named in lower case (so
# unquoted SQL reaches them on both databases), and declared types mapped:
# INTEGER, SMALLINT, BIGINT as they are, VARCHAR(n) kept, FLOAT and REAL as
# double precision, CURRENCY as money, DATETIME as timestamp, DATE, TIME,
# BLOB as bytea, and MEMO and GRAPHIC as domains over text and bytea of those
# names, so a column keeps its kind. Reals are copied with 17 significant
# digits, exactly. A database that already holds this very file (by its MD5
# sum) is left alone, so many test programs may call this at once.
set -euo pipefail
sample=${1:?usage: pg-load-sampledb.sh SAMPLE.sqlite}
[ -f "$sample" ] || { echo "pg-load-sampledb: no such file: $sample" >&2; exit 1; }
export PGHOST=${PGHOST:-127.0.0.1} PGPORT=${PGPORT:-${VREX_PG_PORT:-54329}}
export PGUSER=${PGUSER:-${VREX_PG_USER:-vrex}} PGDATABASE=${PGDATABASE:-${VREX_PG_DATABASE:-vrex_test}}
sum=$(md5sum "$sample" | cut -d' ' -f1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pg_type() {
  local t=${1^^}
  case "$t" in
  INTEGER | INT) echo integer ;;
  SMALLINT | BIGINT | DATE | TIME | MEMO | GRAPHIC) echo "${t,,}" ;;
  FLOAT | REAL | DOUBLE) echo "double precision" ;;
  CURRENCY | MONEY) echo money ;;
  DATETIME | TIMESTAMP) echo timestamp ;;
  BLOB) echo bytea ;;
  VARCHAR* | CHAR*) echo "$t" ;;
  *) echo text ;;
  esac
}

sql="$work/load.sql"
{
  echo "SET lc_monetary TO 'C';"
  echo "SET client_min_messages TO warning;"
  echo "BEGIN;"
  echo "SELECT pg_advisory_xact_lock(740315);"
  echo "CREATE TABLE IF NOT EXISTS vrex_sample (checksum text);"
  echo "SELECT count(*) > 0 AS loaded FROM vrex_sample WHERE checksum = '$sum' \\gset"
  echo "\\if :loaded"
  echo "\\else"
  echo "DO \$\$ BEGIN"
  echo "  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'memo') THEN CREATE DOMAIN memo AS text; END IF;"
  echo "  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'graphic') THEN CREATE DOMAIN graphic AS bytea; END IF;"
  echo "END \$\$;"
  for table in $(sqlite3 "$sample" "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"); do
    columns=() selects=() keys=()
    while IFS='|' read -r _ name type _ _ pk; do
      pgtype=$(pg_type "$type")
      columns+=("\"${name,,}\" $pgtype")
      [ "$pk" -gt 0 ] && keys+=("\"${name,,}\"")
      case "$pgtype" in
      bytea | graphic) selects+=("CASE WHEN \"$name\" IS NULL THEN NULL ELSE '\\x' || hex(\"$name\") END") ;;
      "double precision") selects+=("CASE WHEN \"$name\" IS NULL THEN NULL ELSE printf('%!.17g', \"$name\") END") ;;
      *) selects+=("\"$name\"") ;;
      esac
    done < <(sqlite3 "$sample" "PRAGMA table_info(\"$table\")")
    [ ${#keys[@]} -gt 0 ] && columns+=("PRIMARY KEY ($(IFS=,; echo "${keys[*]}"))")
    (IFS=,; sqlite3 -csv "$sample" "SELECT ${selects[*]} FROM \"$table\"") >"$work/$table.csv"
    echo "DROP TABLE IF EXISTS \"${table,,}\";"
    echo "CREATE TABLE \"${table,,}\" ($(IFS=,; echo "${columns[*]}"));"
    echo "\\copy \"${table,,}\" FROM '$work/$table.csv' WITH (FORMAT csv)"
  done
  echo "DELETE FROM vrex_sample;"
  echo "INSERT INTO vrex_sample VALUES ('$sum');"
  echo "\\endif"
  echo "COMMIT;"
} >"$sql"
psql -X -q -v ON_ERROR_STOP=1 -f "$sql" >/dev/null
