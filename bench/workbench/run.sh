#!/usr/bin/env bash
# Workbench benchmarks, offscreen:
#  - Execute SQL of 1,000 rows x 20 columns on SQLite and PostgreSQL, statement to filled and
#    measured grid (dv_execute_bench), against `isql -b -d, DSN` fetching the same rows;
#  - Execute SQL of SELECT * on a 5,000,000-row table: time to the first 1,000 rows shown,
#    process peak memory and the longest pause of the window's event loop;
#  - printing a 1,000-row, 10-column grid with its query to PDF (dv_print_bench).
#
#   bash bench/workbench/run.sh                  # builds into ./build-bench (DORVANE_BENCH=ON)
#   BUILD_DIR=build bash bench/workbench/run.sh  # builds/uses the binaries of another build dir
#   ONLY=execute|big|print bash bench/workbench/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=bench/common.sh
source bench/common.sh
EXECUTE_BENCH=$(bench_binary dv_execute_bench)
PRINT_BENCH=$(bench_binary dv_print_bench)
WORK=$(mktemp -d)
cleanup() { bench_stop_databases; rm -rf "$WORK"; }
trap cleanup EXIT
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2"; }

# 20 columns: the six kinds of the fetch benchmark, repeated.
WIDE_COLS="id integer PRIMARY KEY"
WIDE_PG="g"; WIDE_LITE="g"
for i in $(seq 2 20); do
  case $(( i % 5 )) in
    0) WIDE_COLS+=", c$i varchar(40)"; WIDE_PG+=", 'Customer ' || g || ' $i'"; WIDE_LITE+=", 'Customer ' || g || ' $i'" ;;
    1) WIDE_COLS+=", c$i numeric(12,2)"; WIDE_PG+=", (g * $i % 100000) / 100.0"; WIDE_LITE+=", (g * $i % 100000) / 100.0" ;;
    2) WIDE_COLS+=", c$i timestamp"; WIDE_PG+=", timestamp '2024-01-01' + g * interval '$i minute'"
       WIDE_LITE+=", datetime('2024-01-01', '+' || (g * $i) || ' minutes')" ;;
    3) WIDE_COLS+=", c$i integer"; WIDE_PG+=", g * $i"; WIDE_LITE+=", g * $i" ;;
    4) WIDE_COLS+=", c$i text"; WIDE_PG+=", repeat('x', 5 + (g + $i) % 30)"; WIDE_LITE+=", substr(printf('%.40c', 'x'), 1, 5 + (g + $i) % 30)" ;;
  esac
done

setup_data() {
  bench_start_databases workbenchbenchenv
  as_pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d dorvane_test >/dev/null <<SQL
CREATE TABLE bench_wide ($WIDE_COLS);
INSERT INTO bench_wide SELECT $WIDE_PG FROM generate_series(1, 1000) g;
ALTER TABLE bench_wide OWNER TO dorvane;
CREATE TABLE bench_big (id integer PRIMARY KEY, name varchar(40), amount numeric(12,2), created timestamp, note text);
INSERT INTO bench_big SELECT g, 'Customer ' || g, (g % 100000) / 100.0, timestamp '2024-01-01' + g * interval '1 second',
  repeat('x', 20 + g % 30) FROM generate_series(1, 5000000) g;
ALTER TABLE bench_big OWNER TO dorvane;
ANALYZE;
SQL
  rm -f "$ENV_DIR/workbench.sqlite"
  sqlite3 "$ENV_DIR/workbench.sqlite" <<SQL
CREATE TABLE bench_wide ($WIDE_COLS);
WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < 1000) INSERT INTO bench_wide SELECT $WIDE_LITE FROM s;
CREATE TABLE bench_big (id integer PRIMARY KEY, name varchar(40), amount numeric(12,2), created timestamp, note text);
WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < 5000000)
INSERT INTO bench_big SELECT g, 'Customer ' || g, (g % 100000) / 100.0, datetime('2024-01-01', '+' || g || ' seconds'),
  substr(printf('%.50c', 'x'), 1, 20 + g % 30) FROM s;
