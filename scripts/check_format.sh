#!/usr/bin/env bash
# Checks that the C++ lines changed since a base commit follow .clang-format.
# Lines nobody changed are never checked, and moved files count only for the
# lines that changed in the move.
#
#   BABYCARE_FORMAT_BASE  the commit to compare with (default HEAD~1: on a
#                         merge, everything the merged branch brought)
#
# Compares the base with the working tree, so uncommitted edits to tracked
# files count too (a file git does not track yet is not seen).
# With no such commit (a repository of one commit, or no git) it says so and
# passes. To fix what it reports:
#   git diff -U0 -M BASE -- '*.cpp' '*.h' | clang-format-diff-14 -p1 -i
set -euo pipefail
cd "$(dirname "$0")/.."
base="${BABYCARE_FORMAT_BASE:-HEAD~1}"
if ! git rev-parse --verify --quiet "${base}^{commit}" >/dev/null 2>&1; then
  echo "format: no commit '$base' to compare with; not checked" >&2
  exit 0
fi
# git-clang-format reads a moved file as new throughout; a renaming diff does not.
changes=$(git diff --no-color --no-ext-diff -M -U0 "$base" -- '*.cpp' '*.h' | clang-format-diff-14 -p1)
if [ -n "$changes" ]; then
  printf '%s\n' "$changes"
  echo "format: lines changed since $base differ from .clang-format (above); fix with" >&2
  echo "  git diff -U0 -M $base -- '*.cpp' '*.h' | clang-format-diff-14 -p1 -i" >&2
  exit 1
fi
echo "format: lines changed since $base follow .clang-format" >&2
