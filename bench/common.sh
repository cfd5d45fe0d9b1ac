# Sourced by the benchmark scripts (run from the repository root): builds or locates a benchmark
# binary and brings up the test fixture's throw-away databases with a private odbc.ini.
BUILD_DIR=${BUILD_DIR:-build-bench}
RUNS=${RUNS:-5}
PGBIN=/usr/lib/postgresql/15/bin
if [ "$(id -u)" = 0 ]; then as_pg() { runuser -u postgres -- "$@"; }; else as_pg() { "$@"; }; fi

# bench_binary TARGET: $BENCH_BIN when given, else TARGET built in $BUILD_DIR with benchmarks on.
bench_binary() {
  if [ -n "${BENCH_BIN:-}" ]; then
    mkdir -p "$BUILD_DIR"
    realpath "$BENCH_BIN"
    return
  fi
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_BENCH=ON >/dev/null
  cmake --build "$BUILD_DIR" --target "$1" >/dev/null
  echo "$(cd "$BUILD_DIR" && pwd)/bin/$1"
}

# bench_start_databases SUBDIR: fixture in $BUILD_DIR/SUBDIR; sets ENV_DIR, PGHOST, PGPORT, ODBC*.
# Call bench_stop_databases on exit (it is harmless before the start).
bench_start_databases() {
  ENV_DIR=$(cd "$BUILD_DIR" && pwd)/$1
  bash tests/support/odbc_env_setup.sh "$ENV_DIR" >/dev/null
  # shellcheck disable=SC1091
  source "$ENV_DIR/pg.env"
  export ODBCSYSINI=$ENV_DIR ODBCINI=$ENV_DIR/odbc.ini
}
bench_stop_databases() {
  [ -n "${ENV_DIR:-}" ] && bash tests/support/odbc_env_cleanup.sh "$ENV_DIR" >/dev/null 2>&1 || true
}

now_ns() { date +%s%N; }
# The median of the numbers on standard input, one per line.
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
