#!/usr/bin/env bash
# The instructions of one call of the core's expand entries, with and without diagnostics, on
# the first captured item of each shape that measure.sh's setup recorded: callgrind counts a
# process that calls the entry 1 time and one that calls it 1 + CALLS times, and one call is
# the difference over CALLS, so that start-up and the lexing of the templates fall out. Counts
# do not move with the machine's load.
#
# Usage: bench/expand-in-compiler/entry-instructions.sh   (after measure.sh setup)
# Environment: WORK (default work/ here, as for measure.sh), CALLS (default 10), SHAPES
# (default "enum50 empty fields20"), VELTO_ROOT (the checkout whose core is counted, default
# this one; a core without the diagnostics entry gets "n/a" there), CORE_BUILD (where that
# core is built, default $WORK/core).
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
core_build=${CORE_BUILD:-$work/core}
cmake -S "$velto_root" -B "$core_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELTO_TESTS=OFF >/dev/null
cmake --build "$core_build" --target velto_core >/dev/null
c++ -std=c++17 -O1 -Wall -Wextra -Wpedantic -I "$velto_root/include" "$here/entry_calls.cc" \
  "$core_build/libvelto_core.a" -o "$core_build/entry-calls"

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
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$core_build/entry-calls" "$@" 2>&1 |
    awk '/Collected :/ { print $NF }'
}

# The instructions of one call of ENTRY on DERIVE FILE, or n/a when the core lacks the entry.
per_call() {
  local one many
  if ! "$core_build/entry-calls" "$@" 1 2>/dev/null; then
    echo n/a
    return
  fi
  one=$(collected "$@" 1)
  many=$(collected "$@" $((calls + 1)))
  echo $(((many - one) / calls))
}

echo "| shape | plain, instructions per call | diagnostics, instructions per call | diagnostics / plain |"
echo "|---|---|---|---|"
for shape in "${shapes[@]}"; do
  read -r derive file <<<"$(first_item "$shape")"
  plain=$(per_call plain "$derive" "$file")
  diagnostics=$(per_call diagnostics "$derive" "$file")
  ratio=n/a
  if [[ $diagnostics != n/a ]]; then
    ratio=$(awk -v d="$diagnostics" -v p="$plain" 'BEGIN { printf "%.3f", d / p }')
  fi
  printf '| %s | %s | %s | %s |\n' "$shape" "$plain" "$diagnostics" "$ratio"
done
