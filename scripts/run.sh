#!/usr/bin/env bash
# Installs what is missing, builds the program and the tools the README
# names (the headless import, the sample generator and the window dump; not
# the tests) and starts it:
#   bash scripts/run.sh                 on the sample database (built on first use)
#   bash scripts/run.sh --data FOLDER   on the database in FOLDER (a new, empty
#                                       one when FOLDER holds none yet)
set -euo pipefail
root=""
if [ $# -gt 0 ]; then
  [ $# -eq 2 ] && [ "$1" = "--data" ] || { echo "usage: bash scripts/run.sh [--data FOLDER]" >&2; exit 2; }
  root="$(realpath -m -- "$2")"
fi
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh velan-kn build-store vfkgen window-dump
if [ -n "$root" ]; then
  bash scripts/data-root.sh "$root"
else
  bash scripts/sample.sh
fi
exec build/bin/velan-kn
