#!/usr/bin/env bash
# Fetch benchmark: 1,000 and 200,000 rows x 6 columns read as text through dv_dataaccess
# (bench/fetch_bench.cpp) against unixODBC's `isql -b -d, DSN`, on SQLite and PostgreSQL.
# Prints the median wall time and peak RSS of RUNS runs of each (default 5).
#
#   bash bench/run.sh            # builds into ./build-bench (DORVANE_BENCH=ON), then measures
#   BENCH_BIN=path/to/dv_fetch_bench bash bench/run.sh   # measures an already built binary
#
# Data set-up reuses the test fixture: a throw-away PostgreSQL cluster and a private odbc.ini in
# $BUILD_DIR/benchenv, stopped and removed at the end. Run as root or as a user who may run initdb.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/common.sh
source bench/common.sh
BENCH=$(bench_binary dv_fetch_bench)
WORK=$(mktemp -d)
cleanup() { bench_stop_databases; rm -rf "$WORK"; }
trap cleanup EXIT
bench_start_databases benchenv

# ---- data: the same 200,000 rows in both databases --------------------------------------------
as_pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres -d dorvane_test >/dev/null <<'SQL'
CREATE TABLE bench_rows (id integer PRIMARY KEY, name varchar(40), amount numeric(12,2),
                         created timestamp, active boolean, note text);
INSERT INTO bench_rows
SELECT g, 'Customer ' || g, (g % 100000) / 100.0, timestamp '2024-01-01' + g * interval '1 minute',
       g % 2 = 0, repeat('x', 20 + g % 30)
FROM generate_series(1, 200000) g;
ALTER TABLE bench_rows OWNER TO dorvane;
ANALYZE bench_rows;
SQL
rm -f "$ENV_DIR/bench.sqlite"
sqlite3 "$ENV_DIR/bench.sqlite" <<'SQL'
CREATE TABLE bench_rows (id integer PRIMARY KEY, name varchar(40), amount numeric(12,2),
                         created timestamp, active boolean, note text);
WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < 200000)
INSERT INTO bench_rows
SELECT g, 'Customer ' || g, (g % 100000) / 100.0, datetime('2024-01-01', '+' || g || ' minutes'),
       g % 2 = 0, substr(printf('%.50c', 'x'), 1, 20 + g % 30)
FROM s;
SQL
cat >> "$ENV_DIR/odbc.ini" <<INI

[dv_bench_sqlite]
Description=Benchmark SQLite
Driver=SQLite3
Database=$ENV_DIR/bench.sqlite
INI

# ---- measuring -----------------------------------------------------------------------------------
# run_one OUTFILE CMD... (stdin from $STDIN): appends "seconds kib" to $WORK/last
run_one() {
  local out=$1; shift
  local t0 t1
  t0=$(now_ns)
  /usr/bin/time -f '%M' -o "$WORK/rss" "$@" <"$STDIN" >"$out" 2>>"$WORK/stderr"
  t1=$(now_ns)
  echo "$(( (t1 - t0) / 1000000 )) $(tail -1 "$WORK/rss")"
}

if [ "${ONLY:-}" != block ]; then
printf '%-10s %8s %9s %9s %6s %9s %10s %10s\n' backend rows "isql s" "ours s" ratio "in-proc s" "isql MiB" "ours MiB"
for backend in SQLite PostgreSQL; do
  if [ $backend = SQLite ]; then dsn=dv_bench_sqlite; user=""; pw=""
  else dsn=dv_pg; user=dorvane; pw=dorvane_pw; fi
  for rows in 1000 200000; do
    sql="SELECT id, name, amount, created, active, note FROM bench_rows WHERE id <= $rows"
    echo "$sql" >"$WORK/sql"
    STDIN=$WORK/sql
    : >"$WORK/isql.times"; : >"$WORK/ours.times"; : >"$WORK/ours.inproc"
    for _ in $(seq "$RUNS"); do   # interleaved, so that both see the same machine
      if [ -n "$user" ]; then run_one "$WORK/isql.out" isql -b -d, "$dsn" "$user" "$pw" >>"$WORK/isql.times"
      else run_one "$WORK/isql.out" isql -b -d, "$dsn" >>"$WORK/isql.times"; fi
      STDIN=/dev/null run_one "$WORK/ours.out" "$BENCH" "Provider=MSDASQL; DSN=$dsn; UID=$user;PWD=$pw;" "$sql" \
        >>"$WORK/ours.times"
      sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$WORK/ours.out" >>"$WORK/ours.inproc"
    done
    # isql prints nothing (and exits 0) when the SQL fails: count its rows.
    got_isql=$(wc -l <"$WORK/isql.out")
    got_ours=$(sed -n 's/^rows=\([0-9]*\).*/\1/p' "$WORK/ours.out")
    if [ "$got_isql" != "$rows" ] || [ "$got_ours" != "$rows" ]; then
      echo "row counts differ: isql $got_isql, ours ${got_ours:-none} (expected $rows)" >&2
      cat "$WORK/stderr" >&2
      exit 1
    fi
    isql_ms=$(awk '{print $1}' "$WORK/isql.times" | median); ours_ms=$(awk '{print $1}' "$WORK/ours.times" | median)
    isql_kib=$(awk '{print $2}' "$WORK/isql.times" | median); ours_kib=$(awk '{print $2}' "$WORK/ours.times" | median)
    inproc=$(median <"$WORK/ours.inproc")
    awk -v b=$backend -v r=$rows -v im="$isql_ms" -v om="$ours_ms" -v ik="$isql_kib" -v ok="$ours_kib" -v ip="$inproc" 'BEGIN {
      printf "%-10s %8d %9.3f %9.3f %6.2f %9.3f %10.1f %10.1f\n", b, r, im / 1000, om / 1000, om / im, ip, ik / 1024, ok / 1024 }'
  done
