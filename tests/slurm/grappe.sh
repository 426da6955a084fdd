# A single-node Slurm cluster of its own for one test: its own munged socket, its own
# ports, every file in one temporary folder, so that several runs on the same machine
# never meet. Source it from a bash test script:
#
#   source grappe.sh
#   grappe_demarre || exit $?   # 77: this machine cannot run the daemons (a skip)
#   id=$(sbatch --parsable ...); grappe_attends_job "$id"
#
# grappe_demarre exports SLURM_CONF for the Slurm commands, gives the test a shared
# folder, $GRAPPE_DOSSIER/partage, and sets an EXIT trap that stops every daemon it
# started, by pid, whatever way the test ends; a test that needs its own EXIT trap
# calls grappe_arrete from it. The daemons are children of the test's shell: no bare
# `wait`. GRAPPE_LIMITE (seconds, default 240) bounds the whole test.

GRAPPE_SAUTE=77
GRAPPE_DOSSIER=""
GRAPPE_PIDS=()
GRAPPE_GARDE=""

grappe_saute() {
  echo "SKIPPED: $*" >&2
  return "$GRAPPE_SAUTE"
}

# Ports nobody listens on (state 0A in /proc/net/tcp, ports in hexadecimal); a clash
# with a run starting at the same instant is unlikely enough, and would only be a skip.
grappe_ports_libres() {
  local occupes port n=0
  occupes=$(sed -n 's/^ *[0-9]*: [0-9A-F]*:\([0-9A-F]*\) [0-9A-F]*:[0-9A-F]* 0A .*/\1/p' \
    /proc/net/tcp /proc/net/tcp6 2>/dev/null || true)
  while [ "$n" -lt "$1" ]; do
    port=$((20000 + RANDOM % 20000))
    if ! grep -qx "$(printf %04X "$port")" <<<"$occupes"; then
      echo "$port"
      occupes+=$'\n'"$(printf %04X "$port")"
      n=$((n + 1))
    fi
  done
}

# The key is the machine's, created once as the package would; munged refuses a key or
# a key folder that anyone but its own user can read.
grappe_cle_munge() {
  local cle=/etc/munge/munge.key
  mkdir -p /etc/munge
  chown munge:munge /etc/munge
  chmod 0700 /etc/munge
  if [ ! -s "$cle" ]; then
    if command -v mungekey >/dev/null; then
      mungekey --create --keyfile="$cle" --force
    else
      dd if=/dev/urandom of="$cle" bs=1024 count=1 status=none
    fi
  fi
  chown munge:munge "$cle"
  chmod 0400 "$cle"
}

# Starts a daemon in the foreground as a child of this shell: its pid is known at once,
# and a test killed by CTest's timeout takes it along.
grappe_lance() {
  local nom=$1
  shift
  "$@" >"$GRAPPE_DOSSIER/log/$nom.out" 2>&1 &
  GRAPPE_PIDS+=("$!")
}

grappe_vivants() {
  local pid
  for pid in "${GRAPPE_PIDS[@]}"; do
    kill -0 "$pid" 2>/dev/null || return 1
  done
}

