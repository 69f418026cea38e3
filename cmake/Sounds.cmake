# The app's music and interface sounds, synthesised at build time by tools/soundgen into
# data/Resources/Media/Audio/ (generated, not versioned). Include after app/ and tests/ are added,
# so that their targets can wait for the sounds.

if(EMSCRIPTEN)
  # The browser build stages its own cut of the sounds (app/web) from a copy of its own.
  set(LUMORA_AUDIO_DIR ${CMAKE_BINARY_DIR}/sounds)
else()
  set(LUMORA_AUDIO_DIR ${PROJECT_SOURCE_DIR}/data/Resources/Media/Audio)
endif()
set(LUMORA_MUSIC_TRACKS MistyPads MoonArpeggio StarBells)
set(LUMORA_SOUND_EFFECTS ButtonClick PanelOpen PanelClose AnswerReveal SkinChosen)

add_executable(lumora_soundgen ${PROJECT_SOURCE_DIR}/tools/soundgen/SoundGen.cpp)
target_link_libraries(lumora_soundgen PRIVATE Lumora::warnings)
if(EMSCRIPTEN)
  # Run under node at build time: it must see the real file system and load without a fetch.
  target_link_options(lumora_soundgen PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)
endif()

set(LUMORA_SOUND_FILES)
foreach(track ${LUMORA_MUSIC_TRACKS})
  list(APPEND LUMORA_SOUND_FILES ${LUMORA_AUDIO_DIR}/Music/${track}.wav)
endforeach()
foreach(effect ${LUMORA_SOUND_EFFECTS})
  list(APPEND LUMORA_SOUND_FILES ${LUMORA_AUDIO_DIR}/Sounds/${effect}.wav)
endforeach()

add_custom_command(
  OUTPUT ${LUMORA_SOUND_FILES}
  COMMAND lumora_soundgen ${LUMORA_AUDIO_DIR}
  DEPENDS lumora_soundgen
  COMMENT "Synthesising music and sound effects"
  VERBATIM)
add_custom_target(lumora_sounds ALL DEPENDS ${LUMORA_SOUND_FILES})

foreach(target lumora lumora_scene engine_tests game_tests app_tests)
  if(TARGET ${target})
    add_dependencies(${target} lumora_sounds)
  endif()
endforeach()