SQL
  cat >>"$ENV_DIR/odbc.ini" <<INI

[dv_bench_sqlite]
Description=Benchmark SQLite
Driver=SQLite3
Database=$ENV_DIR/workbench.sqlite
INI
}

connection_of() {
  if [ "$1" = SQLite ]; then echo "Provider=MSDASQL; DSN=dv_bench_sqlite; UID=;PWD=;"
  else echo "Provider=MSDASQL; DSN=dv_pg; UID=dorvane;PWD=dorvane_pw;"; fi
}

execute_bench() {
  printf '%-10s %6s %5s %8s %10s %11s %6s %10s %9s\n' backend rows cols "isql s" "filled s" "painted s" ratio "worker s" "ours MiB"
  for backend in SQLite PostgreSQL; do
    local sql="SELECT * FROM bench_wide ORDER BY id"
    echo "$sql" >"$WORK/sql"
    : >"$WORK/isql.ms"
    for _ in $(seq "$RUNS"); do
      local t0 t1
      t0=$(now_ns)
      if [ $backend = SQLite ]; then isql -b -d, dv_bench_sqlite <"$WORK/sql" >"$WORK/isql.out"
      else isql -b -d, dv_pg dorvane dorvane_pw <"$WORK/sql" >"$WORK/isql.out"; fi
      t1=$(now_ns); echo $(( (t1 - t0) / 1000000 )) >>"$WORK/isql.ms"
    done
    "$EXECUTE_BENCH" "$(connection_of $backend)" "$sql" "$RUNS" >"$WORK/ours.out"
    local got_isql got_ours
    got_isql=$(wc -l <"$WORK/isql.out"); got_ours=$(field rows "$WORK/ours.out")
    if [ "$got_isql" != 1000 ] || [ "$got_ours" != 1000 ]; then
      echo "rows differ: isql $got_isql, ours $got_ours" >&2; exit 1
    fi
    awk -v b=$backend -v im="$(median <"$WORK/isql.ms")" -v f="$(field filled_ms "$WORK/ours.out")" \
        -v p="$(field painted_ms "$WORK/ours.out")" -v w="$(field worker_ms "$WORK/ours.out")" \
        -v c="$(field cols "$WORK/ours.out")" -v k="$(field peak_rss_kib "$WORK/ours.out")" 'BEGIN {
      printf "%-10s %6d %5d %8.3f %10.3f %11.3f %6.2f %10.3f %9.1f\n", b, 1000, c, im / 1000, f / 1000, p / 1000, f / im, w / 1000, k / 1024 }'
  done
}

big_bench() {
  printf '%-10s %10s %12s %11s %12s %9s\n' backend "table rows" "shown rows" "filled s" "max pause s" "peak MiB"
  for backend in SQLite PostgreSQL; do
    "$EXECUTE_BENCH" "$(connection_of $backend)" "SELECT * FROM bench_big" 3 >"$WORK/big.out"
    awk -v b=$backend -v r="$(field rows "$WORK/big.out")" -v f="$(field filled_ms "$WORK/big.out")" \
        -v g="$(field max_gap_ms "$WORK/big.out")" -v k="$(field peak_rss_kib "$WORK/big.out")" 'BEGIN {
      printf "%-10s %10s %12d %11.3f %12.3f %9.1f\n", b, "5,000,000", r, f / 1000, g / 1000, k / 1024 }'
  done
}

print_bench() {
  "$PRINT_BENCH" "$WORK/grid.pdf" "$RUNS" >"$WORK/print.out"
  local pages
  pages=$(pdfinfo "$WORK/grid.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  awk -v s="$(field seconds "$WORK/print.out")" -v p="${pages:-?}" -v k="$(field peak_rss_kib "$WORK/print.out")" 'BEGIN {
    printf "print 1,000 rows x 10 columns to PDF: %.3f s, %s pages, peak %.1f MiB\n", s, p, k / 1024 }'
}

case ${ONLY:-all} in
  execute) setup_data; execute_bench ;;
  big) setup_data; big_bench ;;
  print) print_bench ;;
  *) setup_data; execute_bench; big_bench; print_bench ;;
esac
