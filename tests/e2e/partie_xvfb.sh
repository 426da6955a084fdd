#!/usr/bin/env bash
# End to end on a real X server: start the program from its folder, press F2, play A1->B2
# with real input events, and read the screen's pixels.
# Usage: partie_xvfb.sh <folder of the program> <folder for the screenshots>
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"

if [ -z "${VORPEX_XVFB_INNER:-}" ]; then
  export VORPEX_XVFB_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

unset QT_QPA_PLATFORM
cd "$bin"
./Vorpex &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Vorpex !$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the main window did not appear"; exit 1; }
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$win")"
# The client area is 7 squares of 43 pixels, a 14-pixel header strip and a 4-pixel border
# high; the menu bar takes the rest of the window's height.
client=$((7 * 43 + 14 + 4))
menu=$((HEIGHT - client))
carre() {  # centre of a square: column, row (0..6)
  echo $((X + 2 + 14 + $1 * 43 + 21)) $((Y + menu + 2 + 14 + $2 * 43 + 21))
}
pixel() {
  convert "$out/partie.png" -format "%[pixel:p{$1,$2}]" info:
}

# No window manager here: give the window the keyboard focus ourselves.
xdotool windowfocus --sync "$win"
aqua() { case "$1" in srgb\(0,255,255\)|cyan) return 0 ;; *) return 1 ;; esac; }

xdotool mousemove $(carre 3 3)
xdotool key F2
# The game has started when the turn indicator, bottom right, shows side 1's colour.
tour_x=$((X + 7 * 43 + 14 + 4 + 12 + 20))
tour_y=$((Y + menu + client - 49 + 18))
for _ in $(seq 40); do
  import -window root "$out/partie.png"
  aqua "$(pixel $tour_x $tour_y)" && break
  sleep 0.25
done
xdotool mousemove $(carre 0 0) click 1
sleep 0.2
xdotool mousemove $(carre 1 1) click 1

# The move list's first row, right of its text.
liste_x=$((X + 7 * 43 + 14 + 4 + 12 + 52))
liste_y=$((Y + menu + 112 + 8))
# A third aqua piece on B2 and the move in the list, once the animation is over.
verifie() {
  import -window root "$out/partie.png"
  local ok=0
  for sq in "0 0" "1 1" "6 6"; do
    p=$(pixel $(carre $sq))
    echo "square $sq: $p"
    aqua "$p" || ok=1
  done
  p=$(pixel $liste_x $liste_y)
  echo "move list row 0: $p"
  aqua "$p" || ok=1
  return $ok
}
vu=""
for _ in $(seq 20); do
  sleep 0.5
  verifie && vu=1 && break
done
[ -n "$vu" ] || {
  echo "the move A1->B2 did not show: a third aqua piece on B2 and an aqua first row expected"
  exit 1
}

# Ctrl+X while the program waits for side 1: it must end by itself and cleanly, which under
# the sanitizers also means no fault and no leak on its way out.
xdotool key ctrl+x
for _ in $(seq 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
kill -0 $pid 2>/dev/null && { echo "the program did not end after Ctrl+X"; exit 1; }
trap - EXIT
statut=0
wait $pid || statut=$?
[ $statut -eq 0 ] || { echo "the program ended with status $statut"; exit 1; }
