// GLSL ES 3.00 sources of the renderer's three programs; the same text runs under WebGL 2.
#pragma once

#include <string>

namespace Platform::Render::Shaders {

// Spheres: the thirteen ball skins, the glass shell, fur shells and the window into the ball.
extern const char* const kMeshVertex;
// The fragment shader of one skin (the Skin enumeration's number).
std::string MeshFragment(int skin);
// Sprites and interface images: atlas pictures and shapes drawn by distance (rounded boxes, pills).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// Glyphs from the font atlas, coloured per vertex.
extern const char* const kTextVertex;
extern const char* const kTextFragment;

}  // namespace Platform::Render::Shaders
