#!/usr/bin/env bash
# Get Tables benchmark: PostgreSQL with 5,000 tables, 1,000 include and 1,000 exclude patterns,
# timed from the call to the filled table list (bench/sources/get_tables_bench.cpp).
#
#   bash bench/sources/run.sh                 # builds into ./build-bench (DORVANE_BENCH=ON)
#   BENCH_BIN=path/to/dv_sources_bench bash bench/sources/run.sh
#
# Reuses the test fixture for a throw-away PostgreSQL cluster, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build-bench}
RUNS=${RUNS:-5}
PGBIN=/usr/lib/postgresql/15/bin

if [ -n "${BENCH_BIN:-}" ]; then
  BENCH=$(realpath "$BENCH_BIN")
  mkdir -p "$BUILD_DIR"
else
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_BENCH=ON >/dev/null
  cmake --build "$BUILD_DIR" --target dv_sources_bench >/dev/null
  BENCH=$(cd "$BUILD_DIR" && pwd)/bin/dv_sources_bench
fi
ENV_DIR=$(cd "$BUILD_DIR" && pwd)/sourcesbenchenv
cleanup() { bash tests/support/odbc_env_cleanup.sh "$ENV_DIR" >/dev/null 2>&1 || true; }
trap cleanup EXIT

bash tests/support/odbc_env_setup.sh "$ENV_DIR" >/dev/null
# shellcheck disable=SC1091
source "$ENV_DIR/pg.env"
export ODBCSYSINI=$ENV_DIR ODBCINI=$ENV_DIR/odbc.ini
if [ "$(id -u)" = 0 ]; then as_pg() { runuser -u postgres -- "$@"; }; else as_pg() { "$@"; }; fi
as_pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U dorvane -d dorvane_test >/dev/null <<'SQL'
DO $$
BEGIN
  FOR i IN 1..5000 LOOP
    EXECUTE format('CREATE TABLE bench_t%s_ (id integer PRIMARY KEY, name varchar(40))', lpad(i::text, 4, '0'));
    IF i % 500 = 0 THEN COMMIT; END IF;   -- one transaction would run out of locks
  END LOOP;
END $$;
SQL
"$BENCH" dv_pg dorvane dorvane_pw "$RUNS"
