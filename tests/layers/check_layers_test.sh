#!/usr/bin/env bash
# tests/layers/check_layers_test.sh SOURCE_DIR: the layer check refuses each kind of upward include
# in a small tree of its own and accepts the downward ones.
set -euo pipefail
check="$1/scripts/check-layers"
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-layers-XXXXXX")
trap 'rm -rf "$work"' EXIT

# case NAME FILE INCLUDE WANT: a tree holding only FILE with INCLUDE; WANT ok or refused.
case_() {
  local name=$1 file=$2 inc=$3 want=$4 got
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  printf '#include "%s"\n' "$inc" >"$work/tree/$file"
  if "$check" "$work/tree" 2>"$work/err"; then got=ok; else got=refused; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: $file including $inc was $got, expected $want" >&2
    cat "$work/err" >&2
    exit 1
  fi
  if [ "$want" = refused ] && ! grep -q "$file:1:" "$work/err"; then
    echo "FAIL $name: the refusal does not name $file:1" >&2
    exit 1
  fi
}

case_ utls_into_battle        utls/Card.cpp            battle/B_d.h                    refused
case_ rules_into_screens      battle/Ability.cpp       scenes/Battle.h                 refused
case_ core_into_root          core/S_d.cpp             game/Main.h                     refused
case_ screens_into_root       scenes/Top.cpp           game/GameStart.h                refused
case_ screens_into_display    scenes/Top.cpp           platform/app/Application.h      refused
case_ rules_into_sdl          utls/Toolkit.cpp         platform/sdl/Sdl_backend.h      refused
case_ scene_graph_into_sdl    platform/display/Image.cpp platform/sdl/Sdl_painter.h    refused
case_ base_into_scene_graph   platform/clock/Juggler.cpp platform/display/DisplayObject.h refused
case_ worker_into_rules       worker/Planner.cpp       battle/B_d.h                    refused
case_ network_into_screens    network/Online_record.cpp scenes/Battle.h                refused
case_ screens_into_rules      scenes/Battle.cpp        battle/B_d.h                    ok
case_ screens_into_runtime    scenes/Top.cpp           platform/app/Runtime.h          ok
case_ battle_into_utls        battle/Card_battle.cpp   utls/Card.h                     ok
case_ root_into_display       game/MainAppHost.cpp     platform/sdl/Sdl_backend.h      ok
case_ root_into_worker        game/GameStart.cpp       worker/WorkerTest.h             ok
case_ display_into_scene      platform/sdl/Sdl_painter.cpp platform/display/Painter.h  ok
echo "every case as expected"
