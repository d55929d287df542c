#!/usr/bin/env bash
# Builds the peers of the run-time benchmark (velto, libprotobuf C++, rust-protobuf, buffa,
# quick-protobuf), writes the workloads, and measures every cell (dataset × operation × peer) with
# the same program shape on each side: `profile_op` (the Rust peers) and `cpp_profile_op`
# (libprotobuf C++), which choose the operation once and then run it for a number of passes over
# the dataset's payloads. Two figures per cell:
#
# - instructions per pass, counted by callgrind: a run of N passes less a run of none, so that
#   loading and checking the dataset cancel out; COUNT_RUNS runs, exact and repeatable here,
#   where perf has no hardware counters;
# - CPU time per pass, the thread's CPU clock around the loop, ROUNDS rounds pinned to one core
#   (COUNT_CORE, with taskset), the peers of one cell one after the other in each round.
#
# The C++ peer runs as libprotobuf at -O2 without an arena, with an arena whose 64 MiB initial
# block is reused from payload to payload, with an arena without an initial block reset after
# each payload (each payload allocating its blocks anew), and at -O3 against the static library.
# velto and buffa run as decoding into a new message and, as their own rows, decoding into a
# message kept from pass to pass (`clear` and `merge`); buffa also decodes into its views, which
# borrow strings and bytes from the input: what a borrowing view gains. quick-protobuf runs with
# pb-rs's default types, which borrow strings and bytes from the input, and with its owned ones
# (`String`, `Vec<u8>`); it has no cells for the datasets that it cannot express (pb-rs reads no
# proto2 groups), and the report says why. Each peer's re-encoding of each payload is checked, and
# the verdict printed beside the table. Python protobuf's upb backend runs each
# operation in a Python loop (upb_op.py), and the same loop calling a built-in that does next to
# nothing in its place (upb_loop): the report subtracts the second from the first, run by run, so
# that what remains is upb's own cost.
#
#   bench/runtime/compare.sh
#
# Environment: ROUNDS (default 7), COUNT_RUNS (default 3), COUNT_CORE (default 2),
# TIME_BYTES (wire bytes that one timed run processes, default 50,000,000), COUNT_BYTES (the same
# for a counted run, default 2,000,000), JOBS (builds and counted runs at once, default 6),
# VELTO_BENCH_DATA (the standard datasets, default
# bench/data), OUT (the folder of raw results, default
# target/compare here). The table goes to OUT/table.md and into bench/RESULTS.md.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=$(cd "${VELTO_BENCH_DATA:-$root/bench/data}" && pwd)
rounds=${ROUNDS:-7}
count_runs=${COUNT_RUNS:-3}
count_core=${COUNT_CORE:-2}
time_bytes=${TIME_BYTES:-50000000}
count_bytes=${COUNT_BYTES:-2000000}
out=${OUT:-$here/target/compare}
workloads=$out/workloads
jobs=${JOBS:-6}
started=$(date -u '+%Y-%m-%d %H:%M UTC')
rust=$here/target/release
cpp=$here/target/cpp
upb=$here/target/upb

# PYTHONPATH: where upb_op.py finds protoc's Python modules.
export VELTO_BENCH_DATA=$data VELTO_BENCH_WORKLOADS=$workloads CARGO_BUILD_JOBS=$jobs
export PYTHONPATH=$upb/gen
rm -rf "$out" && mkdir -p "$out"

load() { cut -d' ' -f1-3 /proc/loadavg; }

build_all() {
  cmake -S "$here/cpp" -B "$cpp" -G Ninja -DSCHEMA_DIR="$data" >/dev/null
  cmake --build "$cpp" -j "$jobs" >/dev/null
  cargo build --release --quiet --manifest-path "$here/Cargo.toml" --bins
}

