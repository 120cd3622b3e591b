#!/usr/bin/env bash
# Makes the pictures in docs/screenshots/ with the game itself: each NAME.sim
# there is played by `babycare --screenshot` and becomes NAME.png (no
# display needed): in a 1280x720 window, or the size a line "# window WxH"
# of the script names, in the game's Chinese or the language a line
# "# lang zh|en" names. Builds first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
for script in docs/screenshots/*.sim; do
  picture="${script%.sim}.png"
  window=$(sed -n 's/^# window \([0-9]*x[0-9]*\)$/\1/p' "$script" | head -n 1)
  lang=$(sed -n 's/^# lang \(zh\|en\)$/\1/p' "$script" | head -n 1)
  SDL_VIDEODRIVER=offscreen build/release/apps/desktop/babycare --screen "${window:-1280x720}" --seed 1 \
    --lang "${lang:-zh}" --screenshot "$picture" --frames 2 --script "$script"
  echo "$picture"
done
