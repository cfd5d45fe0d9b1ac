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
  libgtest-dev libgmock-dev googletest
  xvfb xauth x11-utils imagemagick fonts-dejavu-core
  xdg-utils ffmpeg sox
  time xdotool
  mariadb-server odbc-mariadb
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
