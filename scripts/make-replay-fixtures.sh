#!/usr/bin/env bash
# Records the replay fixtures (tests/fixtures/replays/*.mgreplay) by playing the bots in
# tests/fixtures/replays/bots with the release game on the virtual clock. Run it again whenever
# a change of the simulation makes the old ones diverge: they are the game's own recordings.
#   scripts/make-replay-fixtures.sh [path-to-mergeglass]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/app/mergeglass/mergeglass}
bots=$root/tests/fixtures/replays/bots
out=$root/tests/fixtures/replays
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Plays one bot on a data folder; the game writes the replay of each game it played.
play() {
    local data=$1 bot=$2 seed=$3
    ls "$data"/replays/*.mgreplay 2>/dev/null | sort >"$work/before" || true
    # The daily reward counts as taken today, so that it never opens over a bot's game.
    if [ -f "$data/prefs.json" ]; then
        python3 - "$data/prefs.json" <<'PY'
import datetime, json, sys
path = sys.argv[1]
prefs = json.load(open(path))
record = json.loads(prefs["LocalData"])
record["DailyRewardDate"] = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.0000000+00:00")
prefs["LocalData"] = json.dumps(record)
json.dump(prefs, open(path, "w"))
PY
    fi
    "$game" --headless --virtual-time --seed "$seed" --data-dir "$data" --script "$bot" >"$work/answers" 2>/dev/null || true
    if grep -q '"ok":false' "$work/answers"; then
        echo "make-replay-fixtures: $(basename "$bot") had a failing command:" >&2
        grep '"ok":false' "$work/answers" >&2
        exit 1
    fi
}
# The replay the last bot's game wrote (the one file new since it began).
newest() {
    local made
    made=$(ls "$1"/replays/*.mgreplay | sort | comm -13 "$work/before" -)
    if [ "$(echo "$made" | grep -c .)" != 1 ]; then
        echo "make-replay-fixtures: expected one new replay in $1, found: $made" >&2
        exit 1
    fi
    echo "$made"
}
keep() { cp "$(newest "$1")" "$out/$2.mgreplay"; echo "$2: $(stat -c %s "$out/$2.mgreplay") bytes"; }
fresh() { rm -rf "$2"; cp -r "$1" "$2"; }

# A new player's first start: the age screen, the tutorials, one endless game to its end.
play "$work/base" "$root/scripts/demo-bot.txt" 7
keep "$work/base" endless-first

fresh "$work/base" "$work/boosters"
play "$work/boosters" "$bots/endless-boosters.txt" 8
keep "$work/boosters" endless-boosters

fresh "$work/base" "$work/resumed"
play "$work/resumed" "$bots/endless-resumed-first.txt" 8
keep "$work/resumed" endless-quit
play "$work/resumed" "$bots/endless-resumed.txt" 8
keep "$work/resumed" endless-resumed

# Home and back twice in one game, left at the menu at last.
fresh "$work/base" "$work/home"
play "$work/home" "$bots/endless-home.txt" 8
keep "$work/home" endless-home

fresh "$work/base" "$work/arcade"
play "$work/arcade" "$bots/arcade.txt" 8
keep "$work/arcade" arcade-level1

# The boss of level 5: the record is moved on to that level, its tutorials seen.
fresh "$work/base" "$work/boss"
python3 - "$work/boss/prefs.json" <<'PY'
import json, sys
path = sys.argv[1]
prefs = json.load(open(path))
record = json.loads(prefs["LocalData"])
record.update(CurrentLevel=4, ArcadeTutorCompleted=True, BossTutorCompleted=True)
prefs["LocalData"] = json.dumps(record)
json.dump(prefs, open(path, "w"))
PY
play "$work/boss" "$bots/arcade.txt" 8
keep "$work/boss" arcade-boss
