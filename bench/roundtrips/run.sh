#!/usr/bin/env bash
# Round trips of a generation: `dorvane-gen vb` and `asp` for 5, 20 and 80 tables on PostgreSQL
# and MariaDB. For each run: the statements the server received from the generator's login
# (PostgreSQL: log_statement = 'all' for that role; MariaDB: the general log of that user), the
# wall time straight to the server and through forward.py (each chunk held DELAY_MS each way),
# run pair by pair, and the generator's peak memory.
#
#   bash bench/roundtrips/run.sh                       # builds dorvane-gen into ./build-bench
#   GEN=build/bin/dorvane-gen RUNS=5 DELAY_MS=10 bash bench/roundtrips/run.sh
#   FORWARDER=/path/to/other-forwarder.py ...          # any "PROG LISTEN TARGET MS" forwarder
#
# Reuses the test fixtures for a throw-away PostgreSQL cluster and MariaDB server (removed at the
# end); MariaDB rows are left out when the fixture cannot start one.
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=bench/common.sh
source bench/common.sh
GEN=${GEN:-$(bench_binary dorvane-gen)}
GEN=$(realpath "$GEN")
DELAY_MS=${DELAY_MS:-10}
FORWARDER=${FORWARDER:-$(pwd)/bench/roundtrips/forward.py}
SIZES=${SIZES:-"5 20 80"}
MAXTABLES=80
USER_NAME=dv_bench
PASSWORD=dv_bench_pw
DBNAME=dv_bench_db

FWD_PIDS=()
cleanup() {
  for pid in "${FWD_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${ENV_DIR:-}" ] && bash tests/support/mariadb_env_cleanup.sh "$ENV_DIR" >/dev/null 2>&1 || true
  bench_stop_databases
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
}
trap cleanup EXIT
bench_start_databases roundtripsenv
MARIA=0
if bash tests/support/mariadb_env_setup.sh "$ENV_DIR" >/dev/null 2>&1; then
  # shellcheck disable=SC1091
  source "$ENV_DIR/mariadb.env"
  MARIA=${MARIADB_AVAILABLE:-0}
fi
WORK=$(mktemp -d /tmp/dv-roundtrips.XXXXXX)
chmod 755 "$WORK"

