// GLSL ES 3.00 sources of the renderer's programs; the same text runs under WebGL 2.
#pragma once

#include <string>

namespace Platform::Render::Shaders {

// Spheres: the thirteen ball skins, the glass shell, fur shells and the window into the ball.
extern const char* const kMeshVertex;
// The mesh shaders' constants that drawing needs too. Where a ball's window opens: object-space
// directions d with -d.z above this cosine. How far the outermost fur shell stands off a sphere of
// radius 0.5, and how far it leans along the material's "_Gravity" per unit of it.
constexpr float kWindowCosine = 0.751f;
constexpr float kFurLength = 0.06f;
constexpr float kFurLean = 0.5f;
// The fragment shader of one skin (the Skin enumeration's number).
std::string MeshFragment(int skin);
// The fur's shells over its surface (`furSkin` is the fur's number): the strands alone.
std::string FurShellFragment(int furSkin);
// Sprites and interface images: shapes drawn by distance (rounded boxes, pills, rings), and with the
// same vertices, atlas pictures.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kPictureFragment;
// Glyphs from the font atlas, coloured per vertex.
extern const char* const kTextVertex;
extern const char* const kTextFragment;

}  // namespace Platform::Render::Shaders
