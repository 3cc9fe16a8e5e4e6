#!/usr/bin/env bash
# Start to first frame, the program against the floor of its stack (bench/start_floor), under a
# fresh Xvfb: RUNS interleaved runs of each (default 10), the medians and their ratio.
#   bench/start_vs_floor.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: start_vs_floor.sh BUILD_DIR [RUNS]}
runs=${2:-10}
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display SDL_VIDEODRIVER=x11
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break || sleep 0.1; done

# The milliseconds a run reports; the program is ended once its first frame is told.
first_frame() {
  local log
  log=$(mktemp)
  "$@" 2>"$log" &
  local pid=$!
  for _ in $(seq 100); do grep -q 'first frame' "$log" && break || sleep 0.02; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  grep -o 'first frame [0-9.]*' "$log" | cut -d' ' -f3
  rm -f "$log"
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

program=() floor=()
for _ in $(seq "$runs"); do
  floor+=("$(first_frame "$build/bench/start_floor" "$build/content/fonts/Amiri-Regular.ttf")")
  program+=("$(BODYGUIDE_REPORT_START=1 first_frame "$build/bodyguide")")
done
p=$(printf '%s\n' "${program[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
echo "start to first frame, median of $runs: bodyguide $p ms, floor $f ms, ratio $(awk -v p="$p" -v f="$f" 'BEGIN {printf "%.2f", p / f}')x"
