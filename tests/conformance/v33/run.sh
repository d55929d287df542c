#!/usr/bin/env bash
# Runs the Protocol Buffers conformance runner v33.2 (fetch-runner.sh) against velto's testee
# with every recommended test enforced and every edition up to 2024, the highest it accepts:
# the binary and JSON suite and the text-format suite, each with its failure list.
#
# The runner fails the run on a test that fails and is not listed, and on a listed test that
# passes. Skipped tests fail nothing, so this script reads the runner's log (every request and
# its answer) and counts, per suite and format (binary: binary in and out; JSON: JSON in or
# out; text: the text format in or out), the tests offered, answered (Required and
# Recommended), skipped, passed and failed. It fails when
#   - fewer than VELTO_CONFORMANCE_V33_MIN_BINARY binary tests (default 2805) were answered;
#   - the runner's summaries and its log disagree on the number of answers.
# Its last line is "N passed, N failed, N skipped" over every test of both suites.
#
# The runner's full log and its lists of unexpected results are kept in conformance-v33/
# under the cargo target folder.
set -euo pipefail
cd "$(dirname "$0")/../../.."

min_binary=${VELTO_CONFORMANCE_V33_MIN_BINARY:-2805}
maximum_edition=2024
lists=tests/conformance/v33

# shellcheck source=tests/conformance/runner-log.sh
source tests/conformance/runner-log.sh

runner_dir=$(tests/conformance/v33/fetch-runner.sh)
cargo build -q -p velto-conformance
testee=$(cargo_target_dir)/debug/velto-conformance
out=$(cargo_target_dir)/conformance-v33
mkdir -p "$out"
rm -f "$out"/*.txt "$out/tally"
log=$out/runner.log

echo "== conformance v33.2: $testee"
runner_status=0
"$runner_dir/lib/ld-linux-x86-64.so.2" --library-path "$runner_dir/lib" \
  "$runner_dir/conformance_test_runner" --verbose --enforce_recommended \
  --maximum_edition "$maximum_edition" \
  --failure_list "$lists/failure_list.txt" \
  --text_format_failure_list "$lists/text_format_failure_list.txt" \
  --output_dir "$out" "$testee" >"$log" 2>&1 || runner_status=$?

# One line per test: "<suite> <binary|json|text|other> <answered|skipped|failed> <name>", the
# suite numbered in the order the runner runs them (1: binary and JSON, 2: text format). The
# runner writes each request and answer after a marker ("goo.gle/debugstr", "goo.gle/debugproto"
# and the like) that this strips; its first request
# (FindFailures) asks for the testee's own failure list, not a test. A test of the failure lists
# failed as expected, which the runner logs no error for.
tally() {
  awk -v runner_log="$log" '
    FILENAME != runner_log {
      if ($0 !~ /^#/ && NF > 0) failed[$1] = 1
      next
    }
    /^ERROR, test=|^WARNING, test=/ {
      name = $2; sub(/^test=/, "", name); sub(/:$/, "", name); failed[name] = 1; next
    }
    /^CONFORMANCE TEST BEGIN/ { suite++; next }
    /^conformance test: name=/ {
      line = $0
      sub(/^conformance test: name=/, "", line)
      name = substr(line, 1, index(line, ", request=") - 1)
      if (name == "FindFailures") next
      request = substr(line, index(line, ", request=") + 10)
      split_at = index(request, ", response=")
      response = substr(request, split_at + 11)
      request = substr(request, 1, split_at - 1)
      sub(/^goo\.gle\/[^[:space:]]*[[:space:]]*/, "", request)
      sub(/^goo\.gle\/[^[:space:]]*[[:space:]]*/, "", response)
      # With every quoted text (payloads, names) emptied, field names stand alone.
      gsub(/"([^"\\]|\\.)*"/, "\"\"", request)
      output = ""
      if (match(request, /requested_output_format: [A-Z_]+/)) output = substr(request, RSTART + 25, RLENGTH - 25)
      if (request ~ /(^| )text_payload: / || output == "TEXT_FORMAT") kind = "text"
      else if (request ~ /(^| )json_payload: / || output == "JSON") kind = "json"
      else if (request ~ /(^| )protobuf_payload: / && output == "PROTOBUF") kind = "binary"
      else kind = "other"
      state = (response ~ /^skipped: /) ? "skipped" : "answered"
      names[++count] = name; suites[count] = suite; kinds[count] = kind; states[count] = state
    }
    END {
      for (i = 1; i <= count; i++) {
        state = (states[i] == "answered" && (names[i] in failed)) ? "failed" : states[i]
        print suites[i], kinds[i], state, names[i]
      }
    }
  ' "$lists/failure_list.txt" "$lists/text_format_failure_list.txt" "$log"
}

tally >"$out/tally"
# count SUITE KIND STATE LEVEL: the tests of the tally that match; an empty field matches all.
count() {
  awk -v suite="$1" -v kind="$2" -v state="$3" -v level="$4" '
    (suite == "" || $1 == suite) && (kind == "" || $2 == kind) &&
      (state == "" || $3 == state || (state == "answered" && $3 == "failed")) &&
      (level == "" || index($4, level ".") == 1) { n++ }
    END { print n + 0 }
  ' "$out/tally"
}

grep '^CONFORMANCE SUITE' "$log"
for suite in 1 2; do
  [ "$suite" = 1 ] && title="binary and JSON suite" || title="text-format suite"
  for kind in binary json text other; do
    offered=$(count "$suite" "$kind" "" "")
    [ "$offered" -eq 0 ] && continue
    echo "$title, $kind: $offered offered;" \
      "$(count "$suite" "$kind" answered Required) Required and" \
      "$(count "$suite" "$kind" answered Recommended) Recommended answered," \
      "$(count "$suite" "$kind" failed "") of them failed; $(count "$suite" "$kind" skipped "") skipped"
  done
done

answered=$(count "" "" answered "")
failed_tests=$(count "" "" failed "")
skipped=$(count "" "" skipped "")
binary=$(count "" binary answered "")
passed=$(summary_sum successes)
failed=$(($(summary_sum 'expected failures') + $(summary_sum 'unexpected failures')))

status=0
if [ "$runner_status" -ne 0 ]; then
  report_unexpected_results
  status=1
fi
if [ $((passed + failed)) -ne "$answered" ] || [ "$failed" -ne "$failed_tests" ]; then
  echo "FAILED: the runner's summaries count $passed passed and $failed failed, the log" \
    "$((answered - failed_tests)) and $failed_tests"
  status=1
fi
if [ "$binary" -lt "$min_binary" ]; then
  echo "FAILED: $binary binary tests answered, fewer than $min_binary"
  status=1
fi
echo "$passed passed, $failed failed, $skipped skipped"
exit "$status"
