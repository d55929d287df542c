#!/usr/bin/env bash
# measure.sh's RUSTC_WORKSPACE_WRAPPER: runs the compiler on the measured crate under
# `perf stat`, counting the user-space instructions and cycles of the whole compiler process
# into the file $BENCH_PERF_OUT.
exec perf stat -x, -e instructions:u,cycles:u -o "$BENCH_PERF_OUT" -- "$@"
