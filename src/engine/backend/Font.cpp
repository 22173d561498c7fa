/*
 * Finds font files through fontconfig, opens them with SDL_ttf and answers two kinds of question:
 * how wide and high text is, and what a glyph looks like in pixels. Each Font can hold two faces
 * of the same file. The layout face stays at one size and its metrics are kept as fractions of the
 * em; the raster face is opened by the first Rasterize and resized on demand. Default and
 * ForFamily hand out shared fonts that live until the program ends. Measuring fills caches and
 * rasterizing changes the face without a lock, so a font must not be used by two threads at once.
 */
#include "engine/backend/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <future>
#include <mutex>
#include <map>
#include <unordered_map>

#include "engine/Log.h"

namespace Engine {

namespace {
// Layout metrics come from one large size and scale linearly, so measuring does not depend on the
// window size, and the integer metrics of SDL_ttf round away to nothing.
constexpr int LAYOUT_SIZE = 256;
}  // namespace

struct Font::Impl {
    TTF_Font* layout = nullptr;
    // One face rasterizes every size, switched as glyphs ask: the atlas keeps each glyph once,
    // and a face per size would read the font file again and keep its tables once more.
    TTF_Font* raster = nullptr;
    int rasterSize = 0;
    std::unordered_map<char32_t, float> advances;  // em fractions
    std::unordered_map<uint64_t, float> kerning;   // em fractions
    float lineSkip = 0, ascent = 0;                // em fractions
    bool bold = false;

