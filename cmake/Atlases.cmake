# The renderer's sprite and font atlases, painted and baked at build time by tools/atlasbake (from the
# renderer's own painting sources) into the build tree (<build>/data/Atlases/Interface.atlas), which
# start-up reads instead of painting them. Include after app/ and tests/ are added, so that their
# targets can wait for it. The web build bakes for the font subset it ships (app/web/CMakeLists.txt).

set(LUMORA_ATLAS_FILE ${LUMORA_BUILT_DATA}/Atlases/Interface.atlas)
set(LUMORA_RENDER_DIR ${PROJECT_SOURCE_DIR}/platform/backends/render)
set(LUMORA_ATLASBAKE_SOURCES ${PROJECT_SOURCE_DIR}/tools/atlasbake/AtlasBake.cpp ${LUMORA_RENDER_DIR}/AtlasFile.cpp
                             ${LUMORA_RENDER_DIR}/SpriteAtlas.cpp ${LUMORA_RENDER_DIR}/FontAtlas.cpp
                             ${LUMORA_RENDER_DIR}/MipChain.cpp ${LUMORA_RENDER_DIR}/PieceWork.cpp
                             ${PROJECT_SOURCE_DIR}/platform/FileBytes.cpp
                             ${PROJECT_SOURCE_DIR}/platform/FontCoverage.cpp ${PROJECT_SOURCE_DIR}/platform/Utf8.cpp)

if(EMSCRIPTEN)
  # Built with the host's compiler and run there, like the sound generator: the same sources give the
  # same bytes as the atlases painted in the browser.
  find_program(LUMORA_HOST_CXX NAMES c++ g++ clang++ PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(LUMORA_ATLASBAKE "${CMAKE_BINARY_DIR}/host/lumora_atlasbake")
  file(GLOB LUMORA_ATLASBAKE_HEADERS ${LUMORA_RENDER_DIR}/*.h ${PROJECT_SOURCE_DIR}/platform/Math.h
       ${PROJECT_SOURCE_DIR}/platform/FileBytes.h ${PROJECT_SOURCE_DIR}/platform/FontCoverage.h
       ${PROJECT_SOURCE_DIR}/platform/Utf8.h)
  add_custom_command(
    OUTPUT "${LUMORA_ATLASBAKE}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/host"
    COMMAND ${LUMORA_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -pthread -I${PROJECT_SOURCE_DIR}
            -isystem ${LUMORA_STB_INCLUDE_DIR} -o "${LUMORA_ATLASBAKE}" ${LUMORA_ATLASBAKE_SOURCES}
    DEPENDS ${LUMORA_ATLASBAKE_SOURCES} ${LUMORA_ATLASBAKE_HEADERS}
    COMMENT "Building the atlas baker for the build machine"
    VERBATIM)
  set(LUMORA_ATLASBAKE_COMMAND "${LUMORA_ATLASBAKE}")
  # The font subset that app/web/CMakeLists.txt makes for the page.
  set(LUMORA_ATLAS_FONT ${LUMORA_BUILT_DATA}/Fonts/DejaVuSans.ttf)
  set(LUMORA_ATLAS_FONT_DEPENDS lumora_web_font)
  # The page's first download has room for the sprites alone, and not for the star field, which is
  # most of their compressed bytes (about 80 of 115 KB gzip): it is painted, their levels are made at
  # load and the font is baked at start-up, as they take a fraction of the whole painting's time.
  set(LUMORA_ATLAS_PARTS --sprites-only)
else()
  add_executable(lumora_atlasbake ${PROJECT_SOURCE_DIR}/tools/atlasbake/AtlasBake.cpp)
  target_link_libraries(lumora_atlasbake PRIVATE Lumora::render Lumora::warnings)
  set(LUMORA_ATLASBAKE_COMMAND lumora_atlasbake)
  set(LUMORA_ATLAS_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(LUMORA_ATLAS_FONT_DEPENDS)
  set(LUMORA_ATLAS_PARTS)
endif()

add_custom_command(
  OUTPUT ${LUMORA_ATLAS_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_BUILT_DATA}/Atlases
  COMMAND ${LUMORA_ATLASBAKE_COMMAND} ${LUMORA_ATLAS_PARTS} ${LUMORA_ATLAS_FONT} ${LUMORA_ATLAS_FILE}
  DEPENDS ${LUMORA_ATLASBAKE_COMMAND} ${LUMORA_ATLAS_FONT}
  COMMENT "Baking the sprite and font atlases"
  VERBATIM)
add_custom_target(lumora_atlases ALL DEPENDS ${LUMORA_ATLAS_FILE})
if(LUMORA_ATLAS_FONT_DEPENDS)
  add_dependencies(lumora_atlases ${LUMORA_ATLAS_FONT_DEPENDS})
endif()

foreach(target lumora render_tests lumora_bench lumora_stage lumora_web_tests)
  if(TARGET ${target})
    add_dependencies(${target} lumora_atlases)
  endif()
endforeach()
