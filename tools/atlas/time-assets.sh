#!/usr/bin/env bash
# Times a full asset build (atlases and sounds) into a scratch folder and reports it:
#   tools/atlas/time-assets.sh [BUILD_DIR]
# The whole asset build must stay under a minute on the team's machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
"$build/tools/kolvex-atlas" --data data --manifest tools/art/manifest.txt --out "$out" 2>/dev/null
mid=$(date +%s.%N)
bash tools/sound/make_sounds.sh "$out/sound" 2>/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v m="$mid" -v e="$end" 'BEGIN {
  printf "atlases %.1f s, sounds %.1f s, total %.1f s (limit 60 s)\n", m - s, e - m, e - s
  exit (e - s < 60) ? 0 : 1 }'