done
fi

# ---- the floor: a bare ODBC read into bound row arrays ------------------------------------------
# 200,000 rows, ours against dv_block_read (bench/block_read.cpp) on the plain DSN (psqlODBC
# reads the whole result into memory first) and in the drivers' streaming mode (psqlODBC's
# cursor, UseDeclareFetch=1;Fetch=1000, as our layer opens it; SQLite's StepAPI=1), interleaved.
BLOCK=${BLOCK_BIN:-$(dirname "$BENCH")/dv_block_read}
[ -x "$BLOCK" ] || cmake --build "$BUILD_DIR" --target dv_block_read >/dev/null
printf '\n%-10s %9s %11s %13s %8s %10s %10s %12s %10s\n' backend "ours s" "block s" "block curs s" "/block" "/cursor" "ours MiB" "block MiB" "cursor MiB"
for backend in SQLite PostgreSQL; do
  if [ $backend = SQLite ]; then dsn=dv_bench_sqlite; plain="DSN=$dsn;"; cursor="DSN=$dsn;StepAPI=1;"; ours="Provider=MSDASQL; DSN=$dsn; UID=;PWD=;"
  else dsn=dv_pg; plain="DSN=$dsn;UID=dorvane;PWD=dorvane_pw;"; cursor="${plain}UseDeclareFetch=1;Fetch=1000;"
       ours="Provider=MSDASQL; DSN=$dsn; UID=dorvane;PWD=dorvane_pw;"; fi
  sql="SELECT id, name, amount, created, active, note FROM bench_rows WHERE id <= 200000"
  STDIN=/dev/null
  : >"$WORK/o.times"; : >"$WORK/b.times"; : >"$WORK/c.times"
  for _ in $(seq "$RUNS"); do
    run_one "$WORK/o.out" "$BENCH" "$ours" "$sql" >>"$WORK/o.times"
    run_one "$WORK/b.out" "$BLOCK" "$plain" "$sql" >>"$WORK/b.times"
    run_one "$WORK/c.out" "$BLOCK" "$cursor" "$sql" >>"$WORK/c.times"
  done
  for f in o b c; do
    if ! grep -q '^rows=200000 ' "$WORK/$f.out"; then echo "$f: wrong row count" >&2; cat "$WORK/$f.out" "$WORK/stderr" >&2; exit 1; fi
  done
  o=$(awk '{print $1}' "$WORK/o.times" | median); b=$(awk '{print $1}' "$WORK/b.times" | median); c=$(awk '{print $1}' "$WORK/c.times" | median)
  ok=$(awk '{print $2}' "$WORK/o.times" | median); bk=$(awk '{print $2}' "$WORK/b.times" | median); ck=$(awk '{print $2}' "$WORK/c.times" | median)
  awk -v n=$backend -v o="$o" -v b="$b" -v c="$c" -v ok="$ok" -v bk="$bk" -v ck="$ck" 'BEGIN {
    printf "%-10s %9.3f %11.3f %13.3f %8.2f %10.2f %10.1f %10.1f %12.1f\n", n, o / 1000, b / 1000, c / 1000, o / b, o / c, ok / 1024, bk / 1024, ck / 1024 }'
done
