#!/usr/bin/env bash
# The format benchmark: the JSON mapping and the text format of google_message1 (proto2 and
# proto3) and of a descriptor set (the well-known types' FileDescriptorSet with source info,
# 104 KiB in binary), written and read by velto (velto::json, velto::text), by libprotobuf C++
# (util::MessageToJsonString and JsonStringToMessage, TextFormat) and, for JSON, by Python
# protobuf's upb backend (json_format). Every peer runs the same program shape (velto/op.rs,
# cpp/format_op.cc, upb_op.py): load the dataset, then run one operation over all its payloads
# for a number of passes and print the thread's CPU time per pass.
#
# The readers all read the same texts, the ones libprotobuf writes. Before anything is timed,
# what every peer writes must read back (through Python protobuf) to the original messages,
# and what every peer reads must encode the original messages (check.py); a difference stops
# the run. Then two figures per cell:
#
# - CPU time per pass, ROUNDS rounds (default 7), the peers of a cell one after the other in
#   each round, pinned to one core (COUNT_CORE, default 2) with taskset; median and minimum,
#   and MB/s of libprotobuf's text of the dataset (the same bytes for every peer);
# - instructions per pass, counted by callgrind: a run of enough passes for COUNT_BYTES of
#   text (default 1,000,000) less a run of none, so that loading cancels out.
#
# A ratio is libprotobuf's figure over the peer's: above 1.0, the peer is faster.
#
#   bench/formats/measure.sh
#
# Environment: ROUNDS, COUNT_CORE, TIME_BYTES (text that one timed run processes, default
# 20,000,000), COUNT_BYTES, VELTO_BENCH_DATA (the datasets, default bench/data), OUT (the
# folder of raw results, default target/measure here); the table goes to OUT/table.md. A
# format that this tree's velto does not offer (no cargo feature for it) is measured without
# velto's column.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=$(cd "${VELTO_BENCH_DATA:-$root/bench/data}" && pwd)
rounds=${ROUNDS:-7}
core=${COUNT_CORE:-2}
time_bytes=${TIME_BYTES:-20000000}
count_bytes=${COUNT_BYTES:-1000000}
out=${OUT:-$here/target/measure}
jobs=4
cpp=$here/target/cpp
rust=$here/target/rust/release
upb=$here/target/upb
started=$(date -u '+%Y-%m-%d %H:%M UTC')

