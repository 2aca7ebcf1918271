#!/usr/bin/env bash
# Sets everything up, builds, and starts spritesketch beside its sample sprites.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
cd assets
exec ../build/app/spritesketch
