#!/usr/bin/env bash
# Test fixture "mariadb_env" (set-up; runs after "odbc_env"): a throw-away MariaDB server for
# $DORVANE_TESTENV (first argument), when the packages mariadb-server and odbc-mariadb are
# installed, with its DSNs added to the odbc.ini / odbcinst.ini that odbc_env_setup.sh wrote:
#   dv_mariadb       MariaDB Unicode driver, 127.0.0.1:33069 (or the MARIADB_PORT below),
#                    database dorvane_test; log in as dorvane / dorvane_pw.
#   dv_mariadb_down  the same driver on 127.0.0.1:54330 where nothing listens.
# When the server cannot be had, ${DORVANE_TESTENV}/mariadb.env says MARIADB_AVAILABLE=0 with the
# reason and the MariaDB cases skip (CTest reports them skipped); with CI=true, where the set-up
# installs the packages, that is a failure instead (exit 1). On success mariadb.env holds
#   MARIADB_AVAILABLE=1, MARIADB_PORT, MARIADB_SOCKET, MARIADB_DIR, MARIADB_DRIVER (library)
# and the server has the database dorvane_test and the login dorvane / dorvane_pw (from
# 127.0.0.1 and localhost) with every right on that database.
#
# As root the server runs as the mysql user on a /tmp folder it owns; otherwise as the caller.
# Bounded in time: installing the system tables and waiting for the server take at most
# 60 + 30 seconds.
set -uo pipefail

TESTENV=${1:?usage: mariadb_env_setup.sh TESTENV}
TESTENV=$(cd "$TESTENV" && pwd)
FIRST_PORT=${DORVANE_MARIADB_PORT:-33069}
ENVFILE="$TESTENV/mariadb.env"
DOWN_PORT=54330
HERE=$(cd "$(dirname "$0")" && pwd)

# What an earlier run of this test folder left behind, and servers of folders that are gone.
bash "$HERE/mariadb_env_cleanup.sh" "$TESTENV" >/dev/null 2>&1
bash "$HERE/mariadb_env_cleanup.sh" --orphans >/dev/null 2>&1

unavailable() {
  printf 'MARIADB_AVAILABLE=0\nMARIADB_REASON="%s"\n' "$1" > "$ENVFILE"
  echo "MariaDB not available for the tests: $1" >&2
  if [ "${CI:-}" = true ]; then
    echo "CI=true: the set-up installs MariaDB, so a server that cannot start is a failure" >&2
    exit 1
  fi
  exit 0
}

MARIADBD=$(command -v mariadbd || echo /usr/sbin/mariadbd)
[ -x "$MARIADBD" ] || unavailable "mariadbd is not installed (package mariadb-server)"
for tool in mariadb-install-db mariadb-admin mariadb; do
  command -v "$tool" >/dev/null || unavailable "$tool is not installed (package mariadb-server)"
done
DRIVER=""
for lib in /usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so /usr/lib/aarch64-linux-gnu/odbc/libmaodbc.so \
           /usr/lib/odbc/libmaodbc.so /usr/lib64/libmaodbc.so; do
  [ -f "$lib" ] && { DRIVER=$lib; break; }
done
[ -n "$DRIVER" ] || unavailable "the MariaDB ODBC driver libmaodbc.so is not installed (package odbc-mariadb)"

if [ "$(id -u)" = 0 ]; then
  id mysql >/dev/null 2>&1 || unavailable "there is no mysql user to run the server as"
  OS_USER=mysql
  SUPER=root
  AS_DB=(runuser -u mysql --)
else
  OS_USER=$(id -un)
  SUPER=$OS_USER   # mariadb-install-db gives the installing user a socket login
  AS_DB=()
fi

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
PORT=$FIRST_PORT
while port_busy "$PORT"; do
  PORT=$((PORT + 2))
  [ "$PORT" -lt $((FIRST_PORT + 100)) ] || unavailable "no free port from $FIRST_PORT on"
done

DIR=$(mktemp -d /tmp/dorvane-maria.XXXXXX) || unavailable "cannot create a folder in /tmp"
chmod 755 "$DIR"
echo "$TESTENV" > "$DIR/owner"
echo "$DIR" > "$TESTENV/maria.dir"
chown "$OS_USER" "$DIR"
SOCK="$DIR/mysql.sock"

fail() {   # give up: stop what runs, keep the logs' end in the reason
  local why=$1
  [ -f "$DIR/server.log" ] && tail -n 20 "$DIR/server.log" >&2
  bash "$HERE/mariadb_env_cleanup.sh" "$TESTENV" >/dev/null 2>&1
  unavailable "$why"
}

