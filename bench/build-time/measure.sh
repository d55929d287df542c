#!/usr/bin/env bash
# Measures what velto costs a user's build and how fast its core expands, so that the way the
# build script compiles the core (the tiers of velto-core/build.rs) is chosen from figures.
#
#   builds  clean builds of user-velto and user-syn, in turns, debug and release, on all cores
#           and on two cores (as a small CI runner has); and of velto-derive alone, with
#           hyperfine
#   core    CPU and wall seconds of velto-core's own build script compiling the core, as cargo
#           runs it with two jobs on two cores and with every core: for the derives, and with
#           the generator (src/codegen/), as velto-build asks for it
#   compiler-instructions
#           the instructions the C++ compiler takes for the core's units as the build script
#           deals them for two jobs, counted by callgrind: for the derives, and with the
#           generator (a stable figure where the machine's load moves the seconds)
#   anatomy what the derives' core compiles, as the build script deals it for two jobs: the
#           instructions of its headers alone, and each unit's code, inline and template
#           functions apart from the core's own, the core's own by namespace
#   expand  the expansion benchmark (bench/expand_bench.cc) built at -O0, -O1, -O2 and -Os
#
# Usage: bench/build-time/measure.sh [builds] [core] [compiler-instructions] [anatomy] [expand]
#        (no argument: builds, core and expand)
# Environment: RUNS (hyperfine runs, default 5), OUT (result folder, default results/ here).
# Prints Markdown tables (clean builds: median and least of the runs); the raw build times,
# hyperfine and benchmark JSON stay in OUT.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../perf-counts.sh
source "$here/../perf-counts.sh"
root=$(cd "$here/../.." && pwd)
out=${OUT:-$here/results}
runs=${RUNS:-5}
levels=(0 1 2 s)
crates=(user-syn user-velto)
profiles=(debug release)
core_reps=3

