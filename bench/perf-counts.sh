# Sourced by the benchmark scripts: whether perf counts hardware events here.
#
# On a machine without hardware counters (many virtual machines) `perf stat` still succeeds,
# printing "<not supported>" where a count belongs; only a number is a count.

# Whether perf counts each of EVENT... (such as instructions:u) for a process here.
perf_counts() {
  local event
  for event in "$@"; do
    perf stat -x, -e "$event" -- true 2>&1 >/dev/null | grep -q "^[0-9][0-9]*,,$event" || return 1
  done
}
