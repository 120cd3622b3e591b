#!/usr/bin/env bash
# A runner that drops the `save` lines of its --script but prints as if it
# flushed: the kill test must report its keys as lost (a check of the check).
# The real runner: $BABYCARE_REAL_SIM.
set -euo pipefail
args=("$@")
for i in "${!args[@]}"; do
  if [ "${args[$i]}" = --script ]; then
    script=${args[$((i + 1))]}
    sed '/^save$/d' "$script" >"$script.unsaved"
    args[$((i + 1))]="$script.unsaved"
  fi
done
exec "$BABYCARE_REAL_SIM" "${args[@]}"
