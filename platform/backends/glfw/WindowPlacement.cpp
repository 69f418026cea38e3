// The window's first size, its remembered place and the file that keeps it.
#include "platform/backends/glfw/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/JsonDocument.h"
#include "platform/JsonWriter.h"

namespace Platform::Desktop {

namespace fs = std::filesystem;

// Works out the window's rectangle and keeps it in a small JSON file. DefaultPath names that file,
// or gives an empty path without either environment variable, which Load treats as nothing saved.
// Save writes the file; OnScreen then fits a loaded rectangle to the given work areas and falls
// back on First when its centre lies on none of them. Windows and work areas share the one struct,
// x and y being the top left corner.
std::string WindowPlacement::DefaultPath() {
    fs::path folder;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        folder = fs::path(xdg);
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".config";
    else
        return {};
    return (folder / "lumora" / "window.json").string();
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::string& path, std::string* problem) {
    std::error_code ec;
    // No saved file is an ordinary first run, so `problem` stays untouched, unlike in the failures
    // below.
    if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        if (problem) *problem = "cannot read " + path;
        return std::nullopt;
    }
    const auto json = JsonDocument::Parse(text.str());
    WindowPlacement p;
    int* fields[] = {&p.x, &p.y, &p.width, &p.height};
    const char* names[] = {"x", "y", "width", "height"};
    if (!json || !json->Root().IsObject()) {
        if (problem) *problem = path + " is not a JSON object";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field = json->Root().Find(names[i]);
        const std::int64_t value = field ? field->AsInteger() : 0;
        // Negative positions are valid, as a screen may lie left of or above the main one. The
        // limit of a million keeps the cast to int exact and sums such as x + width / 2 far from
        // overflow.
        if (!field || !field->IsInteger() || value < -1000000 || value > 1000000) {
            if (problem) *problem = path + " has no whole number \"" + names[i] + "\"";
            return std::nullopt;
        }
        *fields[i] = static_cast<int>(value);
    }
    if (p.width <= 0 || p.height <= 0) {
        if (problem) *problem = path + " holds an empty window";
        return std::nullopt;
    }
    return p;
}

bool WindowPlacement::Save(const std::string& path, std::string* error) const {
    std::error_code ec;
    const fs::path file(path);
    // The error code is not looked at: if the folder cannot be made, opening the file below fails
    // and is reported.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Written beside the target so that the rename stays within one file system and replaces the
    // old file in one step; a write that fails here leaves the old one whole.
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        // In the order of the names, as the file has always been written.
        JsonWriter json;
        json.BeginObject();
        json.Key("height").Integer(height);
        json.Key("width").Integer(width);
        json.Key("x").Integer(x);
        json.Key("y").Integer(y);
        out << json.EndObject().text() << '\n';
        if (!out) {
            if (error) *error = "cannot write " + part.string();
            fs::remove(part, ec);
            return false;
        }
    }
    // Comes after the block above, whose end closes the stream and flushes what it still buffers.
    fs::rename(part, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path + " (" + ec.message() + ")";
        fs::remove(part, ec);
        return false;
    }
    return true;
}

WindowPlacement WindowPlacement::First(const WindowPlacement& area) {
    double height = std::floor(area.height * kFirstHeightShare);
    double width = std::floor(height * kAspect);
    // Height leads, but in a narrow area the width becomes the limit and the height is derived
    // from it again, which keeps the shape.
    if (width > area.width * kFirstHeightShare) {
        width = std::floor(area.width * kFirstHeightShare);
        height = std::floor(width / kAspect);
    }
    WindowPlacement p;
    p.width = std::max(static_cast<int>(width), kMinimumWidth);
    p.height = std::max(static_cast<int>(height), kMinimumHeight);
    // Centres within the area: with x 100, width 1920 and a window 500 wide, 100 + 1420 / 2 = 810.
    // Where the minimum size exceeds the area, the difference is negative and the window overhangs
    // both sides.
    p.x = area.x + (area.width - p.width) / 2;
    p.y = area.y + (area.height - p.height) / 2;
    return p;
}

WindowPlacement WindowPlacement::OnScreen(const std::vector<WindowPlacement>& areas) const {
    if (areas.empty()) return *this;
    const int cx = x + width / 2, cy = y + height / 2;
    for (const WindowPlacement& area : areas) {
        // The far edges are excluded, so adjoining areas never both claim a centre. A window at x
        // 1800, 400 wide, has its centre at 2000: an area from 0 to 1920 passes it on to the one
        // starting at 1920, where x is clamped to 1920.
        if (cx < area.x || cy < area.y || cx >= area.x + area.width || cy >= area.y + area.height) continue;
        WindowPlacement p = *this;
        // std::clamp needs its upper bound not below the lower, hence the max for areas smaller
        // than the minimum size. The position is clamped after the size because it depends on it;
        // a window wider than its area starts at the left edge.
        p.width = std::clamp(width, kMinimumWidth, std::max(area.width, kMinimumWidth));
        p.height = std::clamp(height, kMinimumHeight, std::max(area.height, kMinimumHeight));
        p.x = std::clamp(x, area.x, std::max(area.x, area.x + area.width - p.width));
        p.y = std::clamp(y, area.y, std::max(area.y, area.y + area.height - p.height));
        return p;
    }
    return First(areas.front());
}

}  // namespace Platform::Desktop
