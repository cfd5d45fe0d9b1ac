#!/usr/bin/env bash
# Export To CSV against the server's own copy: 1,000,000 rows x 6 columns (integer, varchar,
# numeric(12,2), date, timestamp, text with quotes and commas) of the fixture's PostgreSQL,
# written to a CSV file by dv_csv_export_bench (the export's code path: the statement streamed
# through the ODBC driver, each field quoted as RFC 4180 asks) and by
# `psql -c "\copy (SELECT ...) TO FILE WITH (FORMAT csv, HEADER)"` on the same machine. Medians of
# RUNS runs; the ratio is ours / psql. Peak memory is measured for 100,000 and 1,000,000 rows: a
# streamed export keeps it flat. Both files are checked to hold the same number of records.
#
#   bash bench/workbench/csv_run.sh                  # builds into ./build-bench (DORVANE_BENCH=ON)
#   BUILD_DIR=build RUNS=5 bash bench/workbench/csv_run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=bench/common.sh
source bench/common.sh
CSV_BENCH=$(bench_binary dv_csv_export_bench)
WORK=$(mktemp -d)
cleanup() { bench_stop_databases; rm -rf "$WORK"; }
trap cleanup EXIT
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2"; }

bench_start_databases csvbenchenv
as_pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d dorvane_test >/dev/null <<SQL
CREATE TABLE bench_csv (id integer PRIMARY KEY, name varchar(40), amount numeric(12,2), day date,
  created timestamp, note text);
INSERT INTO bench_csv SELECT g, 'Customer ' || g, (g % 100000) / 100.0, date '2020-01-01' + g % 2000,
  timestamp '2024-01-01' + g * interval '1 second',
  CASE WHEN g % 10 = 0 THEN 'said "hi", left' ELSE repeat('x', 5 + g % 30) END FROM generate_series(1, 1000000) g;
ALTER TABLE bench_csv OWNER TO dorvane;
ANALYZE;
SQL
CONNECTION="Provider=MSDASQL; DSN=dv_pg; UID=dorvane;PWD=dorvane_pw;"
export PGPASSWORD=dorvane_pw

run_pair() {   # ROWS: fills $WORK/ours.s, $WORK/psql.s, $WORK/ours.kib
  local rows=$1 sql="SELECT * FROM bench_csv WHERE id <= $1 ORDER BY id"
  : >"$WORK/ours.s"; : >"$WORK/psql.s"; : >"$WORK/ours.kib"
  for _ in $(seq "$RUNS"); do
    "$CSV_BENCH" "$CONNECTION" "$sql" "$WORK/ours.csv" >"$WORK/ours.out"
    field seconds "$WORK/ours.out" >>"$WORK/ours.s"
    field peak_kib "$WORK/ours.out" >>"$WORK/ours.kib"
    local t0 t1
    t0=$(now_ns)
    "$PGBIN/psql" -X -q -h 127.0.0.1 -p "$PGPORT" -U dorvane -d dorvane_test \
      -c "\\copy ($sql) TO '$WORK/psql.csv' WITH (FORMAT csv, HEADER)"
    t1=$(now_ns); echo "scale=3; ($t1 - $t0) / 1000000000" | bc >>"$WORK/psql.s"
  done
  local a b
  a=$(field rows "$WORK/ours.out"); b=$(( $(python3 -c "import csv,sys; print(sum(1 for _ in csv.reader(open(sys.argv[1], newline=''))))" "$WORK/psql.csv") - 1 ))
  if [ "$a" != "$rows" ] || [ "$b" != "$rows" ]; then echo "rows differ: ours $a, psql $b (want $rows)" >&2; exit 1; fi
}

printf '%10s %9s %9s %6s %14s\n' rows "ours s" "psql s" ratio "ours peak MiB"
for rows in 100000 1000000; do
  run_pair "$rows"
  awk -v r="$rows" -v o="$(median <"$WORK/ours.s")" -v p="$(median <"$WORK/psql.s")" -v k="$(median <"$WORK/ours.kib")" 'BEGIN {
    printf "%10d %9.3f %9.3f %6.2f %14.1f\n", r, o, p, o / p, k / 1024 }'
done
