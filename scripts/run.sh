#!/usr/bin/env bash
# Installs what is needed (as root), builds, and starts Dorvane on its sample database.
# The store and the sample database are created in the data directory on first start
# ($DORVANE_HOME, else ~/.local/share/dorvane).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash scripts/install-deps.sh; fi
bash scripts/build.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./build/bin/Dorvane
fi
exec ./build/bin/Dorvane
