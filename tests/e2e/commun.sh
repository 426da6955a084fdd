# What the end-to-end scripts share; sourced by them.

# Runs the calling script again on a new X server, once: sous_xvfb "$0" "$@" at its start.
sous_xvfb() {
  if [ -z "${VORPEX_XVFB_INNER:-}" ]; then
    export VORPEX_XVFB_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
  fi
  unset QT_QPA_PLATFORM
}

# The id of the first visible window of that title, once it shows within the tenths of a
# second given after it (10 s by default); nothing when it does not.
attends_fenetre() {
  local win=""
  for _ in $(seq "${2:-100}"); do
    win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  echo "$win"
}

# Ctrl+X to the program of that process id, started by the calling script: it must end by
# itself within 10 s, with status 0.
quitte_par_ctrl_x() {
  xdotool key ctrl+x
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && { echo "the program did not end after Ctrl+X"; return 1; }
  local statut=0
  wait "$1" || statut=$?
  [ $statut -eq 0 ] || { echo "the program ended with status $statut"; return 1; }
}

# Starts the program of the folder $1 from the folder of players $2, its standard error in
# $3/erreurs.txt: sets pid, and win once its main window shows; the program is killed if the
# calling script ends before it.
demarre_dans() {
  cd "$2"
  "$1/Vorpex" 2>"$3/erreurs.txt" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  win=$(attends_fenetre '^Vorpex !$')
  [ -n "$win" ] || { echo "the main window did not appear"; exit 1; }
}
