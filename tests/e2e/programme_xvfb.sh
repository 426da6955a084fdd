#!/usr/bin/env bash
# End to end on a real X server, in a folder holding a program player beside a library: the
# program lists the program in the side menus and says why it leaves out a description
# whose program the sandbox lacks; a game between the program and the library, chosen and
# started with the keyboard, plays to its end; the program's next game's process starts
# between games; quitting leaves none of the program's processes behind.
# Usage: programme_xvfb.sh <folder of the program> <folder of the players> <folder for the screenshots>
set -euo pipefail
bin=$1
joueurs=$2
out=$3
mkdir -p "$out"

source "$(dirname "$0")/commun.sh"
sous_xvfb "$0" "$@"

# A copy of the players whose program carries this run's mark, which tells its processes from
# those of the other tests that run the same example.
marque="e2e-$$"
rm -rf "$out/joueurs"
cp -r "$joueurs" "$out/joueurs"
sed -i "s/glouton.py\$/glouton.py $marque/" "$out/joueurs/Glouton-py.joueur"
demarre_dans "$bin" "$out/joueurs" "$out"
grep -q "^Vorpex : absent.joueur ignoré : ne démarre pas : le programme « python4 » est introuvable" \
  "$out/erreurs.txt" || { echo "no reason for absent.joueur:"; cat "$out/erreurs.txt"; exit 1; }
xdotool windowfocus --sync "$win"

# A side's menu, the item at that place after "Humain": Ferrox (V1.1), Glouton (Python).
choisit() {
  xdotool key alt
  sleep 0.3
  for _ in $(seq "$1"); do xdotool key Right; done
  xdotool key Down
  for _ in $(seq "$2"); do xdotool key Down; done
  sleep 0.3
  xdotool key Return
  sleep 0.5
}
choisit 1 2
choisit 2 1
xdotool key F2
# A whole game, each move shown square by square: up to a minute.
[ -n "$(attends_fenetre '^Bravo !$' 600)" ] || { echo "the game did not end"; exit 1; }
sleep 0.3
import -window root "$out/fin.png"
xdotool key Return
sleep 0.3
# The program's own line in the result window's words: both sides played to the end, so
# neither lost by a fault.
grep -q "ignoré" "$out/erreurs.txt" && [ "$(grep -c ignoré "$out/erreurs.txt")" = 1 ] ||
  { echo "unexpected refusals:"; cat "$out/erreurs.txt"; exit 1; }
xdotool windowfocus --sync "$win"
# Between games, the side's next game's process has started the program.
for _ in $(seq 50); do
  pgrep -f "glouton.py $marque" >/dev/null && break
  sleep 0.1
done
pgrep -f "glouton.py $marque" >/dev/null || { echo "no process ready for the next game"; exit 1; }

quitte_par_ctrl_x $pid || exit 1
trap - EXIT
for _ in $(seq 20); do
  pgrep -f "glouton.py $marque" >/dev/null || break
  sleep 0.1
done
! pgrep -f "glouton.py $marque" >/dev/null || { echo "the program's process outlived the game"; exit 1; }
