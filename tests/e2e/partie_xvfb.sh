#!/usr/bin/env bash
# End to end on a real X server: start the program from its folder, press F2, play A1->B2
# with real input events, force the window below its minimum size, and read the screen's
# pixels after each step.
# Usage: partie_xvfb.sh <folder of the program> <folder for the screenshots>
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"

source "$(dirname "$0")/commun.sh"
sous_xvfb "$0" "$@"

cd "$bin"
./Vorpex &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

win=$(attends_fenetre '^Vorpex !$')
[ -n "$win" ] || { echo "the main window did not appear"; exit 1; }

# Opened in the middle of the 1024 x 768 screen (no window manager here, hence no frame).
# A busy machine may show the window a moment before it has its size: wait for that.
centre() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  dx=$((2 * X + WIDTH - 1024)) dy=$((2 * Y + HEIGHT - 768))
  [ "$WIDTH" -gt 1 ] && [ ${dx#-} -le 2 ] && [ ${dy#-} -le 2 ]
}
for _ in $(seq 50); do
  centre && break
  sleep 0.1
done
centre || {
  echo "the window is at $X,$Y, $WIDTH x $HEIGHT: not centred"
  exit 1
}
# The client area is 7 squares of 43 pixels, a 14-pixel header strip and a 4-pixel border
# high; the menu bar takes the rest of the window's height.
client=$((7 * 43 + 14 + 4))
menu=$((HEIGHT - client))
carre() {  # centre of a square: column, row (0..6)
  echo $((X + 2 + 14 + $1 * 43 + 21)) $((Y + menu + 2 + 14 + $2 * 43 + 21))
}
pixel_de() {  # picture, x, y
  convert "$out/$1.png" -format "%[pixel:p{$2,$3}]" info:
}
pixel() {
  pixel_de partie "$@"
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
joue=1
for _ in $(seq 20); do
  sleep 0.5
  verifie && { joue=0; break; }
done
[ $joue = 0 ] || {
  echo "the move A1->B2 did not show: a third aqua piece on B2 and an aqua first row expected"
  exit 1
}

# Forced below its minimum, the window settles on squares of 16 pixels: the whole board
# and the panel two squares wide beside it, however the size was reached.
green() { case "$1" in srgb\(0,128,0\)|green) return 0 ;; *) return 1 ;; esac; }
xdotool windowsize "$win" 140 300
sleep 0.3
xdotool windowsize "$win" 100 300
petit() {
  import -window root "$out/petit.png"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local client=$((7 * 16 + 14 + 4)) ok=0
  [ "$WIDTH" = $((2 * 16 + client)) ] || { echo "window $WIDTH wide"; return 1; }
  local menu=$((HEIGHT - client))
  sq() { echo $((X + 2 + 14 + $1 * 16 + 8)) $((Y + menu + 2 + 14 + $2 * 16 + 8)); }
  for sq in "0 0" "1 1" "6 6"; do
    p=$(pixel_de petit $(sq $sq))
    echo "small square $sq: $p"
    aqua "$p" || ok=1
  done
  for sq in "6 0" "0 6"; do
    p=$(pixel_de petit $(sq $sq))
    echo "small square $sq: $p"
    green "$p" || ok=1
  done
  # The panel beside the board: the two counts' colours above their digits.
  p=$(pixel_de petit $((X + client + 12 + 2)) $((Y + menu + 20 + 2)))
  echo "small count 1: $p"
  aqua "$p" || ok=1
  p=$(pixel_de petit $((X + client + 12 + 2)) $((Y + menu + 68 + 2)))
  echo "small count 2: $p"
  green "$p" || ok=1
  return $ok
}
petit_vu=""
for _ in $(seq 20); do
  sleep 0.25
  petit && petit_vu=1 && break
done
[ -n "$petit_vu" ] || {
  echo "below its minimum the window did not show the whole board beside a two-square panel"
  exit 1
}

# Ctrl+X while the program waits for side 1: it must end by itself and cleanly, which under
# the sanitizers also means no fault and no leak on its way out.
quitte_par_ctrl_x $pid || exit 1
trap - EXIT
