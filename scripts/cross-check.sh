#!/usr/bin/env bash
# Proves the code is not tied to one processor: builds the headless game and its tests for
# 64-bit ARM with Debian's cross compiler and arm64 libraries (multiarch), runs the engine and
# game tests under qemu-user, verifies the recorded replays there, and plays one headless game
# with a fixed seed and script on both processors, comparing every field snapshot bit for bit.
#
# Debian builds its arm64 physics library with the compiler's default of fusing multiply-adds
# (x86-64's baseline has no such instruction), so with that library the two processors drift
# apart from the first drop. The script therefore also builds the physics library from Debian's
# source package with this project's floating-point flags and runs the arm64 game on it: that
# run must agree bit for bit; the run on Debian's own library is reported, not required.
#
# Not part of CI: a cold build takes a long while under one set of cores. Exits non-zero when a
# test fails or the processors disagree.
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
  libspdlog-dev libfmt-dev libcairo2-dev libcpp-httplib-dev libsqlite3-dev libhiredis-dev
)

install_prerequisites() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local missing=()
  for p in g++-$triplet qemu-user "${ARM64_PACKAGES[@]/%/:arm64}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # The physics library's source, from the same release as its binary package.
  if ! apt-get source --print-uris box2d >/dev/null 2>&1 ||
     [ -z "$(apt-get source --print-uris box2d 2>/dev/null | grep "'http")" ]; then
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" | $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    missing+=(dpkg-dev)
  fi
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
  -DCMAKE_BUILD_TYPE=Release -DMG_BUILD_BENCH=OFF -DMG_BUILD_GAME=ON --no-warn-unused-cli >/dev/null
ninja -C "$cross_dir" -j "$jobs"
file "$cross_dir/app/mergeglass/mergeglass" | grep -q "ARM aarch64" ||
  { echo "cross-check: $cross_dir/app/mergeglass/mergeglass is not an arm64 program" >&2; exit 1; }

status=0
rm -rf "$work"
mkdir -p "$work"

echo "== arm64: the physics library from Debian's source, without fused multiply-adds" >&2
box2d_src="$cross_dir/box2d-source"
box2d_lib="$cross_dir/box2d-unfused"
if [ ! -f "$box2d_lib/bin/libbox2d.so.2" ]; then
  rm -rf "$box2d_src"
  mkdir -p "$box2d_src"
  (cd "$box2d_src" && apt-get source box2d >/dev/null)
  source_dir=$(find "$box2d_src" -mindepth 1 -maxdepth 1 -type d -name 'box2d-*' | head -n 1)
  cmake -S "$source_dir" -B "$box2d_lib" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$triplet.cmake" -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=-O2 -ffp-contract=off" -DBUILD_SHARED_LIBS=ON \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF >/dev/null
  ninja -C "$box2d_lib" -j "$jobs" >/dev/null
fi
fused() { "$triplet-objdump" -d "$1" | grep -cE '\bfn?m(add|sub)\b' || true; }
debian_box2d=$(readlink -f "/usr/lib/$triplet/libbox2d.so.2")
echo "  fused multiply-adds: Debian's $(basename "$debian_box2d") $(fused "$debian_box2d")," \
  "rebuilt $(fused "$box2d_lib/bin/libbox2d.so.2"), the arm64 game $(fused "$cross_dir/app/mergeglass/mergeglass")" >&2

echo "== arm64: engine and game tests under qemu-user" >&2
# Left out: the tests that start a program of ours (the e2e and package runs, the program,
# crash, account and board server and binary tests): without a binfmt handler in the kernel that
# child, an arm64 program, cannot be started from inside qemu (host programs such as
# redis-server start fine). The two that hold code to a wall-clock budget set for native speed,
# which emulation, several times slower, cannot meet. And the layer check's own test, a host
# tool run by the host's Python.
spawning='e2e_|package_|mergeglass_headless_script$|SettingsStoreCrashTest\.|ProgramTest\.'
spawning+='|AccountServerEndToEnd\.|DevServerFlowTest\.|AccountBinaryTest\.|ArcadeBinaryTest\.'
spawning+='|IsolatedReplayVerifierTest\.|BoardProcessTest\.|OnlineGameServicesTest\.|OnlineBoardsPlayTest\.'
timing='TextValidator\.PathologicalInputStaysCheap$|HttpClientTest\.PollingNeverWaitsForTheNetwork$'
host='check_layers_faults$'
# On the physics library built like ours, so the replay tests play the games as recorded.
if ! LD_LIBRARY_PATH="$box2d_lib/bin" ctest --test-dir "$cross_dir" -j "$jobs" --timeout 1200 --output-on-failure \
     -R "${MG_CROSS_TESTS:-.}" -E "^($spawning|$timing|$host)" > "$work/ctest.log" 2>&1; then
  status=1
fi
grep -E '\*\*\*|tests passed|Total Test time' "$work/ctest.log" | sed 's/  */ /g' >&2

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
      if [ "$side" = x86-64 ]; then
        run=("$host_game")
      else
        run=(env "LD_LIBRARY_PATH=$box2d_lib/bin" qemu-aarch64 "$cross_game")
      fi
      if "${run[@]}" replay "$replay" --verify > "$work/replay.out" 2>&1; then
        echo "  $side verifies $replay" >&2
      else
        echo "  $side does NOT verify $replay:" >&2
        tail -n 5 "$work/replay.out" >&2
        status=1
      fi
    done
  done < <(find "$replays" -maxdepth 1 -type f -name '*.mgreplay' -print0 | sort -z)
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
  # The field snapshots, then every other answer with the wall clock's moments taken out (the
  # virtual clock starts at the real time).
  grep '"what":"field"' "$work/answers-$side.jsonl" > "$work/field-$side.jsonl" || true
  grep -v '"what":"field"' "$work/answers-$side.jsonl" |
    sed -E 's/"[0-9]{4}-[0-9]{2}-[0-9]{2}T[^"]*"/"<moment>"/g' > "$work/other-$side.jsonl"
}
# Prints how the arm64 run `side` compares with x86-64; fails when they differ.
compare() {
  local side="$1"
  local snapshots score
  snapshots=$(wc -l < "$work/field-x86-64.jsonl")
  score=$(grep -o '"Record":[0-9]*' "$work/answers-$side.jsonl" | tail -n 1 | cut -d: -f2)
  if [ "$snapshots" -gt 0 ] && cmp -s "$work/field-x86-64.jsonl" "$work/field-$side.jsonl" &&
     cmp -s "$work/other-x86-64.jsonl" "$work/other-$side.jsonl"; then
    echo "  $side: the same game, $snapshots field snapshots bit for bit, best score $score" >&2
    return 0
  fi
  local first
  first=$(cmp "$work/field-x86-64.jsonl" "$work/field-$side.jsonl" 2>&1 | grep -o 'line [0-9]*' || true)
  echo "  $side: differs (first differing field snapshot: ${first:-none}; best score $score," \
    "x86-64 $x86_score); compare $work/field-x86-64.jsonl with $work/field-$side.jsonl" >&2
  return 1
}
play x86-64 "$host_game"
x86_score=$(grep -o '"Record":[0-9]*' "$work/answers-x86-64.jsonl" | tail -n 1 | cut -d: -f2)
play arm64-debian-box2d qemu-aarch64 "$cross_game"
play arm64 env "LD_LIBRARY_PATH=$box2d_lib/bin" qemu-aarch64 "$cross_game"
compare arm64-debian-box2d || true
compare arm64 || status=1

if [ "$status" -eq 0 ]; then
  echo "== cross check passed: arm64 tests pass under qemu and both processors play the same game" >&2
else
  echo "== cross check FAILED (see above; logs in $work)" >&2
fi
exit "$status"
