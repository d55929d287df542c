#!/usr/bin/env bash
# The text-format benchmark: google_message1 (proto2 and proto3) printed and parsed by velto
# (velto::text, this folder's crate) and by libprotobuf C++ (TextFormat, cpp/), the same
# program shape on both sides: load the dataset's payloads into messages and their texts, then
# run one operation over all of them for a number of passes and print the thread's CPU time
# per pass. Two figures per cell:
#
# - CPU time per pass, ROUNDS rounds (default 7), the two peers of a cell one after the other
#   in each round, pinned to one core (COUNT_CORE, default 2) with taskset; median and minimum;
# - instructions per pass, counted by callgrind: a run of COUNT_PASSES passes (default 20) less
#   a run of none, so that loading cancels out.
#
# The ratio is libprotobuf's figure over velto's: above 1.0, velto is faster.
#
#   bench/text/measure.sh
#
# Environment: ROUNDS, PASSES (passes of a timed run, default 20000), COUNT_PASSES, COUNT_CORE,
# VELTO_BENCH_DATA (the datasets, default bench/data).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=$(cd "${VELTO_BENCH_DATA:-$root/bench/data}" && pwd)
rounds=${ROUNDS:-7}
passes=${PASSES:-20000}
count_passes=${COUNT_PASSES:-20}
core=${COUNT_CORE:-2}
export VELTO_BENCH_DATA=$data

cmake -S "$here/cpp" -B "$here/target/cpp" -G Ninja -DSCHEMA_DIR="$data" >/dev/null
cmake --build "$here/target/cpp" -j 4 >/dev/null
cargo build --release --quiet --manifest-path "$here/Cargo.toml"
velto=$here/target/release/velto-text-bench
cpp=$here/target/cpp/cpp_text_op

# The figure of one run: `PROGRAM DATASET OP PASSES` prints "NANOSECONDS CHECKSUM".
timed() { taskset -c "$core" "$@" | cut -d' ' -f1; }
checksum() { "$@" | cut -d' ' -f2; }
instructions() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  sed -n 's/^summary: //p' "$out"
  rm -f "$out"
}
per_pass_instructions() {
  local program=$1 dataset=$2 op=$3 full none
  full=$(instructions "$program" "$dataset" "$op" "$count_passes")
  none=$(instructions "$program" "$dataset" "$op" 0)
  echo $(((full - none) / count_passes))
}
median_min() { sort -n | awk '{ v[NR] = $1 } END { printf "%d %d\n", v[int((NR + 1) / 2)], v[1] }'; }

echo "load before: $(uptime)"
printf '| dataset | operation | velto µs/pass median (min) | libprotobuf µs/pass median (min) | ratio by time | velto instructions/pass | libprotobuf instructions/pass | ratio by instructions |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for dataset in google_message1_proto2 google_message1_proto3; do
  file=$data/dataset.$dataset.pb
  for op in print parse; do
    if [ "$(checksum "$velto" "$file" "$op" 1)" != "$(checksum "$cpp" "$file" "$op" 1)" ]; then
      echo "velto and libprotobuf disagree on $dataset $op" >&2
      exit 1
    fi
    velto_times=() cpp_times=()
    for _ in $(seq "$rounds"); do
      velto_times+=("$(timed "$velto" "$file" "$op" "$passes")")
      cpp_times+=("$(timed "$cpp" "$file" "$op" "$passes")")
    done
    read -r velto_median velto_min < <(printf '%s\n' "${velto_times[@]}" | median_min)
    read -r cpp_median cpp_min < <(printf '%s\n' "${cpp_times[@]}" | median_min)
    velto_count=$(per_pass_instructions "$velto" "$file" "$op")
    cpp_count=$(per_pass_instructions "$cpp" "$file" "$op")
    awk -v d="$dataset" -v o="$op" -v vm="$velto_median" -v vn="$velto_min" -v cm="$cpp_median" \
      -v cn="$cpp_min" -v vi="$velto_count" -v ci="$cpp_count" 'BEGIN {
      printf "| %s | %s | %.2f (%.2f) | %.2f (%.2f) | %.2fx | %d | %d | %.2fx |\n",
        d, o, vm / 1000, vn / 1000, cm / 1000, cn / 1000, cm / vm, vi, ci, ci / vi }'
  done
done
echo "load after: $(uptime)"
