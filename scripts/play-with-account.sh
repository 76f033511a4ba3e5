#!/usr/bin/env bash
# Plays the game with a working account module on one machine: starts the development account
# service on loopback with deployment settings made for this data directory (fresh random keys,
# kept 0600 next to the data), and runs the game against it. E-mailed codes appear in
# <data-dir>/account-dev/server.log. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
if [ ! -x build/app/mergeglass/mergeglass ] || [ ! -x build/app/account-server/mergeglass-account-server ]; then
  echo "First run: building the game and the account service; this takes a few minutes..." >&2
fi
./scripts/build.sh release mergeglass mergeglass-account-server generated_assets >&2

data="${XDG_DATA_HOME:-$HOME/.local/share}/mergeglass"
dev="$data/account-dev"
mkdir -p "$dev"
chmod 700 "$dev"
settings="$dev/deployment.json"
if [ ! -f "$dev/secrets" ]; then
  umask 077
  secret=$(head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 32)
  word=$(head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z' | head -c 5)
  number=$(( $(od -An -N2 -tu2 /dev/urandom) % 900 + 100 ))
  printf '%s %s %s\n' "$secret" "$word" "$number" > "$dev/secrets"
fi
read -r secret word number < "$dev/secrets"

write_settings() {
  umask 077
  cat > "$settings" <<JSON
{
  "account.base_url": "http://127.0.0.1:$1",
  "account.game_id": 1,
  "account.secret_keys": "0.0.0=$secret",
  "account.signature_word": "$word",
  "account.signature_number": "$number",
  "account.iv_position": 16,
  "account.support_email": "support@localhost"
}
JSON
}

write_settings 0
# exec: the coprocess is the service itself, so stopping it stops the service.
coproc SERVER { exec build/app/account-server/mergeglass-account-server --port 0 \
  --db "$dev/accounts.db" --config "$settings" 2>> "$dev/server.log"; }
server_pid=$SERVER_PID
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
}
trap stop_server EXIT
trap 'exit 130' INT TERM
read -r port <&"${SERVER[0]}"
write_settings "$port"
echo "Development account service on 127.0.0.1:$port; codes go to $dev/server.log" >&2
status=0
build/app/mergeglass/mergeglass --config "$settings" "$@" || status=$?
exit "$status"
