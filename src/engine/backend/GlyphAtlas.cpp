/*
 * Rasterizes glyphs on first use, packs them on square texture pages and hands out cached
 * placements. Find looks up the cache, then has Place reserve a spot and uploads the texels there.
 * When Place finds no room, Find clears the atlas and starts over, if possible on a larger page.
 * Each clearing raises the generation, which tells holders of old coordinates to fetch them again.
 */
#include "engine/backend/GlyphAtlas.h"

#include <algorithm>

#include "engine/Log.h"

namespace Engine {

namespace {
constexpr int PAD = 1;  // empty texels between glyphs, so filtering does not bleed
}

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

// Backends are told apart by serial, with 0 standing for none, so setting the current one again
// keeps the cache.
void GlyphAtlas::SetBackend(Backend* backend) {
    const uint64_t serial = backend ? backend->Serial() : 0;
    if (serial == _backendSerial) return;
    _pages.clear();  // the old backend's textures went with it
    _glyphs.clear();
    _backend = backend;
    _backendSerial = serial;
    _pageSize = FIRST_PAGE_SIZE;
    ++_generation;
}

// Leaves _pageSize alone, since Find doubles it right after clearing.
void GlyphAtlas::Clear() {
    if (_backend)
        for (auto& p : _pages)
            if (p.texture) _backend->DestroyTexture(p.texture);
    _pages.clear();
    _glyphs.clear();
    ++_generation;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    const int size = _pageSize;
    if (w + PAD > size || h + PAD > size) return false;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Page& p = _pages[i];
        // On a 256 page, a 10x12 glyph lands at (1, 1); the next goes to x 12, and the next shelf
        // starts at y 14.
        if (p.x + w + PAD > size) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.x = PAD;
        }
        if (p.shelfY + std::max(p.shelfHeight, h + PAD) > size) continue;
        page = int(i);
        x = p.x;
        y = p.shelfY;
        p.x += w + PAD;
        p.shelfHeight = std::max(p.shelfHeight, h + PAD);
        return true;
    }
    // Below the largest size a second page is refused, which makes Find double the page instead.
    if (_pages.size() >= size_t(MAX_PAGES) || (!_pages.empty() && size < PAGE_SIZE)) return false;
    Page p;
    p.x = PAD;
    p.shelfY = PAD;
    if (_backend) {
        p.texture = _backend->CreateTexture(size, size, nullptr).id;  // clear texels
        if (!p.texture) Log::Error("glyph atlas: a texture page could not be made");
    }
    _pages.push_back(p);
    return Place(w, h, page, x, y);
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(Font& font, char32_t c, int pixelSize, bool bold, uint32_t rgb) {
    rgb &= 0xFFFFFF;
    // Bits 0-20 hold the code point, 21-31 the size, 32 bold and 33-56 the colour.
    Key key{uint64_t(c) | uint64_t(pixelSize & 0x7FF) << 21 | uint64_t(bold) << 32 | uint64_t(rgb) << 33, font.id()};
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    Font::Bitmap bmp;
    Glyph g;
    if (font.Rasterize(c, pixelSize, bmp)) {
        int page = 0, x = 0, y = 0;
        if (!Place(bmp.width, bmp.height, page, x, y)) {
            // Full: start over, on a larger page while there is a larger one, with the glyphs
            // the next frames ask for.
            bool placed = false;
            do {
                Clear();
                if (_pageSize < PAGE_SIZE) _pageSize *= 2;
                placed = Place(bmp.width, bmp.height, page, x, y);
            } while (!placed && _pageSize < PAGE_SIZE);
            // Caches an inkless glyph, so asking again does not clear the atlas again.
            if (!placed) return _glyphs[key];
        }
        g.ink = true;
        g.texture = _pages[page].texture;
        g.width = bmp.width;
        g.height = bmp.height;
        g.left = bmp.left;
        g.top = bmp.top;
        const float size = float(_pageSize);
        g.u0 = float(x) / size;
        g.v0 = float(y) / size;
        g.u1 = float(x + bmp.width) / size;
        g.v1 = float(y + bmp.height) / size;
        if (rgb != 0xFFFFFF) {
            uint8_t cr = uint8_t(rgb >> 16), cg = uint8_t(rgb >> 8), cb = uint8_t(rgb);
            for (size_t i = 0; i + 3 < bmp.rgba.size(); i += 4) {
                bmp.rgba[i] = cr;
                bmp.rgba[i + 1] = cg;
                bmp.rgba[i + 2] = cb;
            }
        }
        if (_backend && g.texture) _backend->UpdateTexture(g.texture, x, y, bmp.width, bmp.height, bmp.rgba.data());
    }
    // The reference survives later insertions but not a clearing, which a later Find may cause.
    return _glyphs.emplace(key, g).first->second;
}

}  // namespace Engine
