# The atlases (text pictures and art), the font map, the particle configurations and the entry
# pictures, rendered by kolvex-atlas into build/asset/ (Japanese) and build/asset/en/ (English).
# They are made again when a table, the picture manifest or the generator's own sources change;
# the generator links the game library for its table parser and card rules, so a relink caused by
# other game code does not re-render (the program is only an order dependency).
file(GLOB KOLVEX_ATLAS_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.txt)
file(GLOB KOLVEX_ATLAS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tools/atlas/*.cpp ${CMAKE_SOURCE_DIR}/tools/atlas/*.h
  ${CMAKE_SOURCE_DIR}/tools/art/*.cpp ${CMAKE_SOURCE_DIR}/tools/art/*.h)
list(APPEND KOLVEX_ATLAS_SOURCES
  ${CMAKE_SOURCE_DIR}/tools/art/manifest.txt
  ${CMAKE_SOURCE_DIR}/core/TableParser.cpp ${CMAKE_SOURCE_DIR}/core/TableParser.h
  ${CMAKE_SOURCE_DIR}/utls/card_rules.cpp ${CMAKE_SOURCE_DIR}/utls/card_rules.h)

function(kolvex_render_atlases target out)
  set(stamp ${out}/.atlases.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND $<TARGET_FILE:kolvex-atlas> ${ARGN}
      --data ${CMAKE_SOURCE_DIR}/data
      --manifest ${CMAKE_SOURCE_DIR}/tools/art/manifest.txt
      --out ${out}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${KOLVEX_ATLAS_TABLES} ${KOLVEX_ATLAS_SOURCES}
    COMMENT "Rendering the atlases into ${out}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${stamp})
  add_dependencies(${target} kolvex-atlas)
  add_dependencies(assets ${target})
endfunction()

kolvex_render_atlases(asset_atlases ${KOLVEX_ASSET_DIR})
# The English set: the same keys with the tables' English texts (the language switch points the
# stores at asset/en).
kolvex_render_atlases(asset_atlases_english ${KOLVEX_ASSET_DIR}/en --english)

# Contact sheets for looking at what was built: every atlas picture and every card on labelled
# sheets in build/asset/contact/ (cards.png, one sheet per atlas page). Made with the atlases, and
# again whenever they are.
set(KOLVEX_CONTACT_STAMP ${KOLVEX_ASSET_DIR}/contact/.contact.stamp)
add_custom_command(OUTPUT ${KOLVEX_CONTACT_STAMP}
  COMMAND $<TARGET_FILE:kolvex-atlas> --contact
    --data ${CMAKE_SOURCE_DIR}/data
    --manifest ${CMAKE_SOURCE_DIR}/tools/art/manifest.txt
    --out ${KOLVEX_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KOLVEX_CONTACT_STAMP}
  DEPENDS ${KOLVEX_ASSET_DIR}/.atlases.stamp
  COMMENT "Writing contact sheets into ${KOLVEX_ASSET_DIR}/contact"
  VERBATIM)
add_custom_target(asset_contact_sheets DEPENDS ${KOLVEX_CONTACT_STAMP})
add_dependencies(asset_contact_sheets asset_atlases)
add_dependencies(assets asset_contact_sheets)
