#!/usr/bin/env bash
# Tools benchmarks, each against the standard tool doing the same work in the same run:
#  - text parser (dv_text_parser_bench) on a 50 MB, 1,000,000-line text: Add To Left and
#    Search And Replace (case-insensitive) against sed, Line Counter and Double against awk;
#  - data transfer (dv_transfer_bench) of 200,000 rows x 6 columns SQLite -> PostgreSQL against
#    `sqlite3 -csv … | psql -c "\copy … FROM STDIN CSV"`.
# Prints medians of RUNS runs (default 5), interleaved.
#
#   bash bench/tools/run.sh                  # builds into ./build-bench (DORVANE_BENCH=ON)
#   BUILD_DIR=build bash bench/tools/run.sh  # builds/uses the binaries of another build dir
#   ONLY=text|transfer bash bench/tools/run.sh
#   BASELINE_TRANSFER_BENCH=/path/to/older/dv_transfer_bench ONLY=transfer bash bench/tools/run.sh
#                                            # also times an older build, interleaved (before/after)
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=bench/common.sh
source bench/common.sh
TEXT_BENCH=$(bench_binary dv_text_parser_bench)
TRANSFER_BENCH=$(bench_binary dv_transfer_bench)
WORK=$(mktemp -d)
cleanup() { bench_stop_databases; rm -rf "$WORK"; }
trap cleanup EXIT

# timed OUTFILE CMD...: runs CMD with stdout to OUTFILE, prints milliseconds
timed() {
  local out=$1; shift
  local t0 t1
  t0=$(now_ns); "$@" >"$out"; t1=$(now_ns)
  echo $(( (t1 - t0) / 1000000 ))
}

# ---- text parser -------------------------------------------------------------------------------
text_bench() {
  # 1,000,000 lines of 45-58 characters (code-like, with "select" in several cases): 50 MB.
  awk 'BEGIN { srand(7); w[0] = "select"; w[1] = "SELECT"; w[2] = "Select"; w[3] = "field";
    for (i = 1; i <= 1000000; i++)
      printf "txtA%06d.Text = rs(\"%s\") & \" %s\" %s\n", i, w[i % 4], substr("abcdefghijklmnopqrstu", 1, i % 14), w[(i * 7) % 4] }' \
    >"$WORK/lf.txt"
  sed 's/$/\r/' "$WORK/lf.txt" >"$WORK/crlf.txt"
  local bytes lines
  bytes=$(stat -c %s "$WORK/lf.txt"); lines=$(wc -l <"$WORK/lf.txt")
  echo "text: $lines lines, $bytes bytes (LF for sed/awk; the parser's copy has CR LF: $(stat -c %s "$WORK/crlf.txt") bytes)"
  printf '%-13s %-5s %9s %9s %9s %6s %11s\n' operation tool "tool s" "ours op s" "ours all s" ratio "ours MiB"
  for op in add-left replace line-counter double; do
    : >"$WORK/tool.ms"; : >"$WORK/ours.op"; : >"$WORK/ours.ms"
    for _ in $(seq "$RUNS"); do
      case $op in
        add-left) tool=sed; timed "$WORK/out" sed "s/^/' /" "$WORK/lf.txt" >>"$WORK/tool.ms" ;;
        replace) tool=sed; timed "$WORK/out" sed 's/select/PICK/gI' "$WORK/lf.txt" >>"$WORK/tool.ms" ;;
        line-counter) tool=awk; timed "$WORK/out" awk '{print NR ": " $0}' "$WORK/lf.txt" >>"$WORK/tool.ms" ;;
        double) tool=awk; timed "$WORK/out" awk '{print $0 $0}' "$WORK/lf.txt" >>"$WORK/tool.ms" ;;
      esac
      timed "$WORK/ours.out" /usr/bin/time -f '%M' -o "$WORK/rss" "$TEXT_BENCH" "$WORK/crlf.txt" "$op" >>"$WORK/ours.ms"
      sed -n 's/.*op_s=\([0-9.]*\).*/\1/p' "$WORK/ours.out" >>"$WORK/ours.op"
    done
    # Same result: the parser's text is the tool's output with a CR before every LF.
    local want got
    want=$(( $(stat -c %s "$WORK/out") + $(wc -l <"$WORK/out") ))
    got=$(sed -n 's/.*chars_out=\([0-9]*\).*/\1/p' "$WORK/ours.out")
    if [ "$want" != "$got" ]; then echo "$op: outputs differ (tool $want characters, ours $got)" >&2; exit 1; fi
    awk -v o=$op -v t=$tool -v tm="$(median <"$WORK/tool.ms")" -v op="$(median <"$WORK/ours.op")" \
        -v all="$(median <"$WORK/ours.ms")" -v kib="$(tail -1 "$WORK/rss")" 'BEGIN {
      printf "%-13s %-5s %9.3f %9.3f %9.3f %6.2f %11.0f\n", o, t, tm / 1000, op, all / 1000, op / (tm / 1000), kib / 1024 }'
  done
}

