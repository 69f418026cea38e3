// The sprite pictures, painted once with 4x4 supersampling into one atlas.
#include "platform/backends/render/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#ifndef __EMSCRIPTEN__
#include <future>
#endif
#include <vector>

#include "platform/backends/render/PieceWork.h"

namespace Platform::Render {

namespace {

constexpr int kAtlasSize = 1024;
// A piece of painting in rows.
constexpr int kRowsAPiece = 32;

// A premultiplied float canvas; coordinates in pixels from the centre, y up. A band painter holds
// `h` rows of a taller picture from its row `top` on (StartBand), and takes that picture's row numbers.
class Painter {
public:
    Painter(int w, int h) : w_(w), h_(h), rgba_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

    // Cleared, for the band from row `top` on.
    void StartBand(int top) {
        top_ = top;
        std::fill(rgba_.begin(), rgba_.end(), 0.0f);
    }

    // inside(x, y) -> bool, shade(x, y) -> Color.
    template <typename Inside, typename Shade>
    void Fill(const Inside& inside, const Shade& shade) {
        for (int py = 0; py < h_; ++py) {
            for (int px = 0; px < w_; ++px) {
                // The centre and the four corners first: where all five agree the pixel lies wholly
                // inside or outside, and only pixels on an edge need the sixteen samples.
                const bool centre = inside(X(px + 0.5f), Y(py + 0.5f));
                const bool uniform =
                    inside(X(px + 0.0f), Y(py + 0.0f)) == centre && inside(X(px + 1.0f), Y(py + 0.0f)) == centre &&
                    inside(X(px + 0.0f), Y(py + 1.0f)) == centre && inside(X(px + 1.0f), Y(py + 1.0f)) == centre;
                int hits = uniform && centre ? 16 : 0;
                if (!uniform) {
                    for (int sy = 0; sy < 4; ++sy)
                        for (int sx = 0; sx < 4; ++sx)
                            if (inside(X(px + (sx + 0.5f) / 4.0f), Y(py + (sy + 0.5f) / 4.0f))) ++hits;
                }
                if (!hits) continue;
                const Color c = shade(X(px + 0.5f), Y(py + 0.5f));
                Over(px, py, c, static_cast<float>(hits) / 16.0f);
            }
        }
    }
    // Soft light added on top (stars and glows).
    void Add(int px, int py, Color c, float amount) {
        py -= top_;
        if (px < 0 || py < 0 || px >= w_ || py >= h_) return;
        float* d = &rgba_[(static_cast<std::size_t>(py) * w_ + px) * 4];
        d[0] = std::min(1.0f, d[0] + c.r * amount);
        d[1] = std::min(1.0f, d[1] + c.g * amount);
        d[2] = std::min(1.0f, d[2] + c.b * amount);
        d[3] = std::min(1.0f, d[3] + amount);
    }
    // The same along row `py` from `x0` to `x1`, by `down * across[x - x0]`: a nebula blob's row, in
    // one loop without a check a pixel, as it is most of the star field's painting.
    void AddRow(int py, int x0, int x1, Color c, float down, const float* across) {
        py -= top_;
        if (py < 0 || py >= h_) return;
        const int from = std::max(x0, 0), to = std::min(x1, w_);
        float* d = &rgba_[(static_cast<std::size_t>(py) * w_ + from) * 4];
        for (int x = from; x < to; ++x, d += 4) {
            const float amount = down * across[x - x0];
            d[0] = std::min(1.0f, d[0] + c.r * amount);
            d[1] = std::min(1.0f, d[1] + c.g * amount);
            d[2] = std::min(1.0f, d[2] + c.b * amount);
            d[3] = std::min(1.0f, d[3] + amount);
        }
    }
    void Over(int px, int py, Color c, float coverage) {
        float* d = &rgba_[(static_cast<std::size_t>(py) * w_ + px) * 4];
        const float a = c.a * coverage;
        d[0] = c.r * a + d[0] * (1.0f - a);
        d[1] = c.g * a + d[1] * (1.0f - a);
        d[2] = c.b * a + d[2] * (1.0f - a);
        d[3] = a + d[3] * (1.0f - a);
    }
    float X(float px) const { return px - w_ * 0.5f; }
    float Y(float py) const { return h_ * 0.5f - py; }
    int width() const { return w_; }
    int height() const { return h_; }

