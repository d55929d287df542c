#!/usr/bin/env bash
# Builds velto-protoc (release) and runs bench/proto-compile.py against protoc on all of
# googleapis; see that script.
#   bench/proto-compile.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTO_TESTS=OFF >/dev/null
cmake --build build/bench-release --target velto-protoc >/dev/null
mapfile -t installed < <(tests/proto/venv.sh)
GOOGLEAPIS_ROOT=${installed[1]}/node_modules/google-proto-files \
  exec "${installed[0]}/bin/python" bench/proto-compile.py build/bench-release/velto-protoc "${1:-5}"
