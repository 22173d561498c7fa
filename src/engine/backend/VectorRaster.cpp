#include "engine/backend/VectorRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Engine::VectorRaster {

namespace {

// Bumped whenever the way bands are laid out changes the texels (kept rasters then go stale).
constexpr int LAYOUT = 1;

struct Attribute {
    std::string_view name, value;
    size_t from = 0, to = 0;  // the attribute's text in the document, its leading space included
};

struct RootTag {
    size_t from = 0, to = 0;  // "<svg" up to and including ">"
    std::vector<Attribute> attributes;
    const Attribute* Find(std::string_view name) const {
        for (const auto& a : attributes)
            if (a.name == name) return &a;
        return nullptr;
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The root element's start tag and its attributes; false when it is not a plain one.
bool ReadRoot(std::string_view doc, RootTag& tag) {
    size_t at = doc.find("<svg");
    while (at != std::string_view::npos && at + 4 < doc.size() && !IsSpace(doc[at + 4]) && doc[at + 4] != '>')
        at = doc.find("<svg", at + 4);
    if (at == std::string_view::npos || at + 4 >= doc.size()) return false;
    tag.from = at;
    size_t i = at + 4;
    for (;;) {
        const size_t space = i;
        while (i < doc.size() && IsSpace(doc[i])) ++i;
        if (i >= doc.size()) return false;
        if (doc[i] == '>') {
            tag.to = i + 1;
            return true;
        }
        if (doc[i] == '/') return false;  // an empty root draws nothing
        const size_t nameFrom = i;
        while (i < doc.size() && !IsSpace(doc[i]) && doc[i] != '=' && doc[i] != '>' && doc[i] != '/') ++i;
        const std::string_view name = doc.substr(nameFrom, i - nameFrom);
        while (i < doc.size() && IsSpace(doc[i])) ++i;
        if (name.empty() || i >= doc.size() || doc[i] != '=') return false;
        ++i;
        while (i < doc.size() && IsSpace(doc[i])) ++i;
        if (i >= doc.size() || (doc[i] != '"' && doc[i] != '\'')) return false;
        const char quote = doc[i++];
        const size_t valueFrom = i;
        while (i < doc.size() && doc[i] != quote) ++i;
        if (i >= doc.size()) return false;
        tag.attributes.push_back({name, doc.substr(valueFrom, i - valueFrom), space, i + 1});
        ++i;
    }
}

// A plain number (optionally in px) and nothing else.
bool Length(std::string_view text, double& value) {
    std::string s(text);
    while (!s.empty() && IsSpace(s.back())) s.pop_back();
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
    if (s.empty()) return false;
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    while (end && *end && IsSpace(*end)) ++end;
    return end && *end == 0 && std::isfinite(value) && value > 0;
}

bool ViewBox(std::string_view text, double box[4]) {
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = ' ';
    const char* p = s.c_str();
    for (int k = 0; k < 4; ++k) {
        char* end = nullptr;
        box[k] = std::strtod(p, &end);
        if (end == p || !std::isfinite(box[k])) return false;
        p = end;
    }
    while (*p && IsSpace(*p)) ++p;
    return *p == 0 && box[2] > 0 && box[3] > 0;
}

// What a band needs of the document: its own size and the view box drawn into it.
struct Geometry {
    RootTag tag;
    double width = 0, height = 0;
    double view[4] = {0, 0, 0, 0};
};

bool ReadGeometry(std::string_view doc, Geometry& g) {
    if (doc.find('%') != std::string_view::npos) return false;  // lengths that follow the view box
    if (!ReadRoot(doc, g.tag) || g.tag.Find("preserveAspectRatio")) return false;
    const Attribute* w = g.tag.Find("width");
    const Attribute* h = g.tag.Find("height");
    if (!w || !h || !Length(w->value, g.width) || !Length(h->value, g.height)) return false;
    if (const Attribute* vb = g.tag.Find("viewBox")) {
        if (!ViewBox(vb->value, g.view)) return false;
        // A view box of another shape would be centred in the document's size: drawn whole.
        if (std::fabs(g.view[2] / g.view[3] - g.width / g.height) > 1e-6 * (g.width / g.height)) return false;
    } else {
        g.view[2] = g.width;
        g.view[3] = g.height;
    }
    return true;
}

std::string Number(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// How a raster of `width` × `height` texels maps the view box: stretched to the box when it is the
// box (within a pixel of the document's aspect), else at SDL_image's one scale.
struct Scale {
    double x = 1, y = 1;
};
Scale ScaleOf(const Geometry& g, int boxWidth, int boxHeight, int width, int height) {
    if (boxWidth > 0 && boxHeight > 0 && width == boxWidth && height == boxHeight)
        return {double(width) / g.view[2], double(height) / g.view[3]};
    const float own = boxWidth > 0 && boxHeight > 0
                          ? std::min(float(boxWidth) / float(g.width), float(boxHeight) / float(g.height))
                          : 1.0f;
    return {double(own) * g.width / g.view[2], double(own) * g.height / g.view[3]};
}

std::string BandOf(std::string_view doc, const Geometry& g, Scale scale, int y0, int y1) {
    std::string tag = "<svg";
    for (const auto& a : g.tag.attributes)
        if (a.name != "width" && a.name != "height" && a.name != "viewBox") tag.append(doc.substr(a.from, a.to - a.from));
    tag += " width=\"" + Number(g.view[2] * scale.x) + "\" height=\"" + std::to_string(y1 - y0) + "\" viewBox=\"" +
           Number(g.view[0]) + " " + Number(g.view[1] + double(y0) / scale.y) + " " + Number(g.view[2]) + " " +
           Number(double(y1 - y0) / scale.y) + "\" preserveAspectRatio=\"none\">";
    std::string out;
    out.reserve(doc.size() + 64);
    out.append(doc.substr(0, g.tag.from));
    out += tag;
    out.append(doc.substr(g.tag.to));
    return out;
}

// SDL_image's surface as RGBA8 rows into `dst` (rows of `width` texels); false when its size is not
// `width` × `rows`.
bool CopySurface(SDL_Surface* s, int width, int rows, uint8_t* dst) {
    if (!s) return false;
    bool ok = s->w == width && s->h == rows;
    if (ok) {
        if (s->format->format == SDL_PIXELFORMAT_RGBA32) {
            for (int y = 0; y < rows; ++y)
                std::memcpy(dst + size_t(y) * size_t(width) * 4, static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                            size_t(width) * 4);
        } else {
            ok = SDL_ConvertPixels(width, rows, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, dst, width * 4) == 0;
        }
    }
    SDL_FreeSurface(s);
    return ok;
}

SDL_Surface* Load(const void* data, size_t size, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
}

// The whole document in one piece, as SDL_image sizes it, then snapped to the box.
bool RasterizeWhole(const std::vector<uint8_t>& svg, int boxWidth, int boxHeight, RgbaImage& out) {
    SDL_Surface* s = Load(svg.data(), svg.size(), boxWidth, boxHeight);
    if (!s || s->w <= 0 || s->h <= 0) {
        if (s) SDL_FreeSurface(s);
        return false;
    }
    int w = s->w, h = s->h;
    out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    if (!CopySurface(s, w, h, out.rgba.data())) return false;
    Backend::SnapToBox(out.rgba, w, h, boxWidth, boxHeight);
    out.width = w;
    out.height = h;
    return true;
}

}  // namespace

void FitToBox(double ownWidth, double ownHeight, int boxWidth, int boxHeight, int& width, int& height) {
    if (boxWidth <= 0 || boxHeight <= 0) {
        width = int(std::ceil(float(ownWidth)));
        height = int(std::ceil(float(ownHeight)));
        return;
    }
    // In single precision, as SDL_image scales.
    const float scale = std::min(float(boxWidth) / float(ownWidth), float(boxHeight) / float(ownHeight));
    width = std::max(1, int(std::ceil(float(ownWidth) * scale)));
    height = std::max(1, int(std::ceil(float(ownHeight) * scale)));
    if (std::abs(width - boxWidth) <= 1 && std::abs(height - boxHeight) <= 1) {
        width = boxWidth;
        height = boxHeight;
    }
}

bool OwnSize(std::string_view svg, double& width, double& height) {
    Geometry g;
    if (!ReadGeometry(svg, g)) return false;
    width = g.width;
    height = g.height;
    return true;
}

std::optional<std::string> Band(std::string_view svg, int boxWidth, int boxHeight, int y0, int y1) {
    Geometry g;
    if (boxWidth < 0 || boxHeight < 0 || !ReadGeometry(svg, g)) return std::nullopt;
    int width = 0, height = 0;
    FitToBox(g.width, g.height, boxWidth, boxHeight, width, height);
    if (y0 < 0 || y1 > height || y0 >= y1) return std::nullopt;
    return BandOf(svg, g, ScaleOf(g, boxWidth, boxHeight, width, height), y0, y1);
}

int DefaultThreads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

bool Rasterize(const std::vector<uint8_t>& svg, int boxWidth, int boxHeight, RgbaImage& out, int threads) {
    out = {};
    if (!Backend::IsVectorImage(svg) || boxWidth < 0 || boxHeight < 0) return false;
    const std::string_view doc(reinterpret_cast<const char*>(svg.data()), svg.size());
    Geometry g;
    if (!ReadGeometry(doc, g)) return RasterizeWhole(svg, boxWidth, boxHeight, out);
    int width = 0, height = 0;
    FitToBox(g.width, g.height, boxWidth, boxHeight, width, height);
    if (size_t(width) * size_t(height) > (size_t(1) << 26)) return false;  // 256 MB of texels: not art
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    const Scale scale = ScaleOf(g, boxWidth, boxHeight, width, height);
    const int bands = (height + BAND_ROWS - 1) / BAND_ROWS;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (int b = next++; b < bands && !failed; b = next++) {
            const int y0 = b * BAND_ROWS, y1 = std::min(height, y0 + BAND_ROWS);
            const std::string band = BandOf(doc, g, scale, y0, y1);
            SDL_Surface* s = Load(band.data(), band.size(), 0, 0);
            if (!CopySurface(s, width, y1 - y0, out.rgba.data() + size_t(y0) * size_t(width) * 4)) failed = true;
        }
    };
    std::vector<std::thread> helpers;
    const int extra = std::clamp(threads, 1, bands) - 1;
    try {
        for (int i = 0; i < extra; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had: the rest on this one.
    }
    work();
    for (auto& t : helpers) t.join();
    // A band SDL_image did not draw at its size (a rounding of the document's own numbers): the
    // document in one piece, as it is drawn without bands.
    if (failed) return RasterizeWhole(svg, boxWidth, boxHeight, out);
    out.width = width;
    out.height = height;
    return true;
}

std::string Name() {
    SDL_version v;
    SDL_IMAGE_VERSION(&v);
    const SDL_version* linked = IMG_Linked_Version();
    if (linked) v = *linked;
    return "SDL_image " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch) +
           ", bands of " + std::to_string(BAND_ROWS) + " rows, layout " + std::to_string(LAYOUT);
}

}  // namespace Engine::VectorRaster
