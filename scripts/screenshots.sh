#!/usr/bin/env bash
# Makes the pictures in docs/screenshots/ with the game itself: each NAME.sim
# there is played by `babycare --screenshot` and becomes NAME.png (no
# display needed): in a 1280x720 window, or the size a line "# window WxH"
# of the script names, in the game's Chinese or the language a line
# "# lang zh|en" names. A line "# peer FILE" has babycare-sim play FILE
# (beside the script) as the other room of a visit, hosting on 127.0.0.1 on
# a free UDP port, while the picture is taken. Builds first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
for script in docs/screenshots/*.sim; do
  picture="${script%.sim}.png"
  window=$(sed -n 's/^# window \([0-9]*x[0-9]*\)$/\1/p' "$script" | head -n 1)
  lang=$(sed -n 's/^# lang \(zh\|en\)$/\1/p' "$script" | head -n 1)
  peer=$(sed -n 's/^# peer \(.*\)$/\1/p' "$script" | head -n 1)
  visit=()
  if [ -n "$peer" ]; then
    port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    build/release/apps/sim/babycare-sim --seed 2 --lang "${lang:-zh}" --visit-port "$port" --visit-listen 127.0.0.1 \
      --script "$(dirname "$script")/$peer" >/dev/null &
    peer_pid=$!
    sleep 1  # the peer hosts before the window joins
    visit=(--visit-port "$port")
  fi
  SDL_VIDEODRIVER=offscreen build/release/apps/desktop/babycare --screen "${window:-1280x720}" --seed 1 \
    --lang "${lang:-zh}" --screenshot "$picture" --frames 2 --script "$script" "${visit[@]}"
  if [ -n "$peer" ]; then wait "$peer_pid" || true; fi
  echo "$picture"
done
