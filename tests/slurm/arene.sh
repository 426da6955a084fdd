#!/usr/bin/env bash
# A match in shards on a real Slurm: scripts/arene-slurm submits four shards of Ferrox
# against the naive player and their merge; the merged figures and games are those of the
# same match played in one run.
# Usage: arene.sh <arene-slurm> <vorpex-arene> <player A library> <player B library>
set -euo pipefail
script=$1
arene=$2
a=$3
b=$4
source "$(dirname "$0")/grappe.sh"
command -v jq >/dev/null || { echo "SKIPPED: jq is not installed (scripts/setup installs it)" >&2; exit 77; }
grappe_demarre || exit $?

partage=$GRAPPE_DOSSIER/partage
match=(--parties 40 --ouvertures 3 --graine 11)
"$script" "$a" "$b" "${match[@]}" --tranches 4 --dossier "$partage/match" --arene "$arene" \
  >"$partage/soumission.txt"
cat "$partage/soumission.txt"
tranches=$(sed -n 's/^  tranches : job \([0-9]*\) .*/\1/p' "$partage/soumission.txt")
fusion=$(sed -n 's/^  fusion : job \([0-9]*\),.*/\1/p' "$partage/soumission.txt")
[ -n "$tranches" ] && [ -n "$fusion" ] || { echo "no job ids in what arene-slurm printed"; exit 1; }
grappe_attends_job "$fusion" 120 || {
  tail -n 5 "$partage"/match/journaux/*.txt || true
  exit 1
}
grappe_attends_job "$tranches" 5

"$arene" "$a" "$b" "${match[@]}" --silencieux --sortie "$partage/seul.jsonl" \
  --bilan-json "$partage/seul.json" >/dev/null

# Everything but what was measured: the thinking and loading times. Read first, so that a
# file that cannot be read fails the test rather than compares empty.
sans_mesures() { sed 's/,"mesures":.*//' "$1"; }
sans_temps() { jq -S 'del(.joueurs[].reflexion_ns, .joueurs[].rechargement_ns)' "$1"; }
parties_seul=$(sans_mesures "$partage/seul.jsonl")
parties_fusion=$(sans_mesures "$partage/match/tout.jsonl")
bilan_seul=$(sans_temps "$partage/seul.json")
bilan_fusion=$(sans_temps "$partage/match/bilan.json")
echecs=0
for i in 0 1 2 3; do
  grep -q "\"tranche\":{\"indice\":$i,\"nombre\":4}" "$partage/match/tranche-$i.jsonl" ||
    { echo "tranche-$i.jsonl does not name its shard"; echecs=1; }
done
diff <(echo "$parties_seul") <(echo "$parties_fusion") ||
  { echo "the merged games differ from the unsharded run's"; echecs=1; }
diff <(echo "$bilan_seul") <(echo "$bilan_fusion") ||
  { echo "the merged figures differ from the unsharded run's"; echecs=1; }
[[ $bilan_seul == *'"victoires": 40'* ]] || { echo "unexpected figures: $bilan_seul"; echecs=1; }
grep -q "^Parties : 40 sur 40$" "$partage/match/bilan.txt" ||
  { echo "bilan.txt:"; cat "$partage/match/bilan.txt"; echecs=1; }
grep -q "<svg" "$partage/match/rapport.html" || { echo "no plot in rapport.html"; echecs=1; }
[ "$echecs" -eq 0 ]
echo "4 shards merged into the unsharded run's $(($(wc -l <"$partage/seul.jsonl") - 1)) games and figures"
