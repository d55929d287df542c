#!/usr/bin/env bash
# velto-expand as a user runs it: exit codes, which stream gets what, and the items found.
# Given a second tool (the Rust-built velto-expand beside the CMake-built one), runs every case
# on both and fails where they differ in output, errors or exit status.
# Usage: velto_expand_test.sh PATH/TO/velto-expand [PATH/TO/OTHER/velto-expand]
set -euo pipefail
tool=$1
other=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# run_case PREFIX TOOL ARGS...: runs TOOL on the case's input, into PREFIX.out, PREFIX.err and
# PREFIX.status.
run_case() {
  local prefix=$1 status=0
  shift
  "$@" <"$scratch/in" >"$prefix.out" 2>"$prefix.err" || status=$?
  echo "$status" >"$prefix.status"
}

# expect_run NAME EXPECTED_STATUS INPUT ARGS...: runs the tool with ARGS and INPUT on standard
# input, stdout and stderr to files; and the other tool, which must answer the same.
expect_run() {
  local name=$1 expected=$2 status part
  printf '%s' "$3" >"$scratch/in"
  shift 3
  run_case "$scratch/tool" "$tool" "$@"
  cp "$scratch/tool.out" "$scratch/out"
  cp "$scratch/tool.err" "$scratch/err"
  status=$(cat "$scratch/tool.status")
  [[ $status == "$expected" ]] || fail "$name: exit status $status, expected $expected"
  [[ -n $other ]] || return 0
  run_case "$scratch/other" "$other" "$@"
  for part in out err status; do
    cmp -s "$scratch/tool.$part" "$scratch/other.$part" ||
      fail "$name: the two tools differ in $part: $(diff "$scratch/tool.$part" "$scratch/other.$part" | head -c 300)"
  done
}

expect_in() {
  local name=$1 file=$2 text=$3
  grep -qF -- "$text" "$scratch/$file" || fail "$name: $file lacks: $text"
}

expect_empty() {
  local name=$1 file=$2
  [[ ! -s $scratch/$file ]] || fail "$name: $file is not empty: $(head -c 200 "$scratch/$file")"
}

expect_run "file" 0 "" "$here/items.rs"
expect_in "file" out "// #[derive(Enumeration)] on Light"
expect_in "file" out "impl ::core::convert::TryFrom::<i32> for Light {"
expect_in "file" out "// #[derive(Message)] on Ping"
expect_in "file" out "impl ::velto::Message for Ping {"
expect_empty "file" err
if grep -q NotDerived "$scratch/out"; then fail "file: expanded an item without a velto derive"; fi

expect_run "stdin" 0 'enum E { A = 1 }' --derive Enumeration
expect_in "stdin" out "pub fn is_valid(value: i32) -> bool {"

expect_run "failed derive" 1 'enum E { A = 1 }' --derive Message
expect_in "failed derive" err 'called `Result::unwrap()` on an `Err` value: Message can not be derived for an enum'
expect_empty "failed derive" out

expect_run "empty enumeration" 1 'enum E {}' --derive Enumeration
expect_in "empty enumeration" err "Enumeration must have at least one variant"

printf 'struct S { "open }' >"$scratch/unlexed.rs"
expect_run "file that does not lex" 1 "" "$scratch/unlexed.rs"
expect_in "file that does not lex" err "velto-expand: $scratch/unlexed.rs: "

expect_run "unknown derive" 2 "" --derive Debug "$here/items.rs"
expect_in "unknown derive" err "unknown derive"
expect_run "missing file" 2 "" "$scratch/absent.rs"
expect_in "missing file" err "velto-expand: cannot read $scratch/absent.rs"
expect_run "usage" 2 ""
expect_run "help" 0 "" --help
expect_in "help" out "usage: velto-expand FILE"

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "velto-expand: all cases passed${other:+ (and the two tools agree)}"
