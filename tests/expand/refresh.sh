#!/usr/bin/env bash
# Rewrites every tests/expand/NAME.expanded.rs from what velto-expand prints for NAME.rs now;
# removes the expected files whose item file is gone. Review the change with `git diff`.
# Usage: tests/expand/refresh.sh [PATH/TO/velto-expand]   (default: build/release/velto-expand)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec bash "$here/check.sh" --refresh "${1:-$here/../../build/release/velto-expand}"
