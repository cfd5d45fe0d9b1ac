#!/usr/bin/env bash
# Installs what is needed (as root), builds, and runs the whole test suite. The tests start
# their own throw-away PostgreSQL cluster and write their own odbc.ini.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash scripts/install-deps.sh; fi
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -j"$(nproc)"
