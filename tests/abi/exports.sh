#!/usr/bin/env bash
# The symbols that the core's library offers a linker with default visibility: exactly the
# entries that velto.h lists, each under its name with the interface version (velto_expand_v3),
# and beside them only the standard library's own instantiations, whose visibility its headers
# set. Fails naming every symbol that is missing, unversioned or the core's own.
# Usage: exports.sh PATH/TO/libvelto_core.a PATH/TO/velto.h
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 PATH/TO/libvelto_core.a PATH/TO/velto.h" >&2
  exit 2
fi
library=$1
header=$2
version=$(sed -n 's/^#define VELTO_ABI_VERSION_NUMBER \([0-9][0-9]*\)$/\1/p' "$header")
if [[ -z $version ]]; then
  echo "FAILED: $header defines no VELTO_ABI_VERSION_NUMBER" >&2
  exit 1
fi
expected=$(sed -n "s/^#define \(velto_[a-z_]*\) VELTO_ABI_SYMBOL(\1)$/\1_v$version/p" "$header" |
  sort -u)
if [[ -z $expected ]]; then
  echo "FAILED: $header lists no entry" >&2
  exit 1
fi

# Defined global and weak symbols of default visibility, but the standard library's (names in
# std and __gnu_cxx, the entities local to its functions, their type information and virtual
# tables) and the type information of function types, which UndefinedBehaviorSanitizer emits.
offered=$(readelf -sW "$library" |
  awk '$7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") && $6 == "DEFAULT" { print $8 }' |
  grep -vE '^_ZZ?(N|NK)?(St|9__gnu_cxx)|^_ZT[ISV]St|^_ZT[IS]F' | sort -u || true)

if [[ $offered != "$expected" ]]; then
  echo "FAILED: the core's library offers other symbols than the entries of $header"
  diff <(echo "$expected") <(echo "$offered") --label "entries of velto.h" \
    --label "offered by $(basename "$library")" -u | tail -n +3 | c++filt || true
  exit 1
fi
echo "exports: the $(echo "$expected" | wc -l) entries of version $version, nothing else"
