#!/usr/bin/env bash
# Part of the test fixture "odbc_env": stops the throw-away MariaDB server that
# mariadb_env_setup.sh started for $DORVANE_TESTENV (first argument) and removes its folder.
# With the argument --orphans it instead stops servers of ours whose test folder no longer
# records them (that folder was deleted, or set up anew, while they ran).
set -uo pipefail

# Stops the server of one /tmp/dorvane-maria.* folder and removes the folder; bounded in time.
stop_dir() {
  local dir=$1 pid=""
  case "$dir" in /tmp/dorvane-maria.*) ;; *) echo "refusing to remove $dir" >&2; return 1 ;; esac
  [ -f "$dir/mariadbd.pid" ] && pid=$(cat "$dir/mariadbd.pid" 2>/dev/null)
  if [ -n "$pid" ] && grep -q mariadbd "/proc/$pid/comm" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null   # a clean shutdown, as mariadb-admin shutdown does
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  fi
  # The launcher (runuser, as root) ends with the server; stop it only if it is still ours.
  local launcher
  launcher=$(cat "$dir/launcher.pid" 2>/dev/null)
  if [ -n "$launcher" ] && [ -r "/proc/$launcher/cmdline" ] && tr '\0' ' ' < "/proc/$launcher/cmdline" 2>/dev/null | grep -q -- "$dir"; then
    kill -KILL "$launcher" 2>/dev/null
  fi
  rm -rf "$dir"
}

if [ "${1:-}" = --orphans ]; then
  for pid_file in /tmp/dorvane-maria.*/mariadbd.pid; do   # only folders whose server started
    [ -e "$pid_file" ] || continue
    d=$(dirname "$pid_file")
    owner=$(cat "$d/owner" 2>/dev/null || true)
    if [ -z "$owner" ] || [ "$(cat "$owner/maria.dir" 2>/dev/null || true)" != "$d" ]; then
      stop_dir "$d"
    fi
  done
  exit 0
fi

TESTENV=${1:?usage: mariadb_env_cleanup.sh TESTENV | --orphans}
if [ -f "$TESTENV/maria.dir" ]; then
  stop_dir "$(cat "$TESTENV/maria.dir")" || exit 1
fi
rm -f "$TESTENV/maria.dir" "$TESTENV/mariadb.env"
exit 0