# ---- data transfer -----------------------------------------------------------------------------
transfer_bench() {
  bench_start_databases toolsbenchenv
  rm -f "$ENV_DIR/transfer.sqlite"
  sqlite3 "$ENV_DIR/transfer.sqlite" <<'SQL'
CREATE TABLE bench_rows (id integer PRIMARY KEY, name varchar(40), amount numeric(12,2),
                         created timestamp, active boolean, note text);
WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < 200000)
INSERT INTO bench_rows
SELECT g, 'Customer ' || g || ' O''Brien', (g % 100000) / 100.0, datetime('2024-01-01', '+' || g || ' minutes'),
       g % 2 = 0, substr(printf('%.50c', 'x'), 1, 20 + g % 30)
FROM s;
SQL
  cat >>"$ENV_DIR/odbc.ini" <<INI

[dv_bench_sqlite]
Description=Benchmark SQLite
Driver=SQLite3
Database=$ENV_DIR/transfer.sqlite
INI
  local psql=("$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U dorvane -d dorvane_test)
  export PGPASSWORD=dorvane_pw
  local create='DROP TABLE IF EXISTS bench_copy; CREATE TABLE bench_copy (id integer PRIMARY KEY, name varchar(40),
    amount numeric(12,2), created timestamp, active boolean, note text)'
  : >"$WORK/copy.ms"; : >"$WORK/ours.ms"; : >"$WORK/ours.in"; : >"$WORK/base.ms"; : >"$WORK/base.in"
