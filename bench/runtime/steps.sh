#!/usr/bin/env bash
# Measures one step of work on the runtime: velto as built here against another build of the
# same harness (BASE, the `profile_op` of an earlier commit, built with `cargo build --release
# --bins` in that commit's bench/runtime) and libprotobuf C++ -O2 without an arena, on chosen
# datasets and operations, after a run of compare.sh (or with the same workloads written by
# `make_workloads`). Per cell: instructions per pass (callgrind, a run of N passes less a run of
# none; exact) and CPU time per pass (ROUNDS rounds pinned to COUNT_CORE, the three programs one
# after the other in each round; median and least). Prints a Markdown table with the load.
#
#   bench/runtime/steps.sh BASE/target/release/profile_op [DATASET ...]
#
# Environment: OPERATIONS (default "decode encode encoded_len decode_encode"), ROUNDS (default
# 7), COUNT_CORE (default 2), COUNT_BYTES and TIME_BYTES (wire bytes of a counted and of a timed
# run, defaults 2,000,000 and 20,000,000), CPP_PROFILE_OP (the C++ program, default
# target/cpp/cpp_profile_op; target/cpp/cpp_profile_op_o3 compares with the -O3 static build),
# VELTO_BENCH_DATA (default bench/data),
# VELTO_BENCH_WORKLOADS (default target/compare/workloads), PEERS (more peers measured in the
# same rounds, each with a second table of its figures against velto now: `buffa`,
# `rust-protobuf`, `quick-protobuf`, `quick-protobuf_owned` (not on google_message2, which it
# cannot express), `cpp_arena` (the arena with its initial block, decode and decode_encode
# only), `cpp_o3`; default none).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
base=${1:?usage: steps.sh BASE_PROFILE_OP [DATASET ...]}
shift
data=$(cd "${VELTO_BENCH_DATA:-$here/../data}" && pwd)
workloads=${VELTO_BENCH_WORKLOADS:-$here/target/compare/workloads}
operations=${OPERATIONS:-decode encode encoded_len decode_encode}
rounds=${ROUNDS:-7}
core=${COUNT_CORE:-2}
count_bytes=${COUNT_BYTES:-2000000}
time_bytes=${TIME_BYTES:-20000000}
cpp=${CPP_PROFILE_OP:-$here/target/cpp/cpp_profile_op}
export VELTO_BENCH_DATA=$data VELTO_BENCH_WORKLOADS=$workloads

# The payload file of DATASET, among the standard datasets or the workloads.
file_of() {
  if [[ -f $data/dataset.$1.pb ]]; then echo "$data/dataset.$1.pb"; else echo "$workloads/dataset.$1.pb"; fi
}

# The command of PEER (base, velto, cpp) for OPERATION on FILE, without the passes.
command_of() {
  case $1 in
    base) echo "$base velto $2 $3" ;;
    velto) echo "$here/target/release/profile_op velto $2 $3" ;;
    cpp) echo "$cpp $2 $3" ;;
    cpp_o3) echo "$here/target/cpp/cpp_profile_op_o3 $2 $3" ;;
    cpp_arena) echo "$here/target/cpp/cpp_profile_op ${2}_arena $3" ;;
    buffa | rust-protobuf | quick-protobuf | quick-protobuf_owned)
      echo "$here/target/release/profile_op $1 $2 $3" ;;
  esac
}

instructions_of() {
  # shellcheck disable=SC2086 # the command is a program and its words
  valgrind --tool=callgrind --callgrind-out-file=/dev/null $1 "$2" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}

# shellcheck disable=SC2206 # the peers are words
peers=(base velto cpp ${PEERS:-})
for peer in "${peers[@]}"; do
  case $peer in
    base | velto | cpp | cpp_o3 | cpp_arena | buffa | rust-protobuf | quick-protobuf | \
      quick-protobuf_owned) ;;
    *) echo "steps.sh: unknown peer $peer" >&2 && exit 2 ;;
  esac
