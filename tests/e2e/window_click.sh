#!/usr/bin/env bash
# End to end: the real window under Xvfb, a real click with xdotool, checked by screenshot.
# The demo scene's "next" arrow pages to its second screen, whose heading has a green frame.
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
heading_frame=$(pixel 17 40)
[ "$heading_frame" != "00FF00" ] || { echo "the first screen already shows the green frame"; exit 1; }

xdotool mousemove --window "$window" 66 660 click 1
for _ in $(seq 30); do
  heading_frame=$(pixel 17 40)
  [ "$heading_frame" = "00FF00" ] && break
  sleep 0.1
done
[ "$heading_frame" = "00FF00" ] || { echo "the click did not page on (pixel $heading_frame)"; exit 1; }
grep -h 'first frame' "$work/app.log" || true
echo "1 passed, 0 failed"
