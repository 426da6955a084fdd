#!/bin/sh
# Runs a test program again as an ordinary user, where the tests themselves run as root: the
# sandbox must hold for both. Nothing to do for a user who is not root.
set -eu
essais=vorpex-essais
if [ "$(id -u)" -ne 0 ]; then
  echo "déjà sans privilège : $(id -un)"
  exit 0
fi
if ! id -u "$essais" >/dev/null 2>&1; then
  echo "pas d'utilisateur $essais (scripts/setup le crée)"
  exit 77
fi
cd /tmp
exec setpriv --reuid="$essais" --regid="$essais" --clear-groups --reset-env -- "$@"
