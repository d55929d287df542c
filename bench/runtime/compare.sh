#!/usr/bin/env bash
# Builds the three peers of the run-time benchmark (velto and rust-protobuf in one criterion
# binary, libprotobuf C++ with Google Benchmark), runs them ROUNDS times in turn on the datasets,
# measures the peak heap of decoding each dataset, and prints the table of MB/s of wire bytes,
# dataset × operation × library, with velto's ratios to each peer. The table also replaces the
# run-time section of bench/RESULTS.md.
#
#   bench/runtime/compare.sh
#
# Where `perf` can count, it also counts the user-mode instructions and cycles of one pass over
# each dataset, the least cycles of COUNT_RUNS runs: a figure that the machine's other work and
# its clock changes move far less than wall time. The counted runs are pinned to one core
# (COUNT_CORE, default 2) where `taskset` is at hand, so that migrations do not add to them.
#
# Environment: ROUNDS (default 5), SECONDS_PER_BENCH (measurement time of one benchmark in one
# round, default 2), COUNT_RUNS (default 9), COUNT_CORE (default 2), VELTO_BENCH_DATA (the dataset folder, default
# bench/data), OUT (the folder of raw results, default target/compare
# here).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../perf-counts.sh
source "$here/../perf-counts.sh"
root=$(cd "$here/../.." && pwd)
data=$(cd "${VELTO_BENCH_DATA:-$root/bench/data}" && pwd)
rounds=${ROUNDS:-5}
count_runs=${COUNT_RUNS:-9}
count_core=${COUNT_CORE:-2}
seconds=${SECONDS_PER_BENCH:-2}
out=${OUT:-$here/target/compare}
jobs=6
load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')

export VELTO_BENCH_DATA=$data CARGO_BUILD_JOBS=$jobs
rm -rf "$out" && mkdir -p "$out"

build_all() {
  cmake -S "$here/cpp" -B "$here/target/cpp" -G Ninja -DSCHEMA_DIR="$data" >/dev/null
  cmake --build "$here/target/cpp" -j "$jobs"
  cargo build --release --quiet --manifest-path "$here/Cargo.toml" --bin peak_heap --bin profile_op
  cargo bench --quiet --manifest-path "$here/Cargo.toml" --bench runtime --no-run
}

# The criterion benchmarks whose names match `filter`, appending to the round's log.
run_rust() {
  local round=$1 filter=$2
  cargo bench --quiet --manifest-path "$here/Cargo.toml" --bench runtime -- \
    --warm-up-time 1 --measurement-time "$seconds" --noplot "$filter" >>"$out/rust-$round.log" 2>&1
}

# One round: each dataset and operation in turn, the C++ peer and then the Rust peers, so that
# the peers compared in a cell run within seconds of each other; then the nesting benchmark.
run_round() {
  local round=$1 file dataset operation
  rm -rf "$here/target/criterion"
  for file in "$data"/dataset.*.pb; do
    dataset=$(basename "$file" .pb)
    dataset=${dataset#dataset.}
    for operation in decode encode encoded_len decode_encode; do
      "$here/target/cpp/cpp_bench" "$file" --benchmark_min_time="$seconds" \
        --benchmark_filter="^cpp/${operation}(_arena)?/${dataset}\$" \
        --benchmark_format=json --benchmark_out="$out/cpp-$round-$dataset-$operation.json" \
        >/dev/null
      run_rust "$round" "^${dataset}/${operation}/"
    done
  done
  run_rust "$round" "^nesting/"
  cp -r "$here/target/criterion" "$out/rust-$round"
}

# "INSTRUCTIONS CYCLES" of one run of a profile_op command line.
count_once() {
  local pin=()
  command -v taskset >/dev/null && pin=(taskset -c "$count_core")
  perf stat -x, -e instructions:u,cycles:u "${pin[@]}" "$@" 2>&1 >/dev/null | cut -d, -f1 |
    paste -sd' '
}

# Instructions and cycles of one pass: a run of PASSES passes less a run of none, the least
# cycles of COUNT_RUNS runs. The command's last argument is the number of passes.
count_pass() {
  local passes=$1 base full best="" run
  shift
  base=$(count_once "$@" 0)
  for run in $(seq 1 "$count_runs"); do
    full=$(count_once "$@" "$passes")
    best=$(echo "$base $full $best" | awk -v n="$passes" \
      '{i = ($3 - $1) / n; c = ($4 - $2) / n; if ($5 == "" || c < $6) print i, c; else print $5, $6}')
  done
  echo "$best"
}

# One line per dataset, operation and library: DATASET OPERATION LIBRARY INSTRUCTIONS CYCLES.
count_all() {
  local file dataset operation library passes
  for file in "$data"/dataset.*.pb; do
    dataset=$(basename "$file" .pb)
    dataset=${dataset#dataset.}
    passes=$((100000000 / $(stat -c %s "$file")))
    for operation in decode encode encoded_len decode_encode; do
      for library in velto rust-protobuf; do
        echo "$dataset $operation $library $(count_pass "$passes" \
          "$here/target/release/profile_op" "$library" "$operation" "$dataset")"
      done
      echo "$dataset $operation cpp $(count_pass "$passes" \
        "$here/target/cpp/cpp_profile_op" "$operation" "$file")"
      if [[ $operation == decode ]]; then
        echo "$dataset $operation cpp_arena $(count_pass "$passes" \
          "$here/target/cpp/cpp_profile_op" decode_arena "$file")"
      fi
    done
  done
}

build_all
if perf_counts instructions:u cycles:u; then
  echo "counting instructions and cycles" >&2
  count_all >"$out/counters.txt"
fi
for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds" >&2
  run_round "$round"
done
"$here/target/cpp/cpp_peak_heap" "$data"/dataset.*.pb >"$out/cpp-heap.txt"
"$here/target/release/peak_heap" >"$out/rust-heap.txt"

python3 "$here/report.py" --out "$out" --rounds "$rounds" --seconds "$seconds" \
  --load "$load_at_start" --load-end "$(cut -d' ' -f1-3 /proc/loadavg)" --started "$started" \
  >"$out/table.md"
cat "$out/table.md"
python3 "$here/report.py" --splice "$root/bench/RESULTS.md" "$out/table.md"
