#!/usr/bin/env bash
# bench/tool-battle.sh [BUILD_DIR] [BATTLES]: whole-process speed of the developer CLI's battle.
# Plays BATTLES seeded battles (default 200), one `kolvex-tool battle` process after another on one
# pinned core (the last one, or $CORE: pick an idle one on a shared machine), five times, and prints
# the median battles per second per core. It also counts the shared libraries the tool loads, so a
# library that crept back in shows, and, when valgrind is installed, the instructions one whole
# battle process runs (seed 1): a figure that stays the same on a loaded machine.
set -euo pipefail
dir=${1:-build}
count=${2:-200}
tool="$(cd "$dir/bin" && pwd)/kolvex-tool"
core=${CORE:-$(( $(nproc) - 1 ))}
echo "shared libraries: $(ldd "$tool" | wc -l), display ones: $(ldd "$tool" | grep -ciE 'sdl|freetype|png|jpeg|pulse|x11|wayland' || true)"
if command -v valgrind >/dev/null; then
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$tool" battle --seed 1 --log /dev/null 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/instructions of one battle process (seed 1): \1/p'
  rm -f "$out"
fi
rates=()
for run in 1 2 3 4 5; do
  start=$(date +%s.%N)
  taskset -c "$core" bash -c "for s in \$(seq 1 $count); do \"$tool\" battle --seed \$s --log /dev/null >/dev/null || exit 1; done"
  end=$(date +%s.%N)
  rates+=("$(echo "$count / ($end - $start)" | bc -l)")
done
printf '%s\n' "${rates[@]}" | sort -n | awk -v core="$core" '{r[NR]=$1} END {printf "battles per second per core (median of 5, core %s): %.1f  [min %.1f, max %.1f]\n", core, r[3], r[1], r[5]}'
