#!/usr/bin/env bash
# Installs what is needed (as root), builds, and runs the whole test suite. The tests start
# their own throw-away PostgreSQL cluster and MariaDB server and write their own odbc.ini.
# BUILD_DIR chooses the build folder as for build.sh (default: build). A run in which some
# cases were skipped is reported by CTest as skipped, not passed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash scripts/install-deps.sh; fi
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -j"$(nproc)"
