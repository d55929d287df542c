#!/usr/bin/env bash
# Runs the Protocol Buffers conformance suite against velto's testee and counts its binary
# tests (those whose request holds a binary payload and asks for binary output) and its JSON
# tests (a JSON payload or JSON output).
#
# The runner fails the run on a test that fails and is not in failure_list.txt, on a listed
# test that passes, and on a listed test that does not exist or was skipped. A testee that
# skips everything would pass all that, so this script also fails when fewer than
# VELTO_CONFORMANCE_MIN_BINARY binary tests (default 1302: 870 Required, 432 Recommended)
# were answered rather than skipped, and when the testee answered any test outside the
# binary format and JSON. Its last line is "N passed, N failed" for the tests answered.
#
# The runner's full log (every request and answer) and its lists of unexpected results are
# kept in conformance/ under the cargo target folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

min_binary=${VELTO_CONFORMANCE_MIN_BINARY:-1302}
failure_list=tests/conformance/failure_list.txt

# shellcheck source=tests/conformance/runner-log.sh
source tests/conformance/runner-log.sh

runner_dir=$(tests/conformance/build-runner.sh)
cargo build -q -p velto-conformance
testee=$(cargo_target_dir)/debug/velto-conformance
out=$(cargo_target_dir)/conformance
mkdir -p "$out"
rm -f "$out"/*.txt "$out/tally"
log=$out/runner.log

echo "== conformance: $testee"
runner_status=0
"$runner_dir/conformance_test_runner" --verbose --enforce_recommended \
  --failure_list "$failure_list" --output_dir "$out" "$testee" >"$log" 2>&1 || runner_status=$?

# One line per answered or skipped request: "<binary|json|other> <answered|skipped> <name>".
# The runner's first request (FindFailures) asks for the testee's own failure list, not a test.
tally() {
  sed -nE 's/^conformance test: name=([^,]*), request=(.*), response=(.*)$/\1\t\2\t\3/p' "$log" |
    awk -F'\t' '$1 != "FindFailures" {
      if ($2 ~ /^protobuf_payload: ".*" requested_output_format: PROTOBUF /) kind = "binary"
      else if ($2 ~ /^json_payload: |requested_output_format: JSON /) kind = "json"
      else kind = "other"
      print kind, ($3 ~ /^skipped: /) ? "skipped" : "answered", $1
    }'
}

tally >"$out/tally"
count() { grep -c "^$1" "$out/tally" || true; }

binary=$(count 'binary ')
answered=$(count 'binary answered ')
required=$(count 'binary answered Required\.')
recommended=$(count 'binary answered Recommended\.')
json=$(count 'json ')
json_answered=$(count 'json answered ')
other_answered=$(count 'other answered ')
passed=$(summary_sum successes)
failed=$(($(summary_sum 'expected failures') + $(summary_sum 'unexpected failures')))

grep '^CONFORMANCE SUITE' "$log"
echo "binary tests: $binary offered, $answered answered ($required Required," \
  "$recommended Recommended), $((binary - answered)) skipped"
echo "JSON tests: $json offered, $json_answered answered, $((json - json_answered)) skipped"

status=0
if [ "$runner_status" -ne 0 ]; then
  report_unexpected_results
  status=1
fi
if [ "$other_answered" -ne 0 ]; then
  echo "FAILED: the testee answered $other_answered tests outside the binary format and JSON"
  status=1
elif [ $((passed + failed)) -ne $((answered + json_answered)) ]; then
  echo "FAILED: the runner's summary counts $((passed + failed)) answers, the log" \
    "$((answered + json_answered))"
  status=1
fi
if [ "$answered" -lt "$min_binary" ]; then
  echo "FAILED: $answered binary tests answered, fewer than $min_binary"
  status=1
fi
echo "$passed passed, $failed failed"
exit "$status"
