#!/usr/bin/env bash
# The module travels whole: a copy of the build holding the executable, the host's content without
# content/home_module, the module file and its package folder shows the module's menu on screen 30,
# in the shots and through a script.
set -euo pipefail
program=$1 module_file=$2 package=$3 content=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$program" "$module_file" "$work/"
cp -r "$package" "$content" "$work/"
rm -rf "$work/content/home_module"
if grep -rq 'Font_39\|"rtt1' "$work/content"; then echo "the host's content holds something of the module's"; exit 1; fi

"$work/$(basename "$program")" --headless --shots "$work/shots"
shot=$work/shots/screen-30.png
# The first menu entry's tile (stage 552..755 x 84..146) in the module's colour, its label drawn in
# white in the module's font.
tile=$(convert "$shot" -format "%[hex:p{565,140}]" info: | cut -c1-6)
[ "$tile" = 5B2A86 ] || { echo "no menu entry's tile on screen 30 (pixel $tile)"; exit 1; }
white=$(convert "$shot" -crop 180x40+564+95 +repage -colorspace gray -threshold 90% -format "%[fx:mean]" info:)
awk -v w="$white" 'BEGIN { exit !(w > 0.03) }' || { echo "the entry's label is not drawn (white share $white)"; exit 1; }

state=$(printf 'tick 49\ntap mailn9\ntap wwe1\nstate\n' | "$work/$(basename "$program")" --headless --script -)
grep -q '"state":"shown"' <<<"$state" || { echo "the module is not shown: $state"; exit 1; }
grep -q 'rtt1":{"page":1' <<<"$state" || { echo "wwe1 did not open the first group: $state"; exit 1; }
echo "1 passed, 0 failed"
