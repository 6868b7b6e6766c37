#!/usr/bin/env bash
# bench/battle-prints.sh [BUILD_DIR] [COUNT]: the fingerprints of COUNT (default 1000) random battles
# without and with the board (bench_battle_prints) and of COUNT/5 CPU-against-CPU battles played by
# the developer CLI, on standard output. Run it before and after a change and diff the two files.
set -euo pipefail
dir=${1:-build}
count=${2:-1000}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
"$dir/bench/bench_battle_prints" "$count"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for seed in $(seq 1 $((count / 5))); do
  line=$("$dir/bin/kolvex-tool" battle --seed "$seed" --cpu $((seed % 12)) --level $((1 + seed % 5)) \
         --cpu0 $(((seed + 5) % 12)) --level0 $((1 + (seed + 2) % 5)) --side0 cpu --side1 cpu --log "$log")
  echo "cpu $seed $line $(md5sum < "$log" | cut -c1-16)"
done
