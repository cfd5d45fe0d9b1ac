#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, run and test the toolkit. Run as root.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
PKGS=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  unixodbc unixodbc-dev odbcinst libsqliteodbc odbc-postgresql odbc-mdbtools
  libsqlite3-dev sqlite3 libsodium-dev libasound2-dev alsa-utils
  postgresql postgresql-client
  mariadb-server mariadb-client odbc-mariadb
  libgtest-dev libgmock-dev googletest
  xvfb xauth x11-utils imagemagick fonts-dejavu-core
  xdg-utils ffmpeg sox
  time xdotool poppler-utils
  desktop-file-utils appstream python3
  clang libclang-rt-14-dev
  chromium
)
missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${PKGS[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The package starts no server of its own where there is no init system; the tests start a
# throw-away server of their own. Make sure the binaries they need are really there.
for tool in mariadbd mariadb-install-db mariadb-admin mariadb; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || { echo "install-deps: $tool is missing after the install" >&2; exit 1; }
done
