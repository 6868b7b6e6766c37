#!/usr/bin/env bash
# tests/layers/no_display_libraries_test.sh PROGRAM...: none of the programs loads a display
# library (SDL or its family): the developer CLI, the servers and the suites that draw nothing.
# Nor does any of them load libcurl at start: HTTP opens it at the first request, so a program or
# command that speaks no HTTP never pays for its tree of libraries.
set -euo pipefail
bad=0
for program in "$@"; do
  if loaded=$(ldd "$program" | grep -iE 'libSDL2'); then
    echo "FAIL $(basename "$program") loads: $loaded" >&2
    bad=1
  fi
  if loaded=$(ldd "$program" | grep -iE 'libcurl'); then
    echo "FAIL $(basename "$program") loads the HTTP library at start: $loaded" >&2
    bad=1
  fi
done
[ "$bad" = 0 ] && echo "no display library and no HTTP library in $# programs"
exit "$bad"
