#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format (the checkout's .clang-format)
# makes of it, and names each such file. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.h' '*.hpp' '*.cpp')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 "$format" -i
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  if ! "$format" --dry-run -Werror "$f" >/dev/null 2>&1; then
    differ+=("$f")
  fi
done
if [ ${#differ[@]} -ne 0 ]; then
  printf 'not formatted: %s\n' "${differ[@]}"
  echo "check-format: ${#differ[@]} file(s) differ from .clang-format (scripts/check-format.sh --fix)" >&2
  exit 1
fi
echo "check-format: every source is formatted" >&2
