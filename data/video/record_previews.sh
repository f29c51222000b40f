#!/usr/bin/env bash
# Records the bonus screen's preview clips (data/video/bonus_NN.mp4) from the game's own offscreen
# frames: the bot plays each bonus level headless, a frame is rendered every few game frames (each
# run is seeded, so frame N of a run is frame N of any other), and ffmpeg encodes them small.
#   data/video/record_previews.sh [BUILD_DIR]    (default: build)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
GAME="$BUILD/velbrook"
[ -x "$GAME" ] || { echo "record_previews: no $GAME (build first)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "record_previews: ffmpeg is needed (scripts/setup installs it)" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/xdg"

# A copy of the data whose main campaign is the bonus map, so that a save can start on any bonus level.
# A main campaign map's last slot is its wormhole level, which is not played: the copy's bonus map has
# one slot more than it has levels, so that its third level is a played slot too.
cp -r "$ROOT/data" "$WORK/data"
python3 - "$WORK/data" <<'PY'
import json, sys
p = sys.argv[1] + "/config/campaigns/MainCampaign.json"
d = json.load(open(p))
d["Maps"] = ["MapBonus"]
json.dump(d, open(p, "w"), indent=2)
p = sys.argv[1] + "/config/maps/MapBonus.json"
d = json.load(open(p))
d["LevelCount"] = len(d["LevelKeys"]) + 1
d["LevelKeys"] = d["LevelKeys"] + ["BONUS_WORMHOLE"]
json.dump(d, open(p, "w"), indent=2)
PY

FIRST=${VB_PREVIEW_FIRST_FRAME:-90}   # the level is up and the bot about to leap
COUNT=${VB_PREVIEW_FRAMES:-30}        # frames in a clip (3 s at 10 per second)
STEP=${VB_PREVIEW_STEP:-8}            # game frames between two clip frames
SIZE=${VB_PREVIEW_SIZE:-270x480}

for level in 1 2 3; do
  out="$WORK/frames$level"
  mkdir -p "$out"
  for ((i = 0; i < COUNT; i++)); do
    save="$WORK/save$level-$i"
    mkdir -p "$save"
    # An old save's level counter: two tutorial levels, then the (bonus) campaign's level.
    python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)'); c.execute('PRAGMA user_version=1'); c.execute('INSERT INTO settings VALUES (?,0,?)', ('level', int(sys.argv[2]) + 2)); c.commit()" "$save/settings.db" "$level"
    frames=$((FIRST + i * STEP))
    "$GAME" --headless --autoplay --frames "$frames" --data-dir "$WORK/data" --save-dir "$save" \
      --size "$SIZE" --screenshot "$(printf '%s/%04d.png' "$out" "$i")" >/dev/null 2>&1 || true
    rm -rf "$save"
  done
  ffmpeg -v error -y -framerate 10 -i "$out/%04d.png" -vf "format=yuv420p" -c:v libx264 -preset veryslow \
    -crf 30 -g 30 -movflags +faststart "$ROOT/data/video/$(printf 'bonus_%02d' "$level").mp4"
  echo "record_previews: data/video/$(printf 'bonus_%02d' "$level").mp4 ($(stat -c %s "$ROOT/data/video/$(printf 'bonus_%02d' "$level").mp4") bytes)"
done
