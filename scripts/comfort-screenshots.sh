#!/usr/bin/env bash
# Screenshots of the comfort settings in Turkish and English at 1280x720 and 844x390: the main menu's comfort
# and controls pages, a clash on the pause menu's controls page, the touch controls' edit mode in the game, and
# the game screen at HUD 75 % and 150 %.
# Usage: scripts/comfort-screenshots.sh OUTPUT_FOLDER (after a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?usage: $0 OUTPUT_FOLDER}")
mkdir -p "$out"
game=build/release/app/vornhal
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 1280x720 844x390; do
  for lang in tr en; do
    at="$out/$lang-$size"
    cat > "$work/script.txt" <<SCRIPT
frames 3
ads consent decline
menu SettingsMenu
frames 6
menu OpenComfort
frames 2
screenshot $at-comfort.png
menu ShowControlsPage
menu NextControlsPage
frames 2
screenshot $at-controls.png
scene NewMap
frames 10
comfort HudScale 75%
frames 3
screenshot $at-hud-75.png
comfort HudScale 150%
frames 3
screenshot $at-hud-150.png
menu PauseMenuAc
frames 6
menu SettingsAc
frames 6
menu OpenComfort
menu ShowControlsPage
menu NextControlsPage
menu BindKeyboard 9
bind press keyboard Space
frames 2
screenshot $at-clash.png
menu CancelBinding
menu EditTouchLayout
frames 2
screenshot $at-touch-edit.png
touch done
comfort HudScale 100%
SCRIPT
    scripts/with-display.sh "$game" --window "$size" --data-dir "$work/data-$lang-$size" --device-language "$lang" \
      --script "$work/script.txt" >/dev/null 2>&1
  done
done
ls "$out"
