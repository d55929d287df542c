#!/usr/bin/env bash
# Measures what velto costs a user's build and how fast its core expands, so that the core's
# optimisation level (OPT_LEVEL in velto-core/build.rs) is chosen from figures.
#
#   builds  clean builds of user-velto and user-syn, debug and release, with hyperfine, on all
#           cores and on two cores (as a small CI runner has); and of velto-derive alone
#   core    CPU seconds to compile the core as velto-core's build script does for the derives
#           (its sources but the optional folders, dealt into batched translation units, with
#           its flags), the batches one after another, at -O0, -O1, -O2 and -Os; and at -O1
#           with the generator (src/codegen/), as velto-build asks for it
#   expand  the expansion benchmark (bench/expand_bench.cc) built at each of those levels
#
# Usage: bench/build-time/measure.sh [builds] [core] [expand]   (no argument: all three)
# Environment: RUNS (hyperfine runs, default 5), OUT (result folder, default results/ here).
# Prints Markdown tables (clean builds: median and least of the runs); the raw hyperfine and
# benchmark JSON stays in OUT.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${OUT:-$here/results}
runs=${RUNS:-5}
levels=(0 1 2 s)
crates=(user-syn user-velto)
profiles=(debug release)
core_reps=3

machine_summary() {
  echo "## Machine"
  echo
  echo "- date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
  echo "- $(rustc --version), $(cargo --version)"
  echo "- $(c++ --version | head -n1)"
  echo "- load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
}

# The cargo command line of one clean build, restricted to two cores when `cores` is 2.
build_command() {
  local crate=$1 profile=$2 cores=$3
  local command="cargo build --offline --quiet --manifest-path $here/$crate/Cargo.toml"
  if [[ $profile == release ]]; then
    command+=" --release"
  fi
  if [[ $cores == 2 ]]; then
    command="CARGO_BUILD_JOBS=2 taskset -c 0,1 $command"
  fi
  echo "$command"
}

fetch_dependencies() {
  local crate
  for crate in "${crates[@]}"; do
    cargo fetch --quiet --manifest-path "$here/$crate/Cargo.toml"
  done
}

time_clean_build() {
  local crate=$1 profile=$2 cores=$3
  hyperfine --runs "$runs" --style basic \
    --export-json "$out/build-$crate-$profile-$cores.json" \
    --prepare "cargo clean --quiet --manifest-path $here/$crate/Cargo.toml" \
    "$(build_command "$crate" "$profile" "$cores")" >&2
}

median_of() {
  jq -r '.results[0].median' "$1"
}

min_of() {
  jq -r '.results[0].min' "$1"
}

# Clean builds of the derive crate alone, in a target folder of its own.
time_derive_crate() {
  local profile=$1 target=$out/velto-derive-target flag=""
  [[ $profile == release ]] && flag=--release
  hyperfine --runs "$runs" --style basic \
    --export-json "$out/build-velto-derive-$profile.json" \
    --prepare "rm -rf $target" \
    "CARGO_TARGET_DIR=$target cargo build --offline --quiet --manifest-path $root/Cargo.toml -p velto-derive $flag" >&2
}

measure_builds() {
  fetch_dependencies
  local profile cores crate
  for profile in "${profiles[@]}"; do
    time_derive_crate "$profile"
  done
  for cores in all 2; do
    for profile in "${profiles[@]}"; do
      for crate in "${crates[@]}"; do
        time_clean_build "$crate" "$profile" "$cores"
      done
    done
  done
  report_builds
}

report_builds() {
  echo "## Clean builds (wall seconds, median (least) of $runs runs)"
  echo
  local derive_debug="$out/build-velto-derive-debug.json" derive_release="$out/build-velto-derive-release.json"
  printf 'velto-derive alone, all cores: debug %.2f (%.2f) s, release %.2f (%.2f) s\n\n' \
    "$(median_of "$derive_debug")" "$(min_of "$derive_debug")" \
    "$(median_of "$derive_release")" "$(min_of "$derive_release")"
  echo "| profile | cores | user-syn | user-velto | velto / syn, medians | velto / syn, least |"
  echo "|---|---|---|---|---|---|"
  local profile cores syn velto
  for cores in all 2; do
    for profile in "${profiles[@]}"; do
      syn="$out/build-user-syn-$profile-$cores.json"
      velto="$out/build-user-velto-$profile-$cores.json"
      printf '| %s | %s | %.2f (%.2f) | %.2f (%.2f) | %.2f | %.2f |\n' "$profile" "$cores" \
        "$(median_of "$syn")" "$(min_of "$syn")" "$(median_of "$velto")" "$(min_of "$velto")" \
        "$(jq -n "$(median_of "$velto") / $(median_of "$syn")")" \
        "$(jq -n "$(min_of "$velto") / $(min_of "$syn")")"
    done
  done
  echo
}

# The number of batches the build script compiles the core in, read from the script itself.
core_batches() {
  grep -oP 'const MAX_BATCHES: usize = \K[0-9]+' "$root/velto-core/build.rs"
}

