#!/usr/bin/env bash
# The instructions of one call of the core's expand entries, with and without diagnostics, on
# the first captured item of each shape that measure.sh's setup recorded: callgrind counts a
# process that calls the entry 1 time and one that calls it 1 + CALLS times, and one call is
# the difference over CALLS, so that start-up and the lexing of the templates fall out. Counts
# do not move with the machine's load.
#
# Usage: bench/expand-in-compiler/entry-instructions.sh   (after measure.sh setup)
# Environment: WORK (default work/ here, as for measure.sh), CALLS (default 10), SHAPES
# (default "enum50 empty fields20").
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
velto_root=${VELTO_ROOT:-$(cd "$here/../.." && pwd)}
work=${WORK:-$here/work}
calls=${CALLS:-10}
read -r -a shapes <<<"${SHAPES:-enum50 empty fields20}"

if [[ ! -d $work/inputs ]]; then
  echo "entry-instructions: no captured inputs in $work/inputs; run measure.sh setup first" >&2
  exit 1
fi
cmake -S "$velto_root" -B "$work/core" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELTO_TESTS=OFF >/dev/null
cmake --build "$work/core" --target velto_core >/dev/null
c++ -std=c++17 -O1 -Wall -Wextra -Wpedantic -I "$velto_root/include" "$here/entry_calls.cc" \
  "$work/core/libvelto_core.a" -o "$work/entry-calls"

# The first captured item of a shape, as DERIVE FILE.
first_item() {
  case $1 in
    enum50) echo "Enumeration $work/inputs/Enumeration:E0.txt" ;;
    empty) echo "Message $work/inputs/Message:P0.txt" ;;
    fields20) echo "Message $work/inputs/Message:S0.txt" ;;
  esac
}

# The instructions that callgrind collects for entry-calls ENTRY DERIVE FILE COUNT.
collected() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$work/entry-calls" "$@" 2>&1 |
    awk '/Collected :/ { print $NF }'
}

echo "| shape | plain, instructions per call | diagnostics, instructions per call | diagnostics / plain |"
echo "|---|---|---|---|"
for shape in "${shapes[@]}"; do
  read -r derive file <<<"$(first_item "$shape")"
  per_call=()
  for entry in plain diagnostics; do
    one=$(collected "$entry" "$derive" "$file" 1)
    many=$(collected "$entry" "$derive" "$file" $((calls + 1)))
    per_call+=($(((many - one) / calls)))
  done
  ratio=$(awk -v d="${per_call[1]}" -v p="${per_call[0]}" 'BEGIN { printf "%.3f", d / p }')
  printf '| %s | %s | %s | %s |\n' "$shape" "${per_call[0]}" "${per_call[1]}" "$ratio"
done
