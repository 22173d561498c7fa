#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A TrueType face through SDL_ttf: layout metrics that scale linearly with the size (the same
// with or without a window), and glyph bitmaps rasterized at a given pixel size.
class Font {
public:
    // The UI font: IPA P Gothic found through fontconfig, else IPA Gothic, else a Japanese font,
    // else whatever fontconfig offers. Logs once when no font can be found; the returned font is
    // then invalid (measures zero, draws nothing).
    static Font& Default(bool bold = false);
    // Starts looking the default font up through fontconfig on another thread, so the lookup
    // overlaps the window's creation; Default waits for it. Calling it again does nothing.
    static void FindDefaultSoon();
    // The font of a fontconfig family ("": the default), opened once. A family that is not
    // installed logs one warning and gives the default font.
    static Font& ForFamily(const std::string& family, bool bold = false);
    // The font file of a family (any family when empty) for a language ("" for any), "" when
    // fontconfig has no font of that family.
    static std::string FindFontFile(const std::string& family, const std::string& lang);

    explicit Font(const std::string& path, bool bold = false);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const;
    const std::string& path() const { return _path; }
    // Tells fonts apart in caches (a serial number, never reused).
    uint32_t id() const { return _id; }

    // Metrics for a size in any unit (the font's em = size).
    float Advance(char32_t c, float size);
    float Kerning(char32_t left, char32_t right, float size);
    float LineHeight(float size);
    float Ascent(float size);
    bool HasGlyph(char32_t c);

    struct Bitmap {
        int width = 0, height = 0;
        int left = 0;  // from the pen position to the bitmap's left edge, pixels
        int top = 0;   // from the line's top (ascent) down to the bitmap's top edge, pixels
        std::vector<uint8_t> rgba;  // white, alpha coverage; trimmed to the inked box
    };
    // Rasterizes a glyph at a pixel size; false for a glyph with no ink (a space) or no font.
    bool Rasterize(char32_t c, int pixelSize, Bitmap& out);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _path;
    uint32_t _id;
};

}  // namespace Engine
