# Every folder named after a sheet holds that sheet's art sources (*.art); common/ holds
# sprite libraries stamped into frames of any sheet, and every sheet may stamp the glyphs of
# the fonts (so a change to a font repacks every sheet). One command per sheet, so touching an
# art file repacks only its own sheet; a separate check reads every source so that a frame
# name is never defined in two sheets.
set(TUMBLETOP_ART_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TUMBLETOP_SHEETS textures01 textures02 alphabet menu)
set(TUMBLETOP_PALETTE ${TUMBLETOP_ART_DIR}/palette.txt)
file(GLOB TUMBLETOP_ART_LIBRARIES CONFIGURE_DEPENDS ${TUMBLETOP_ART_DIR}/common/*.art)
list(SORT TUMBLETOP_ART_LIBRARIES)
file(MAKE_DIRECTORY ${TUMBLETOP_RESOURCE_DIR})

file(GLOB TUMBLETOP_FONT_SOURCES CONFIGURE_DEPENDS ${TUMBLETOP_ART_DIR}/alphabet/*.art)
list(SORT TUMBLETOP_FONT_SOURCES)

set(TUMBLETOP_ART_OUTPUTS)
set(TUMBLETOP_ART_SOURCES)
foreach(sheet IN LISTS TUMBLETOP_SHEETS)
  file(GLOB sources CONFIGURE_DEPENDS ${TUMBLETOP_ART_DIR}/${sheet}/*.art)
  list(SORT sources)
  list(APPEND TUMBLETOP_ART_SOURCES ${sources})
  set(libraries ${TUMBLETOP_ART_LIBRARIES})
  if(NOT sheet STREQUAL "alphabet")
    list(APPEND libraries ${TUMBLETOP_FONT_SOURCES})
  endif()
  set(library_arguments)
  foreach(library IN LISTS libraries)
    list(APPEND library_arguments --library ${library})
  endforeach()
  set(outputs ${TUMBLETOP_RESOURCE_DIR}/${sheet}.plist ${TUMBLETOP_RESOURCE_DIR}/${sheet}.png)
  add_custom_command(OUTPUT ${outputs}
    COMMAND tumbletop-sheetpack --palette ${TUMBLETOP_PALETTE} ${library_arguments}
            --sheet ${sheet} --out ${TUMBLETOP_RESOURCE_DIR} ${sources}
    DEPENDS tumbletop-sheetpack ${TUMBLETOP_PALETTE} ${libraries} ${sources}
    COMMENT "Packing sheet ${sheet}"
    VERBATIM)
  list(APPEND TUMBLETOP_ART_OUTPUTS ${outputs})
endforeach()

set(names_checked ${CMAKE_CURRENT_BINARY_DIR}/art-names-checked.stamp)
add_custom_command(OUTPUT ${names_checked}
  COMMAND tumbletop-sheetpack --palette ${TUMBLETOP_PALETTE} --check ${names_checked}
          ${TUMBLETOP_ART_LIBRARIES} ${TUMBLETOP_ART_SOURCES}
  DEPENDS tumbletop-sheetpack ${TUMBLETOP_PALETTE} ${TUMBLETOP_ART_LIBRARIES}
          ${TUMBLETOP_ART_SOURCES}
  COMMENT "Checking art frame names across sheets"
  VERBATIM)

add_custom_target(art_resources DEPENDS ${TUMBLETOP_ART_OUTPUTS} ${names_checked})
add_dependencies(resources art_resources)

set(contact_outputs)
foreach(sheet IN LISTS TUMBLETOP_SHEETS)
  set(contact ${CMAKE_BINARY_DIR}/contact/${sheet}.png)
  add_custom_command(OUTPUT ${contact}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/contact
    COMMAND tumbletop-contactsheet ${TUMBLETOP_RESOURCE_DIR}/${sheet}.plist ${contact}
    DEPENDS tumbletop-contactsheet ${TUMBLETOP_RESOURCE_DIR}/${sheet}.plist
            ${TUMBLETOP_RESOURCE_DIR}/${sheet}.png
    COMMENT "Drawing the contact sheet of ${sheet}"
    VERBATIM)
  list(APPEND contact_outputs ${contact})
endforeach()
add_custom_target(contact-sheets DEPENDS ${contact_outputs})

# Review pictures of the written minigames' boxes in play (through the practice mode) and
# of the tutorial cards as the game dims them: cmake --build build --target box-sheet
# card-preview. TUMBLETOP_BOX_FRAME is the game frame of its first round each box is shown at.
set(TUMBLETOP_BOX_FRAME 40 CACHE STRING "Game frame at which the box sheet shows each minigame")
if(TARGET tumbletop)
  add_custom_target(box-sheet
    COMMAND ${CMAKE_SOURCE_DIR}/tools/sheets/boxsheet.sh $<TARGET_FILE:tumbletop>
            ${TUMBLETOP_RESOURCE_DIR} $<TARGET_FILE:tumbletop-boxsheet> ${CMAKE_BINARY_DIR}/contact
            ${TUMBLETOP_BOX_FRAME}
    DEPENDS tumbletop tumbletop-boxsheet resources
    COMMENT "Drawing the box sheet of the written minigames at game frame ${TUMBLETOP_BOX_FRAME}"
    VERBATIM)
endif()
add_custom_target(card-preview
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/contact
  COMMAND tumbletop-cardpreview ${CMAKE_BINARY_DIR}/contact/cards.png
          ${TUMBLETOP_RESOURCE_DIR}/textures01.plist ${TUMBLETOP_RESOURCE_DIR}/textures02.plist
  DEPENDS tumbletop-cardpreview art_resources
  COMMENT "Drawing the tutorial cards as the game dims them"
  VERBATIM)