export VELTO_BENCH_DATA=$data CARGO_BUILD_JOBS=$jobs CARGO_TARGET_DIR=$here/target/rust
export PYTHONPATH=$upb/gen:$here
rm -rf "$out" && mkdir -p "$out/texts" "$out/checks"

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Installs the Debian packages of the tools this script runs that the machine lacks.
install_tools() {
  local need=() sudo_cmd=""
  command -v valgrind >/dev/null || need+=(valgrind)
  command -v cmake >/dev/null || need+=(cmake)
  command -v ninja >/dev/null || need+=(ninja-build)
  command -v g++ >/dev/null || need+=(g++)
  command -v protoc >/dev/null || need+=(protobuf-compiler)
  [[ -f /usr/include/google/protobuf/util/json_util.h ]] || need+=(libprotobuf-dev)
  python3 -c 'import ensurepip' 2>/dev/null || need+=(python3-venv)
  ((${#need[@]})) || return 0
  echo "== installing ${need[*]}" >&2
  [[ $(id -u) == 0 ]] || sudo_cmd=sudo
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${need[@]}" >&2
}

# One line on the machine and the peers' versions.
machine() {
  echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc)" \
    "cores; $(rustc --version | cut -d' ' -f1-2); $(c++ --version | head -n1);" \
    "libprotobuf $(pkg-config --modversion protobuf 2>/dev/null || protoc --version);" \
    "Python protobuf $("$upb/bin/python" -c 'import google.protobuf as p; print(p.__version__)')" \
    "($("$upb/bin/python" -c 'from google.protobuf.internal import api_implementation as a; print(a.Type())'))."
}

# velto's formats on this tree: "json" with the cargo feature serde, "text" with text.
velto_formats() {
  grep -q '^serde = ' "$root/velto/Cargo.toml" && echo json
  grep -q '^text = ' "$root/velto/Cargo.toml" && echo text
  true
}

build_all() {
  local format
  cmake -S "$here/cpp" -B "$cpp" -G Ninja -DSCHEMA_DIR="$data" >/dev/null
  cmake --build "$cpp" -j "$jobs" >/dev/null
  for format in $(velto_formats); do
    cargo build --release --quiet --manifest-path "$here/velto/$format/Cargo.toml"
  done
}

# Python protobuf on its upb backend, from the registry, in a virtual environment of its own,
# and protoc's Python modules for the schemas.
set_up_upb() {
  [[ -x $upb/bin/python ]] || python3 -m venv "$upb"
  "$upb/bin/python" -c 'import google.protobuf' 2>/dev/null ||
    "$upb/bin/pip" install --quiet protobuf==7.37.1
  mkdir -p "$upb/gen"
  protoc --python_out="$upb/gen" -I "$data" "$data"/benchmarks.proto \
    "$data"/benchmark_message1_proto2.proto "$data"/benchmark_message1_proto3.proto
}

# The descriptor set of the well-known types, from the .proto files installed beside protoc
# (WELL_KNOWN_INCLUDE overrides where they lie), as a dataset of one payload.
write_descriptor_set() {
  local include=${WELL_KNOWN_INCLUDE:-$(dirname "$(command -v protoc)")/../include}
  (cd "$include" && protoc --include_imports --include_source_info \
    --descriptor_set_out="$out/well_known.pb" -I . google/protobuf/*.proto)
  "$upb/bin/python" "$here/descriptor_set.py" "$out/well_known.pb" "$out/dataset.descriptor_set.pb"
}

datasets() {
  echo "$data/dataset.google_message1_proto2.pb"
  echo "$data/dataset.google_message1_proto3.pb"
  echo "$out/dataset.descriptor_set.pb"
}

# The operations of a format: the writing one, then the reading one.
operations() { if [[ $1 == json ]]; then echo json_encode json_decode; else echo text_print text_parse; fi; }

# The peers of a format.
peers() {
  echo cpp
  velto_formats | grep -qx "$1" && echo velto
  [[ $1 == json ]] && echo upb
  true
}

# The command of one peer's operation on FILE, without the number of passes.
command_of() {
  local peer=$1 format=$2 operation=$3 file=$4
  case $peer in
    cpp) echo "$cpp/cpp_format_op $operation $file" ;;
    velto) echo "$rust/velto_${format}_op $operation $file" ;;
    upb) echo "$upb/bin/python $here/upb_op.py $operation $file" ;;
  esac
}

name_of() { basename "$1" .pb | sed 's/^dataset\.//'; }

# libprotobuf's texts of each dataset in each format: what every reader reads.
write_texts() {
  local file format write
  for file in $(datasets); do
    for format in json text; do
      read -r write _ < <(operations "$format")
      "$cpp/cpp_format_op" "$write" "$file" 0 "$out/texts/$(name_of "$file").$format.pb" >/dev/null
    done
  done
}

# Each peer's output of each operation, read back against the original messages.
check_all() {
  local file format write read operation peer name input results
  for file in $(datasets); do
    name=$(name_of "$file")
    for format in json text; do
      read -r write read < <(operations "$format")
      for operation in "$write" "$read"; do
        results=()
        for peer in $(peers "$format"); do
          input=$file
          [[ $operation == "$read" ]] && input=$out/texts/$name.$format.pb
          # shellcheck disable=SC2046 # the command is a program and its words
          $(command_of "$peer" "$format" "$operation" "$input") 0 \
            "$out/checks/$name.$operation.$peer.pb" >/dev/null
          results+=("$out/checks/$name.$operation.$peer.pb")
        done
        "$upb/bin/python" "$here/check.py" "$operation" "$file" "${results[@]}" |
          sed "s|$out/checks/||" | tee -a "$out/checks.txt"
      done
    done
  done
}

# One line per cell: DATASET FORMAT OPERATION PEER TEXT_BYTES COMMAND...
cells() {
  local file format name operation peer input bytes
  for file in $(datasets); do
    name=$(name_of "$file")
    for format in json text; do
      bytes=$("$upb/bin/python" -c 'import sys, benchmarks_pb2 as b
d = b.BenchmarkDataset.FromString(open(sys.argv[1], "rb").read())
print(sum(len(p) for p in d.payload))' "$out/texts/$name.$format.pb")
      for operation in $(operations "$format"); do
        input=$file
        [[ $operation == *decode || $operation == *parse ]] && input=$out/texts/$name.$format.pb
        for peer in $(peers "$format"); do
          echo "$name $format $operation $peer $bytes $(command_of "$peer" "$format" "$operation" "$input")"
        done
      done
    done
  done
}

# callgrind's count of the instructions of one run: COMMAND... PASSES.
instructions_of() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}

# Instructions per pass of one cell: "DATASET FORMAT OPERATION PEER INSTRUCTIONS".
count_cell() {
  local dataset=$1 format=$2 operation=$3 peer=$4 bytes=$5 passes base full
  shift 5
  passes=$(((count_bytes + bytes - 1) / bytes))
  base=$(instructions_of "$@" 0)
  full=$(instructions_of "$@" "$passes")
  echo "$dataset $format $operation $peer $(((full - base) / passes))"
}

# One round of CPU times, the peers of a cell one after the other:
# "DATASET FORMAT OPERATION PEER NANOSECONDS".
time_round() {
  local dataset format operation peer bytes command passes ns
  while read -r dataset format operation peer bytes command; do
    passes=$(((time_bytes + bytes - 1) / bytes))
    passes=$((passes < 3 ? 3 : passes))
    # shellcheck disable=SC2086 # the command is a program and its words
    ns=$(taskset -c "$core" $command "$passes" </dev/null | cut -d' ' -f1)
    echo "$dataset $format $operation $peer $ns"
  done <"$out/cells.txt"
}

export -f count_cell instructions_of
export count_bytes

install_tools
build_all
set_up_upb
write_descriptor_set
write_texts
check_all
if grep -qv ': same messages$' "$out/checks.txt"; then
  echo "measure.sh: a peer's output differs from the original messages; nothing timed" >&2
  exit 1
fi
cells >"$out/cells.txt"
echo "counting instructions of $(wc -l <"$out/cells.txt") cells" >&2
load_count="$(load) / "
xargs -P "$jobs" -L 1 bash -c 'count_cell "$@"' _ <"$out/cells.txt" >"$out/instructions.txt"
load_count+=$(load)
load_time="$(load) / "
for round in $(seq 1 "$rounds"); do
  echo "timing round $round of $rounds" >&2
  time_round >>"$out/cpu.txt"
done
load_time+=$(load)
"$upb/bin/python" "$here/report.py" --out "$out" --rounds "$rounds" --core "$core" \
  --started "$started" --load-count "$load_count" --load-time "$load_time" \
  --velto-formats "$(velto_formats | tr '\n' ' ')" --machine "$(machine)" >"$out/table.md"
cat "$out/table.md"
