#!/usr/bin/env bash
# Fuzzes decoding or reading JSON: the target src/bin/fuzz_decode.rs decodes arbitrary bytes
# as each test message of the suite (proto2, proto3 and editions) and checks the round trip of
# whatever decodes; src/bin/fuzz_json.rs reads arbitrary text as JSON of each and checks the
# round trip of whatever reads.
#   tests/conformance/fuzz.sh [SECONDS [decode|json]]   (default 60 decode)
#
# libFuzzer comes from the crate libfuzzer-sys; stable rustc adds the coverage instrumentation
# through its sanitizer-coverage pass (-Cpasses=sancov-module), for the fuzzed crates only
# (--target keeps the flags off build scripts and the derive macros). The seeds of decoding are
# the inputs in fuzz-regressions/ (every finding is kept there), the benchmark datasets
# (bench/data/*.pb) and the binary payloads of the last conformance run (run.sh's runner.log);
# those of JSON the inputs in fuzz-regressions-json/ and the run's JSON payloads. A finding
# (panic, failed assertion, over 1 s for one input, over 2 GB) fails the run and is written to
# conformance/fuzz-findings/ (fuzz-json-findings/) under the cargo target folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
target=${2:-decode}
case "$target" in
  decode) suffix="" payload_field=protobuf_payload regressions=tests/conformance/fuzz-regressions ;;
  json) suffix=-json payload_field=json_payload regressions=tests/conformance/fuzz-regressions-json ;;
  *) echo "fuzz.sh: no fuzz target $target (decode or json)" >&2; exit 2 ;;
esac
host=$(rustc -vV | sed -n 's/^host: //p')
target_dir=$(cargo metadata --no-deps --format-version 1 |
  sed -n 's/.*"target_directory":"\([^"]*\)".*/\1/p')
out=$target_dir/conformance
corpus=$out/fuzz$suffix-corpus
findings=$out/fuzz$suffix-findings

flags=(
  -Cpasses=sancov-module
  -Cllvm-args=-sanitizer-coverage-level=4
  -Cllvm-args=-sanitizer-coverage-inline-8bit-counters
  -Cllvm-args=-sanitizer-coverage-pc-table
  -Cllvm-args=-sanitizer-coverage-trace-compares
  --cfg fuzzing -Cdebug-assertions -Coverflow-checks
)
RUSTFLAGS="${flags[*]}" cargo build -q --release -p velto-conformance --features fuzz \
  --bin "fuzz-$target" --target "$host" --target-dir "$target_dir/fuzz"
fuzzer=$target_dir/fuzz/$host/release/fuzz-$target

mkdir -p "$corpus" "$findings"
cp "$regressions"/* "$corpus/"
if [ "$target" = decode ]; then
  for dataset in bench/data/*.pb; do
    [ -f "$dataset" ] && cp "$dataset" "$corpus/"
  done
fi
if [ -f "$out/runner.log" ]; then
  python3 tests/conformance/payloads.py "$out/runner.log" "$corpus" "$payload_field"
fi

echo "== fuzz-$target: $seconds s, corpus $corpus ($(find "$corpus" -type f | wc -l) inputs)"
status=0
"$fuzzer" "$corpus" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
  -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
  >"$out/fuzz$suffix.log" 2>&1 || status=$?
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)' \
  "$out/fuzz$suffix.log" || true
if [ "$status" -ne 0 ]; then
  tail -n 40 "$out/fuzz$suffix.log"
  echo "FAILED: fuzz-$target found an input that fails; it is in $findings/" >&2
  exit 1
fi
