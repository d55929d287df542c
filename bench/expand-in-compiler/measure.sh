#!/usr/bin/env bash
# Measures velto's derives inside the compiler: the `expand_crate` pass of rustc's own timings
# (`-Z time-passes`, JSON form, nanosecond resolution) for crates of COUNT copies of one shape,
# against two baselines that emit exactly the same code:
#
#   floor   a derive that only renders its input as text and parses velto's finished text for
#           the item (captured from the core at setup): the compiler's unavoidable work
#   syn     a syn + quote derive written from velto's output for these shapes
#
# and, as an experiment, velto with the C++ standard library linked statically into the derive
# (velto-static: the unchanged build script, told through CXXSTDLIB to link no C++ standard
# library, and a link argument for the archive `libstdc++.a`; see cargo_for); and velto with
# its feature `diagnostics` (velto-diagnostics), which must expand to the same code.
#
# Shapes: enum50 (a 50-variant Enumeration, a doc line per variant), empty (an empty Message),
# fields20 (a Message of 20 scalar fields of mixed types and labels, with defaults). Each shape
# and derive is built as a crate of 300 copies and one of 1 copy; the cost per item is the
# difference over 299, so that loading the derive library and the first call fall out. The
# 1-copy crates against a no-derive control give that fixed cost per crate.
#
#   setup    write the crates, capture the compiler's input texts with a recording derive,
#            expand them with the core (velto-dump, linked to the CMake-built core), write the
#            floor's table ($WORK/expansions.rs), and build every crate once
#   check    the syn derive, run outside the compiler on every captured input, gives velto's
#            tokens (one spacing difference allowed, see syn-derive/src/same_tokens.rs); and
#            every variant's crate expands to the same code as velto's (`-Z unpretty=expanded`,
#            the `use` line aside). Setup has type-checked every crate.
#   measure  ROUNDS interleaved rounds: each round rebuilds every crate once, in a rotating
#            derive order, and records the expand_crate seconds; and, where perf can count,
#            the instructions and cycles of the whole compiler process (perf-rustc.sh), which
#            the machine's load barely moves
#   load     how long loading each derive library takes: one dlopen in a fresh process linked
#            like rustc (load_time.c), LOAD_SAMPLES (default 101) interleaved samples
#   report   median and minimum per shape and derive, per item and per crate, with ratios
#
# Usage: bench/expand-in-compiler/measure.sh [setup] [check] [measure] [load] [report]
#        (no argument: all five)
# Environment: ROUNDS (default 21), SHAPES (default "enum50 empty fields20"; a shape whose
# items velto cannot expand yet is skipped with a note), DERIVES (default
# "velto floor syn velto-static velto-diagnostics"), WORK (default work/ here), CARGO_BUILD_JOBS (default 6),
# VELTO_ROOT (the velto checkout whose runtime, derive and core are measured; default this one).
# rustc's -Z flags need RUSTC_BOOTSTRAP=1, which this script sets for its own cargo calls only.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../perf-counts.sh
source "$here/../perf-counts.sh"
velto_root=${VELTO_ROOT:-$(cd "$here/../.." && pwd)}
work=${WORK:-$here/work}
rounds=${ROUNDS:-21}
read -r -a shapes <<<"${SHAPES:-enum50 empty fields20}"
read -r -a derives <<<"${DERIVES:-velto floor syn velto-static velto-diagnostics}"
counts=(300 1)
export CARGO_BUILD_JOBS=${CARGO_BUILD_JOBS:-6}
export CARGO_INCREMENTAL=0
# velto's expansions of the captured items, which the floor derive and the syn check include.
export BENCH_EXPANSIONS="$work/expansions.rs"
times="$work/times.tsv"

# ---- the shapes -----------------------------------------------------------------------------

# The derive that a shape uses.
derive_of_shape() {
  case $1 in
    enum50) echo Enumeration ;;
    empty | fields20) echo Message ;;
  esac
}

# The name of copy `i` of a shape; unique across shapes, since the floor's table is keyed by
# derive and name.
item_name() {
  case $1 in
    enum50) echo "E$2" ;;
    empty) echo "P$2" ;;
    fields20) echo "S$2" ;;
  esac
}

enum50_item() {
  local name=$1 v
  printf '#[derive(Enumeration)]\n#[repr(i32)]\npub enum %s {\n' "$name"
  for ((v = 0; v < 50; v++)); do
    printf '    /// Variant number %d.\n    V%d = %d,\n' "$v" "$v" "$v"
  done
  printf '}\n\n'
}

