# The renderer shared by the window backends, and the desktop backend (GLFW window, OpenGL ES 3,
# OpenAL through the voices shared with the web build, EGL offscreen screenshots). Included from platform/CMakeLists.txt; paths are relative to
# this file so that it works from wherever it is included.
set(LUMORA_BACKENDS_DIR ${CMAKE_CURRENT_LIST_DIR})

find_path(LUMORA_STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)

file(GLOB LUMORA_RENDER_SOURCES CONFIGURE_DEPENDS ${LUMORA_BACKENDS_DIR}/render/*.cpp)
add_library(lumora_render STATIC ${LUMORA_RENDER_SOURCES})
add_library(Lumora::render ALIAS lumora_render)
target_compile_features(lumora_render PUBLIC cxx_std_20)
target_include_directories(lumora_render SYSTEM PRIVATE ${LUMORA_STB_INCLUDE_DIR})
target_link_libraries(lumora_render PUBLIC Lumora::platform PRIVATE Lumora::warnings)

if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LUMORA_GLES REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(LUMORA_EGL REQUIRED IMPORTED_TARGET egl)
  find_package(glfw3 3.3 REQUIRED)
  find_package(OpenAL REQUIRED)
  find_package(ZLIB REQUIRED)
  target_link_libraries(lumora_render PUBLIC PkgConfig::LUMORA_GLES)

  file(GLOB LUMORA_DESKTOP_SOURCES CONFIGURE_DEPENDS ${LUMORA_BACKENDS_DIR}/glfw/*.cpp
       ${LUMORA_BACKENDS_DIR}/openal/*.cpp)
  add_library(lumora_desktop STATIC ${LUMORA_DESKTOP_SOURCES})
  add_library(Lumora::desktop ALIAS lumora_desktop)
  target_compile_features(lumora_desktop PUBLIC cxx_std_20)
  target_include_directories(lumora_desktop SYSTEM PRIVATE ${LUMORA_STB_INCLUDE_DIR} ${OPENAL_INCLUDE_DIR})
  target_link_libraries(lumora_desktop PUBLIC Lumora::render Lumora::headless
                        PRIVATE glfw PkgConfig::LUMORA_EGL ${OPENAL_LIBRARY} ZLIB::ZLIB Lumora::warnings)
endif()

# The benchmarks are defined later in the tree; hand them the renderer once they exist.
function(lumora_link_render_bench)
  if(TARGET lumora_bench)
    target_link_libraries(lumora_bench PRIVATE Lumora::render)
    target_compile_definitions(lumora_bench PRIVATE LUMORA_HAS_RENDER=1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL lumora_link_render_bench)
