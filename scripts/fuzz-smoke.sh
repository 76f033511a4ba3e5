#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, every library instrumented) and runs each one briefly on a
# copy of its seed corpus, so the fuzz build cannot rot. Exits non-zero when a target fails to
# build or finds a crash, a leak or a hang.
#   MG_FUZZ_SECONDS=N  seconds per target (default 3)
#   MG_FUZZ_RUNS=N     run N inputs per target instead of a time limit (for long runs)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${MG_JOBS:-$(nproc)}"
seconds="${MG_FUZZ_SECONDS:-3}"
dir=build-fuzz

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/mergeglass-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-3G}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DMG_FUZZ=ON -DMG_BUILD_TESTS=OFF \
  -DMG_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1" >/dev/null
ninja -C "$dir" -j "$jobs" fuzz_targets

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for target in $(find "$dir/fuzz" -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x | sort); do
  name="$(basename "$target")"           # fuzz_<area>_<entry>
  area="${name#fuzz_}"; area="${area%%_*}"
  entry="${name#fuzz_${area}_}"
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "fuzz/$area/corpus/$entry" ]; then
    cp -r "fuzz/$area/corpus/$entry/." "$corpus/"
  fi
  limit=(-max_total_time="$seconds")
  if [ -n "${MG_FUZZ_RUNS:-}" ]; then
    limit=(-runs="$MG_FUZZ_RUNS")
  fi
  # The development service's seeds are requests the game signs; the target writes them.
  if MG_FUZZ_SEEDS="$corpus" ASAN_OPTIONS=detect_leaks=1 "$target" "${limit[@]}" -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$name-" "$corpus" \
      >"$work/$name.log" 2>&1; then
    echo "$name: $(grep -E '^stat::number_of_executed_units' "$work/$name.log" | awk '{print $2}') inputs clean" >&2
  else
    echo "$name: FAILED" >&2
    tail -40 "$work/$name.log" >&2
    failed=1
  fi
done
exit "$failed"
