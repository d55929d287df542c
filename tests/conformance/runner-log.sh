# What the two conformance runs (run.sh for v21.12, v33/run.sh for v33.2) read from a runner's
# log alike. Sourced; the caller sets `log` (the runner's output) and `out` (its output folder).

# The cargo target folder of the workspace.
cargo_target_dir() {
  cargo metadata --no-deps --format-version 1 |
    sed -n 's/.*"target_directory":"\([^"]*\)".*/\1/p'
}

# The sum of one count over the runner's summary lines, one for each of its suites.
summary_sum() {
  sed -nE "s/^CONFORMANCE SUITE [A-Z]+: .*\<([0-9]+) $1.*/\1/p" "$log" |
    awk '{ sum += $1 } END { print sum + 0 }'
}

# Prints the runner's first errors and its lists of unexpected results.
report_unexpected_results() {
  echo "FAILED: the runner reports unexpected results (log: $log)"
  grep -E '^(ERROR|WARNING)' "$log" | cut -c1-400 | head -20 || true
  local list
  for list in "$out"/*.txt; do
    [ -f "$list" ] || continue
    echo "-- $(basename "$list"), $(wc -l <"$list") tests:"
    head -100 "$list"
  done
}
