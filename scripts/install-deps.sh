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
  desktop-file-utils
)
# Wanted but not required: the MariaDB tests skip themselves when the server cannot start.
OPTIONAL_PKGS=(mariadb-server odbc-mariadb)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${PKGS[@]}")
mapfile -t missing_optional < <(missing_of "${OPTIONAL_PKGS[@]}")
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_optional[@]} -gt 0 ]; then
  apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" ||
    echo "install-deps: optional packages not installed (${missing_optional[*]}); their tests will skip" >&2
fi