done
datasets=("$@")
if ((${#datasets[@]} == 0)); then
  datasets=(google_message1_proto2 google_message1_proto3 google_message2 chain_100
    descriptor_set_wkt descriptor_set_multi_mb map_heavy packed_int64 packed_double short_strings
    large_bytes)
fi
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
for dataset in "${datasets[@]}"; do
  file=$(file_of "$dataset")
  size=$(stat -c %s "$file")
  for operation in $operations; do
    passes=$(((count_bytes + size - 1) / size))
    for peer in "${peers[@]}"; do
      [[ $peer == cpp_arena && $operation != decode* ]] && continue
      command=$(command_of "$peer" "$operation" "$file")
      none=$(instructions_of "$command" 0)
      full=$(instructions_of "$command" "$passes")
      echo "count $dataset $operation $peer $(((full - none) / passes))" >>"$raw"
    done
    timed=$(((time_bytes + size - 1) / size))
    timed=$((timed < 10 ? 10 : timed))
    for _ in $(seq "$rounds"); do
      for peer in "${peers[@]}"; do
        [[ $peer == cpp_arena && $operation != decode* ]] && continue
        command=$(command_of "$peer" "$operation" "$file")
        # shellcheck disable=SC2086
        echo "time $dataset $operation $peer $(taskset -c "$core" $command "$timed" 2>/dev/null)" >>"$raw"
      done
    done
  done
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
python3 - "$raw" "$load_start" "$load_end" "$rounds" "$(basename "$cpp")" "${PEERS:-}" <<'PY'
import statistics, sys
raw, load_start, load_end, rounds, cpp, extra_peers = sys.argv[1:]
count, time = {}, {}
for line in open(raw):
    kind, dataset, operation, peer, figure = line.split()
    (count if kind == "count" else time).setdefault((dataset, operation), {}).setdefault(peer, []).append(int(figure))
def ns(v):
    return f"{v / 1e6:,.2f} ms" if v >= 1e6 else f"{v / 1e3:,.1f} µs" if v >= 1e4 else f"{v:,.0f} ns"
print(f"load average {load_start} at the start, {load_end} at the end; CPU time: median (least) of {rounds} rounds; C++: {cpp}\n")
print("| dataset | operation | velto before | velto now | change | C++ | C++ / velto now | CPU before | CPU now | CPU C++ | C++ / velto now, CPU |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for key, peers in count.items():
    b, v, c = (peers[p][0] for p in ("base", "velto", "cpp"))
    t = time[key]
    tb, tv, tc = (statistics.median(t[p]) for p in ("base", "velto", "cpp"))
    lb, lv, lc = (min(t[p]) for p in ("base", "velto", "cpp"))
    change = f"{(v - b) / b * 100:+.1f}%" if b else "—"
    print(f"| {key[0]} | {key[1]} | {b:,} | {v:,} | {change} | {c:,} | {c / v:.2f}× | {ns(tb)} ({ns(lb)}) | {ns(tv)} ({ns(lv)}) | {ns(tc)} ({ns(lc)}) | {tc / tv:.2f}× |")
extra = [p for p in extra_peers.split() if p]
for peer in extra:
    print(f"\n{peer} in the same rounds, against velto now (the peer's figure over velto's):\n")
    print(f"| dataset | operation | velto now | {peer} | {peer} / velto | CPU velto | CPU {peer} | {peer} / velto, CPU |")
    print("|---|---|---|---|---|---|---|---|")
    for key, peers in count.items():
        if peer not in peers:
            continue
        v, o = peers["velto"][0], peers[peer][0]
        t = time[key]
        tv, to = statistics.median(t["velto"]), statistics.median(t[peer])
        lv, lo = min(t["velto"]), min(t[peer])
        print(f"| {key[0]} | {key[1]} | {v:,} | {o:,} | {o / v:.2f}× | {ns(tv)} ({ns(lv)}) | {ns(to)} ({ns(lo)}) | {to / tv:.2f}× |")
PY