pg_admin() { "$PGBIN/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h "$PGHOST" -p "$PGPORT" -U postgres "$@"; }
if [ "$(id -u)" = 0 ]; then SUPER=root; else SUPER=$(id -un); fi
maria_admin() { mariadb --no-defaults --batch --skip-column-names --socket="$MARIADB_SOCKET" -u"$SUPER" "$@"; }

# The schema: a lookup table and MAXTABLES tables pointing at it, a few rows each.
schema_sql() {   # $1: pg or maria
  echo "CREATE TABLE Category (CategoryID INTEGER PRIMARY KEY, CategoryName VARCHAR(40));"
  echo "INSERT INTO Category VALUES (1, 'Tools'), (2, 'Toys');"
  local crlf="'two' || chr(13) || chr(10) || 'lines'"
  [ "$1" = maria ] && crlf="CONCAT('two', CHAR(13, 10), 'lines')"
  for i in $(seq -w 1 $MAXTABLES); do
    echo "CREATE TABLE Gadget$i (Gadget${i}ID INTEGER PRIMARY KEY, Title VARCHAR(40), Note VARCHAR(200), Price NUMERIC(10,2), Added DATE, CategoryID INTEGER);"
    echo "INSERT INTO Gadget$i VALUES (1, 'first', 'a', 1.50, '2024-01-02', 1), (2, 'second', $crlf, 2.25, '2024-03-04', 2);"
  done
}

pg_admin -d postgres >/dev/null <<SQL
CREATE ROLE $USER_NAME LOGIN PASSWORD '$PASSWORD';
ALTER ROLE $USER_NAME SET log_statement = 'all';
CREATE DATABASE $DBNAME OWNER $USER_NAME;
SQL
schema_sql pg | PGPASSWORD=$PASSWORD "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PGPORT" -U $USER_NAME -d $DBNAME >/dev/null
if [ "$MARIA" = 1 ]; then
  maria_admin <<SQL
CREATE DATABASE $DBNAME CHARACTER SET utf8mb4;
CREATE USER '$USER_NAME'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
GRANT ALL ON $DBNAME.* TO '$USER_NAME'@'127.0.0.1';
SET GLOBAL log_output = 'TABLE';
SET GLOBAL general_log = 1;
SQL
  schema_sql maria | maria_admin "$DBNAME"
fi

free_port() { local p=$1; while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done; echo "$p"; }
start_forwarder() {   # $1 target port; prints the listening port
  local port
  port=$(free_port $((20000 + RANDOM % 20000)))
  python3 "$FORWARDER" "$port" "$1" "$DELAY_MS" >/dev/null 2>&1 &
  FWD_PIDS+=($!)
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
  echo "$port"
}
PG_FAR=$(start_forwarder "$PGPORT")
{
  cat "$ENV_DIR/odbc.ini"
  for pair in "rt_pg $PGPORT" "rt_pg_far $PG_FAR"; do
    set -- $pair
    printf '\n[%s]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%s\nDatabase=%s\nUsername=%s\nPassword=%s\n' \
      "$1" "$2" $DBNAME $USER_NAME $PASSWORD
  done
  if [ "$MARIA" = 1 ]; then
    MARIA_FAR=$(start_forwarder "$MARIADB_PORT")
    for pair in "rt_maria $MARIADB_PORT" "rt_maria_far $MARIA_FAR"; do
      set -- $pair
      printf '\n[%s]\nDriver=MariaDB Unicode\nSERVER=127.0.0.1\nPORT=%s\nDATABASE=%s\nUSER=%s\nPASSWORD=%s\n' \
        "$1" "$2" $DBNAME $USER_NAME $PASSWORD
    done
  fi
} > "$WORK/odbc.ini"
export ODBCINI=$WORK/odbc.ini DORVANE_HOME=$WORK/home
mkdir -p "$DORVANE_HOME"

received() {   # $1: pg or maria
  if [ "$1" = pg ]; then
    grep -cE 'LOG:  (statement|execute [^:]*): ' "$PGDIR/server.log" || true
  else
    maria_admin -e "SELECT COUNT(*) FROM mysql.general_log WHERE user_host LIKE '$USER_NAME[%' AND command_type NOT IN ('Connect', 'Quit')"
  fi
}
tables() { seq -f 'Gadget%02g' 1 "$1" | paste -sd, -; }
gen_args() {   # $1 vb|asp  $2 source  $3 n
  if [ "$1" = vb ]; then
    echo "vb --source $2 --tables $(tables "$3") --project P --dir $WORK/out/$1$3"
  else
    mkdir -p "$WORK/www/app$3"
    echo "asp --source $2 --tables $(tables "$3") --project P --root $WORK/www --dir $WORK/www/app$3"
  fi
}
# Wall seconds and peak KiB of one run.
timed() { /usr/bin/time -f '%e %M' -o "$WORK/time" "$GEN" "$@" >/dev/null 2>"$WORK/err" \
            || { cat "$WORK/err" >&2; return 1; }; cat "$WORK/time"; }

printf '%-11s %-4s %6s %6s %9s %9s %7s %8s\n' server gen tables stmts "direct s" "far s" ratio "peak MiB"
for server in pg maria; do
  [ "$server" = maria ] && [ "$MARIA" != 1 ] && continue
  src=rt_$server
  for gen in vb asp; do
    for n in $SIZES; do
      # shellcheck disable=SC2046
      "$GEN" $(gen_args $gen $src "$n") >/dev/null   # form fields made; the counted runs find them
      before=$(received $server)
      # shellcheck disable=SC2046
      "$GEN" $(gen_args $gen $src "$n") >/dev/null
      after=$(received $server)
      : > "$WORK/direct"; : > "$WORK/far"; : > "$WORK/mem"
      for _ in $(seq "$RUNS"); do
        # shellcheck disable=SC2046
        read -r s m < <(timed $(gen_args $gen $src "$n")); echo "$s" >> "$WORK/direct"; echo "$m" >> "$WORK/mem"
        # shellcheck disable=SC2046
        read -r s m < <(timed $(gen_args $gen ${src}_far "$n")); echo "$s" >> "$WORK/far"; echo "$m" >> "$WORK/mem"
      done
      d=$(median < "$WORK/direct"); f=$(median < "$WORK/far"); m=$(sort -n "$WORK/mem" | tail -1)
      printf '%-11s %-4s %6s %6s %9s %9s %7s %8s\n' "$([ $server = pg ] && echo PostgreSQL || echo MariaDB)" \
        "$gen" "$n" $((after - before)) "$d" "$f" "$(awk -v a="$f" -v b="$d" 'BEGIN { printf "%.2f", a / b }')" \
        "$(awk -v k="$m" 'BEGIN { printf "%.1f", k / 1024 }')"
    done
  done
done
