#!/usr/bin/env bash
# Points the program folder build/bin at the sample data root build/sample
# (scripts/data-root.sh). On first use the sample database is built there:
# two generated exchange files of the same territories at two dates
# (build/sample-vfk/), the first made the new database, the second added as
# the newer version.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/sample"
bash scripts/data-root.sh "$root"

if [ ! -f "$root/data/18/tt18.dat" ]; then
  vfk="$PWD/build/sample-vfk"
  mkdir -p "$vfk"
  for v in 1 2; do
    [ -f "$vfk/sample$v.vfk" ] ||
      build/bin/vfkgen --out "$vfk/sample$v.vfk" --territories 4 --parcels 600 --seed 2024 --version $v >/dev/null
  done
  echo "Building the sample database in $root ..."
  build/bin/build-store --program-dir build/bin --new "$vfk/sample1.vfk" >/dev/null
  build/bin/build-store --program-dir build/bin --add "$vfk/sample2.vfk" >/dev/null
fi
