#!/usr/bin/env bash
# arene-slurm refuses a bad command line before it submits anything: exit code 1 and a
# message that says what is wrong. Any executable stands for vorpex-arene here: none of
# these cases runs it.
# Usage: arguments.sh <script> <player library> <another player library>
set -euo pipefail
script=$1
a=$2
b=$3
arene=$(type -P true)
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
# Should a check let a bad line through, nothing lands in the source tree and no real
# cluster sees a job.
cd "$dossier"
export SLURM_CONF=/dev/null
mkdir "$dossier/ancien"
touch "$dossier/ancien/tranche-0.jsonl"

echecs=0
# cas <expected exit code> <expected part of the message> <arguments...>
cas() {
  local code=$1 attendu=$2 sortie obtenu=0
  shift 2
  sortie=$("$script" "$@" 2>&1) || obtenu=$?
  if [ "$obtenu" -ne "$code" ] || [[ $sortie != *"$attendu"* ]]; then
    echo "arene-slurm $*"
    echo "  expected exit $code and: $attendu"
    echo "  got exit $obtenu and: $sortie"
    echecs=$((echecs + 1))
  fi
}

ok=(--tranches 4 --dossier "$dossier/match" --arene "$arene")
cas 0 "Usage : arene-slurm" --aide
cas 1 "il faut les bibliothèques des deux joueurs"
cas 1 "il faut les bibliothèques des deux joueurs" "$a" "${ok[@]}"
cas 1 "la bibliothèque du joueur A : il faut un chemin absolu, sur un système de fichiers partagé, et non « Ferrox.so »" \
  Ferrox.so "$b" "${ok[@]}"
cas 1 "la bibliothèque du joueur B : aucun fichier « /nulle/part.so »" "$a" /nulle/part.so "${ok[@]}"
cas 1 "viennent avant les options du match : --parties" --parties 10 "$a" "$b" "${ok[@]}"
cas 1 "--tranches N est obligatoire" "$a" "$b" --dossier "$dossier/match" --arene "$arene"
cas 1 "--tranches attend un nombre entier positif, et non « 0 »" "$a" "$b" "${ok[@]}" --tranches 0
cas 1 "--tranches attend un nombre entier positif, et non « deux »" "$a" "$b" "${ok[@]}" --tranches=deux
cas 1 "--tranches attend une valeur" "$a" "$b" "${ok[@]}" --tranches
cas 1 "--cpus-par-tranche attend un nombre entier positif, et non « -1 »" "$a" "$b" "${ok[@]}" \
  --cpus-par-tranche -1
cas 1 "--dossier est obligatoire" "$a" "$b" --tranches 4 --arene "$arene"
cas 1 "le dossier de sortie : il faut un chemin absolu" "$a" "$b" "${ok[@]}" \
  --dossier sortie
cas 1 "le programme vorpex-arene : il faut un chemin absolu" "$a" "$b" "${ok[@]}" \
  --arene build/bin/vorpex-arene
cas 1 "le programme vorpex-arene : « /nulle/part/vorpex-arene » n'est pas un fichier exécutable" \
  "$a" "$b" "${ok[@]}" --arene /nulle/part/vorpex-arene
cas 1 "le fichier d'ouvertures : il faut un chemin absolu" "$a" "$b" "${ok[@]}" \
  --fichier-ouvertures ouvertures.txt
cas 1 "le fichier d'ouvertures : aucun fichier « /nulle/part.txt »" "$a" "$b" "${ok[@]}" \
  --fichier-ouvertures=/nulle/part.txt
cas 1 "--sortie est fixé par arene-slurm" "$a" "$b" "${ok[@]}" --sortie /tmp/x.jsonl
cas 1 "--tranche est fixé par arene-slurm" "$a" "$b" "${ok[@]}" --tranche=1/2
cas 1 "--rapport est fixé par arene-slurm" "$a" "$b" "${ok[@]}" --rapport r.html
cas 1 "contient déjà un match" "$a" "$b" "${ok[@]}" --dossier "$dossier/ancien"
cas 1 "--dossier-joueurs est pour un tournoi" "$a" "$b" "${ok[@]}" --dossier-joueurs "$dossier"
cas 1 "il faut les bibliothèques des joueurs, ou --dossier-joueurs" tournoi "${ok[@]}" --parties 4
cas 1 "la bibliothèque d'un joueur : il faut un chemin absolu" tournoi "$a" Ferrox.so "${ok[@]}"
cas 1 "le dossier des joueurs : il faut un chemin absolu" tournoi "${ok[@]}" --dossier-joueurs d
cas 1 "le dossier des joueurs : aucun dossier « /nulle/part »" tournoi "$a" "${ok[@]}" \
  --dossier-joueurs=/nulle/part
cas 1 "--bilan-json est fixé par arene-slurm" tournoi "$a" "$b" "${ok[@]}" --bilan-json b.json

[ ! -e "$dossier/match" ] || { echo "a refused command line created its output folder"; exit 1; }
[ "$echecs" -eq 0 ]
