#!/usr/bin/env bash
# Golden expansions: each item file NAME.rs here has beside it NAME.expanded.rs, what
# velto-expand prints for it. Compares the two and prints a unified diff where they differ;
# fails as well when an item file has no expected file, when an expected file has no item file,
# or when velto-expand fails. With --refresh, rewrites the expected files instead.
# Usage: check.sh [--refresh] PATH/TO/velto-expand
set -euo pipefail
refresh=false
if [[ ${1:-} == --refresh ]]; then
  refresh=true
  shift
fi
if [[ $# -ne 1 ]]; then
  echo "usage: $0 [--refresh] PATH/TO/velto-expand" >&2
  exit 2
fi
tool=$1
if [[ ! -x $tool ]]; then
  echo "$0: no velto-expand at $tool (build it: cmake --build build/release --target velto-expand)" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shopt -s nullglob
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# check_case NAME: compares (or with --refresh, rewrites) NAME.expanded.rs.
check_case() {
  local name=$1 expected="$here/$1.expanded.rs"
  if ! "$tool" "$here/$name.rs" >"$scratch/out" 2>"$scratch/err"; then
    fail "$name.rs: velto-expand failed: $(cat "$scratch/err")"
    return
  fi
  if [[ ! -s $scratch/out ]]; then
    fail "$name.rs: holds no item that derives Message, Enumeration or Oneof"
  elif $refresh; then
    cmp -s "$scratch/out" "$expected" || echo "updated $name.expanded.rs"
    cp "$scratch/out" "$expected"
  elif [[ ! -f $expected ]]; then
    fail "$name.rs: no $name.expanded.rs beside it (write it with tests/expand/refresh.sh)"
  elif ! diff -u --label "$name.expanded.rs" --label "velto-expand $name.rs" \
    "$expected" "$scratch/out"; then
    fail "$name.rs: the expansion differs from $name.expanded.rs"
  fi
}

cases=0
for source in "$here"/*.rs; do
  [[ $source == *.expanded.rs ]] && continue
  check_case "$(basename "$source" .rs)"
  cases=$((cases + 1))
done
((cases > 0)) || fail "no item files NAME.rs in $here"

for expected in "$here"/*.expanded.rs; do
  name=$(basename "$expected" .expanded.rs)
  [[ -f $here/$name.rs ]] && continue
  if $refresh; then
    rm "$expected"
    echo "removed $name.expanded.rs: $name.rs is gone"
  else
    fail "$name.expanded.rs: no $name.rs beside it"
  fi
done

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
$refresh || echo "golden expansions: all $cases files match"
