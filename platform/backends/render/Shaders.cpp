// Shader sources. Every pow() base is clamped to 0..1: a negative base is NaN on some GPUs.
#include "platform/backends/render/Shaders.h"

#include <cstddef>
#include <string>

namespace Platform::Render::Shaders {

// A flat colour over the whole picture, as the screen's fade, laid on each colour as it is written
// instead of blended over every sample afterwards: uWash is that colour premultiplied, with its
// opacity. Writing c(1 - a) + wash * c.a for each colour c, and the same for the cleared background,
// gives what the blend of the overlay would, since every blend here is linear in the colours; only
// light that saturates the framebuffer (a glass highlight) comes out a little brighter under it.
#define LUMORA_WASHED "vec4 washed(vec4 c) { return vec4(c.rgb * (1.0 - uWash.a) + uWash.rgb * c.a, c.a); }\n"

// The sources as the driver gets them: their comments and indentation are for this file's reader, and
// the page downloads every byte of them. Each line loses its comment and its surrounding spaces, and
// empty lines go; GLSL has no string literals for a "//" to stand in. The array keeps the literal's
// length, its tail zeros, which compress to nothing.
template <std::size_t N>
struct Source {
    // Zeroed from the start, so whatever Compact leaves unwritten behind the text ends it as a C
    // string.
    char text[N] = {};
    // Points into this very object, so a Source must outlive each use of the pointer; the ones
    // below sit at namespace scope and last as long as the process.
    constexpr operator const char*() const { return text; }
};

// Copies what is left of each line to the front of a fresh buffer. N counts the literal's closing
// zero. A source must end in a newline: "ab", with N = 3 and nothing to drop, would become a, b,
// newline and fill the buffer with no zero behind it. As this runs in the compiler, a write past
// the buffer is a compile error.
template <std::size_t N>
consteval Source<N> Compact(const char (&source)[N]) {
    Source<N> out;
    // The next place to write. It never gets ahead of line, since a pass writes at most the line's
    // own characters and one newline, and line moves on by as much.
    std::size_t at = 0;
    // N - 1 is the index of the closing zero, so the loop ends there and does not copy it.
    for (std::size_t line = 0; line + 1 < N;) {
        std::size_t end = line;
        while (end + 1 < N && source[end] != '\n') ++end;
        std::size_t from = line;
        while (from < end && (source[from] == ' ' || source[from] == '\t')) ++from;
        std::size_t to = from;
        // Ends at the first pair of slashes and moves to past non-blank characters only, so the
        // spaces before a comment go with it. A single slash, as in "a / b;", stays, and so do
        // block comments, which are not recognised.
        for (std::size_t k = from; k < end && !(source[k] == '/' && k + 1 < end && source[k + 1] == '/'); ++k)
            if (source[k] != ' ' && source[k] != '\t') to = k + 1;
        // False for blank lines and lines that hold only a comment. Line numbers in a driver's
        // error log therefore count the lines kept, not those written here.
        if (to > from) {
            for (std::size_t k = from; k < to; ++k) out.text[at++] = source[k];
            // Needed although most GLSL does without newlines: a directive such as #if or #define
            // ends with its line and would otherwise swallow the code after it.
            out.text[at++] = '\n';
        }
        line = end + 1;
    }
    return out;
}

// The normal doubles as the object-space direction by which the fragment shader places its
// patterns, which suits a sphere about the origin. It is the same on each shell, so a strand is
// looked up at one place at every height. The standoff grows with uShell but the lean with its
// square, which bends the strands: at 0.5 a point moves 0.03 out and 0.0075 per unit of uGravity,
// at 1 it is 0.06 and 0.03.
constexpr auto kMeshVertexCompact = Compact(R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalToView;
uniform float uShell;     // 0 on the surface, up to 1 at the fur's tips
uniform vec3 uGravity;    // the fur's lean, in the object's frame
out vec3 vObject;
out vec3 vViewNormal;
const float kFurLength = 0.06;  // and the lean 0.5 below: Shaders::kFurLength, kFurLean
void main() {
    vec3 n = normalize(aNormal);
    vec3 p = aPosition;
    if (uShell > 0.0) p += n * (uShell * kFurLength) + uGravity * (uShell * uShell * kFurLength * 0.5);
    vObject = n;
    vViewNormal = uNormalToView * n;
    gl_Position = uViewProjection * (uModel * vec4(p, 1.0));
}
)");
// The extern declaration in Shaders.h gives this const pointer external linkage; without it the
// name would be private to this file.
const char* const kMeshVertex = kMeshVertexCompact;

// Compiled once per skin with SKIN defined to its number (see MeshFragment): a GPU without real
// branching (llvmpipe runs every side of an if) then pays only for the one look it draws.
constexpr auto kMeshFragmentBodyCompact = Compact(R"(
precision highp float;
in vec3 vObject;
in vec3 vViewNormal;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform float uTime;
uniform float uShell;
uniform int uWindow;
uniform float uMurk;
uniform float uOpacity;
uniform mat3 uNormalToView;
uniform vec4 uWash;
out vec4 fragColor;
)" LUMORA_WASHED R"(
const float PI = 3.14159265;
const vec3 V = vec3(0.0, 0.0, -1.0);             // towards the viewer
const vec3 L = vec3(-0.4534, 0.6045, -0.6549);    // key light from the upper left, in front
const float kWindowCos = 0.751;                   // the window's rim: 0.66 of the radius across (Shaders::kWindowCosine)

float sat(float x) { return clamp(x, 0.0, 1.0); }
float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
float hash1(float n) { return fract(sin(n * 12.9898) * 43758.5453); }
// The same without a sine, for the fur's many strands a pixel: a sine is dear where a GPU emulates it.
float strandHash(float n) {
    n = fract(n * 0.1031);
    n *= n + 33.33;
    n *= n + n;
    return fract(n);
}

vec3 shade(vec3 albedo, vec3 N, float power, float strength) {
    float diffuse = sat(dot(N, L));
    vec3 H = normalize(L + V);
    float specular = pow(sat(dot(N, H)), power) * strength;
    float rim = pow(sat(1.0 - sat(dot(N, V))), 3.0);
    return albedo * (0.28 + 0.82 * diffuse) + vec3(specular) + rim * 0.16 * vec3(0.55, 0.6, 1.0);
}

// The nearest point of an even scatter over the sphere: tangent-plane offset (radians) and an id.
vec2 scatter(vec3 o, float stepSize, out float id) {
    float lat = asin(clamp(o.y, -1.0, 1.0));
    float lon = atan(o.x, -o.z);
    float row = floor(lat / stepSize + 0.5);
    float latC = row * stepSize;
    float n = max(1.0, floor(2.0 * PI * cos(latC) / stepSize));
    float lonStep = 2.0 * PI / n;
    float offset = mod(row, 2.0) * 0.5 * lonStep;
    float k = floor((lon - offset) / lonStep + 0.5);
    float dl = lon - (k * lonStep + offset);
    dl -= 2.0 * PI * floor((dl + PI) / (2.0 * PI));
    id = row * 131.0 + k;
    return vec2(dl * cos(lat), lat - latC);
}

float heart(vec2 p) {
    p.y += 0.25;
    float a = p.x * p.x + p.y * p.y - 1.0;
    return a * a * a - p.x * p.x * p.y * p.y * p.y;
}

vec3 skinColour(vec3 o, inout vec3 N, out float power, out float strength) {
    vec3 c1 = uColor.rgb;
    vec3 c2 = uColor2.rgb;
    float lat = asin(clamp(o.y, -1.0, 1.0));
    float lon = atan(o.x, -o.z);
    power = 60.0;
    strength = 0.7;
#if SKIN == 1  // classic: deep and very glossy
    power = 160.0;
    strength = 1.1;
    return c1 + vec3(0.02);
#elif SKIN == 2  // glossy: a lacquer that mirrors a soft sky
    vec3 R = reflect(-V, N);
    vec3 sky = mix(vec3(0.05, 0.04, 0.12), vec3(0.55, 0.6, 0.95), sat(R.y * 0.5 + 0.5));
    float fresnel = 0.08 + 0.6 * pow(sat(1.0 - sat(dot(N, V))), 4.0);
    power = 220.0;
    strength = 1.4;
    return mix(c1, sky, fresnel);
#elif SKIN == 3  // knitted: rows of V stitches, a band of the second colour
    float u = (lon / (2.0 * PI) + 0.5) * 44.0;
    float v = (lat / PI + 0.5) * 28.0;
    vec2 q = vec2(fract(u), fract(v));
    vec2 a = q - vec2(0.3, 0.5);
    a = mat2(0.87, 0.5, -0.5, 0.87) * a;
    vec2 b = q - vec2(0.7, 0.5);
    b = mat2(0.87, -0.5, 0.5, 0.87) * b;
    float yarn = 1.0 - min(length(a / vec2(0.2, 0.5)), length(b / vec2(0.2, 0.5)));
    float band = mod(floor(v), 10.0);
    bool second = (band >= 4.0 && band < 6.0) || (band == 7.0 && mod(floor(u), 3.0) == 0.0);
    power = 8.0;
    strength = 0.05;
    return (second ? c2 : c1) * (0.3 + 0.8 * sat(yarn * 1.5));
#elif SKIN == 4  // festive: a red ribbon with gold edges and falling snowflakes
    float band = abs(lat);
    if (band < 0.16) return c2;
    if (band < 0.2) {
        power = 90.0;
        strength = 1.0;
        return vec3(0.95, 0.78, 0.3);
    }
    float id;
    vec2 d = scatter(o, 0.42, id);
    float r = length(d);
    float angle = atan(d.y, d.x);
    float flake = 0.05 + 0.035 * pow(sat(abs(cos(3.0 * angle))), 8.0);
    if (hash1(id) > 0.3 && r < flake) return vec3(0.96, 0.97, 1.0);
    return c1;
#elif SKIN == 5  // ornament: a band of diamonds between fine lines, a ring of dots
    float band = abs(lat);
    if (band < 0.3) {
        float u = fract(lon * 8.0 / PI);
        float diamond = abs(u - 0.5) * 2.0 + band / 0.3;
        return diamond < 0.8 ? c1 : c2;
    }
    if (band > 0.34 && band < 0.38) return c2;
    float id;
    vec2 d = scatter(o, 0.3, id);
    if (band > 0.5 && band < 0.75 && length(d) < 0.055) return c2;
    return c1;
#elif SKIN == 6  // sparkle: glints that catch the light and twinkle
    float cells = 70.0;
    vec3 cell = floor(o * cells);
    vec3 local = fract(o * cells) - 0.5;
    float h = hash(cell);
    vec3 base = c1 * (0.85 + 0.15 * sin(o.y * 18.0 + uTime * 0.7));
    if (h > 0.86 && length(local) < 0.32) {
        float twinkle = 0.5 + 0.5 * sin(uTime * 4.0 + h * 60.0);
        float facet = pow(sat(dot(N, normalize(L + V)) + (h - 0.93) * 4.0), 3.0);
        base += c2 * twinkle * (0.35 + 1.4 * facet);
    }
    power = 90.0;
    strength = 0.9;
    return base;
#elif SKIN == 7  // hearts scattered over the ball
    float id;
    vec2 d = scatter(o, 0.5, id);
    if (hash1(id + 3.0) > 0.25 && heart(d / 0.13) < 0.0) return c2;
    return c1;
#elif SKIN == 8  // fur: the skin under the strands
    power = 10.0;
    strength = 0.05;
    return c1 * 0.45;
#elif SKIN == 9  // acid: two colours swirling, with glowing seams
    float w = sin(9.0 * o.x + 4.0 * sin(5.0 * o.y + uTime * 1.3) + 3.0 * sin(4.0 * o.z - uTime * 0.9));
    float m = smoothstep(-0.25, 0.25, w);
    power = 70.0;
    strength = 0.8;
    return mix(c1, c2, m) + 0.35 * (1.0 - abs(w)) * mix(c2, c1, m);
#elif SKIN == 10  // two-tone: halves parted by an S-shaped line
    float s = o.x + 0.45 * sin(o.y * PI);
    float aa = fwidth(s) + 0.002;
    power = 80.0;
    strength = 0.8;
    return mix(c2, c1, smoothstep(-aa, aa, s));
#elif SKIN == 12  // pumpkin: ribs from pole to pole and a stem on top
    vec3 along = vec3(cos(lon), 0.0, sin(lon));
    vec3 bent = normalize(o + along * sin(lon * 10.0) * 0.22 * cos(lat));
    N = normalize(uNormalToView * bent);
    float groove = 0.55 + 0.45 * sqrt(sat(0.5 + 0.5 * cos(lon * 10.0)));
    power = 30.0;
    strength = 0.3;
    if (o.y > 0.95) return c2 * (0.7 + 0.3 * sin(lon * 12.0));
    return c1 * groove * (o.y > 0.85 ? 0.7 : 1.0);
#else
    return c1;
#endif
}

void colourFragment() {
    vec3 N = normalize(vViewNormal);
    float facing = dot(N, V);
    vec3 o = normalize(vObject);
    bool inWindow = uWindow == 1 && -o.z > kWindowCos;

#if SKIN == 13  // glass: clear in the middle, bright at the rim, a sharp highlight
    {
        if (facing < 0.0) discard;
        float fresnel = pow(sat(1.0 - facing), 2.5);
        float alpha = sat(uColor.a * (0.3 + 2.2 * fresnel));
        // The sharp spot sits up and left on the rim, off the window, so that it never lies on the words.
        vec3 H = normalize(vec3(-0.5, 0.58, -0.64));
        float specular = pow(sat(dot(N, H)), 140.0) * 1.3 + pow(sat(dot(N, normalize(L + V))), 12.0) * 0.08;
        float streak = smoothstep(0.9, 0.97, dot(N, normalize(vec3(-0.55, 0.6, -0.58)))) * 0.25;
        float light = sat(specular + streak);
        float a = sat(alpha + light) * uOpacity;
        fragColor = vec4((uColor.rgb * alpha + vec3(light)) * uOpacity, a);
    }
#elif defined(FUR_SHELL)  // one layer of fur: strand cross-sections that thin and curl towards the tips
    {
        if (facing < 0.0 || inWindow) discard;
        // Lengths vary by strand and, slowly, over the coat, so that no tuft repeats the next. Where the
        // longest strand of the clump ends below this shell, nothing is left to look up. (The clump, the
        // longest strand and the thinning by the window also bound what each shell draws: FurShells.)
        float clump = 1.0 + 0.2 * sin(7.0 * o.x + 3.0 * o.y + 6.0 * o.z * o.y);
        if (uShell > 0.8 * clump) discard;
        // Strands stand on an even scatter over the sphere, each nudged off its grid point.
        const float strandStep = 0.028;
        float id;
        vec2 d = scatter(o, strandStep, id);
        float reach = (0.35 + 0.45 * strandHash(id + 13.0)) * clump;
        // Round the window the coat thins out to a soft ring: strands shorten towards the rim, each
        // ending at its own distance from it.
        if (uWindow == 1) reach *= sat((kWindowCos - 0.01 - 0.04 * strandHash(id + 29.0) + o.z) / 0.16);
        // A strand that ends below this shell is left before its nudge is worked out.
        if (uShell > reach) discard;
        vec2 curl = vec2(strandHash(id + 5.0), strandHash(id + 11.0)) - 0.5;
        d -= (vec2(strandHash(id), strandHash(id + 7.0)) - 0.5) * strandStep * 0.6 + curl * (strandStep * 1.4 * uShell);
        if (length(d) > strandStep * (0.62 * (1.0 - uShell / reach) + 0.08)) discard;
        float wrap = sat((dot(N, L) + 0.4) / 1.4);
        vec3 tint = uColor.rgb * (0.8 + 0.4 * strandHash(id + 41.0)) * (0.625 + 0.375 * clump);
        vec3 colour = tint * (0.45 + 0.75 * uShell) * (0.35 + 0.75 * wrap);
        float sheen = pow(sat(dot(N, normalize(L + V))), 20.0) * 0.12 * uShell;
        fragColor = vec4((colour + vec3(sheen)) * uOpacity, uOpacity);
    }
#else
    if (facing < 0.0) {
        // The far wall, seen only through the window: the ball's dark liquid.
        if (uWindow == 0 || inWindow) discard;
        vec3 liquid = uColor.rgb * 0.5 + vec3(0.015, 0.02, 0.06);
        if (uMurk > 0.0) {
            // While the triangle is away, murk swirls in the liquid in the skin's two colours. At rest
            // it is hidden, and the window no longer changes with time.
            float turn = uTime * 0.9;
            vec2 q = mat2(cos(turn), sin(turn), -sin(turn), cos(turn)) * o.xy * 4.5;
            float a = uTime * 1.6;
            float swirl = sin(q.x * 1.7 + sin(q.y * 2.1 + a) * 1.4 + a * 0.6) *
                          sin(q.y * 1.9 + sin(q.x * 1.5 - a * 0.8) * 1.4 - a * 0.4);
            float m = sat(0.5 + 0.5 * swirl);
            vec3 tint = mix(uColor.rgb, uColor2.rgb, m) * 0.75 + vec3(0.04, 0.04, 0.07);
            liquid = mix(liquid, tint, sat(uMurk) * 0.6 * m);
        }
        fragColor = vec4(liquid * (0.35 + 0.75 * sat(-facing)) * uOpacity, uOpacity);
        return;
    }
    if (inWindow) discard;

    float power;
    float strength;
    vec3 albedo = skinColour(o, N, power, strength);
    vec3 colour;
#if SKIN == 11  // toon: three flat bands, a hard highlight and an outline
    float d = dot(N, L);
    float band = d > 0.55 ? 1.0 : (d > 0.1 ? 0.72 : 0.45);
    float spot = step(0.985, dot(N, normalize(L + V)));
    float edge = 1.0 - smoothstep(0.26, 0.26 + fwidth(facing) * 1.5 + 0.01, facing);
    colour = mix(albedo * band + vec3(spot), albedo * 0.12, edge);
#else
    colour = shade(albedo, N, power, strength);
#endif
#if SKIN == 8
    // Under the fur the skin darkens softly towards the window, in the shade of the thinning coat.
    if (uWindow == 1) colour *= 1.0 - 0.5 * smoothstep(kWindowCos - 0.14, kWindowCos, -o.z);
#else
    // A darker bezel round the window.
    if (uWindow == 1 && -o.z > kWindowCos - 0.06) colour *= 0.45;
#endif
    fragColor = vec4(colour * uOpacity, uOpacity);
#endif
}

void main() {
    colourFragment();
    fragColor = washed(fragColor);
}
)");
// Has no version line and tests SKIN, so it needs the lines that MeshFragment or FurShellFragment
// put before it. The preprocessor leaves colourFragment one of three paths: glass for skin 13, a
// fur layer with FUR_SHELL, otherwise the solid ball. Each writes a premultiplied colour, as
// washed expects, and the far wall's early return still gets its wash because main applies it
// after the call.
const char* const kMeshFragmentBody = kMeshFragmentBodyCompact;

// Serves two programs: kQuadFragment reads vLocal, the position from the shape's centre in the
// units of uHalfSize, and kPictureFragment reads vUv. A fragment input must match an output here
// in name and type or the program does not link.
constexpr auto kQuadVertexCompact = Compact(R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
uniform mat4 uTransform;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)");
const char* const kQuadVertex = kQuadVertexCompact;

// roundedBox gives a signed distance, negative inside. For a half size of (50, 20) and radius 20,
// the point (50, 0) gives q = (20, 0) and 20 - 20 = 0, on the edge; the centre gives -20. Coverage
// falls from 1 to 0 between -aa and aa and is one half on the edge, so a quad that stops exactly
// at uHalfSize cuts off the outer half of that slope.
constexpr auto kQuadFragmentCompact = Compact(R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vUv;
uniform int uMode;
uniform vec2 uHalfSize;
uniform float uRadius;
uniform vec4 uColor;
uniform vec4 uWash;
out vec4 fragColor;
)" LUMORA_WASHED R"(

float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void colourFragment() {
    if (uMode == 4) {  // ring
        float edge = length(vLocal) - min(uHalfSize.x, uHalfSize.y);
        float band = abs(edge + 0.5 * uRadius) - 0.5 * uRadius;
        float aaRing = max(fwidth(band), 1e-4);
        float ring = (1.0 - smoothstep(-aaRing, aaRing, band)) * uColor.a;
        if (ring <= 0.0) discard;
        fragColor = vec4(uColor.rgb * ring, ring);
        return;
    }
    float d = roundedBox(vLocal, uHalfSize, uRadius);
    float aa = max(fwidth(d), 1e-4);
    float coverage = 1.0 - smoothstep(-aa, aa, d);
    if (coverage <= 0.0) discard;
    vec3 colour = vec3(1.0);
    float y = clamp(vLocal.y / max(uHalfSize.y, 1e-4), -1.0, 1.0);
    if (uMode == 2) {  // panel: lighter towards the top, a thin bright rim
        colour = vec3(0.94 + 0.06 * y);
        float rimWidth = max(3.0 * aa, uHalfSize.y * 0.004);
        colour += vec3(0.35) * (1.0 - smoothstep(rimWidth * 0.5, rimWidth, -d));
    } else if (uMode == 3) {  // button: a violet pill, lit from above
        colour = mix(vec3(0.34, 0.24, 0.8), vec3(0.6, 0.48, 1.0), y * 0.5 + 0.5);
        float rimWidth = max(2.5 * aa, uHalfSize.y * 0.05);
        colour += vec3(0.18) * (1.0 - smoothstep(rimWidth * 0.5, rimWidth, -d));
    }
    float a = coverage * uColor.a;
    fragColor = vec4(colour * uColor.rgb * a, a);
}

void main() {
    colourFragment();
    fragColor = washed(fragColor);
}
)");
// Mode 4 takes uRadius as the ring's thickness: with a half size of 30 and uRadius 6, band is
// negative from 24 to 30 off the centre and -3 at 27. Modes other than 2, 3 and 4 give a rounded
// box in plain uColor. The floors of 1e-4 on the fwidth results keep smoothstep's two edges apart,
// since its result is undefined when they are equal.
const char* const kQuadFragment = kQuadFragmentCompact;

// A program of its own, not a mode of the shapes': a software rasterizer runs every mode's work for
// each pixel of a picture, and the backdrop's picture covers the whole screen.
constexpr auto kPictureFragmentCompact = Compact(R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uSprite;
uniform vec4 uWash;
out vec4 fragColor;
)" LUMORA_WASHED R"(
void main() {
    vec4 t = texture(uSprite, vUv);  // premultiplied
    fragColor = washed(vec4(t.rgb * uColor.rgb, t.a) * uColor.a);
}
)");
// The texel is already premultiplied, so the tint's opacity scales all four channels: (0.5, 0.5,
// 0.5, 0.5) under uColor (1, 0, 0, 0.5) gives (0.25, 0, 0, 0.25). A black wash of opacity 0.5 then
// halves the red to 0.125 and leaves the alpha alone.
const char* const kPictureFragment = kPictureFragmentCompact;

// Texture coordinates are at location 1 here but at 2 in the quads' shader, so the two vertex
// layouts are not interchangeable. Colour in the vertices lets glyphs of different colours share
// one draw.
constexpr auto kTextVertexCompact = Compact(R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)");
const char* const kTextVertex = kTextVertexCompact;

// The atlas's red channel is used directly as coverage, with no threshold. vColor is not
// premultiplied: coverage 0.5 and a vertex alpha of 0.8 give a = 0.4, and the colour is multiplied
// by that before washed.
constexpr auto kTextFragmentCompact = Compact(R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uFont;
uniform vec4 uWash;
out vec4 fragColor;
)" LUMORA_WASHED R"(
void main() {
    float a = texture(uFont, vUv).r * vColor.a;
    fragColor = washed(vec4(vColor.rgb * a, a));
}
)");
const char* const kTextFragment = kTextFragmentCompact;

// The number selects code in the preprocessor, so a uniform cannot change the skin of a compiled
// program. 8 gives only the dark skin beneath the strands; 11 takes plain uColor from skinColour
// and gets its bands in colourFragment. A number without a branch still compiles, as a shaded ball
// in uColor.
std::string MeshFragment(int skin) {
    // The version directive has to open the text, and SKIN must be defined before the body's first
    // #if. For skin 3 the source starts "#version 300 es", "#define SKIN 3", "precision highp
    // float;". The body is appended as a C string, up to its first zero, so its padding stays out.
    return "#version 300 es\n#define SKIN " + std::to_string(skin) + "\n" + kMeshFragmentBody;
}

std::string FurShellFragment(int furSkin) {
    // The body tests FUR_SHELL with defined(), so it needs no value, but only after testing for
    // skin 13: that number would give glass here instead of fur.
    return "#version 300 es\n#define SKIN " + std::to_string(furSkin) + "\n#define FUR_SHELL\n" + kMeshFragmentBody;
}

}  // namespace Platform::Render::Shaders
