# Every effect source effects/NAME.sfx becomes NAME.wav in the resource folder, and the score
# becomes music.ogg. One command per file keeps rebuilds to the sources that changed.
file(GLOB TUMBLETOP_EFFECT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/effects/*.sfx)
file(MAKE_DIRECTORY ${TUMBLETOP_RESOURCE_DIR})

set(TUMBLETOP_SOUND_OUTPUTS)
foreach(source IN LISTS TUMBLETOP_EFFECT_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(output ${TUMBLETOP_RESOURCE_DIR}/${name}.wav)
  add_custom_command(OUTPUT ${output}
    COMMAND tumbletop_sfx ${source} ${output}
    DEPENDS tumbletop_sfx ${source}
    COMMENT "Synthesising ${name}.wav"
    VERBATIM)
  list(APPEND TUMBLETOP_SOUND_OUTPUTS ${output})
endforeach()

set(TUMBLETOP_MUSIC_SCORE ${CMAKE_CURRENT_LIST_DIR}/music.score)
add_custom_command(OUTPUT ${TUMBLETOP_RESOURCE_DIR}/music.ogg
  COMMAND tumbletop_music ${TUMBLETOP_MUSIC_SCORE} ${TUMBLETOP_RESOURCE_DIR}/music.ogg
  DEPENDS tumbletop_music ${TUMBLETOP_MUSIC_SCORE}
  COMMENT "Rendering music.ogg"
  VERBATIM)
list(APPEND TUMBLETOP_SOUND_OUTPUTS ${TUMBLETOP_RESOURCE_DIR}/music.ogg)

add_custom_target(sound_resources DEPENDS ${TUMBLETOP_SOUND_OUTPUTS})
add_dependencies(resources sound_resources)