# Installs the Debian packages of the tools this script runs that the machine lacks.
install_tools() {
  local need=() sudo_cmd=""
  command -v hyperfine >/dev/null || need+=(hyperfine)
  command -v jq >/dev/null || need+=(jq)
  command -v valgrind >/dev/null || need+=(valgrind)
  [[ -x /usr/bin/time ]] || need+=(time)
  command -v cmake >/dev/null || need+=(cmake)
  [[ -f /usr/include/benchmark/benchmark.h ]] || need+=(libbenchmark-dev)
  ((${#need[@]})) || return 0
  echo "== installing ${need[*]}" >&2
  [[ $(id -u) == 0 ]] || sudo_cmd=sudo
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${need[@]}" >&2
}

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

# Clean builds of every crate in `crates`, in turns, `runs` builds of each after one build of
# each that is not counted: a machine that slows down or speeds up during the measurement
# weighs on every crate alike, as it would not if each crate's runs came one after another.
# Writes one line per counted build, the crate and its wall seconds, to
# $out/builds-<profile>-<cores>.tsv.
time_clean_builds() {
  local profile=$1 cores=$2 run crate start end
  local file=$out/builds-$profile-$cores.tsv
  : >"$file"
  for ((run = -1; run < runs; run++)); do
    for crate in "${crates[@]}"; do
      cargo clean --quiet --manifest-path "$here/$crate/Cargo.toml"
      start=$(date +%s.%N)
      eval "$(build_command "$crate" "$profile" "$cores")"
      end=$(date +%s.%N)
      if ((run >= 0)); then
        printf '%s\t%s\n' "$crate" "$(jq -n "$end - $start")" >>"$file"
      fi
    done
  done
}

# The median (`median`) or the least (`min`) wall seconds of `crate`'s builds in `file`.
build_seconds() {
  local file=$1 crate=$2 which=$3
  awk -F'\t' -v crate="$crate" '$1 == crate { print $2 }' "$file" | sort -g |
    awk -v which="$which" '{ times[NR] = $1 }
      END { print (which == "min") ? times[1] : times[int((NR + 1) / 2)] }'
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
      time_clean_builds "$profile" "$cores"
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
  local profile cores file syn velto syn_min velto_min
  for cores in all 2; do
    for profile in "${profiles[@]}"; do
      file="$out/builds-$profile-$cores.tsv"
      syn=$(build_seconds "$file" user-syn median)
      velto=$(build_seconds "$file" user-velto median)
      syn_min=$(build_seconds "$file" user-syn min)
      velto_min=$(build_seconds "$file" user-velto min)
      printf '| %s | %s | %.2f (%.2f) | %.2f (%.2f) | %.2f | %.2f |\n' "$profile" "$cores" \
        "$syn" "$syn_min" "$velto" "$velto_min" \
        "$(jq -n "$velto / $syn")" "$(jq -n "$velto_min / $syn_min")"
    done
  done
  echo
}

# One run of velto-core's build script and the crate's compile after it, in the target folder
# `target` (built once before): a source under src/ is touched, which the build script watches,
# so cargo runs it again. Prints the wall, user and system seconds of the whole cargo command,
# and its user-space instructions in billions where perf counts them ("-" elsewhere); the
# crate's own compile (about a tenth of a second) and cargo's bookkeeping are in them. The
# instructions hardly move with the machine's load, which the seconds do.
time_core_build() {
  local jobs=$1 features=$2 target=$3 pin=() count=()
  [[ $jobs == 2 ]] && pin=(taskset -c 0,1)
  perf_counts instructions:u && count=(perf stat -x, -e instructions:u -o "$out/core-perf" --)
  touch "$root/src/derive/entry_frame.cc"
  /usr/bin/time -f '%e %U %S' -o "$out/core-time" "${count[@]}" env CARGO_BUILD_JOBS="$jobs" \
    CARGO_TARGET_DIR="$target" "${pin[@]}" cargo build --offline --quiet \
    --manifest-path "$root/Cargo.toml" -p velto-core $features
  local instructions=-
  if ((${#count[@]})); then
    instructions=$(awk -F, '/instructions/ { printf "%.2f", $1 / 1e9 }' "$out/core-perf")
  fi
  echo "$(cat "$out/core-time") $instructions"
}

# The least wall seconds, CPU seconds (user + system) and instructions of `core_reps` runs.
core_build_figures() {
  local jobs=$1 features=$2 target=$out/core-target rep
  cargo build --offline --quiet --manifest-path "$root/Cargo.toml" -p velto-core $features \
    --target-dir "$target"
  for ((rep = 0; rep < core_reps; rep++)); do
    time_core_build "$jobs" "$features" "$target"
  done | awk 'NR == 1 || $1 < wall { wall = $1 } NR == 1 || $2 + $3 < cpu { cpu = $2 + $3 }
    NR == 1 || $4 < ins { ins = $4 }
    END { printf "%.2f %.2f %s\n", cpu, wall, ins }'
}

measure_core() {
  local jobs features cpu wall instructions all_jobs
  all_jobs=$(nproc)
  echo "## Core compilation by the build script (least of $core_reps)"
  echo
  echo "| build | jobs | CPU s | wall s | instructions, billions |"
  echo "|---|---|---|---|---|"
  for features in "" "--features codegen"; do
    for jobs in 2 "$all_jobs"; do
      read -r cpu wall instructions < <(core_build_figures "$jobs" "$features")
      printf '| %s | %s | %s | %s | %s |\n' "${features:-derives}" "$jobs" "$cpu" "$wall" \
        "$instructions"
    done
  done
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

# The instructions of each unit among the callgrind counts in `counts` (the processes whose
# command line names the unit `velto_core_N`), in billions, separated by commas.
unit_instructions() {
  local file unit
  for file in "$1"/*; do
    unit=$(grep -m1 '^cmd:' "$file" | grep -o 'velto_core_[0-9]*' | head -n1 || true)
    if [[ -n $unit ]]; then
      awk -v unit="$unit" '/^summary:/ { print unit, $2 }' "$file"
    fi
  done | awk '{ sum[$1] += $2 } END { for (unit in sum) print unit, sum[unit] }' | sort -V |
    awk '{ printf "%s%.2f", (NR > 1 ? ", " : ""), $2 / 1e9 }'
}

# The instructions the C++ compiler takes to compile the core as the build script does it
# with two jobs, counted by callgrind (which, unlike perf, needs no hardware counters): the
# build script runs its compilers through valgrind, named as the compiler by CXX, and the
# counts of every process it starts (driver, compiler proper, assembler) are added up. One run
# each: the count does not move with the machine's load. Each unit's share (its compiler and
# assembler) is listed too, in the order the build script numbers them, hot units first.
measure_compiler_instructions() {
  local features total units target=$out/callgrind-target counts=$out/callgrind
  echo "## Compiling the core, compiler instructions under callgrind (units as for two jobs)"
  echo
  echo "| build | instructions, billions | each unit, billions |"
  echo "|---|---|---|"
  for features in "" "--features codegen"; do
    rm -rf "$target" "$counts"
    mkdir -p "$counts"
    CXX="valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=$counts/%p c++" \
      CARGO_BUILD_JOBS=2 CARGO_TARGET_DIR="$target" cargo build --offline --quiet \
      --manifest-path "$root/Cargo.toml" -p velto-core $features 2>"$out/callgrind.log"
    total=$(cat "$counts"/* | awk '/^summary:/ { sum += $2 } END { printf "%.2f", sum / 1e9 }')
    units=$(unit_instructions "$counts")
    printf '| %s | %s | %s |\n' "${features:-derives}" "$total" "$units"
  done
  echo
}

# The instructions, in billions, that callgrind counts for compiling `source` with the cold
# tier's options, every process that the compiler driver starts added up.
cold_compile_instructions() {
  local source=$1 counts=$out/anatomy-callgrind
  rm -rf "$counts"
  mkdir -p "$counts"
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$counts/%p" \
    c++ -std=c++17 -Og -fvisibility=hidden -fPIC -c -o "$out/anatomy-headers.o" \
    -I "$root/src" -I "$root/include" "$source" 2>/dev/null
  cat "$counts"/* | awk '/^summary:/ { sum += $2 } END { printf "%.2f", sum / 1e9 }'
}

# The code bytes of an object's functions, by `nm -S`: "weak own" for the inline and template
# functions (weak symbols) and the others; with `by_namespace`, the others by their first two
# namespaces under `velto`, one "bytes name" line each, largest first.
function_bytes() {
  local object=$1 by_namespace=${2:-}
  nm -C -S "$object" | awk -v by_namespace="$by_namespace" '
    function hex(text,   i, n) {
      n = 0
      for (i = 1; i <= length(text); i++) n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
      return n
    }
    NF >= 4 && $3 ~ /^[TtWw]$/ {
      size = hex($2)
      if ($3 == "W" || $3 == "w") { weak += size; next }
      own += size
      name = $4
      for (i = 5; i <= NF; i++) name = name " " $i
      # The qualified name: after the return type that a template function carries, before
      # the parameters.
      gsub(/\(anonymous namespace\)/, "{anonymous}", name)
      name = substr(name, 1, index(name "(", "(") - 1)
      depth = 0
      start = 1
      for (i = 1; i <= length(name); i++) {
        c = substr(name, i, 1)
        if (c == "<") depth++
        else if (c == ">") depth--
        else if (c == " " && depth == 0) start = i + 1
      }
      name = substr(name, start)
      if (index(name, "velto::") != 1) next
      parts = split(name, part, "::")
      key = part[1]
      for (k = 2; k <= 3 && k <= parts; k++) {
        piece = part[k]
        whole = piece ~ /^[A-Za-z_0-9]+$/
        sub(/[^A-Za-z_0-9].*/, "", piece)
        if (piece != "") key = key "::" piece
        if (!whole) break
      }
      area[key] += size
    }
    END {
      if (by_namespace == "") { print weak, own; exit }
      for (a in area) print area[a], a
    }' | { if [[ -n $by_namespace ]]; then sort -rn; else cat; fi; }
}

measure_anatomy() {
  local target=$out/anatomy-target headers=$out/anatomy-headers.cc build_out object weak own
  CARGO_BUILD_JOBS=2 CARGO_TARGET_DIR="$target" cargo build --offline --quiet \
    --manifest-path "$root/Cargo.toml" -p velto-core
  build_out=$(ls -td "$target"/debug/build/velto-core-*/out | head -n1)
  echo "## What the derives' core compiles (units as for two jobs)"
  echo
  : >"$headers"
  local header
  for header in "$root"/src/{syntax,field,derive,c_interface}/*.h "$root"/src/field/*/*.h; do
    echo "#include \"${header#"$root"/src/}\"" >>"$headers"
  done
  echo "Every header of the derives' core in one otherwise empty unit, at -Og:" \
    "$(cold_compile_instructions "$headers") billion instructions"
  echo
  echo "| unit | inline and template functions, bytes | the core's own functions, bytes |"
  echo "|---|---|---|"
  for object in "$build_out"/velto_core_*.o; do
    read -r weak own < <(function_bytes "$object")
    printf '| %s | %s | %s |\n' "$(basename "$object" .o)" "$weak" "$own"
  done
  echo
  echo "The core's own functions of every unit by namespace, bytes:"
  echo
  for object in "$build_out"/velto_core_*.o; do
    function_bytes "$object" by_namespace
  done | awk '{ sum[$2] += $1 } END { for (a in sum) print sum[a], a }' | sort -rn |
    awk 'NR <= 12 { printf "- %s: %s\n", $2, $1 }'
  echo
}

main() {
  local stages=("$@")
  if ((${#stages[@]} == 0)); then
    stages=(builds core expand)
  fi
  mkdir -p "$out"
  install_tools
  machine_summary
  local stage
  for stage in "${stages[@]}"; do
    case $stage in
      builds) measure_builds ;;
      core) measure_core ;;
      compiler-instructions) measure_compiler_instructions ;;
      anatomy) measure_anatomy ;;
      expand) measure_expand ;;
      *)
        echo "unknown stage: $stage (builds, core, compiler-instructions, anatomy, expand)" >&2
        exit 2
        ;;
    esac
  done
}

main "$@"