empty_item() {
  printf '#[derive(Message)]\npub struct %s {}\n\n' "$1"
}

# Twenty scalar fields: thirteen types, every label, packed and unpacked repeated fields,
# declared defaults of six types, and two inferred tags.
fields20_item() {
  cat <<EOF
#[derive(Message)]
pub struct $1 {
    #[velto(int32, tag = "1")]
    pub id: i32,
    #[velto(int64, optional, tag = "2")]
    pub big: Option<i64>,
    #[velto(uint32, repeated, tag = "3")]
    pub counts: Vec<u32>,
    #[velto(sint64, default = "-5", tag = "4")]
    pub delta: i64,
    #[velto(fixed32, repeated, packed = "false", tag = "5")]
    pub marks: Vec<u32>,
    #[velto(double, default = "1.5", tag = "6")]
    pub ratio: f64,
    #[velto(float, optional, default = "inf", tag = "7")]
    pub limit: Option<f32>,
    #[velto(bool, default = "true", tag = "8")]
    pub enabled: bool,
    #[velto(string, tag = "9")]
    pub name: String,
    #[velto(string, optional, default = "none", tag = "10")]
    pub label: Option<String>,
    #[velto(string, repeated, tag = "11")]
    pub aliases: Vec<String>,
    #[velto(bytes, tag = "12")]
    pub payload: Vec<u8>,
    #[velto(bytes = "bytes", optional, tag = "13")]
    pub blob: Option<::velto::bytes::Bytes>,
    #[velto(enumeration = "Status", tag = "14")]
    pub status: i32,
    #[velto(enumeration = "Status", optional, default = "Ok", tag = "15")]
    pub last: Option<i32>,
    #[velto(enumeration = "Status", repeated, tag = "16")]
    pub history: Vec<i32>,
    #[velto(sfixed64, required, tag = "17")]
    pub stamp: i64,
    #[velto(uint64, repeated, packed, tag = "18")]
    pub ids: Vec<u64>,
    #[velto(sint32, optional)]
    pub offset: Option<i32>,
    #[velto(fixed64, default = "7")]
    pub version: u64,
}

EOF
}

# The enumeration the fields20 shape names, with what its generated code needs, written by
# hand so that no derive of its own runs.
status_enum() {
  cat <<'EOF'
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[repr(i32)]
pub enum Status {
    Unknown = 0,
    Ok = 1,
    Failed = 2,
}

impl Default for Status {
    fn default() -> Status {
        Status::Unknown
    }
}

impl TryFrom<i32> for Status {
    type Error = i32;
    fn try_from(value: i32) -> Result<Status, i32> {
        match value {
            0 => Ok(Status::Unknown),
            1 => Ok(Status::Ok),
            2 => Ok(Status::Failed),
            other => Err(other),
        }
    }
}

EOF
}

# ---- the crates -----------------------------------------------------------------------------

crate_dir() {
  echo "$work/crates/$1-$2-$3"
}

# The crate that a derive variant's macros come from, as a `use` path.
macro_crate() {
  case $1 in
    velto | velto-static | velto-diagnostics) echo velto ;;
    floor) echo bench_floor_derive ;;
    syn) echo bench_syn_quote_derive ;;
    capture) echo bench_capture_derive ;;
    none) echo "" ;;
  esac
}

# The package and folder of a baseline derive, "" for velto and the control.
derive_package() {
  case $1 in
    floor) echo "bench-floor-derive floor-derive" ;;
    syn) echo "bench-syn-quote-derive syn-derive" ;;
    capture) echo "bench-capture-derive capture-derive" ;;
  esac
}

# The [dependencies] of a crate on a derive variant. The baselines take the runtime without
# its derive feature, so that velto's derive library is not even loaded.
dependencies() {
  local package folder
  case $1 in
    velto | velto-static) echo "velto = { path = \"$velto_root/velto\" }" ;;
    velto-diagnostics)
      echo "velto = { path = \"$velto_root/velto\", features = [\"diagnostics\"] }"
      ;;
    *)
      echo "velto = { path = \"$velto_root/velto\", default-features = false, features = [\"std\"] }"
      read -r package folder <<<"$(derive_package "$1")"
      [[ -z $package ]] || echo "$package = { path = \"$here/$folder\" }"
      ;;
  esac
}