# The core's sources as the build script compiles them with the optional folders named in
# `with` (space-separated, as in OPTIONAL_FOLDERS of the build script), each after its cost as
# the build script reckons it (compile_cost: the calls outside line comments).
core_sources() {
  local with=$1 folder source prune=()
  for folder in $(grep -oP 'const OPTIONAL_FOLDERS: &\[&str\] = &\[\K[^]]*' \
    "$root/velto-core/build.rs" | tr -d '",'); do
    [[ " $with " == *" $folder "* ]] || prune+=(-path "$root/src/$folder" -prune -o)
  done
  find "$root/src" "${prune[@]}" -name '*.cc' -print | while read -r source; do
    echo "$(sed 's|//.*||' "$source" | grep -o '[A-Za-z0-9_](' | wc -l) $source"
  done
}

# Deals the core's sources (with the optional folders `with`) into `count` translation units
# under `scratch`, as the build script does: the costliest file first, each into the cheapest
# unit so far.
write_batches() {
  local count=$1 scratch=$2 with=$3 i
  for ((i = 0; i < count; i++)); do
    : >"$scratch/unit-$i.cc"
  done
  core_sources "$with" | sort -k1,1nr -k2 |
    awk -v count="$count" -v dir="$scratch" '{
      best = 0
      for (i = 1; i < count; i++) if (size[i] < size[best]) best = i
      size[best] += $1
      printf "#include \"%s\"\n", $2 >> (dir "/unit-" best ".cc")
    }'
}

# The compiler invocation of the build script at `level`, timed into the file `times`.
timed_compile() {
  local level=$1 source=$2 object=$3 times=$4
  /usr/bin/time -f '%U %S' -a -o "$times" \
    c++ -std=c++17 -O"$level" -fPIC -I "$root/src" -I "$root/include" -c "$source" -o "$object"
}

# Compiles the core's batches one after another at `level`. Prints the summed CPU seconds
# (user + system) and those of the most expensive batch, which bounds the parallel build.
compile_core_once() {
  local level=$1 scratch=$2 unit
  : >"$scratch/times"
  for unit in "$scratch"/unit-*.cc; do
    timed_compile "$level" "$unit" "$scratch/unit.o" "$scratch/times"
  done
  awk '{ cpu = $1 + $2; total += cpu; if (cpu > most) most = cpu } END { printf "%s %s\n", total, most }' \
    "$scratch/times"
}

# The least of `core_reps` compilations with the optional folders `with`, for each figure
# separately.
compile_core() {
  local level=$1 with=$2 scratch rep
  scratch=$(mktemp -d)
  write_batches "$(core_batches)" "$scratch" "$with"
  for ((rep = 0; rep < core_reps; rep++)); do
    compile_core_once "$level" "$scratch"
  done | awk 'NR == 1 || $1 < total { total = $1 } NR == 1 || $2 < most { most = $2 }
    END { printf "%.2f %.2f\n", total, most }'
  rm -rf "$scratch"
}

measure_core() {
  local count batches level total most
  count=$(core_sources "" | wc -l)
  batches=$(core_batches)
  echo "## Core compilation ($count sources in $batches batches, batches one after another, least of $core_reps)"
  echo
  echo "| level | CPU s, all batches | CPU s, largest batch |"
  echo "|---|---|---|"
  for level in "${levels[@]}"; do
    read -r total most < <(compile_core "$level" "")
    printf '| -O%s | %s | %s |\n' "$level" "$total" "$most"
  done
  if [[ -d $root/src/codegen ]]; then
    read -r total most < <(compile_core 1 codegen)
    printf '| -O1 with the generator (%s sources) | %s | %s |\n' \
      "$(core_sources codegen | wc -l)" "$total" "$most"
  fi
  echo
}

bench_dir() {
  echo "/tmp/velto-bench-O$1"
}

# Builds the benchmark with the core at `level` and runs it pinned to one core, keeping the
# medians of five repetitions.
run_expand_bench() {
  local level=$1 dir
  dir=$(bench_dir "$level")
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O$level" -DVELTO_BENCHMARKS=ON -DVELTO_TESTS=OFF >/dev/null
  cmake --build "$dir" --target velto_bench >/dev/null
  taskset -c 2 "$dir/velto_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    >"$out/expand-O$level.json"
}

# Median items per second of one benchmark at one level; "error" when the
# benchmark reported an error instead of figures.
median_kitems() {
  jq -r --arg name "$2" \
    '[.benchmarks[] | select(.run_name == $name and .aggregate_name == "median")] |
     if length == 0 then "error" else (.[0].items_per_second | round | tostring) end' \
    "$out/expand-O$1.json"
}

measure_expand() {
  local level name names row
  for level in "${levels[@]}"; do
    run_expand_bench "$level"
  done
  echo "## Expansion speed (items per second, median of 5, one item = one call)"
  echo
  echo "| benchmark | -O0 | -O1 | -O2 | -Os |"
  echo "|---|---|---|---|---|"
  names=$(jq -r '[.benchmarks[].run_name] | unique | .[]' "$out/expand-O${levels[0]}.json")
  for name in $names; do
    row="| $name |"
    for level in "${levels[@]}"; do
      row+=" $(median_kitems "$level" "$name") |"
    done
    echo "$row"
  done
  echo
}

main() {
  local stages=("$@")
  if ((${#stages[@]} == 0)); then
    stages=(builds core expand)
  fi
  mkdir -p "$out"
  machine_summary
  local stage
  for stage in "${stages[@]}"; do
    case $stage in
      builds) measure_builds ;;
      core) measure_core ;;
      expand) measure_expand ;;
      *)
        echo "unknown stage: $stage (builds, core, expand)" >&2
        exit 2
        ;;
    esac
  done
}

main "$@"
