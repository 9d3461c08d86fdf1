#!/usr/bin/env bash
# Prepares a data root and points the program at it:
#   bash scripts/data-root.sh ROOT [PROGRAM_FOLDER]
# ROOT/data receives the installed code lists ("cisel.dat", and an empty
# "cisel1.dat" for the imports to fill) unless it has them already, so an
# existing database is left as it is; "cesty.dat" in the program folder
# (default build/bin, the folder of the program file) names ROOT.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: bash scripts/data-root.sh ROOT [PROGRAM_FOLDER]" >&2; exit 2; }
src="$(cd "$(dirname "$0")/.." && pwd)"
root="$(realpath -m -- "$1")"
program="$(realpath -m -- "${2:-$src/build/bin}")"
mkdir -p "$root/data" "$program"
[ -f "$root/data/cisel.dat" ] || cp "$src/data/cisel.dat" "$root/data/cisel.dat"
[ -f "$root/data/cisel1.dat" ] || : > "$root/data/cisel1.dat"
printf '%s\r\n' "$root" > "$program/cesty.dat"
# Read by every user who runs the program, whatever the umask of the one who
# writes it.
chmod 0644 "$program/cesty.dat"
