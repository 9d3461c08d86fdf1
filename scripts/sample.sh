#!/usr/bin/env bash
# Prepares the program folder build/bin: "cesty.dat" naming the sample data
# root build/sample, whose data folder holds the installed code lists.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/sample"
mkdir -p "$root/data"
[ -f "$root/data/cisel.dat" ] || cp data/cisel.dat "$root/data/cisel.dat"
[ -f "$root/data/cisel1.dat" ] || : > "$root/data/cisel1.dat"
printf '%s\r\n' "$root" > build/bin/cesty.dat