# A daemon's standard output repeats its log file; it only matters when the daemon
# died before opening that file.
grappe_journaux() {
  local f
  for f in "$GRAPPE_DOSSIER"/log/*; do
    [ -s "$f" ] || continue
    [[ $f == *.out && -s ${f%.out}.log ]] && continue
    echo "--- ${f#"$GRAPPE_DOSSIER"/}" >&2
    tail -n 15 "$f" >&2
  done
}

grappe_demarre_munge() {
  local m=$GRAPPE_DOSSIER/munge
  mkdir "$m"
  chown munge:munge "$m"
  # Clients must reach the socket; munged insists on the execute bit for all.
  chmod 0755 "$m"
  grappe_lance munged setpriv --reuid=munge --regid=munge --init-groups \
    munged --foreground --socket="$m/munge.socket" --key-file=/etc/munge/munge.key \
    --pid-file="$m/munged.pid" --seed-file="$m/munged.seed"
  local i
  for i in $(seq 100); do
    [ -S "$m/munge.socket" ] && return 0
    grappe_vivants || return 1
    sleep 0.05
  done
  return 1
}

# The node is described exactly as slurmd sees the machine, so it is never drained for
# a mismatch, and is named localhost (slurmd -N) whatever the machine's host name.
# Scheduling requests (a submission, a job's end) are served at the controller's next
# one-second tick instead of after the default three-second batch delay, and a job whose
# dependency can no longer be satisfied is cancelled instead of pending for ever.
# Processes are tracked by parentage and not confined: no cgroups, no systemd.
grappe_ecrit_conf() {
  local d=$GRAPPE_DOSSIER noeud ports
  noeud=$(slurmd -C | head -n 1 | sed 's/^NodeName=[^ ]* //')
  [ -n "$noeud" ] || return 1
  mapfile -t ports < <(grappe_ports_libres 2)
  cat >"$d/slurm.conf" <<EOF
ClusterName=vorpex
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=${ports[0]}
SlurmdPort=${ports[1]}
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$d/munge/munge.socket
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/builtin
SchedulerParameters=batch_sched_delay=0,kill_invalid_depend
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
MpiDefault=none
MailProg=/bin/true
KillWait=1
ReturnToService=2
StateSaveLocation=$d/etat
SlurmdSpoolDir=$d/spool
SlurmctldPidFile=$d/slurmctld.pid
SlurmdPidFile=$d/slurmd.pid
SlurmctldLogFile=$d/log/slurmctld.log
SlurmdLogFile=$d/log/slurmd.log
NodeName=localhost NodeAddr=127.0.0.1 $noeud State=UNKNOWN
PartitionName=vorpex Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
}

grappe_attends_noeud() {
  local i etat
  for i in $(seq 300); do
    etat=$(sinfo -h -n localhost -o %t 2>/dev/null || true)
    [ "$etat" = idle ] && return 0
    grappe_vivants || return 1
    sleep 0.1
  done
  return 1
}

# CTest's own time limit kills outright: no trap runs, and the jobs' processes, which
# slurmd does not own, would stay behind. This guard ends the test sooner, by a signal
# the EXIT trap sees.
grappe_garde() {
  local limite=$1 test=$$
  (
    trap 'kill $! 2>/dev/null; exit 0' TERM
    sleep "$limite" &
    wait $!
    echo "the test ran past its ${limite}s; stopping it" >&2
    kill -TERM "$test"
  ) &
  GRAPPE_GARDE=$!
}

grappe_demarre() {
  [ "$(id -u)" -eq 0 ] || { grappe_saute "the Slurm and munge daemons need root"; return; }
  local c
  for c in munged slurmctld slurmd sbatch sinfo squeue scontrol scancel setpriv; do
    command -v "$c" >/dev/null || { grappe_saute "$c is not installed"; return; }
  done
  getent passwd munge >/dev/null || { grappe_saute "no munge user"; return; }

  # Not under TMPDIR: the munge user must reach the socket, and socket paths are short.
  GRAPPE_DOSSIER=$(mktemp -d /tmp/grappe.XXXXXX)
  chmod 0755 "$GRAPPE_DOSSIER"
  mkdir "$GRAPPE_DOSSIER"/{log,etat,spool,partage}
  trap grappe_arrete EXIT
  trap 'exit 130' INT TERM
  grappe_garde "${GRAPPE_LIMITE:-240}"

  grappe_cle_munge || { grappe_saute "cannot set up the munge key"; return; }
  grappe_demarre_munge || {
    grappe_journaux
    grappe_saute "munged did not start"
    return
  }
  grappe_ecrit_conf || { grappe_saute "slurmd -C cannot describe this machine"; return; }
  export SLURM_CONF=$GRAPPE_DOSSIER/slurm.conf
  grappe_lance slurmctld slurmctld -D -c -f "$SLURM_CONF"
  grappe_lance slurmd slurmd -D -f "$SLURM_CONF" -N localhost
  grappe_attends_noeud || {
    grappe_journaux
    grappe_saute "the Slurm node did not become idle"
    return
  }
  # The controller's first scheduling pass waits for its default batch delay whatever
  # the configuration says; a first job takes that wait here, and proves jobs run.
  local sonde
  if ! sonde=$(sbatch --parsable --output=/dev/null --wrap=true) ||
    ! grappe_attends_job "$sonde" 30; then
    grappe_journaux
    grappe_saute "the Slurm cluster cannot run a job"
    return
  fi
}

# Waits until the job (every task of an array) has ended; succeeds when all completed.
grappe_attends_job() {
  local id=$1 limite=${2:-120} etats i
  for i in $(seq $((limite * 10))); do
    etats=$(scontrol -o show job "$id" 2>&1 | grep -o 'JobState=[A-Z_]*' | sort -u || true)
    if ! grep -qE '=(PENDING|CONFIGURING|RUNNING|COMPLETING|SUSPENDED|REQUEUED)' \
      <<<"$etats"; then
      [ "$etats" = JobState=COMPLETED ] && return 0
      echo "job $id ended as: $etats" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "job $id still not done after ${limite}s: $etats" >&2
  return 1
}

grappe_arrete() {
  local - statut=$? pid i
  set +e
  [ -n "$GRAPPE_DOSSIER" ] || return 0
  if [ -n "$GRAPPE_GARDE" ]; then
    kill -TERM "$GRAPPE_GARDE" 2>/dev/null
    wait "$GRAPPE_GARDE" 2>/dev/null
    GRAPPE_GARDE=""
  fi
  if [ "$statut" -ne 0 ] && [ "$statut" -ne "$GRAPPE_SAUTE" ]; then
    grappe_journaux
  fi
  # Jobs left over by a failed test would outlive slurmd.
  if [ -n "${SLURM_CONF:-}" ] && grappe_vivants; then
    scancel --quiet --user=root 2>/dev/null
    for i in $(seq 30); do
      [ -z "$(squeue -h -o %A 2>/dev/null)" ] && break
      sleep 0.1
    done
  fi
  for ((i = ${#GRAPPE_PIDS[@]} - 1; i >= 0; i--)); do
    kill -TERM "${GRAPPE_PIDS[i]}" 2>/dev/null
  done
  for pid in "${GRAPPE_PIDS[@]}"; do
    for i in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  GRAPPE_PIDS=()
  rm -rf "$GRAPPE_DOSSIER"
  GRAPPE_DOSSIER=""
}
