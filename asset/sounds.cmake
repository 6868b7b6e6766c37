# The effect sounds and music, synthesized by tools/sound/make_sounds.sh (sox) into
# build/asset/sound/se/ and build/asset/sound/bgm/.
set(KOLVEX_SOUND_STAMP ${KOLVEX_ASSET_DIR}/.sounds.stamp)
add_custom_command(OUTPUT ${KOLVEX_SOUND_STAMP}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/sound/make_sounds.sh ${KOLVEX_ASSET_DIR}/sound
  COMMAND ${CMAKE_COMMAND} -E touch ${KOLVEX_SOUND_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/sound/make_sounds.sh
  COMMENT "Synthesizing the sounds into ${KOLVEX_ASSET_DIR}/sound"
  VERBATIM)
add_custom_target(asset_sounds DEPENDS ${KOLVEX_SOUND_STAMP})
add_dependencies(assets asset_sounds)
