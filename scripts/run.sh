#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Arguments go to the game.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it runs the headless demo instead: the
# game plays itself on the virtual clock and leaves a screenshot in the data directory.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh release mergeglass generated_assets >&2

game=build/app/mergeglass/mergeglass
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/mergeglass"
mkdir -p "$data"
echo "No display found: running the headless demo (screenshot in $data/demo.png)" >&2
exec "$game" --headless --virtual-time --data-dir "$data" "$@" --script - <<SCRIPT
wait 3000
$(cat scripts/demo-bot.txt 2>/dev/null || true)
screenshot $data/demo.png
quit
SCRIPT
