# The app's music and interface sounds, synthesised and encoded as Ogg Vorbis at build time by
# tools/soundgen into the build tree (<build>/data/Resources/Media/Audio/), which the engine searches
# after the source data folder. Include after app/ and tests/ are added, so that their targets can
# wait for the sounds.

set(LUMORA_AUDIO_DIR ${LUMORA_BUILT_DATA}/Resources/Media/Audio)
set(LUMORA_MUSIC_TRACKS MistyPads MoonArpeggio StarBells)
set(LUMORA_SOUND_EFFECTS ButtonClick PanelOpen PanelClose AnswerReveal SkinChosen)
set(LUMORA_SOUNDGEN_SOURCES ${PROJECT_SOURCE_DIR}/tools/soundgen/SoundGen.cpp
                            ${PROJECT_SOURCE_DIR}/tools/soundgen/OggVorbisEncoder.cpp)

if(EMSCRIPTEN)
  # libvorbis is a library of the build machine, so under emscripten the generator is built with the
  # host's compiler and runs there; the sounds are the same bytes as a native build's.
  find_program(LUMORA_HOST_CXX NAMES c++ g++ clang++ PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(LUMORA_SOUNDGEN "${CMAKE_BINARY_DIR}/host/lumora_soundgen")
  add_custom_command(
    OUTPUT "${LUMORA_SOUNDGEN}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/host"
    COMMAND ${LUMORA_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -o "${LUMORA_SOUNDGEN}" ${LUMORA_SOUNDGEN_SOURCES}
            -lvorbisenc -lvorbis -logg
    DEPENDS ${LUMORA_SOUNDGEN_SOURCES} ${PROJECT_SOURCE_DIR}/tools/soundgen/OggVorbisEncoder.h
    COMMENT "Building the sound generator for the build machine"
    VERBATIM)
  set(LUMORA_SOUNDGEN_COMMAND "${LUMORA_SOUNDGEN}")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
  add_executable(lumora_soundgen ${LUMORA_SOUNDGEN_SOURCES})
  target_link_libraries(lumora_soundgen PRIVATE PkgConfig::VORBISENC Lumora::warnings)
  # The sounds take seconds to make in a debug build and do not depend on how the game is built.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tools/soundgen/SoundGen.cpp PROPERTIES COMPILE_OPTIONS -O2)
  set(LUMORA_SOUNDGEN_COMMAND lumora_soundgen)
endif()

set(LUMORA_SOUND_FILES)
foreach(track ${LUMORA_MUSIC_TRACKS})
  list(APPEND LUMORA_SOUND_FILES ${LUMORA_AUDIO_DIR}/Music/${track}.ogg)
endforeach()
foreach(effect ${LUMORA_SOUND_EFFECTS})
  list(APPEND LUMORA_SOUND_FILES ${LUMORA_AUDIO_DIR}/Sounds/${effect}.ogg)
endforeach()

add_custom_command(
  OUTPUT ${LUMORA_SOUND_FILES}
  COMMAND ${LUMORA_SOUNDGEN_COMMAND} ${LUMORA_AUDIO_DIR}
  DEPENDS ${LUMORA_SOUNDGEN_COMMAND}
  COMMENT "Synthesising music and sound effects"
  VERBATIM)
add_custom_target(lumora_sounds ALL DEPENDS ${LUMORA_SOUND_FILES})

foreach(target lumora lumora_scene engine_tests game_tests app_tests render_tests lumora_stage)
  if(TARGET ${target})
    add_dependencies(${target} lumora_sounds)
  endif()
endforeach()

if(LUMORA_BUILD_TESTS AND NOT EMSCRIPTEN)
  # The same source must give the same samples with every compiler: a fingerprint of the first half
  # second of every sound, computed once and kept here. A change to the sounds changes it on purpose.
  add_test(NAME soundgen.fingerprint COMMAND lumora_soundgen --fingerprint 0.5)
  set_tests_properties(soundgen.fingerprint PROPERTIES PASS_REGULAR_EXPRESSION "^76cc5f70c015befc\n$")
endif()
