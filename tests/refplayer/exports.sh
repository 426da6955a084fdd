#!/usr/bin/env bash
# The player's dynamic symbols: the three functions a host binds, and nothing else.
# Usage: exports.sh <nm> <library>
set -euo pipefail
symboles=$("$1" -D --defined-only "$2" | awk '{print $3}' | sort | tr '\n' ' ')
[ "$symboles" = "ComputeMove GetBoardSize GetPlayerName " ] || {
  echo "exported: $symboles"
  exit 1
}
