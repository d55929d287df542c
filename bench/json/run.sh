#!/usr/bin/env bash
# The JSON benchmark: google_message1 (proto3, the dataset's payload) and a FileDescriptorSet
# (the well-known types' schemas with their source info, about 100 KB of JSON) written to JSON
# and read back by velto (velto::json over serde_json), libprotobuf C++
# (util::MessageToJsonString and JsonStringToMessage, -O2, the system's libprotobuf) and Python
# protobuf on its upb backend (json_format), in the same run.
#
# Every peer reads the same reference JSON (libprotobuf's output) and counts the same bytes:
# MB/s is reference JSON bytes (10^6) per CPU second of the thread, for writing and for reading.
# ROUNDS rounds (default 7), each running every cell (workload x direction x peer) once on
# BYTES bytes of JSON (default 20,000,000; Python gets a tenth, its runs being slower), pinned to
# one core (CORE, default 3) when taskset is there; the table gives each cell's median and best
# (the least time) and the ratios of velto's median to the others'.
#
#   bench/json/run.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=$root/bench/data
out=${OUT:-$here/target/run}
rounds=${ROUNDS:-7}
bytes=${BYTES:-20000000}
core=${CORE:-3}
include=$(dirname "$(command -v protoc)")/../include
cpp=$here/target/cpp
venv=$here/target/upb
mkdir -p "$out" "$cpp"

pin=()
command -v taskset >/dev/null && pin=(taskset -c "$core")

# libprotobuf's generated code for the dataset's schemas, and the C++ peer.
protoc -I "$data" --cpp_out="$cpp" "$data/benchmarks.proto" "$data/benchmark_message1_proto3.proto"
g++ -std=c++17 -O2 -DNDEBUG -I "$cpp" -o "$cpp/cpp_json_bench" "$here/cpp/json_bench.cc" \
  "$cpp/benchmarks.pb.cc" "$cpp/benchmark_message1_proto3.pb.cc" -lprotobuf -lpthread
# Python protobuf from the registry, in a virtual environment of its own.
[[ -x $venv/bin/python ]] || python3 -m venv "$venv"
"$venv/bin/python" -c 'import google.protobuf' 2>/dev/null ||
  "$venv/bin/pip" install --quiet protobuf==7.37.1
protoc -I "$data" --python_out="$cpp" "$data/benchmark_message1_proto3.proto"
(cd "$here" && VELTO_BENCH_DATA=$data cargo build --release --quiet)

# The workloads: the dataset's payload and the well-known types' descriptor set, each in the
# binary format and as libprotobuf's JSON.
(cd "$include" && protoc --include_imports --include_source_info \
  --descriptor_set_out="$out/descriptor.input.pb" -I . google/protobuf/*.proto)
"$cpp/cpp_json_bench" prepare "$data/dataset.google_message1_proto3.pb" \
  "$out/descriptor.input.pb" "$out"

peer_command() {
  case "$1" in
    velto) echo "$here/target/release/velto-json-bench" ;;
    libprotobuf) echo "$cpp/cpp_json_bench" ;;
    upb) echo "env PYTHONPATH=$cpp $venv/bin/python $here/json_bench.py" ;;
  esac
}

results=$out/results.txt
: >"$results"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for round in $(seq "$rounds"); do
  for kind in message1 descriptor; do
    for op in encode decode; do
      for peer in velto libprotobuf upb; do
        n=$bytes
        [ "$peer" = upb ] && n=$((bytes / 10))
        # shellcheck disable=SC2046
        read -r seconds done_bytes < <("${pin[@]}" $(peer_command "$peer") "$op" "$kind" \
          "$out/$kind.bin" "$out/$kind.json" "$n")
        echo "$kind $op $peer $round $seconds $done_bytes" >>"$results"
      done
    done
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$results" "$load_before" "$load_after" "$out" <<'PY'
import os, statistics, sys
results, before, after, out = sys.argv[1:]
cells = {}
for line in open(results):
    kind, op, peer, _, seconds, done = line.split()
    cells.setdefault((kind, op, peer), []).append((float(seconds), int(done)))
def rate(runs, pick):
    secs = pick([s / d for s, d in runs])
    return 1 / secs / 1e6
sizes = {k: os.path.getsize(os.path.join(out, k + ".json")) for k in ("message1", "descriptor")}
print(f"load before {before}, after {after}")
print("| workload (JSON bytes) | direction | velto MB/s median (best) | libprotobuf C++ | Python upb | velto / C++ | velto / upb |")
print("|---|---|---|---|---|---|---|")
for kind in ("message1", "descriptor"):
    for op in ("encode", "decode"):
        row = {p: (rate(cells[(kind, op, p)], statistics.median), rate(cells[(kind, op, p)], min))
               for p in ("velto", "libprotobuf", "upb")}
        name = "google_message1 proto3" if kind == "message1" else "FileDescriptorSet"
        direction = "write" if op == "encode" else "read"
        cols = " | ".join(f"{row[p][0]:.1f} ({row[p][1]:.1f})" for p in ("velto", "libprotobuf", "upb"))
        print(f"| {name} ({sizes[kind]:,}) | {direction} | {cols} | "
              f"{row['velto'][0] / row['libprotobuf'][0]:.2f}x | {row['velto'][0] / row['upb'][0]:.2f}x |")
PY
