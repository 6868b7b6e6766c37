#!/usr/bin/env bash
# tests/layers/no_display_libraries_test.sh PROGRAM... [--lean PROGRAM...]: none of the programs
# loads a display library (SDL or its family): the developer CLI, the servers and the suites that
# draw nothing. Nor does any of them load libcurl at start: HTTP opens it at the first request, so a
# program or command that speaks no HTTP never pays for its tree of libraries. The programs after
# --lean (the developer CLI) load no TLS and no SQLite either: the WebSocket module and the store
# file open them when first used, and a battle uses neither.
set -euo pipefail
bad=0
lean=0
count=0
for program in "$@"; do
  if [ "$program" = "--lean" ]; then
    lean=1
    continue
  fi
  count=$((count + 1))
  libraries=$(ldd "$program")
  if loaded=$(grep -iE 'libSDL2' <<<"$libraries"); then
    echo "FAIL $(basename "$program") loads: $loaded" >&2
    bad=1
  fi
  if loaded=$(grep -iE 'libcurl' <<<"$libraries"); then
    echo "FAIL $(basename "$program") loads the HTTP library at start: $loaded" >&2
    bad=1
  fi
  if [ "$lean" = 1 ] && loaded=$(grep -iE 'libssl|libcrypto|libsqlite3' <<<"$libraries"); then
    echo "FAIL $(basename "$program") loads at start what its battles never use: $loaded" >&2
    bad=1
  fi
done
[ "$bad" = 0 ] && echo "no display library and no HTTP library in $count programs"
exit "$bad"