    void CopyTo(std::vector<std::uint8_t>& atlas, int atlasWidth, int x0, int y0) const {
        CopyRowsTo(atlas, atlasWidth, x0, y0, 0, h_);
    }
    // The painter's own rows [from, to), to the picture's place in the atlas.
    void CopyRowsTo(std::vector<std::uint8_t>& atlas, int atlasWidth, int x0, int y0, int from, int to) const {
        y0 += top_;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < w_; ++x)
                for (int k = 0; k < 4; ++k) {
                    const float v = rgba_[(static_cast<std::size_t>(y) * w_ + x) * 4 + k];
                    // Rounded by adding a half (the values are never negative): lround is a call of its
                    // own in the browser, for each of a million values.
                    atlas[(static_cast<std::size_t>(y0 + y) * atlasWidth + x0 + x) * 4 + k] =
                        static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
    }

private:
    int w_, h_, top_ = 0;
    std::vector<float> rgba_;
};

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = px - ax - vx * t, dy = py - ay - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a rounded box of half size (hx, hy) and corner radius r.
float RoundedBox(float x, float y, float hx, float hy, float r) {
    const float qx = std::fabs(x) - hx + r, qy = std::fabs(y) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

Color Solid(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// The answer's triangle: equilateral, pointing down, its centroid on the centre so that the text
// placed there sits in its wide part. White, with a slightly darker bevel for the tint to shade.
void PaintTriangle(Painter& p) {
    const float s = static_cast<float>(p.width());
    const float side = 0.86f * s, height = side * std::sqrt(3.0f) / 2.0f;
    const float top = height / 3.0f, bottom = -2.0f * height / 3.0f;
    const float corner = 0.025f * s;
    // Distance inside the triangle: the smallest distance to its three edges.
    auto inset = [=](float x, float y) {
        const float nTop = top - y;
        const float k = std::sqrt(3.0f) / 2.0f;  // edge normals at +-30 degrees from the vertical
        const float nLeft = (x - (-side / 2.0f)) * k - (top - y) * 0.5f;
        const float nRight = ((side / 2.0f) - x) * k - (top - y) * 0.5f;
        (void)bottom;
        return std::min(nTop, std::min(nLeft, nRight));
    };
    p.Fill([=](float x, float y) { return inset(x, y) > corner; },
           [=](float x, float y) {
               const float d = inset(x, y) - corner;
               const float v = d < 0.04f * s ? 0.82f + 0.18f * d / (0.04f * s) : 1.0f;
               return Solid(v, v, v);
           });
}

// The tutorial card's pointer: a wedge pointing up, its base along the bottom edge, where the card
// below it begins.
void PaintPointer(Painter& p) {
    const float half = p.width() * 0.5f;
    p.Fill([=](float x, float y) { return y > -half && y < half * 0.9f - std::fabs(x) * 1.9f; },
           [](float, float) { return Solid(1.0f, 1.0f, 1.0f); });
}

void PaintGear(Painter& p) {
    const float half = p.width() * 0.5f;
    p.Fill(
        [=](float x, float y) {
            const float d = std::sqrt(x * x + y * y) / half;
            const float a = std::atan2(y, x);
            const float tooth = std::clamp((std::cos(8.0f * a) + 0.1f) * 2.5f, 0.0f, 1.0f);
            const float outer = 0.62f + 0.22f * tooth;
            return d < outer && d > 0.26f;
        },
        [](float, float) { return Solid(0.92f, 0.9f, 1.0f); });
}

void PaintBag(Painter& p) {
    const float half = p.width() * 0.5f;
    p.Fill(
        [=](float x, float y) {
            const float u = x / half, v = y / half;
            // Body: a box slightly wider at the bottom, with rounded corners.
            const float widen = 0.66f + (0.34f - v) * 0.08f;
            const bool body = v < 0.34f && v > -0.78f && RoundedBox(u, v + 0.22f, widen, 0.56f, 0.1f) < 0.0f;
            // Handle: half a ring over the body.
            const float hr = std::sqrt(u * u + (v - 0.34f) * (v - 0.34f));
            const bool handle = v >= 0.3f && hr > 0.26f && hr < 0.38f;
            // A small ball cut out of the bag's face.
            const float br = std::sqrt(u * u + (v + 0.2f) * (v + 0.2f));
            return (body && br > 0.2f) || handle || (body && br < 0.12f);
        },
        [](float, float) { return Solid(0.92f, 0.9f, 1.0f); });
}

void PaintToggle(Painter& p, bool on) {
    const float hw = p.width() * 0.5f - 6.0f, hh = p.height() * 0.5f - 6.0f;
    const Color track = on ? Solid(0.52f, 0.42f, 1.0f) : Solid(0.3f, 0.3f, 0.36f);
    p.Fill([=](float x, float y) { return RoundedBox(x, y, hw, hh, hh) < 0.0f; },
           [=](float, float y) {
               const float shade = 0.9f + 0.1f * (y / hh);
               return Color{track.r * shade, track.g * shade, track.b * shade, 1.0f};
           });
    const float r = hh - 10.0f;
    const float cx = on ? hw - hh : -(hw - hh);
    p.Fill([=](float x, float y) { return (x - cx) * (x - cx) + (y + 4.0f) * (y + 4.0f) < r * r; },
           [](float, float) { return Solid(0.0f, 0.0f, 0.0f, 0.3f); });
    const Color knob = on ? Solid(1.0f, 1.0f, 1.0f) : Solid(0.78f, 0.78f, 0.84f);
    p.Fill([=](float x, float y) { return (x - cx) * (x - cx) + y * y < r * r; }, [=](float, float) { return knob; });
}

void PaintBadge(Painter& p) {
    const float half = p.width() * 0.5f;
    p.Fill([=](float x, float y) { return x * x + y * y < (0.9f * half) * (0.9f * half); },
           [=](float, float y) {
               const float v = 0.9f + 0.1f * y / half;
               return Solid(0.22f * v, 0.75f * v, 0.45f * v);
           });
    p.Fill(
        [=](float x, float y) {
            const float u = x / half, v = y / half;
            const float d = std::min(SegmentDistance(u, v, -0.42f, 0.02f, -0.12f, -0.3f),
                                     SegmentDistance(u, v, -0.12f, -0.3f, 0.45f, 0.32f));
            return d < 0.12f;
        },
        [](float, float) { return Solid(1.0f, 1.0f, 1.0f); });
}

// A padlock for locked shop cards: a light body with a keyhole under a round shackle.
void PaintLock(Painter& p) {
    const float half = p.width() * 0.5f;
    p.Fill(
        [=](float x, float y) {
            const float u = x / half, v = y / half;
            const float ring = std::sqrt(u * u + (v - 0.18f) * (v - 0.18f));
            return v > 0.0f && ring > 0.3f && ring < 0.46f;
        },
        [](float, float) { return Solid(0.86f, 0.84f, 0.94f); });
    p.Fill([=](float x, float y) { return RoundedBox(x / half, y / half + 0.3f, 0.66f, 0.5f, 0.12f) < 0.0f; },
           [=](float, float y) {
               const float v = 0.92f + 0.08f * y / half;
               return Solid(v, 0.97f * v, v);
           });
    p.Fill(
        [=](float x, float y) {
            const float u = x / half, v = y / half;
            return u * u + (v + 0.2f) * (v + 0.2f) < 0.12f * 0.12f || (std::fabs(u) < 0.05f && v < -0.2f && v > -0.52f);
        },
        [](float, float) { return Solid(0.18f, 0.15f, 0.32f); });
}

void PaintChecker(Painter& p) {
    p.Fill([](float, float) { return true; },
           [](float x, float y) {
               const int cx = static_cast<int>(std::floor(x / 8.0f)), cy = static_cast<int>(std::floor(y / 8.0f));
               return ((cx + cy) & 1) ? Solid(1.0f, 0.0f, 1.0f) : Solid(0.05f, 0.05f, 0.05f);
           });
}

// A fixed field of stars: the same sky on every run. Its random draws are made first; then it can be
// painted a band of rows at a time, for a browser that paints it at load in pieces. Every pixel takes
// the blobs and then the stars in the same order however the rows are cut, so the bands add up to the
// whole picture exactly.
class StarSky {
public:
    StarSky(int w, int h) {
        std::uint32_t state = 0x5EED1234u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        // A faint nebula first, from a few broad blobs. A blob's falloff is a product of a row's and a
        // column's, worked out once per row and column.
        for (Blob& b : blobs_) {
            b.cx = next() * w;
            b.cy = next() * h;
            b.r = (0.12f + 0.2f * next()) * w;
            b.tint = next() < 0.5f ? Solid(0.45f, 0.3f, 0.9f) : Solid(0.25f, 0.45f, 0.9f);
            b.x0 = std::max(0, static_cast<int>(b.cx - 2 * b.r));
            b.x1 = std::min(w, static_cast<int>(b.cx + 2 * b.r));
            b.y0 = std::max(0, static_cast<int>(b.cy - 2 * b.r));
            b.y1 = std::min(h, static_cast<int>(b.cy + 2 * b.r));
            b.across.resize(static_cast<std::size_t>(std::max(0, b.x1 - b.x0)));
            for (int x = b.x0; x < b.x1; ++x)
                b.across[x - b.x0] = std::exp(-1.5f * (x - b.cx) * (x - b.cx) / (b.r * b.r));
        }
        for (Star& star : stars_) {
            star.cx = next() * w;
            star.cy = next() * h;
            star.size = 0.45f + 1.4f * std::pow(next(), 3.0f);
            star.brightness = 0.35f + 0.65f * next();
            star.hue = next();
        }
    }

    // The rows [from, to) into `p`, which holds at least them.
    void PaintRows(Painter& p, int from, int to) const {
        for (const Blob& b : blobs_)
            for (int y = std::max(from, b.y0); y < std::min(to, b.y1); ++y) {
                const float down = 0.05f * std::exp(-1.5f * (y - b.cy) * (y - b.cy) / (b.r * b.r));
                p.AddRow(y, b.x0, b.x1, b.tint, down, b.across.data());
            }
        for (const Star& star : stars_) {
            const auto [cx, cy, size, brightness, hue] = star;
            const Color c =
                hue < 0.2f ? Solid(0.75f, 0.85f, 1.0f) : (hue > 0.9f ? Solid(1.0f, 0.9f, 0.75f) : Solid(1, 1, 1));
            const bool glint = size > 1.3f && brightness > 0.7f;
            const int reach = static_cast<int>(std::ceil(size * 3.0f)) + (glint ? 10 : 0);
            const int top = std::max(from, static_cast<int>(cy) - reach);
            const int bottom = std::min(to - 1, static_cast<int>(cy) + reach);
            for (int y = top; y <= bottom; ++y)
                for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
                    const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                    float a = brightness * std::exp(-(dx * dx + dy * dy) / (2.0f * size * size));
                    if (glint) {
                        a += 0.5f * brightness *
                             (std::exp(-std::fabs(dx) / 4.0f) * std::exp(-dy * dy / 0.6f) +
                              std::exp(-std::fabs(dy) / 4.0f) * std::exp(-dx * dx / 0.6f));
                    }
                    if (a > 0.004f) p.Add(x, y, c, std::min(1.0f, a));
                }
        }
    }

private:
    static constexpr int kBlobs = 9, kStars = 460;
    struct Blob {
        float cx = 0, cy = 0, r = 0;
        Color tint;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        std::vector<float> across;
    };
    struct Star {
        float cx, cy, size, brightness, hue;
    };
    std::array<Blob, kBlobs> blobs_;
    std::array<Star, kStars> stars_;
};

void PaintStars(Painter& p) {
    const StarSky sky(p.width(), p.height());
    sky.PaintRows(p, 0, p.height());
}

}  // namespace

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Shared() {
    static std::shared_ptr<const SpriteAtlas> atlas = Paint();
    return atlas;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Paint() {
    auto built = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    built->Build();
    return built;
}

namespace {

struct Picture {
    const char* name;
    int x, y, w, h;
    void (*paint)(Painter&);
};

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {SpriteAtlas::kStarField, 0, 0, 512, 512, PaintStars},
        {"triangle", 512, 0, 256, 256, PaintTriangle},
        {"icon_settings", 768, 0, 256, 256, PaintGear},
        {"icon_shop", 512, 256, 256, 256, PaintBag},
        {"badge_in_use", 768, 256, 256, 256, PaintBadge},
        {"toggle_on", 0, 520, 256, 154, [](Painter& p) { PaintToggle(p, true); }},
        {"toggle_off", 264, 520, 256, 154, [](Painter& p) { PaintToggle(p, false); }},
        {"missing", 528, 520, 64, 64, PaintChecker},
        {"icon_lock", 600, 520, 160, 160, PaintLock},
        {"pointer", 768, 520, 128, 128, PaintPointer},
    };
    return pictures;
}

const Picture* FindPicture(std::string_view name) {
    for (const Picture& e : Pictures())
        if (name == e.name) return &e;
    return nullptr;
}

void PaintInto(const Picture& e, std::vector<std::uint8_t>& pixels, int width) {
    Painter p(e.w, e.h);
    e.paint(p);
    p.CopyTo(pixels, width, e.x, e.y);
}

}  // namespace

namespace {

// A picture painted again, then copied into its place in bands of rows. The star field's painting is
// in pieces of its own; another picture is painted whole at the start.
class Repaint final : public PieceWork::Job {
public:
    Repaint(const Picture& e, std::vector<std::uint8_t>& pixels, int width) : e_(e), pixels_(pixels), width_(width) {
        if (std::string_view(e.name) == SpriteAtlas::kStarField) sky_ = std::make_unique<StarSky>(e.w, e.h);
    }
    int pieces() const override { return (sky_ ? 0 : 1) + bands(); }
    void Run(int piece) override {
        if (sky_) {
            // The sky a band at a time, into the same few rows: its whole canvas would be megabytes
            // of memory the page had not touched yet, which costs it as much again as the painting.
            const int from = piece * kRowsAPiece, to = std::min(e_.h, from + kRowsAPiece);
            if (!painter_) painter_ = std::make_unique<Painter>(e_.w, kRowsAPiece);
            painter_->StartBand(from);
            sky_->PaintRows(*painter_, from, to);
            painter_->CopyRowsTo(pixels_, width_, e_.x, e_.y, 0, to - from);
            return;
        }
        // The painter's canvas is made in the first piece, not with the job: it is megabytes to clear.
        if (piece == 0) {
            painter_ = std::make_unique<Painter>(e_.w, e_.h);
            e_.paint(*painter_);
            return;
        }
        const int band = (piece - 1) * kRowsAPiece;
        painter_->CopyRowsTo(pixels_, width_, e_.x, e_.y, band, std::min(e_.h, band + kRowsAPiece));
    }

private:
    int bands() const { return (e_.h + kRowsAPiece - 1) / kRowsAPiece; }
    const Picture& e_;
    std::vector<std::uint8_t>& pixels_;
    int width_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<StarSky> sky_;
};

}  // namespace

void SpriteAtlas::RepaintPicture(std::string_view name, PieceWork& work) {
    const Picture* e = FindPicture(name);
    if (!e || width_ != kAtlasSize || height_ != kAtlasSize) return;
    work.Add(std::make_unique<Repaint>(*e, pixels_, width_));
}

void SpriteAtlas::ClearPicture(std::vector<std::uint8_t>& pixels, int width, std::string_view name) {
    const Picture* e = FindPicture(name);
    if (!e || width != kAtlasSize || pixels.size() != static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4) return;
    for (int y = e->y; y < e->y + e->h; ++y)
        std::fill_n(pixels.begin() + (static_cast<std::ptrdiff_t>(y) * width + e->x) * 4, e->w * 4, std::uint8_t{0});
}

void SpriteAtlas::Build() {
    width_ = kAtlasSize;
    height_ = kAtlasSize;
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    const std::vector<Picture>& entries = Pictures();
    // Each picture has its own region: they are painted side by side where the platform has threads.
    auto paint = [this](const Picture& e) { PaintInto(e, pixels_, width_); };
#ifdef __EMSCRIPTEN__
    for (const Picture& e : entries) paint(e);
#else
    std::vector<std::future<void>> painting;
    for (const Picture& e : entries) painting.push_back(std::async(std::launch::async, paint, std::cref(e)));
    for (auto& done : painting) done.get();
#endif
    for (const Picture& e : entries) {
        SpriteInfo info;
        info.shape = SpriteShape::Texture;
        // Half a texel in, so that filtering never reaches the neighbour.
        info.uv = {(e.x + 0.5f) / width_, (e.y + 0.5f) / height_, (e.w - 1.0f) / width_, (e.h - 1.0f) / height_};
        info.known = true;
        sprites_[e.name] = info;
    }
    levels_ = HalvedLevels(pixels_, width_, height_, 4);

    sprites_["white"] = {SpriteShape::RoundedRect, {}, 0.0f, true};
    sprites_["panel"] = {SpriteShape::Panel, {}, 56.0f, true};
    sprites_["button"] = {SpriteShape::Button, {}, 0.0f, true};
}

SpriteInfo SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    if (it != sprites_.end()) return it->second;
    return {SpriteShape::RoundedRect, {}, 24.0f, false};
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : sprites_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::WithoutPixels() const {
    auto layout = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    layout->width_ = width_;
    layout->height_ = height_;
    layout->sprites_ = sprites_;
    return layout;
}

}  // namespace Platform::Render