    // Both faces are opened here, so measuring and drawing share the same style and kerning
    // setting; bold must be set before the first call.
    TTF_Font* Open(const std::string& path, int size) {
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (!f) return nullptr;
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        TTF_SetFontKerning(f, 1);
        return f;
    }
    ~Impl() {
        if (raster) TTF_CloseFont(raster);
        if (layout) TTF_CloseFont(layout);
    }
};

namespace {
// Family names compare as fontconfig does: case and blanks do not count.
std::string FamilyKey(const std::string& s) {
    // Works byte by byte; the cast matters because bytes of a multi-byte name can be negative as
    // char, which tolower does not accept. "IPA P Gothic" and "IPAPGothic" both become
    // "ipapgothic".
    std::string k;
    for (char c : s)
        if (c != ' ' && c != '\t') k += char(std::tolower(static_cast<unsigned char>(c)));
    return k;
}
}  // namespace

std::string Font::FindFontFile(const std::string& family, const std::string& lang) {
    // A private configuration, freed afterwards: nothing of fontconfig stays alive.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pat = FcPatternCreate();
    if (!pat) {
        FcConfigDestroy(config);
        return {};
    }
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!lang.empty()) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    // The match needs both steps first: the configuration's own rules, then defaults for what the
    // pattern leaves unset.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    std::string path;
    if (match) {
        // fontconfig always offers its closest font; a named family must really be that family.
        bool named = family.empty();
        // A font can carry several family names, for instance one per language, so they are tried
        // in turn until one fits.
        FcChar8* name = nullptr;
        for (int i = 0; !named && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            named = name && FamilyKey(reinterpret_cast<char*>(name)) == FamilyKey(family);
        FcChar8* file = nullptr;
        if (named && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<char*>(file);
        // The name and file strings belong to the match, so the path has to be copied out before
        // this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    // A listed file that is no longer there counts as no font; the error_code overload keeps a
    // failed check from throwing.
    std::error_code ec;
    if (!path.empty() && !std::filesystem::is_regular_file(path, ec)) path.clear();
    return path;
}

namespace {
std::string FindDefaultFontFile() {
    // The proportional IPA P Gothic sets Latin letters far better than the monospaced one.
    std::string p = Font::FindFontFile("IPAPGothic", "ja");
    if (p.empty()) p = Font::FindFontFile("IPAGothic", "ja");
    // Without a family name the language only steers the ranking: FindFontFile accepts whatever
    // fontconfig puts closest.
    if (p.empty()) p = Font::FindFontFile("", "ja");
    if (p.empty()) p = Font::FindFontFile("", "");
    if (p.empty()) Log::Error("no font found through fontconfig (install fonts-ipafont-gothic); text will not be drawn");
    return p;
}

// Holds no result until FindDefaultSoon has stored one, and get must not be called on it before
// that.
std::shared_future<std::string>& DefaultLookup() {
    static std::shared_future<std::string> lookup;
    return lookup;
}
}  // namespace

void Font::FindDefaultSoon() {
    static std::once_flag once;
    // call_once makes a concurrent caller wait until the future is stored, so it can be read right
    // afterwards. The async policy forces a thread of its own; the default policy could put the
    // work off until get.
    std::call_once(once, [] { DefaultLookup() = std::async(std::launch::async, FindDefaultFontFile).share(); });
}

Font& Font::Default(bool bold) {
    // Starting the lookup here makes an earlier FindDefaultSoon optional; get blocks until the
    // path is known. The first call opens both weights, whichever was asked for.
    static std::string path = [] {
        FindDefaultSoon();
        return DefaultLookup().get();
    }();
    static Font regular(path, false);
    static Font boldFont(path, true);
    return bold ? boldFont : regular;
}

Font& Font::ForFamily(const std::string& family, bool bold) {
    if (family.empty()) return Default(bold);
    // One font per family and weight, made on first use; a family fontconfig lacks is the default.
    static std::map<std::string, std::unique_ptr<Font>> fonts[2];
    // Shared by both weights, so a family is looked up, and warned about when missing, once and
    // not once per weight.
    static std::map<std::string, std::string> paths;
    std::string key = FamilyKey(family);
    auto& byFamily = fonts[bold ? 1 : 0];
    auto it = byFamily.find(key);
    if (it == byFamily.end()) {
        auto p = paths.find(key);
        if (p == paths.end()) {
            std::string path = FindFontFile(family, "");
            if (path.empty()) Log::Warning("font family \"" + family + "\" not found; using the default font");
            p = paths.emplace(key, path).first;
        }
        // Null means "use the default" and is cached like a font. It covers a family that was not
        // found, one that resolves to the default font's file and, after the check below, a file
        // that does not open, so none of them is tried again.
        auto font = p->second.empty() || p->second == Default(bold).path() ? nullptr
                                                                             : std::make_unique<Font>(p->second, bold);
        if (font && !font->valid()) font.reset();
        it = byFamily.emplace(key, std::move(font)).first;
    }
    return it->second ? *it->second : Default(bold);
}

// Opens the layout face only. After an early return the object can still be called, but it is not
// valid and its metrics are 0. Serials start at 1.
Font::Font(const std::string& path, bool bold) : _impl(std::make_unique<Impl>()), _path(path) {
    static std::atomic<uint32_t> serial{0};
    _id = ++serial;
    _impl->bold = bold;
    if (path.empty()) return;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("the font library could not start: ") + TTF_GetError());
        return;
    }
    _impl->layout = _impl->Open(path, LAYOUT_SIZE);
    if (!_impl->layout) {
        Log::Error("font " + path + " could not be opened: " + TTF_GetError());
        return;
    }
    // Hinting would fit the outlines to the pixel grid of this one size, and the metrics would
    // then not scale to others.
    TTF_SetFontHinting(_impl->layout, TTF_HINTING_NONE);
    _impl->lineSkip = float(TTF_FontLineSkip(_impl->layout)) / LAYOUT_SIZE;
    _impl->ascent = float(TTF_FontAscent(_impl->layout)) / LAYOUT_SIZE;
}

// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Font::~Font() = default;

bool Font::valid() const { return _impl->layout != nullptr; }

bool Font::HasGlyph(char32_t c) { return valid() && TTF_GlyphIsProvided32(_impl->layout, Uint32(c)) != 0; }

float Font::Advance(char32_t c, float size) {
    if (!valid()) return 0;
    auto it = _impl->advances.find(c);
    if (it == _impl->advances.end()) {
        int minx, maxx, miny, maxy, adv = 0;
        // A glyph without metrics is cached with width 0, so the face is not asked again.
        if (TTF_GlyphMetrics32(_impl->layout, Uint32(c), &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        // An advance of 128 at layout size 256 is stored as 0.5, which gives 10 at size 20.
        it = _impl->advances.emplace(c, float(adv) / LAYOUT_SIZE).first;
    }
    return it->second * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) {
    // Codes below 0x20 are control characters, such as a line feed, and take no part in kerning.
    if (!valid() || left < 0x20 || right < 0x20) return 0;
    // The left character takes the upper 32 bits, so "AV" has the key 0x0000004100000056 and "VA"
    // has an entry of its own.
    uint64_t key = uint64_t(left) << 32 | uint64_t(right);
    auto it = _impl->kerning.find(key);
    if (it == _impl->kerning.end()) {
        int k = TTF_GetFontKerningSizeGlyphs32(_impl->layout, Uint32(left), Uint32(right));
        it = _impl->kerning.emplace(key, float(k) / LAYOUT_SIZE).first;
    }
    return it->second * size;
}

float Font::LineHeight(float size) { return _impl->lineSkip * size; }
float Font::Ascent(float size) { return _impl->ascent * size; }

// Renders the glyph, finds the box of its non-transparent pixels and copies only that. The output
// is emptied first, so it stays empty whenever false is returned.
bool Font::Rasterize(char32_t c, int pixelSize, Bitmap& out) {
    out = {};
    if (!valid() || pixelSize <= 0) return false;
    if (!_impl->raster) {
        _impl->raster = _impl->Open(_path, pixelSize);
        if (!_impl->raster) {
            Log::Error("font " + _path + " could not be opened at size " + std::to_string(pixelSize));
            return false;
        }
        TTF_SetFontHinting(_impl->raster, TTF_HINTING_LIGHT);
        _impl->rasterSize = pixelSize;
    } else if (_impl->rasterSize != pixelSize) {
        if (TTF_SetFontSize(_impl->raster, pixelSize) != 0) {
            Log::Error("font " + _path + " could not be set to size " + std::to_string(pixelSize));
            return false;
        }
        // Recorded only after the face accepted the size, so a failed change is tried again by the
        // next call.
        _impl->rasterSize = pixelSize;
    }
    TTF_Font* f = _impl->raster;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, Uint32(c), &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(c), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    SDL_Surface* conv = s;
    // The alpha lookup below reads the top byte of a 32-bit pixel, which is right for this format
    // only.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!conv) return false;
    }
    SDL_LockSurface(conv);
    const auto* px = static_cast<const uint8_t*>(conv->pixels);
    // Rows are stepped by pitch, in bytes, because a surface row can be longer than its pixels.
    auto alphaAt = [&](int x, int y) { return uint8_t(reinterpret_cast<const Uint32*>(px + y * conv->pitch)[x] >> 24); };
    // The box starts inside out; if no pixel has alpha, x1 stays -1 and the glyph has no ink.
    int x0 = conv->w, y0 = conv->h, x1 = -1, y1 = -1;
    for (int y = 0; y < conv->h; ++y)
        for (int x = 0; x < conv->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    bool ink = x1 >= 0;
    if (ink) {
        // Both edges are inclusive: ink in columns 3 to 12 and rows 8 to 23 gives a 10 by 16
        // bitmap with top 8.
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        // The rendered surface starts at the pen, moved left for glyphs that reach behind it.
        out.left = std::min(0, minx) + x0;
        out.top = y0;
        out.rgba.resize(size_t(out.width) * out.height * 4);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                uint8_t* d = &out.rgba[(size_t(y) * out.width + x) * 4];
                d[0] = d[1] = d[2] = 255;
                d[3] = alphaAt(x0 + x, y0 + y);
            }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return ink;
}

}  // namespace Engine
