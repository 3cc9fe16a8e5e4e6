#!/usr/bin/env bash
# End to end: the real window under Xvfb, a real click with xdotool, checked by screenshot.
# After the splash, a click on the main menu's warm-up entry must show the warm-up screen.
set -euo pipefail
program=$1
work=$(mktemp -d)
display=:$((90 + RANDOM % 800))
cleanup() { kill "${app_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break || sleep 0.1; done

SDL_VIDEODRIVER=x11 BODYGUIDE_REPORT_START=1 "$program" 2>"$work/app.log" &
app_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^bodyguide$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/app.log"; exit 1; }
sleep 0.5

# Stage point (x, y) to window pixels: 1200 x 720 shows the 800 x 480 stage at scale 1.5.
pixel() {  # colour of the window at stage point $1 $2, as #RRGGBB
  import -window "$window" "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:p{$(( $1 * 3 / 2 )),$(( $2 * 3 / 2 ))}]" info: | cut -c1-6
}
wait_for() {  # stage point, colour, what it means
  for _ in $(seq 60); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  echo "never saw $4 (pixel $(pixel "$1" "$2"))"
  exit 1
}
# (620, 300) lies on the warm-up entry's dark panel on the main menu, on a picture card on screen 23.
wait_for 620 300 5B2D91 "the main menu"
xdotool mousemove --window "$window" 1051 532 click 1
wait_for 620 300 EEE8F8 "the warm-up screen after the click"
grep -h 'first frame' "$work/app.log" || true
echo "1 passed, 0 failed"
