#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Arguments go to the game.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it runs the headless demo instead: a bot starts
# the game as a new player (its own empty data folder, so the player's own data is untouched) and
# plays one game on the virtual clock; the end screen with the picture of the final glass is saved
# and the final score is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/app/mergeglass/mergeglass
./scripts/install-deps.sh
if [ ! -x "$game" ]; then
  echo "First run: building the game; this takes a few minutes..." >&2
fi
./scripts/build.sh release mergeglass generated_assets >&2

# Asking for the options is not a game: no demo, just the game's own help.
for arg in "$@"; do
  case "$arg" in
    -h|--help) exec "$game" "$@" ;;
  esac
done

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/mergeglass/headless-demo"
rm -rf "$data"
mkdir -p "$data"
echo "No display found: running the headless demo (screenshot in $data/demo.png)" >&2
"$game" --headless --virtual-time --data-dir "$data" "$@" --script - > "$data/demo-answers.jsonl" <<SCRIPT
$(cat scripts/demo-bot.txt)
screenshot $data/demo.png
dump ui
quit
SCRIPT
score=$(grep -o '"path":"Canvas/EndGame/Card/Score","text":"[0-9]*"' "$data/demo-answers.jsonl" | grep -o '[0-9]*"$' | tr -d '"' || true)
echo "Demo game over: score ${score:-unknown}"
echo "The end screen is in $data/demo.png" >&2
