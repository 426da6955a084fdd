#!/usr/bin/env bash
# A tournament of a folder of players in shards on a real Slurm: scripts/arene-slurm submits
# three shards and their merge; the merged games and rating list are those of the same
# tournament played in one run.
# Usage: tournoi.sh <arene-slurm> <vorpex-arene> <player library>...
set -euo pipefail
script=$1
arene=$2
shift 2
source "$(dirname "$0")/grappe.sh"
command -v jq >/dev/null || { echo "SKIPPED: jq is not installed (scripts/setup installs it)" >&2; exit 77; }
grappe_demarre || exit $?

partage=$GRAPPE_DOSSIER/partage
mkdir -p "$partage/joueurs"
cp "$@" "$partage/joueurs/"
tournoi=(--parties 6 --graine 5)
"$script" tournoi --dossier-joueurs "$partage/joueurs" "${tournoi[@]}" --tranches 3 \
  --dossier "$partage/tournoi" --arene "$arene" >"$partage/soumission.txt"
cat "$partage/soumission.txt"
fusion=$(sed -n 's/^  fusion : job \([0-9]*\),.*/\1/p' "$partage/soumission.txt")
[ -n "$fusion" ] || { echo "no job id in what arene-slurm printed"; exit 1; }
grappe_attends_job "$fusion" 120 || {
  tail -n 5 "$partage"/tournoi/journaux/*.txt || true
  exit 1
}

"$arene" tournoi --dossier "$partage/joueurs" "${tournoi[@]}" --silencieux \
  --sortie "$partage/seul.jsonl" --bilan-json "$partage/seul.json" >/dev/null

sans_mesures() { sed 's/,"mesures":.*//' "$1"; }
classement() { jq -S '[.classement.joueurs[] | {fichier, statut, elo, parties}]' "$1"; }
parties_seul=$(sans_mesures "$partage/seul.jsonl")
parties_fusion=$(sans_mesures "$partage/tournoi/tout.jsonl")
classement_seul=$(classement "$partage/seul.json")
classement_fusion=$(classement "$partage/tournoi/bilan.json")
echecs=0
diff <(echo "$parties_seul") <(echo "$parties_fusion") ||
  { echo "the merged games differ from the unsharded run's"; echecs=1; }
diff <(echo "$classement_seul") <(echo "$classement_fusion") ||
  { echo "the merged rating list differs from the unsharded run's"; echecs=1; }
[ "$(jq '.classement.joueurs | length' "$partage/seul.json")" = "$#" ] ||
  { echo "not every player is rated: $classement_seul"; echecs=1; }
grep -q "Tableau croisé" "$partage/tournoi/bilan.txt" ||
  { echo "bilan.txt:"; cat "$partage/tournoi/bilan.txt"; echecs=1; }
grep -q "rapport de tournoi" "$partage/tournoi/rapport.html" || { echo "no tournament report"; echecs=1; }
# Each shard's log tells its progress in plain lines.
grep -q "^vorpex-arene : [0-9]*/[0-9]* parties" "$partage"/tournoi/journaux/tranche-0.txt ||
  { echo "no progress in the shard's log:"; cat "$partage"/tournoi/journaux/tranche-0.txt; echecs=1; }
# The standings so far, from whatever the shards have written.
"$arene" fusion "$partage"/tournoi/tranche-*.jsonl --partiel --silencieux \
  --rapport "$partage/en-cours.html" >/dev/null || { echo "no partial merge"; echecs=1; }
[ "$echecs" -eq 0 ]
echo "3 shards merged into the unsharded tournament's $(($(wc -l <"$partage/seul.jsonl") - 1)) games and list"
