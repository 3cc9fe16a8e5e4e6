#!/usr/bin/env bash
# The whole process against headless Chromium showing the same article: bodyguide starts, opens
# the longest article from the menu and writes its PNG; Chromium starts, lays out the same text as
# a page (the same font file, size, line height, box, colours and justification) and writes its
# screenshot. RUNS interleaved pairs (default 10); the median of each and of the pairs' ratios.
#   bench/vs_chromium.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: vs_chromium.sh BUILD_DIR [RUNS]}
runs=${2:-10}
chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
  echo "Chromium is not installed (Debian package chromium): no comparison made"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
content=$build/content

# The article as a page: the reader's box at (81.6, 62), 706.4 x 384.05, on the reader's
# background; each paragraph justified right to left, its last line as the article says.
python3 - "$content" "$work/article.html" <<'PY'
import html, json, sys
content, out = sys.argv[1], sys.argv[2]
article = json.load(open(f"{content}/articles/article-07.json"))
paragraphs = "".join(
    f'<p style="text-align-last:{"center" if p["last"] == "center" else "right"}">{html.escape(p["text"]) or "&nbsp;"}</p>'
    for p in article["paragraphs"])
open(out, "w").write(f"""<!doctype html><html><head><meta charset="utf-8"><style>
@font-face {{ font-family: Nada; src: url("file://{content}/fonts/ae_Nada.ttf"); }}
html, body {{ margin: 0; width: 800px; height: 480px; background: #2b1a4a; overflow: hidden; }}
#box {{ position: absolute; left: 81.6px; top: 62px; width: 702.4px; height: 380.05px; padding: 2px; overflow: hidden;
        color: #fff; font: 23.7px/30px Nada; }}
p {{ margin: 0; direction: rtl; text-align: justify; }}
</style></head><body><div id="box">{paragraphs}</div></body></html>""")
PY
printf 'tick 49\ntap mailn6\ntick\ntap ehm8\ntap maalomat7\nshot %s\n' "$work/bodyguide.png" >"$work/open.txt"

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars --window-size=800,480)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)  # Chromium refuses to run as root in its sandbox

# Wall time of one run in ms, read from the shell's own clock (no process started to read it).
ms() {
  local t0=$EPOCHREALTIME t1
  "$@" >/dev/null 2>&1
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", (b - a) * 1000}'
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

ours=() theirs=() ratios=()
for i in $(seq "$runs"); do
  a=$(ms "$build/bodyguide" --headless --script "$work/open.txt")
  b=$(ms "$chromium" "${flags[@]}" --user-data-dir="$work/profile-$i" --screenshot="$work/chromium.png" "file://$work/article.html")
  ours+=("$a") theirs+=("$b") ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", b / a}')")
done
[ -s "$work/bodyguide.png" ] && [ -s "$work/chromium.png" ] || { echo "a run wrote no picture"; exit 1; }
echo "whole process, median of $runs interleaved pairs: bodyguide $(printf '%s\n' "${ours[@]}" | median) ms," \
     "Chromium $(printf '%s\n' "${theirs[@]}" | median) ms; Chromium/bodyguide per pair: median" \
     "$(printf '%s\n' "${ratios[@]}" | median)x, worst $(printf '%s\n' "${ratios[@]}" | sort -g | head -1)x"
