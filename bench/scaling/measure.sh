#!/usr/bin/env bash
# Measures how the compile cost of a derived item grows with its size: the time and the peak
# memory of rustc compiling one crate that holds
#
#   fieldsN   a struct of N scalar fields (int32, string, double, bool, uint64 in turn), for
#             N in SIZES (default 100 1000 2000 5000)
#   oneofN    an enum of N one-field variants and a struct that holds it, for N in ONEOFS
#             (default 3000)
#
# each in three forms, built alike (the dev profile, without incremental compilation):
#
#   velto        #[derive(velto::Message)] on the struct (#[derive(velto::Oneof)] on the enum):
#                velto's whole expansion (the Message, Default and Debug implementations) and
#                the compile of what it generates
#   velto-clone  the same beside the standard Clone and PartialEq, as a user writes it
#   std          #[derive(Clone, PartialEq, Debug, Default)] on the same struct (Clone,
#                PartialEq, Debug on the enum): the baseline
#
# ROUNDS (default 3) interleaved rounds build every crate once each; the report gives, per
# crate and form, the median and the minimum of the wall time and of the CPU time (which the
# load of a shared machine moves less), the median peak resident memory of the compiler, and
# the ratios to std, with the machine's load before and after.
#
# Usage: bench/scaling/measure.sh   (environment: SIZES, ONEOFS, ROUNDS, WORK; default WORK is
# target/bench-scaling under the repository)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

sizes=${SIZES:-100 1000 2000 5000}
oneofs=${ONEOFS:-3000}
rounds=${ROUNDS:-3}
work=${WORK:-$root/target/bench-scaling}
here=$root/bench/scaling
forms="velto velto-clone std"

mkdir -p "$work"
crate=$work/crate
mkdir -p "$crate/src"
cat >"$crate/Cargo.toml" <<EOF
[package]
name = "scaling"
version = "0.0.0"
edition = "2021"
publish = false

[workspace]

[dependencies]
velto = { path = "$root/velto" }
EOF

# Every case's source, written once: CASE.rs in $work/sources.
mkdir -p "$work/sources"
for n in $sizes; do
  for form in $forms; do
    python3 "$here/generate.py" fields "$n" "$form" >"$work/sources/fields$n-$form.rs"
  done
done
for n in $oneofs; do
  for form in $forms; do
    python3 "$here/generate.py" oneof "$n" "$form" >"$work/sources/oneof$n-$form.rs"
  done
done

# The dependencies, built once; then the compiler's command line for the crate itself, which
# every measurement runs again on another source.
echo "pub struct Empty;" >"$crate/src/lib.rs"
export CARGO_INCREMENTAL=0
cargo build --quiet --offline --manifest-path "$crate/Cargo.toml" --target-dir "$work/target"
touch "$crate/src/lib.rs"
command=$(cargo build -v --offline --manifest-path "$crate/Cargo.toml" \
  --target-dir "$work/target" 2>&1 | sed -n 's/^ *Running `\(.*--crate-name scaling .*\)`$/\1/p')
[ -n "$command" ] || { echo "no compiler command found for the crate" >&2; exit 1; }
printf '%s\n' "$command" >"$work/rustc-command.sh"

cases=()
for n in $sizes; do cases+=("fields$n"); done
for n in $oneofs; do cases+=("oneof$n"); done

results=$work/results.tsv
: >"$results"
load_before=$(uptime)
for round in $(seq 1 "$rounds"); do
  for case in "${cases[@]}"; do
    for form in $forms; do
      cp "$work/sources/$case-$form.rs" "$crate/src/lib.rs"
      # A compiler that fails (or overflows its stack) is recorded as such, not as a time.
      if line=$(cd "$crate" && python3 "$here/run.py" "$work/rustc-command.sh" \
        2>"$work/$case-$form.stderr"); then
        printf '%s\t%s\t%s\t%s\n' "$case" "$form" "$round" "$line" >>"$results"
      else
        printf '%s\t%s\t%s\tfailed\tfailed\tfailed\n' "$case" "$form" "$round" >>"$results"
        echo "== $case ($form) failed in round $round; see $work/$case-$form.stderr" >&2
      fi
    done
  done
  echo "== round $round of $rounds done" >&2
done
load_after=$(uptime)

python3 "$here/report.py" "$results" "$load_before" "$load_after"
