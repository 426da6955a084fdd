#!/usr/bin/env bash
# End to end on a real X server, in a folder of players that fail: the program starts past
# a library that ends its process as it loads and says why; a library that crashes loses
# its game and the program goes on; a library that never answers leaves the window alive,
# and a new game and quitting end it and its host at once, leaving no process behind.
# Players are chosen and games started with the keyboard, as a user may.
# Usage: defaillances_xvfb.sh <folder of the program> <folder of the players> <folder for the screenshots>
set -euo pipefail
bin=$1
joueurs=$2
out=$3
mkdir -p "$out"

source "$(dirname "$0")/commun.sh"
sous_xvfb "$0" "$@"

demarre_dans "$bin" "$joueurs" "$out"
grep -qx "Vorpex : sort.so ignoré : l'hôte s'est arrêté pendant « chargement » (code 3)" \
  "$out/erreurs.txt" || { echo "no reason for sort.so:"; cat "$out/erreurs.txt"; exit 1; }
xdotool windowfocus --sync "$win"

# The hosts of the program's players, as they come and go.
hotes() { pgrep -P $pid -x vorpex-hote | tr '\n' ' ' || true; }
vus=""
# Side 1's menu, the item at that place after "Humain": the menu bar from Alt, its second
# menu, opened on its first item.
choisit_joueur1() {
  xdotool key alt
  sleep 0.3
  xdotool key Right Down
  for _ in $(seq "$1"); do xdotool key Down; done
  sleep 0.3
  xdotool key Return
  sleep 0.5
  vus="$vus $(hotes)"
}

# Humain, Boucle, Compteur, Corrompt, Honnete, Plante En 3, Plante, Quitte.
choisit_joueur1 6
xdotool key F2
[ -n "$(attends_fenetre '^Bravo !$')" ] || { echo "no result after the crash"; exit 1; }
sleep 0.3
import -window root "$out/plantage.png"
xdotool key Return
sleep 0.5
kill -0 $pid || { echo "the program ended with the library"; exit 1; }
# No window manager here: the closed dialog gives the keyboard back to nobody.
xdotool windowfocus --sync "$win"

choisit_joueur1 1
boucle=$(hotes)
[ -n "$boucle" ] || { echo "no host for the looping player"; exit 1; }
xdotool key F2
sleep 1
# The window is alive while the library thinks: the game menu opens over the board, and
# its first item, "Nouvelle partie", ends that game and its host.
import -window root "$out/reflexion.png"
xdotool key alt Down
sleep 0.5
import -window root "$out/menu.png"
difference=$(compare -metric AE "$out/reflexion.png" "$out/menu.png" null: 2>&1 || true)
[ "${difference%% *}" != 0 ] || { echo "the menu did not open during the wait"; exit 1; }
xdotool key Return
sleep 1
for h in $boucle; do
  ! kill -0 "$h" 2>/dev/null || { echo "host $h outlived its game"; exit 1; }
done
vus="$vus $(hotes)"

quitte_par_ctrl_x $pid || exit 1
trap - EXIT
for h in $vus; do
  ! kill -0 "$h" 2>/dev/null || { echo "host $h outlived the program"; exit 1; }
done