# Writes the crate of `count` copies of `shape` on `derive` (`none`: the same items without
# the derive and its attributes, the control for the fixed cost).
write_crate() {
  local shape=$1 derive=$2 count=$3 dir i path
  dir=$(crate_dir "$shape" "$derive" "$count")
  mkdir -p "$dir/src"
  cat >"$dir/Cargo.toml" <<EOF
[package]
name = "bench-$shape-$derive-$count"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
$(dependencies "$derive")

[workspace]
EOF
  path=$(macro_crate "$derive")
  {
    echo "//! $count copies of the $shape shape (written by measure.sh)."
    echo "#![allow(dead_code, deprecated)]"
    [[ -z $path ]] || echo "use $path::$(derive_of_shape "$shape");"
    echo
    [[ $shape != fields20 ]] || status_enum
    for ((i = 0; i < count; i++)); do
      "${shape}_item" "$(item_name "$shape" "$i")"
    done
  } >"$dir/src/lib.rs.new"
  if [[ $derive == none ]]; then
    sed -i -e '/^#\[derive(Message)\]$/d' -e '/^#\[derive(Enumeration)\]$/d' \
      -e '/^    #\[velto(.*)\]$/d' "$dir/src/lib.rs.new"
  fi
  # Keep the file's time when nothing changed, so that cargo need not rebuild it.
  if cmp -s "$dir/src/lib.rs.new" "$dir/src/lib.rs"; then
    rm "$dir/src/lib.rs.new"
  else
    mv "$dir/src/lib.rs.new" "$dir/src/lib.rs"
  fi
}

# Runs cargo for the crate of `derive` with what that variant needs. velto-static builds in a
# target folder of its own: CXXSTDLIB set empty keeps the unchanged build script from linking
# the shared C++ standard library, and a link argument links the static archive instead
# (`-Bstatic -lstdc++`; the archive in gcc's library folder is position-independent). The
# flag reaches every linked artifact, but only the derive library refers to C++ symbols.
cargo_for() {
  local derive=$1
  shift
  if [[ $derive == velto-static ]]; then
    CXXSTDLIB='' RUSTFLAGS="-C link-arg=-Wl,--push-state,-Bstatic,-lstdc++,--pop-state" \
      CARGO_TARGET_DIR="$work/target-static" RUSTC_BOOTSTRAP=1 cargo "$@"
  else
    CARGO_TARGET_DIR="$work/target" RUSTC_BOOTSTRAP=1 cargo "$@"
  fi
}

manifest() {
  echo "$(crate_dir "$1" "$2" "$3")/Cargo.toml"
}

# ---- setup ----------------------------------------------------------------------------------

# velto-dump, linked to the core built by CMake (release) into $work/core.
build_dump_tool() {
  cmake -S "$velto_root" -B "$work/core" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELTO_TESTS=OFF >/dev/null
  cmake --build "$work/core" --target velto_core -j "$CARGO_BUILD_JOBS" >/dev/null
  c++ -std=c++17 -O1 -Wall -Wextra -Wpedantic -I "$velto_root/include" "$here/velto_dump.cc" \
    "$work/core/libvelto_core.a" -o "$work/velto-dump"
}

# Records the compiler's input text of every item of `shape` under $work/inputs.
capture_inputs() {
  local shape=$1
  write_crate "$shape" capture 300
  mkdir -p "$work/inputs"
  touch "$(crate_dir "$shape" capture 300)/src/lib.rs"
  BENCH_CAPTURE_DIR="$work/inputs" cargo_for capture check --offline --quiet \
    --manifest-path "$(manifest "$shape" capture 300)"
}

# The velto-dump argument of the captured item `i` of `shape`.
dump_argument() {
  local derive name
  derive=$(derive_of_shape "$1")
  name=$(item_name "$1" "$2")
  echo "$derive:$name:$work/inputs/$derive:$name.txt"
}

# The velto-dump arguments of every captured item of `shape`.
dump_arguments() {
  local i
  for ((i = 0; i < 300; i++)); do
    dump_argument "$1" "$i"
  done
}

# The shapes whose first item the core expands today, one per line.
expandable_shapes() {
  local shape
  for shape in "${shapes[@]}"; do
    if "$work/velto-dump" /dev/null "$(dump_argument "$shape" 0)" 2>"$work/dump-$shape.err"; then
      echo "$shape"
    else
      echo "note: velto cannot expand the $shape shape yet, skipped: $(head -c 300 "$work/dump-$shape.err")" >&2
    fi
  done
}

