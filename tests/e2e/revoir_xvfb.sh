#!/usr/bin/env bash
# End to end on a real X server: vorpex-arene records games, `Vorpex --revoir F --partie N`
# opens one, End goes to its end, Return closes the message that tells how it ended, and every
# square on the screen is read back against the rules' final position (plateau_final); the
# two squares of a move that broke the rules show red.
# Usage: revoir_xvfb.sh <folder of the programs> <folder for files and screenshots>
#        <plateau_final> <folder of the fixture players>
set -euo pipefail
bin=$1
out=$2
final=$3
fixtures=$4
mkdir -p "$out"

if [ -z "${VORPEX_XVFB_INNER:-}" ]; then
  export VORPEX_XVFB_INNER=1
  # -noreset: the server stays up between the two programs, when no client is left.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi
unset QT_QPA_PLATFORM

rm -f "$out"/*.jsonl
"$bin/vorpex-arene" "$fixtures/ferrox/Ferrox.so" "$fixtures/ferrox/naif.so" --parties 2 \
  --sortie "$out/naif.jsonl" --silencieux >/dev/null
"$bin/vorpex-arene" "$fixtures/ferrox/Ferrox.so" "$fixtures/arene/illegal.so" --parties 2 \
  --sortie "$out/illegal.jsonl" --silencieux >/dev/null

fenetre() {  # the first visible window whose title matches
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
pixel() {  # x, y on the last screenshot
  convert "$out/ecran.png" -format "%[pixel:p{$1,$2}]" info:
}
sorte() {  # what a square's colour holds
  case "$1" in
    srgb\(0,255,255\) | cyan) echo 1 ;;
    srgb\(0,128,0\) | green) echo 2 ;;
    srgb\(255,255,255\) | white) echo . ;;
    srgb\(255,0,0\) | red) echo R ;;
    *) echo "?$1" ;;
  esac
}

revoit() {  # file name without .jsonl, game number
  (cd "$bin" && exec ./Vorpex --revoir "$out/$1.jsonl" --partie "$2") &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  titre="^Vorpex ! – $1.jsonl, partie $2\$"
  win=$(fenetre "$titre") || { echo "no window titled $titre"; exit 1; }
  # Laid out as designed: squares of 43 pixels under the menu bar (see partie_xvfb.sh).
  for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$WIDTH" -gt 1 ] && break
    sleep 0.1
  done
  client=$((7 * 43 + 14 + 4))
  menu=$((HEIGHT - client))
  xdotool windowfocus --sync "$win"
  xdotool key End
  # The end is told in a message of its own, which Return closes.
  message=$(fenetre '^Vorpex !$') || { echo "$1 $2: no message at the end"; exit 1; }
  xdotool windowfocus --sync "$message" key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Vorpex !$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  sleep 0.3
  import -window root "$out/ecran.png"
  cp "$out/ecran.png" "$out/$1-$2.png"

  lu=""
  for l in $(seq 0 6); do
    for c in $(seq 0 6); do
      # An empty square of a refused move is red, as its background.
      lu+=$(sorte "$(pixel $((X + 2 + 14 + c * 43 + 21)) $((Y + menu + 2 + 14 + l * 43 + 21)))" |
        tr R .)
    done
    lu+=$'\n'
  done
  attendu=$("$final" "$out/$1.jsonl" "$2")
  if [ "$lu" != "$(grep -v refus <<<"$attendu")"$'\n' ]; then
    echo "$1 $2: the screen shows"
    echo "$lu"
    echo "where the rules give"
    echo "$attendu"
    exit 1
  fi
  if refus=$(grep refus <<<"$attendu"); then
    read -r _ c1 l1 c2 l2 <<<"$refus"
    for carre in "$c1 $l1" "$c2 $l2"; do
      read -r c l <<<"$carre"
      [ "$c" -lt 7 ] && [ "$l" -lt 7 ] || continue
      fond=$(sorte "$(pixel $((X + 2 + 14 + c * 43 + 2)) $((Y + menu + 2 + 14 + l * 43 + 2)))")
      [ "$fond" = R ] || { echo "$1 $2: square $c,$l of the illegal move is not red"; exit 1; }
    done
  fi
  echo "$1 $2: the screen shows the rules' final position"
  xdotool windowfocus --sync "$win" key ctrl+x
  for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  trap - EXIT
  wait $pid || { echo "$1 $2: the program ended with status $?"; exit 1; }
}

revoit naif 1
revoit illegal 2
