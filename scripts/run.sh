#!/usr/bin/env bash
# Installs what is missing, builds, prepares the sample database and starts
# the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bash scripts/sample.sh
exec build/bin/velan-kn "$@"
