#!/usr/bin/env bash
# The harness on a real Slurm: a job array whose tasks each leave their index in a shared
# folder, and a job that waits for the whole array (afterok) and combines what they left.
set -euo pipefail
source "$(dirname "$0")/grappe.sh"
grappe_demarre || exit $?

partage=$GRAPPE_DOSSIER/partage
# The last task is late, so that a combining job started before the whole array ended
# would miss its file.
tableau=$(sbatch --parsable --array=0-3 --output="$partage/tache-%a.out" \
  --wrap="[ \$SLURM_ARRAY_TASK_ID != 3 ] || sleep 2
          echo \$SLURM_ARRAY_TASK_ID > '$partage'/tache-\$SLURM_ARRAY_TASK_ID")
fusion=$(sbatch --parsable --dependency="afterok:$tableau" --output="$partage/fusion.out" \
  --wrap="sort -n '$partage'/tache-? | paste -sd ' ' > '$partage'/tout")
echo "array $tableau, combining job $fusion"
grappe_attends_job "$fusion" 60
grappe_attends_job "$tableau" 5

attendu="0 1 2 3"
obtenu=$(cat "$partage/tout")
[ "$obtenu" = "$attendu" ] || { echo "combined '$obtenu', expected '$attendu'"; exit 1; }
echo "combined: $obtenu"
