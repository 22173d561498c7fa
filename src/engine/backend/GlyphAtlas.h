#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/Font.h"

namespace Engine {

// Glyph bitmaps packed in shelves on texture pages of one backend. When the pages fill up the
// atlas starts over and bumps its generation, so texts rebuild their meshes.
class GlyphAtlas {
public:
    static GlyphAtlas& Get();
    // Pages start small and double (starting over) while one page is enough, so the atlas stays
    // the size of what the screens use; then further pages of the largest size follow.
    static constexpr int FIRST_PAGE_SIZE = 256;
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int MAX_PAGES = 8;

    struct Glyph {
        bool ink = false;
        TextureId texture = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0, left = 0, top = 0;  // pixels, as Font::Bitmap
    };
    // The glyph of a font at a pixel size, rasterized and packed on first use, its texels in
    // `rgb` (0xRRGGBB; white by default). Pre-coloured glyphs draw without colour modulation,
    // the slow path of software blitting.
    const Glyph& Find(Font& font, char32_t c, int pixelSize, bool bold, uint32_t rgb = 0xFFFFFF);

    // Uses `backend` from now on (nullptr: none; glyphs then carry no texture).
    void SetBackend(Backend* backend);
    Backend* backend() const { return _backend; }
    uint64_t backendSerial() const { return _backendSerial; }
    // Forgets every glyph (and frees the pages when the backend is still there).
    void Clear();
    uint64_t generation() const { return _generation; }
    size_t pageCount() const { return _pages.size(); }
    int pageSize() const { return _pageSize; }
    TextureId pageTexture(size_t page) const { return page < _pages.size() ? _pages[page].texture : 0; }
    size_t glyphCount() const { return _glyphs.size(); }

private:
    struct Page {
        TextureId texture = 0;
        int shelfY = 0, shelfHeight = 0, x = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    Backend* _backend = nullptr;
    int _pageSize = FIRST_PAGE_SIZE;
    uint64_t _backendSerial = 0;
    std::vector<Page> _pages;
    struct Key {
        uint64_t glyph;  // code point, size, weight, colour
        uint32_t font;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.glyph ^ (uint64_t(k.font) * 0x9E3779B97F4A7C15ull)); }
    };
    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
    uint64_t _generation = 1;
};

}  // namespace Engine
