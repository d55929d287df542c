#!/usr/bin/env bash
# velto-expand as a user runs it: exit codes, which stream gets what, and the items found.
# Usage: velto_expand_test.sh PATH/TO/velto-expand
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# expect_run NAME EXPECTED_STATUS COMMAND...: runs COMMAND, stdout and stderr to files.
expect_run() {
  local name=$1 expected=$2 status=0
  shift 2
  "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  [[ $status == "$expected" ]] || fail "$name: exit status $status, expected $expected"
}

expect_in() {
  local name=$1 file=$2 text=$3
  grep -qF -- "$text" "$scratch/$file" || fail "$name: $file lacks: $text"
}

expect_empty() {
  local name=$1 file=$2
  [[ ! -s $scratch/$file ]] || fail "$name: $file is not empty: $(head -c 200 "$scratch/$file")"
}

expect_run "file" 0 "$tool" "$here/items.rs"
expect_in "file" out "// #[derive(Enumeration)] on Light"
expect_in "file" out "impl ::core::convert::TryFrom::<i32> for Light {"
expect_in "file" out "// #[derive(Message)] on Ping"
expect_in "file" out "impl ::velto::Message for Ping {"
expect_empty "file" err
if grep -q NotDerived "$scratch/out"; then fail "file: expanded an item without a velto derive"; fi

printf 'enum E { A = 1 }' | expect_run "stdin" 0 "$tool" --derive Enumeration
expect_in "stdin" out "pub fn is_valid(value: i32) -> bool {"

printf 'enum E { A = 1 }' | expect_run "failed derive" 1 "$tool" --derive Message
expect_in "failed derive" err 'called `Result::unwrap()` on an `Err` value: Message can not be derived for an enum'
expect_empty "failed derive" out

printf 'enum E {}' | expect_run "empty enumeration" 1 "$tool" --derive Enumeration
expect_in "empty enumeration" err "Enumeration must have at least one variant"

expect_run "unknown derive" 2 "$tool" --derive Debug "$here/items.rs"
expect_in "unknown derive" err "unknown derive"
expect_run "missing file" 2 "$tool" "$scratch/absent.rs"
expect_run "usage" 2 "$tool"

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "velto-expand: all cases passed"
