#!/usr/bin/env bash
# Plays the game against the online boards on this machine: starts a redis-server and the board
# service on loopback, their data in <data-dir>/boards-dev/, and runs the game with deployment
# settings that point at them. Both are stopped when the game ends. The ports stay the same from
# run to run (a name is registered at one address): MG_BOARD_PORT (18090) and MG_REDIS_PORT
# (16390). Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
if [ ! -x build/app/mergeglass/mergeglass ] || [ ! -x build/app/board-server/mergeglass-board-server ]; then
  echo "First run: building the game and the board service; this takes a few minutes..." >&2
fi
./scripts/build.sh release mergeglass mergeglass-board-server generated_assets >&2

data="${XDG_DATA_HOME:-$HOME/.local/share}/mergeglass"
prev_arg=""
for arg in "$@"; do
  case "$prev_arg:$arg" in --data-dir:*) data="$arg" ;; esac
  prev_arg="$arg"
done
dev="$data/boards-dev"
mkdir -p "$dev/redis"
board_port="${MG_BOARD_PORT:-18090}"
redis_port="${MG_REDIS_PORT:-16390}"

redis_pid=""
board_pid=""
stop_all() {
  for pid in $board_pid $redis_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_all EXIT
trap 'exit 130' INT TERM

redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$dev/redis" --appendonly yes \
  --appendfsync always --save "" --daemonize no --logfile "$dev/redis.log" &
redis_pid=$!
for _ in $(seq 100); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  kill -0 "$redis_pid" 2>/dev/null || { echo "redis-server did not start; see $dev/redis.log" >&2; exit 1; }
  sleep 0.05
done

# The game's own verifier where this build has it; else the scripted stand-in, which proves
# nothing and takes no real game.
start_board() {
  coproc BOARD { exec build/app/board-server/mergeglass-board-server --port "$board_port" \
    --redis-port "$redis_port" --verifier "$1" --workers 2 2>> "$dev/server.log"; }
  board_pid=$BOARD_PID
  port=""
  read -r port <&"${BOARD[0]}" || true
}
start_board game
if [ -z "$port" ]; then
  wait "$board_pid" 2>/dev/null || true
  echo "This build's board service has no game verifier; using the scripted stand-in" >&2
  start_board scripted
fi
if [ -z "$port" ]; then
  echo "The board service did not start (is port $board_port free?); see $dev/server.log" >&2
  exit 1
fi

settings="$dev/deployment.json"
cat > "$settings" <<JSON
{
  "boards.base_url": "http://127.0.0.1:$port",
  "boards.board": "endless"
}
JSON
echo "Board service on http://127.0.0.1:$port (its page there); log in $dev/server.log" >&2
status=0
build/app/mergeglass/mergeglass --config "$settings" "$@" || status=$?
exit "$status"
