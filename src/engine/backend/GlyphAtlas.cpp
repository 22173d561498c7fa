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

void GlyphAtlas::SetBackend(Backend* backend) {
    const uint64_t serial = backend ? backend->Serial() : 0;
    if (serial == _backendSerial) return;
    _pages.clear();  // the old backend's textures went with it
    _glyphs.clear();
    _backend = backend;
    _backendSerial = serial;
    ++_generation;
}

void GlyphAtlas::Clear() {
    if (_backend)
        for (auto& p : _pages)
            if (p.texture) _backend->DestroyTexture(p.texture);
    _pages.clear();
    _glyphs.clear();
    ++_generation;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + PAD > PAGE_SIZE || h + PAD > PAGE_SIZE) return false;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Page& p = _pages[i];
        if (p.x + w + PAD > PAGE_SIZE) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.x = PAD;
        }
        if (p.shelfY + std::max(p.shelfHeight, h + PAD) > PAGE_SIZE) continue;
        page = int(i);
        x = p.x;
        y = p.shelfY;
        p.x += w + PAD;
        p.shelfHeight = std::max(p.shelfHeight, h + PAD);
        return true;
    }
    if (_pages.size() >= size_t(MAX_PAGES)) return false;
    Page p;
    p.x = PAD;
    p.shelfY = PAD;
    if (_backend) {
        std::vector<uint8_t> zeros(size_t(PAGE_SIZE) * PAGE_SIZE * 4, 0);
        p.texture = _backend->CreateTexture(PAGE_SIZE, PAGE_SIZE, zeros.data()).id;
        if (!p.texture) Log::Error("glyph atlas: a texture page could not be made");
    }
    _pages.push_back(p);
    return Place(w, h, page, x, y);
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(Font& font, char32_t c, int pixelSize, bool bold, uint32_t rgb) {
    rgb &= 0xFFFFFF;
    Key key{uint64_t(c) | uint64_t(pixelSize & 0x7FF) << 21 | uint64_t(bold) << 32 | uint64_t(rgb) << 33, font.id()};
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    Font::Bitmap bmp;
    Glyph g;
    if (font.Rasterize(c, pixelSize, bmp)) {
        int page = 0, x = 0, y = 0;
        if (!Place(bmp.width, bmp.height, page, x, y)) {
            // Full: start over with the glyphs the next frames ask for.
            Clear();
            if (!Place(bmp.width, bmp.height, page, x, y)) return _glyphs[key];
        }
        g.ink = true;
        g.texture = _pages[page].texture;
        g.width = bmp.width;
        g.height = bmp.height;
        g.left = bmp.left;
        g.top = bmp.top;
        g.u0 = float(x) / PAGE_SIZE;
        g.v0 = float(y) / PAGE_SIZE;
        g.u1 = float(x + bmp.width) / PAGE_SIZE;
        g.v1 = float(y + bmp.height) / PAGE_SIZE;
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
    return _glyphs.emplace(key, g).first->second;
}

}  // namespace Engine