# The workloads beyond the standard datasets; the well-known types' descriptor set comes from
# the .proto files installed beside protoc (WELL_KNOWN_INCLUDE overrides where they lie).
write_workloads() {
  local include=${WELL_KNOWN_INCLUDE:-$(dirname "$(command -v protoc)")/../include}
  (cd "$include" && protoc --include_imports --include_source_info \
    --descriptor_set_out="$out/well_known.pb" -I . google/protobuf/*.proto)
  "$rust/make_workloads" "$out/well_known.pb" "$workloads"
}

# Python protobuf on its upb backend, from the registry, in a virtual environment of its own, and
# protoc's Python modules for the schemas.
set_up_upb() {
  [[ -x $upb/bin/python ]] || python3 -m venv "$upb"
  "$upb/bin/python" -c 'import google.protobuf' 2>/dev/null ||
    "$upb/bin/pip" install --quiet protobuf==7.37.1
  mkdir -p "$upb/gen"
  protoc --python_out="$upb/gen" -I "$data" -I "$here/proto" "$data"/*.proto \
    "$here/proto/workloads.proto"
}

# The command of one peer's operation, without the number of passes; nothing when the peer
# does not run that operation.
command_of() {
  local peer=$1 operation=$2 file=$3
  case $peer:$operation in
    velto:* | rust-protobuf:* | buffa:* | quick-protobuf:* | quick-protobuf_owned:*)
      echo "$rust/profile_op $peer $operation $file" ;;
    velto_reuse:decode | velto_reuse:decode_encode | buffa_reuse:decode | buffa_reuse:decode_encode)
      echo "$rust/profile_op $peer $operation $file" ;;
    buffa_view:decode) echo "$rust/profile_op buffa_view decode $file" ;;
    cpp:*) echo "$cpp/cpp_profile_op $operation $file" ;;
    cpp_o3:*) echo "$cpp/cpp_profile_op_o3 $operation $file" ;;
    cpp_arena:decode | cpp_arena:decode_encode)
      echo "$cpp/cpp_profile_op ${operation}_arena $file" ;;
    cpp_arena_no_block:decode) echo "$cpp/cpp_profile_op decode_arena_no_block $file" ;;
    upb:*) echo "$upb/bin/python $here/upb_op.py $operation $file" ;;
    upb_loop:*) echo "$upb/bin/python $here/upb_op.py loop_$operation $file" ;;
  esac
}

peers=(velto velto_reuse cpp cpp_arena cpp_arena_no_block cpp_o3 rust-protobuf buffa buffa_reuse
  buffa_view quick-protobuf quick-protobuf_owned upb upb_loop)
operations=(decode encode encoded_len decode_encode)

# Whether a Rust peer has types for the dataset's messages: "yes", or "no: " and the reason.
# Peers of other programs express every dataset.
expresses() {
  local peer=$1 file=$2
  case $peer in
    quick-protobuf | quick-protobuf_owned) "$rust/profile_op" "$peer" expresses "$file" ;;
    *) echo yes ;;
  esac
}

# One line per cell: DATASET OPERATION PEER FILE_SIZE COMMAND...; the peers that cannot express
# a dataset go to OUT/inexpressible.txt as "DATASET PEER REASON" instead.
cells() {
  local file dataset operation peer command answer
  : >"$out/inexpressible.txt"
  for file in "$data"/dataset.*.pb "$workloads"/dataset.*.pb; do
    dataset=$(basename "$file" .pb)
    dataset=${dataset#dataset.}
    local -A skip=()
    for peer in "${peers[@]}"; do
      answer=$(expresses "$peer" "$file")
      if [[ $answer != yes ]]; then
        skip[$peer]=1
        echo "$dataset $peer ${answer#no: }" >>"$out/inexpressible.txt"
      fi
    done
    for operation in "${operations[@]}"; do
      for peer in "${peers[@]}"; do
        [[ -z ${skip[$peer]:-} ]] || continue
        command=$(command_of "$peer" "$operation" "$file")
        if [[ -n $command ]]; then
          echo "$dataset $operation $peer $(stat -c %s "$file") $command"
        fi
      done
    done
  done
}

# callgrind's count of the instructions of one run: COMMAND... PASSES.
instructions_of() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}

# Instructions per pass of one cell, COUNT_RUNS times: "DATASET OPERATION PEER INSTRUCTIONS".
count_cell() {
  local dataset=$1 operation=$2 peer=$3 size=$4 passes base full run
  shift 4
  passes=$(((count_bytes + size - 1) / size))
  base=$(instructions_of "$@" 0)
  for run in $(seq 1 "$count_runs"); do
    full=$(instructions_of "$@" "$passes")
    echo "$dataset $operation $peer $(((full - base) / passes))"
  done
}

# One round of CPU times, the peers of a cell one after the other: "DATASET OPERATION PEER NS".
# The first round also keeps each peer's verdict on its re-encodings.
time_round() {
  local round=$1 dataset operation peer size passes verdict ns
  while read -r dataset operation peer size command; do
    passes=$(((time_bytes + size - 1) / size))
    passes=$((passes < 10 ? 10 : passes))
    # shellcheck disable=SC2086 # the command is a program and its words
    ns=$(taskset -c "$count_core" $command "$passes" 2>"$out/stderr" </dev/null)
    echo "$dataset $operation $peer $ns" >>"$out/cpu.txt"
    if ((round == 1)); then
      verdict=$(sed -n 's/^check: //p' "$out/stderr")
      echo "$dataset $peer $verdict" >>"$out/checks.txt"
    fi
  done <"$out/cells.txt"
}

export -f count_cell instructions_of
export count_bytes count_runs

build_all
set_up_upb
write_workloads
cells >"$out/cells.txt"
echo "counting instructions of $(wc -l <"$out/cells.txt") cells" >&2
load_count_start=$(load)
xargs -P "$jobs" -L 1 bash -c 'count_cell "$@"' _ <"$out/cells.txt" >"$out/instructions.txt"
load_count_end=$(load)
load_time_start=$(load)
for round in $(seq 1 "$rounds"); do
  echo "timing round $round of $rounds" >&2
  time_round "$round"
done
load_time_end=$(load)
"$cpp/cpp_peak_heap" "$data"/dataset.*.pb "$workloads"/dataset.*.pb >"$out/cpp-heap.txt"
"$rust/peak_heap" >"$out/rust-heap.txt"

python3 "$here/report.py" --out "$out" --rounds "$rounds" --count-runs "$count_runs" \
  --started "$started" --load-count "$load_count_start / $load_count_end" \
  --load-time "$load_time_start / $load_time_end" --core "$count_core" >"$out/table.md"
cat "$out/table.md"
python3 "$here/report.py" --splice "$root/bench/RESULTS.md" "$out/table.md"