# Small and fast: a test server needs no durability and little memory.
SERVER_OPTS=(--no-defaults --datadir="$DIR/data" --innodb-buffer-pool-size=32M --innodb-log-file-size=8M
             --innodb-flush-log-at-trx-commit=0 --skip-log-bin)

timeout 60 "${AS_DB[@]}" mariadb-install-db "${SERVER_OPTS[@]}" --user="$OS_USER" \
    --auth-root-authentication-method=socket --skip-test-db >"$DIR/install.log" 2>&1 \
  || { cat "$DIR/install.log" >&2; fail "mariadb-install-db failed"; }

admin() { timeout 10 mariadb-admin --no-defaults --socket="$SOCK" -u"$SUPER" "$@"; }
# Starts the server on $PORT and waits until it answers (30 s at most); 1 when it ended early.
start_server() {
  "${AS_DB[@]}" "$MARIADBD" "${SERVER_OPTS[@]}" --socket="$SOCK" --port="$PORT" --bind-address=127.0.0.1 \
    --pid-file="$DIR/mariadbd.pid" --log-error="$DIR/server.log" --skip-name-resolve \
    --max-connections=100 </dev/null >/dev/null 2>&1 &
  local launcher=$!
  echo "$launcher" > "$DIR/launcher.pid"
  for _ in $(seq 1 120); do   # 120 x 0.25 s
    admin ping >/dev/null 2>&1 && return 0
    kill -0 "$launcher" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
# Another test run may take the same free port at the same moment: then try the next one.
up=0
for attempt in 1 2 3; do
  if start_server; then up=1; break; fi
  grep -q "Bind on TCP/IP port\|already in use" "$DIR/server.log" 2>/dev/null || break
  PORT=$((PORT + 2))
  while port_busy "$PORT" && [ "$PORT" -lt $((FIRST_PORT + 100)) ]; do PORT=$((PORT + 2)); done
  : > "$DIR/server.log"
done
[ "$up" = 1 ] || fail "the server did not start or did not answer within 30 s"

timeout 30 mariadb --no-defaults --socket="$SOCK" -u"$SUPER" >"$DIR/users.log" 2>&1 <<'SQL' \
  || { cat "$DIR/users.log" >&2; fail "could not create the test database and login"; }
CREATE DATABASE dorvane_test CHARACTER SET utf8mb4;
CREATE USER 'dorvane'@'127.0.0.1' IDENTIFIED BY 'dorvane_pw';
CREATE USER 'dorvane'@'localhost' IDENTIFIED BY 'dorvane_pw';
GRANT ALL ON dorvane_test.* TO 'dorvane'@'127.0.0.1';
GRANT ALL ON dorvane_test.* TO 'dorvane'@'localhost';
SQL

# The DSNs, replacing those of an earlier run (the file is normally fresh from odbc_env).
for ini in odbc.ini odbcinst.ini; do
  [ -f "$TESTENV/$ini" ] || fail "$TESTENV/$ini is missing (the odbc_env set-up did not run)"
  awk '/^\[/ { skip = ($0 == "[dv_mariadb]" || $0 == "[dv_mariadb_down]" || $0 == "[MariaDB Unicode]") }
       !skip' "$TESTENV/$ini" > "$TESTENV/$ini.tmp" && mv "$TESTENV/$ini.tmp" "$TESTENV/$ini"
done
cat >> "$TESTENV/odbcinst.ini" <<INI

[MariaDB Unicode]
Description=MariaDB Connector/ODBC
Driver=$DRIVER
INI
cat >> "$TESTENV/odbc.ini" <<INI

[dv_mariadb]
Description=Dorvane test MariaDB
Driver=MariaDB Unicode
SERVER=127.0.0.1
PORT=$PORT
DATABASE=dorvane_test

[dv_mariadb_down]
Description=Dorvane test MariaDB (nothing listens)
Driver=MariaDB Unicode
SERVER=127.0.0.1
PORT=$DOWN_PORT
DATABASE=dorvane_test
INI

cat > "$ENVFILE" <<ENV
MARIADB_AVAILABLE=1
MARIADB_PORT=$PORT
MARIADB_SOCKET=$SOCK
MARIADB_DIR=$DIR
MARIADB_DRIVER=$DRIVER
ENV
echo "MariaDB on 127.0.0.1:$PORT ($DIR)"
exit 0