setup() {
  mkdir -p "$work"
  cargo fetch --quiet --manifest-path "$here/syn-derive/Cargo.toml"
  build_dump_tool
  local shape derive count arguments=()
  for shape in "${shapes[@]}"; do
    capture_inputs "$shape"
  done
  expandable_shapes >"$work/shapes"
  for shape in $(measured_shapes); do
    mapfile -t -O "${#arguments[@]}" arguments < <(dump_arguments "$shape")
  done
  "$work/velto-dump" "$BENCH_EXPANSIONS" "${arguments[@]}"
  for shape in $(measured_shapes); do
    for count in "${counts[@]}"; do
      for derive in "${derives[@]}" none; do
        write_crate "$shape" "$derive" "$count"
        cargo_for "$derive" fetch --quiet --manifest-path "$(manifest "$shape" "$derive" "$count")"
        cargo_for "$derive" check --offline --quiet \
          --manifest-path "$(manifest "$shape" "$derive" "$count")"
      done
    done
  done
}

# The shapes that setup found velto able to expand, one word each.
measured_shapes() {
  tr '\n' ' ' <"$work/shapes"
}

# ---- check ----------------------------------------------------------------------------------

# The crate's code after expansion, without the `use` line of its derive.
expanded() {
  local shape=$1 derive=$2
  touch "$(crate_dir "$shape" "$derive" 300)/src/lib.rs"
  cargo_for "$derive" rustc --offline --quiet --lib \
    --manifest-path "$(manifest "$shape" "$derive" 300)" -- -Z unpretty=expanded |
    grep -v "^use $(macro_crate "$derive")::"
}

check() {
  local shape derive status=0
  if BENCH_INPUTS="$work/inputs" cargo_for syn test --offline --quiet \
    --manifest-path "$here/syn-derive/Cargo.toml" -- --nocapture >"$work/syn-check.log" 2>&1; then
    grep 'spacing differs' "$work/syn-check.log" || true
    echo "check: the syn derive gives velto's tokens for every captured item"
  else
    cat "$work/syn-check.log" >&2
    status=1
  fi
  for shape in $(measured_shapes); do
    expanded "$shape" velto >"$work/expanded-$shape-velto.rs"
    for derive in "${derives[@]}"; do
      [[ $derive == velto ]] && continue
      expanded "$shape" "$derive" >"$work/expanded-$shape-$derive.rs"
      if cmp -s "$work/expanded-$shape-velto.rs" "$work/expanded-$shape-$derive.rs"; then
        echo "check: $shape: $derive expands to the same code as velto"
      else
        echo "check: $shape: $derive differs from velto:" >&2
        diff "$work/expanded-$shape-velto.rs" "$work/expanded-$shape-$derive.rs" | head -n 20 >&2 ||
          true
        status=1
      fi
    done
  done
  return "$status"
}

# ---- measure --------------------------------------------------------------------------------

# Rebuilds one crate; prints the seconds of its expand_crate pass and, where perf works, the
# user-space instructions and cycles of the whole compiler process (NA otherwise).
expand_seconds() {
  local shape=$1 derive=$2 count=$3 log seconds counters=(NA NA)
  log="$work/last-build.log"
  touch "$(crate_dir "$shape" "$derive" "$count")/src/lib.rs"
  rm -f "$work/last-perf.csv"
  cargo_for "$derive" rustc --offline --quiet --lib --profile check \
    --manifest-path "$(manifest "$shape" "$derive" "$count")" -- \
    -Z no-analysis -Z time-passes -Z time-passes-format=json 2>"$log" >/dev/null
  seconds=$(grep -o '{"pass":"expand_crate"[^}]*}' "$log" | jq -r '.time')
  if [[ -s $work/last-perf.csv ]]; then
    mapfile -t counters < <(awk -F, '/instructions|cycles/ { print $1 }' "$work/last-perf.csv")
  fi
  printf '%s\t%s\t%s\n' "$seconds" "${counters[0]}" "${counters[1]}"
}

