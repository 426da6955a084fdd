#!/usr/bin/env bash
# Draws the program's icon at each size it ships in: two pieces of the players' colours,
# side 1 top left and side 2 bottom right, on the board's white inside a black outline.
# Run by hand after a change (ImageMagick); the images are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
for n in 16 32 48; do
  read -r a b r < <(awk -v n="$n" 'BEGIN { print 0.3 * n - 0.5, 0.7 * n - 0.5, 0.22 * n }')
  convert -size "${n}x${n}" xc:white -stroke black -strokewidth 1 \
    -fill none -draw "rectangle 0,0 $((n - 1)),$((n - 1))" \
    -fill '#00FFFF' -draw "circle $a,$a $(awk -v a="$a" -v r="$r" 'BEGIN { print a + r }'),$a" \
    -fill '#008000' -draw "circle $b,$b $(awk -v b="$b" -v r="$r" 'BEGIN { print b + r }'),$b" \
    -define png:exclude-chunks=date,time "vorpex-$n.png"
done
convert vorpex-16.png vorpex-32.png vorpex-48.png Vorpex.ico
