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
# shellcheck source=bench/common.sh
source bench/common.sh
BENCH=$(bench_binary dv_sources_bench)
trap bench_stop_databases EXIT
bench_start_databases sourcesbenchenv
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
