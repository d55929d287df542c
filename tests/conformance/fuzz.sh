#!/usr/bin/env bash
# Fuzzes decoding: the target src/bin/fuzz_decode.rs decodes arbitrary bytes as each test
# message of the suite (proto2, proto3 and editions) and checks the round trip of whatever
# decodes.
#   tests/conformance/fuzz.sh [SECONDS]   (default 60)
#
# libFuzzer comes from the crate libfuzzer-sys; stable rustc adds the coverage instrumentation
# through its sanitizer-coverage pass (-Cpasses=sancov-module), for the fuzzed crates only
# (--target keeps the flags off build scripts and the derive macros). The seeds are the inputs
# in fuzz-regressions/ (every finding is kept there), the benchmark datasets
# (bench/data/*.pb) and the payloads of the last conformance run
# (run.sh's runner.log). A finding (panic, failed assertion, over 1 s for one input, over
# 2 GB) fails the run and is written to conformance/fuzz-findings/ under the cargo target
# folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
host=$(rustc -vV | sed -n 's/^host: //p')
target_dir=$(cargo metadata --no-deps --format-version 1 |
  sed -n 's/.*"target_directory":"\([^"]*\)".*/\1/p')
out=$target_dir/conformance
corpus=$out/fuzz-corpus
findings=$out/fuzz-findings

flags=(
  -Cpasses=sancov-module
  -Cllvm-args=-sanitizer-coverage-level=4
  -Cllvm-args=-sanitizer-coverage-inline-8bit-counters
  -Cllvm-args=-sanitizer-coverage-pc-table
  -Cllvm-args=-sanitizer-coverage-trace-compares
  --cfg fuzzing -Cdebug-assertions -Coverflow-checks
)
RUSTFLAGS="${flags[*]}" cargo build -q --release -p velto-conformance --features fuzz \
  --bin fuzz-decode --target "$host" --target-dir "$target_dir/fuzz"
fuzzer=$target_dir/fuzz/$host/release/fuzz-decode

mkdir -p "$corpus" "$findings"
cp tests/conformance/fuzz-regressions/* "$corpus/"
for dataset in bench/data/*.pb; do
  [ -f "$dataset" ] && cp "$dataset" "$corpus/"
done
if [ -f "$out/runner.log" ]; then
  python3 tests/conformance/payloads.py "$out/runner.log" "$corpus"
fi

echo "== fuzz-decode: $seconds s, corpus $corpus ($(find "$corpus" -type f | wc -l) inputs)"
status=0
"$fuzzer" "$corpus" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
  -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
  >"$out/fuzz.log" 2>&1 || status=$?
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)' \
  "$out/fuzz.log" || true
if [ "$status" -ne 0 ]; then
  tail -n 40 "$out/fuzz.log"
  echo "FAILED: fuzz-decode found an input that fails; it is in $findings/" >&2
  exit 1
fi
