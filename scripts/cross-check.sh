#!/usr/bin/env bash
# Proves the code is not tied to one processor: builds the headless game and its tests for
# 64-bit ARM with Debian's cross compiler and arm64 libraries (multiarch), runs the engine and
# game tests under qemu-user, verifies the recorded replays there, and plays one headless game
# with a fixed seed and script on both processors, comparing every field snapshot bit for bit.
# Not part of CI: a cold build takes a long while under one set of cores. Exits non-zero when a
# test fails or the two processors disagree.
#   MG_JOBS=N                  parallel jobs (default 4)
#   MG_CROSS_SKIP_INSTALL=1    do not ask apt for anything
#   MG_CROSS_TESTS=REGEX       which tests to run under qemu (default: every unit test)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${MG_JOBS:-4}"
host_dir=build
cross_dir=build-arm64
work="$cross_dir/cross-check"
triplet=aarch64-linux-gnu

# The arm64 side of every library the game and its tests link.
ARM64_PACKAGES=(
  libgtest-dev libgmock-dev libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libopenal-dev libsndfile1-dev libasound2-dev
  libcurl4-openssl-dev libssl-dev libpcre2-dev
  libspdlog-dev libfmt-dev libcairo2-dev libcpp-httplib-dev libsqlite3-dev
)

install_prerequisites() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local missing=()
  for p in g++-$triplet qemu-user "${ARM64_PACKAGES[@]/%/:arm64}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  # The arm64 libraries must match the host's versions; never let apt remove a host package to
  # make them fit.
  $sudo apt-get install -y --no-install-recommends --no-remove "${missing[@]}"
}

if [ "${MG_CROSS_SKIP_INSTALL:-0}" != "1" ]; then
  ./scripts/install-deps.sh
  install_prerequisites
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/mergeglass-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-3G}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

echo "== x86-64: the headless game" >&2
MG_JOBS="$jobs" ./scripts/build.sh release mergeglass generated_assets

echo "== arm64: the game and its tests (cross compiled)" >&2
cmake -S . -B "$cross_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triplet.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMG_BUILD_BENCH=OFF -DMG_BUILD_GAME=ON >/dev/null
ninja -C "$cross_dir" -j "$jobs"
file "$cross_dir/app/mergeglass/mergeglass" | grep -q "ARM aarch64" ||
  { echo "cross-check: $cross_dir/app/mergeglass/mergeglass is not an arm64 program" >&2; exit 1; }

status=0
rm -rf "$work"
mkdir -p "$work"

echo "== arm64: engine and game tests under qemu-user" >&2
# Left out: the runs of whole programs (e2e_, package_) and the tests that start a program of
# their own as a child process: without a binfmt handler in the kernel the child, an arm64
# program, cannot be started from inside qemu.
spawning='e2e_|package_|Program|SettingsStoreProcess|ProcessKill|RestartChaos|ChildProcess'
if ! ctest --test-dir "$cross_dir" -j "$jobs" --timeout 1200 --output-on-failure \
     -R "${MG_CROSS_TESTS:-.}" -E "$spawning" > "$work/ctest.log" 2>&1; then
  status=1
fi
tail -n 25 "$work/ctest.log" >&2

host_game="$host_dir/app/mergeglass/mergeglass"
cross_game="$cross_dir/app/mergeglass/mergeglass"

# The generated assets are art and sound; the game reads sizes and radii from their manifest.
if ! cmp -s "$host_dir/assets/manifest.json" "$cross_dir/assets/manifest.json"; then
  echo "cross-check: the asset manifests of the two builds differ" >&2
  status=1
fi

replays=tests/fixtures/replays
if [ -d "$replays" ]; then
  echo "== replays of $replays on both processors" >&2
  while IFS= read -r -d '' replay; do
    for side in x86-64 arm64; do
      if [ "$side" = x86-64 ]; then run=("$host_game"); else run=(qemu-aarch64 "$cross_game"); fi
      if "${run[@]}" replay "$replay" --verify > "$work/replay.out" 2>&1; then
        echo "  $side verifies $replay" >&2
      else
        echo "  $side does NOT verify $replay:" >&2
        tail -n 5 "$work/replay.out" >&2
        status=1
      fi
    done
  done < <(find "$replays" -type f -print0 | sort -z)
fi

echo "== one headless game, seed 7, on both processors" >&2
# The demo bot's game with the field dumped after every drop has had time to settle.
awk '{ print } /^wait 450$/ { print "dump field" }' scripts/demo-bot.txt > "$work/game.txt"
printf 'dump field\ndump record\nquit\n' >> "$work/game.txt"
play() {
  local side="$1"
  shift
  rm -rf "$work/data-$side"
  env -u MERGEGLASS_ASSETS "$@" --headless --virtual-time --seed 7 --data-dir "$work/data-$side" \
    --script "$work/game.txt" > "$work/answers-$side.jsonl" 2> "$work/game-$side.log"
}
play x86-64 "$host_game"
play arm64 qemu-aarch64 "$cross_game"
grep '"what":"field"' "$work/answers-x86-64.jsonl" > "$work/field-x86-64.jsonl" || true
grep '"what":"field"' "$work/answers-arm64.jsonl" > "$work/field-arm64.jsonl" || true
snapshots=$(wc -l < "$work/field-x86-64.jsonl")
if [ "$snapshots" -eq 0 ]; then
  echo "cross-check: the game dumped no field" >&2
  status=1
elif cmp -s "$work/field-x86-64.jsonl" "$work/field-arm64.jsonl" &&
     cmp -s "$work/answers-x86-64.jsonl" "$work/answers-arm64.jsonl"; then
  echo "  the same on both: $snapshots field snapshots, every position and angle bit for bit" >&2
else
  first=$(cmp "$work/field-x86-64.jsonl" "$work/field-arm64.jsonl" 2>&1 | grep -o 'line [0-9]*' || true)
  echo "cross-check: the processors disagree (first differing snapshot: ${first:-none; other answers differ})" >&2
  echo "  compare $work/field-x86-64.jsonl with $work/field-arm64.jsonl" >&2
  status=1
fi

if [ "$status" -eq 0 ]; then
  echo "== cross check passed: arm64 tests pass under qemu and both processors play the same game" >&2
fi
exit "$status"
