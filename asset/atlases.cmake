# The atlases (text pictures and art), the font map, the particle configurations and the entry
# pictures, rendered by kolvex-atlas into build/asset/. They are made again when a table, the
# picture manifest or the generator changes.
file(GLOB KOLVEX_ATLAS_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.txt)
set(KOLVEX_ATLAS_STAMP ${KOLVEX_ASSET_DIR}/.atlases.stamp)
add_custom_command(OUTPUT ${KOLVEX_ATLAS_STAMP}
  COMMAND kolvex-atlas
    --data ${CMAKE_SOURCE_DIR}/data
    --manifest ${CMAKE_SOURCE_DIR}/tools/art/manifest.txt
    --out ${KOLVEX_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KOLVEX_ATLAS_STAMP}
  DEPENDS kolvex-atlas ${KOLVEX_ATLAS_TABLES} ${CMAKE_SOURCE_DIR}/tools/art/manifest.txt
  COMMENT "Rendering the atlases into ${KOLVEX_ASSET_DIR}"
  VERBATIM)
add_custom_target(asset_atlases DEPENDS ${KOLVEX_ATLAS_STAMP})
add_dependencies(assets asset_atlases)

# The English set: the same keys with the tables' English texts, in build/asset/en/ (the language
# switch points the stores there).
set(KOLVEX_ATLAS_EN_STAMP ${KOLVEX_ASSET_DIR}/en/.atlases.stamp)
add_custom_command(OUTPUT ${KOLVEX_ATLAS_EN_STAMP}
  COMMAND kolvex-atlas --english
    --data ${CMAKE_SOURCE_DIR}/data
    --manifest ${CMAKE_SOURCE_DIR}/tools/art/manifest.txt
    --out ${KOLVEX_ASSET_DIR}/en
  COMMAND ${CMAKE_COMMAND} -E touch ${KOLVEX_ATLAS_EN_STAMP}
  DEPENDS kolvex-atlas ${KOLVEX_ATLAS_TABLES} ${CMAKE_SOURCE_DIR}/tools/art/manifest.txt
  COMMENT "Rendering the English atlases into ${KOLVEX_ASSET_DIR}/en"
  VERBATIM)
add_custom_target(asset_atlases_english DEPENDS ${KOLVEX_ATLAS_EN_STAMP})
add_dependencies(assets asset_atlases_english)
