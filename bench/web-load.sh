#!/usr/bin/env bash
# bench/web-load.sh [BUILD_DIR]: load and crash check of the local web server.
#  1. 50 clients on loopback for 20 s (register, then login / upload / battle record in turn):
#     requests per second, then every acknowledged write must be in the database.
#  2. The same load, with the server killed (SIGKILL) after 8 s and restarted on the same database
#     and port 1 s later: the database must open and hold every acknowledged write.
set -euo pipefail
dir=${1:-build}
bin="$(cd "$dir/bin" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-web-load-XXXXXX")
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# start_server DB [PORT]: starts kolvex-web and sets server_pid and port.
start_server() {
  local out="$work/out.$RANDOM"
  "$bin/kolvex-web" --port "${2:-0}" --db "$1" >"$out" 2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    if grep -q "listening on" "$out" 2>/dev/null; then break; fi
    sleep 0.1
  done
  port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$out")
  [ -n "$port" ] || { echo "kolvex-web did not start"; cat "$work/server.log"; exit 1; }
}

echo "== steady load"
start_server "$work/steady.sqlite"
"$bin/kolvex-web-load" --port "$port" --clients 50 --seconds ${SECONDS_RUN:-20} --acked "$work/steady.acked"
kill "$server_pid"; wait "$server_pid" || true; server_pid=""
"$bin/kolvex-web-load" --verify --db "$work/steady.sqlite" --acked "$work/steady.acked"

echo "== load with kill -9 after 8 s and a restart"
start_server "$work/crash.sqlite"
"$bin/kolvex-web-load" --port "$port" --clients 50 --seconds ${SECONDS_RUN:-20} --acked "$work/crash.acked" &
load_pid=$!
sleep 8
kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null || true
echo "killed the server (SIGKILL)"
sleep 1
start_server "$work/crash.sqlite" "$port"
echo "restarted on port $port"
wait "$load_pid"
kill "$server_pid"; wait "$server_pid" || true; server_pid=""
"$bin/kolvex-web-load" --verify --db "$work/crash.sqlite" --acked "$work/crash.acked"