# The derives in the order of round `r`: rotated by one each round, so that no derive always
# runs first or right after another.
rotation() {
  local r=$1 n=${#all_variants[@]} i
  for ((i = 0; i < n; i++)); do
    echo "${all_variants[(i + r) % n]}"
  done
}

measure() {
  all_variants=("${derives[@]}" none)
  if perf_counts instructions:u cycles:u; then
    export RUSTC_WORKSPACE_WRAPPER="$here/perf-rustc.sh" BENCH_PERF_OUT="$work/last-perf.csv"
  fi
  echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$work/load"
  date -u '+%Y-%m-%d %H:%M UTC' >>"$work/load"
  printf 'round\tshape\tderive\tcount\tseconds\tinstructions\tcycles\n' >"$times"
  local r shape count derive measured
  for shape in $(measured_shapes); do
    for count in "${counts[@]}"; do
      for derive in "${all_variants[@]}"; do
        expand_seconds "$shape" "$derive" "$count" >/dev/null # a warm-up build, not recorded
      done
    done
  done
  for ((r = 0; r < rounds; r++)); do
    for shape in $(measured_shapes); do
      for count in "${counts[@]}"; do
        for derive in $(rotation "$r"); do
          measured=$(expand_seconds "$shape" "$derive" "$count")
          printf '%d\t%s\t%s\t%d\t%s\n' "$r" "$shape" "$derive" "$count" "$measured" >>"$times"
        done
      done
    done
    echo "round $((r + 1)) of $rounds done (load $(cut -d' ' -f1 /proc/loadavg))" >&2
  done
  echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$work/load"
}

# ---- load -----------------------------------------------------------------------------------

# The derive library that the crate of `derive` loads.
derive_library() {
  local derive=$1 shape
  shape=$(head -n1 "$work/shapes")
  cargo_for "$derive" check --offline --quiet --message-format=json \
    --manifest-path "$(manifest "$shape" "$derive" 1)" |
    jq -r 'select(.reason == "compiler-artifact" and .target.kind == ["proc-macro"]) |
      .filenames[0]' | tail -n1
}

# LOAD_SAMPLES fresh processes per derive library, interleaved, each timing one dlopen in a
# process linked like rustc (load_time.c).
measure_load() {
  local sysroot driver derive r samples=${LOAD_SAMPLES:-101}
  sysroot=$(rustc --print sysroot)/lib
  driver=$(basename "$(ls "$sysroot"/librustc_driver-*.so)")
  cc -std=c11 -O1 -Wall -Wextra -Wpedantic "$here/load_time.c" -o "$work/load-time" -ldl \
    -Wl,--no-as-needed -L"$sysroot" -l:"$driver" -Wl,-rpath,"$sysroot"
  declare -A library
  for derive in "${derives[@]}"; do
    library[$derive]=$(derive_library "$derive")
  done
  printf 'sample\tderive\tmicroseconds\n' >"$work/load.tsv"
  for ((r = 0; r < samples; r++)); do
    for derive in "${derives[@]}"; do
      printf '%d\t%s\t%s\n' "$r" "$derive" "$("$work/load-time" "${library[$derive]}")" >>"$work/load.tsv"
    done
  done
  echo "## Loading the derive library: one dlopen in a fresh process linked like rustc"
  echo
  echo "| derive | library | size | median µs | min µs |"
  echo "|---|---|---|---|---|"
  for derive in "${derives[@]}"; do
    awk -F'\t' -v d="$derive" '$2 == d { print $3 }' "$work/load.tsv" | sort -n |
      awk -v d="$derive" -v lib="$(basename "${library[$derive]}")" \
        -v size="$(stat -c %s "${library[$derive]}")" \
        '{ v[NR] = $1 } END { printf "| %s | %s | %.1f MB | %.0f | %.0f |\n", d, lib, size / 1e6, v[int((NR + 1) / 2)], v[1] }'
  done
  echo
}

# ---- report ---------------------------------------------------------------------------------

report() {
  echo "## expand_crate, $(grep -c . "$times") builds ($(head -n1 "$work/load"))"
  echo
  python3 "$here/report.py" "$times"
}

main() {
  local stages=("$@")
  ((${#stages[@]} > 0)) || stages=(setup check measure load report)
  local stage
  for stage in "${stages[@]}"; do
    case $stage in
      setup) setup ;;
      check) check ;;
      measure) measure ;;
      load) measure_load ;;
      report) report ;;
      *)
        echo "unknown stage: $stage (setup, check, measure, load, report)" >&2
        exit 2
        ;;
    esac
  done
}

main "$@"
