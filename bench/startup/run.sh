#!/usr/bin/env bash
# Start-up benchmark: time from starting Dorvane to its shown main window with the data-source
# list filled (sample database registered), median over RUNS starts (bench/startup/README.md).
#
#   bash bench/startup/run.sh                  # builds into ./build-bench (DORVANE_BENCH=ON)
#   RUNS=31 bash bench/startup/run.sh
#   BUILD_DIR=build-foo bash bench/startup/run.sh
#   BASELINE=/path/to/older/Dorvane bash bench/startup/run.sh   # an older build too, same session
#
# Without a display it runs under a virtual X server (xvfb-run), as a desktop start would, and
# inside a session bus of its own when dbus-run-session is there (a desktop session has one).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build-bench}
RUNS=${RUNS:-21}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" --target dv_startup_bench Dorvane dv_startup_hello >/dev/null
BIN=$(cd "$BUILD_DIR" && pwd)/bin
# A private, empty ODBC configuration: the figure is the program's own start, not a DSN list.
ODBC_DIR=$(mktemp -d)
trap 'rm -rf "$ODBC_DIR"' EXIT
: > "$ODBC_DIR/odbc.ini"
export ODBCINI=$ODBC_DIR/odbc.ini

# A desktop session has a runtime directory; without one, Qt warns on every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$ODBC_DIR/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# Both programs in one session, the older build (if any) first.
SESSION=$ODBC_DIR/session.sh
cat > "$SESSION" <<SCRIPT
#!/usr/bin/env bash
set -e
if [ -n "${BASELINE:-}" ]; then
  echo "== baseline ${BASELINE:-}"
  "$BIN/dv_startup_bench" "${BASELINE:-}" "$RUNS" "$BIN/dv_startup_hello"
  echo "== this build"
fi
"$BIN/dv_startup_bench" "$BIN/Dorvane" "$RUNS" "$BIN/dv_startup_hello"
SCRIPT
chmod +x "$SESSION"

# Without a session bus, every Qt program start would launch one of its own (dbus-launch),
# which no desktop start does; the figure would time the launcher.
RUN=("$SESSION")
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  RUN=(dbus-run-session -- "$SESSION")
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${RUN[@]}"
  exit $?
fi
"${RUN[@]}"