: >"$WORK/ours.cpu"; : >"$WORK/base.cpu"; : >"$WORK/into.ms"; : >"$WORK/into.cpu"
  # The same rows into a table that exists (created here, emptied before each run): the transfer
  # reads its column types from the catalog and writes arrays of those types.
  "${psql[@]}" -c 'DROP TABLE IF EXISTS bench_into; CREATE TABLE bench_into (id integer PRIMARY KEY, name varchar(40),
    amount numeric(12,2), created timestamp, active boolean, note text)'
  local base=${BASELINE_TRANSFER_BENCH:-}
  for _ in $(seq "$RUNS"); do
    local t0 t1
    t0=$(now_ns)
    sqlite3 -csv "$ENV_DIR/transfer.sqlite" 'SELECT * FROM bench_rows ORDER BY id' |
      "${psql[@]}" -c "$create" -c '\copy bench_copy FROM STDIN CSV'
    t1=$(now_ns); echo $(( (t1 - t0) / 1000000 )) >>"$WORK/copy.ms"
    timed "$WORK/ours.out" /usr/bin/time -f '%M %U %S' -o "$WORK/rss" "$TRANSFER_BENCH" "Provider=MSDASQL; DSN=dv_bench_sqlite;" SQLite \
      "Provider=MSDASQL; DSN=dv_pg; UID=dorvane;PWD=dorvane_pw;" PostgreSQL bench_rows bench_moved >>"$WORK/ours.ms"
    awk '{print $2 + $3}' "$WORK/rss" >>"$WORK/ours.cpu"
    sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$WORK/ours.out" >>"$WORK/ours.in"
    "${psql[@]}" -c 'TRUNCATE bench_into'
    timed "$WORK/into.out" /usr/bin/time -f '%M %U %S' -o "$WORK/into.rss" "$TRANSFER_BENCH" "Provider=MSDASQL; DSN=dv_bench_sqlite;" SQLite \
      "Provider=MSDASQL; DSN=dv_pg; UID=dorvane;PWD=dorvane_pw;" PostgreSQL bench_rows bench_into existing >>"$WORK/into.ms"
    awk '{print $2 + $3}' "$WORK/into.rss" >>"$WORK/into.cpu"
    if [ -n "$base" ]; then
      timed "$WORK/base.out" /usr/bin/time -f '%M %U %S' -o "$WORK/base.rss" "$base" "Provider=MSDASQL; DSN=dv_bench_sqlite;" SQLite \
        "Provider=MSDASQL; DSN=dv_pg; UID=dorvane;PWD=dorvane_pw;" PostgreSQL bench_rows bench_base >>"$WORK/base.ms"
      sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$WORK/base.out" >>"$WORK/base.in"
      awk '{print $2 + $3}' "$WORK/base.rss" >>"$WORK/base.cpu"
    fi
  done
  local copied moved same t
  copied=$("${psql[@]}" -tAc 'SELECT COUNT(*) FROM bench_copy')
  for t in bench_moved bench_into; do
    moved=$("${psql[@]}" -tAc "SELECT COUNT(*) FROM $t")
    same=$("${psql[@]}" -tAc "SELECT COUNT(*) FROM (SELECT id, name, amount, created, active, note FROM bench_copy
      EXCEPT SELECT id, name, amount, created, active, note FROM $t) d")
    if [ "$copied" != 200000 ] || [ "$moved" != 200000 ] || [ "$same" != 0 ]; then
      echo "transfer: rows differ (copy $copied, ours into $t $moved, $same rows of the copy not in ours)" >&2; exit 1
    fi
  done
  printf '%-22s %9s %9s %11s %6s %9s %9s\n' transfer "copy s" "ours s" "ours in s" ratio "ours MiB" "ours CPU s"
  awk -v c="$(median <"$WORK/copy.ms")" -v o="$(median <"$WORK/ours.ms")" -v i="$(median <"$WORK/ours.in")" \
      -v kib="$(cut -d' ' -f1 "$WORK/rss")" -v cpu="$(median <"$WORK/ours.cpu")" 'BEGIN {
    printf "%-22s %9.3f %9.3f %11.3f %6.2f %9.0f %9.2f\n", "200,000 rows x 6 cols", c / 1000, o / 1000, i, o / c, kib / 1024, cpu }'
  awk -v c="$(median <"$WORK/copy.ms")" -v o="$(median <"$WORK/into.ms")" \
      -v kib="$(cut -d' ' -f1 "$WORK/into.rss")" -v cpu="$(median <"$WORK/into.cpu")" 'BEGIN {
    printf "%-22s %9.3f %9.3f %11s %6.2f %9.0f %9.2f\n", "  into existing table", c / 1000, o / 1000, "-", o / c, kib / 1024, cpu }'
  if [ -n "$base" ]; then
    awk -v c="$(median <"$WORK/copy.ms")" -v o="$(median <"$WORK/base.ms")" -v i="$(median <"$WORK/base.in")" \
        -v kib="$(cut -d' ' -f1 "$WORK/base.rss")" -v cpu="$(median <"$WORK/base.cpu")" 'BEGIN {
      printf "%-22s %9.3f %9.3f %11.3f %6.2f %9.0f %9.2f\n", "  baseline build", c / 1000, o / 1000, i, o / c, kib / 1024, cpu }'
  fi
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
}

case ${ONLY:-all} in
  text) text_bench ;;
  transfer) transfer_bench ;;
  *) text_bench; transfer_bench ;;
esac
