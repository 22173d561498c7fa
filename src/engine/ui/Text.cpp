/*
 * Breaks UTF-8 text into lines, picks the size to draw it at under the accessibility text scale,
 * and builds one quad per visible glyph from the shared atlas. Measuring rests on LayoutAt, which
 * remembers its last result. The preferred sizes use the wanted size, so that a layout can make
 * room; shownSize then looks at the rect that came of it and takes the largest step that fits.
 * OnMeshBuilt records the values a mesh was made from, and MeshParametersChanged compares against
 * them.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/ui/LargeTextPanel.h"
#include "engine/Utf8.h"
#include "engine/backend/Font.h"
#include "engine/backend/GlyphAtlas.h"

namespace Engine {

namespace {

// 0x3000 is the full-width space of Japanese text.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool IsCJK(char32_t c) {
    // Hangul syllables are included, so Korean may break inside a word as well as at its spaces.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing marks and small kana that must not start a line.
bool NoBreakBefore(char32_t c) {
    // The ASCII marks matter for mixed text, and after a space too: in "foo !" the mark is not
    // parted from the word.
    static const char32_t list[] = {U'、', U'。', U'，', U'．', U'」', U'』', U'）', U'】', U'〕', U'〉', U'》', U'！',
                                    U'？', U'ー', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ァ',
                                    U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'・', U'：', U'；', U'～',
                                    U'!', U'?', U',', U'.', U')', U']', U'}', U':', U';'};
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}
// Opening marks that must not end a line.
bool NoBreakAfter(char32_t c) {
    static const char32_t list[] = {U'「', U'『', U'（', U'【', U'〔', U'〈', U'《', U'(', U'[', U'{'};
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

Font& FontFor(const std::string& family, FontStyle style) { return Font::ForFamily(family, style == FontStyle::Bold); }

}  // namespace

float Text::lineHeight() const { return FontFor(font, fontStyle).LineHeight(shownSize()); }

std::vector<Text::Line> Text::LayoutLines(float maxWidth) const { return LayoutAt(shownSize(), maxWidth); }

float Text::ScaleFor() const {
    const float scale = Accessibility::TextScale();
    if (scale == 1) return 1;
    // Whether a panel that grows as a whole holds it: asked again after each switch.
    if (_panelGeneration != Accessibility::Generation()) {
        _panelGeneration = Accessibility::Generation();
        _underPanel = LargeTextPanel::Under(gameObject());
    }
    // Under such a panel the text keeps its own size, or it would be enlarged twice.
    return _underPanel ? 1 : scale;
}

float Text::wantedSize() const { return fontSize * ScaleFor(); }

float Text::HeightAt(float size, float maxWidth) const {
    const size_t n = text.empty() ? 0 : LayoutAt(size, maxWidth).size();
    if (n == 0) return 0;
    // The first line counts in full and each further one adds lineSpacing: three lines of height
    // 50 at spacing 1.2 give 50 * (1 + 2.4) = 170.
    return FontFor(font, fontStyle).LineHeight(size) * (1 + float(n - 1) * lineSpacing);
}

float Text::shownSize() const {
    const float scale = ScaleFor();
    if (scale == 1 || fontSize <= 0) return fontSize;
    const RectTransform* rt = const_cast<Text*>(this)->rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    if (_shownGeneration == Accessibility::Generation() && _shownFor == fontSize && _shownText == text &&
        _shownWidth == r.width && _shownHeight == r.height && _measuredStyle == fontStyle && _measuredFont == font)
        return _shownSize;
    // The largest step up to the wanted size that keeps the letters inside the rect (the rect
    // of a text sized by its content grows to the wanted size, so it gets it all).
    float shown = fontSize;
    constexpr int STEPS = 5;
    // Tries the largest size first. With fontSize 40 and scale 1.5 the steps are 60, 56, 52, 48
    // and 44; if none fits, 40 stays.
    for (int i = STEPS; i >= 1; --i) {
        const float size = fontSize * (1 + (scale - 1) * float(i) / STEPS);
        float widest = 0;
        for (const Line& l : LayoutAt(size, wrap ? r.width : -1)) widest = std::max(widest, l.width);
        // Half a unit of slack lets a rect sized exactly to its text pass despite rounding. The
        // width needs its own test because unwrapped lines, or a single glyph wider than the rect,
        // can stick out.
        if (widest <= r.width + 0.5f && HeightAt(size, wrap ? r.width : -1) <= r.height + 0.5f) {
            shown = size;
            break;
        }
    }
    _shownGeneration = Accessibility::Generation();
    _shownFor = fontSize;
    _shownText = text;
    _shownWidth = r.width;
    _shownHeight = r.height;
    _shownSize = shown;
    return shown;
}

float Text::shownHeight() const {
    const RectTransform* rt = const_cast<Text*>(this)->rectTransform();
    const float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width : -1;
    return HeightAt(shownSize(), maxWidth);
}

std::vector<Text::Line> Text::LayoutAt(float size, float maxWidth) const {
    // Hides the member of the same name, so everything below measures at the size asked for rather
    // than the authored one.
    const float fontSize = size;
    // One result is kept. HeightAt right after a LayoutAt with the same size and width reuses it,
    // while alternating between two widths measures anew each time.
    if (_measuredText == text && _measuredSize == fontSize && _measuredStyle == fontStyle && _measuredWidth == maxWidth &&
        _measuredFont == font)
        return _measuredLines;
    Font& face = FontFor(font, fontStyle);
    std::vector<Line> lines;
    bool wrap = maxWidth >= 0;
    size_t lineStart = 0;
    float width = 0;           // of the line so far, trailing spaces included
    float trailing = 0;        // width of the trailing spaces
    size_t breakAt = 0;        // last place the line may break (0: none yet)
    float widthAtBreak = 0;    // the line's width up to there, spaces excluded
    float sinceBreak = 0;      // width from the break to here
    char32_t prev = 0;
    auto push = [&](size_t end, float w) { lines.push_back({lineStart, end, std::max(0.0f, w)}); };
    size_t i = 0;
    while (i < text.size()) {
        // The byte where c starts; Utf8::Next moves i past it. Line ranges and breaks are byte
        // offsets on character boundaries.
        size_t at = i;
        char32_t c = Utf8::Next(text, i);
        if (c == '\n') {
            // The newline belongs to neither line. A text ending in one gets an empty last line:
            // "a\n" yields two.
            push(at, width - trailing);
            lineStart = i;
            width = trailing = sinceBreak = widthAtBreak = 0;
            breakAt = 0;
            prev = 0;
            continue;
        }
        // Takes no width but stays inside the line's byte range, so OnPopulateMesh has to skip it
        // as well.
        if (c == '\r') continue;
        float adv = face.Advance(c, fontSize) + (prev ? face.Kerning(prev, c, fontSize) : 0);
        bool space = IsSpace(c);
        // Asks whether the line may break before c. Spaces never qualify, so a run of them stays
        // with the line it ends.
        if (at > lineStart && !space && prev && !NoBreakAfter(prev) && !NoBreakBefore(c) &&
            (IsSpace(prev) || IsCJK(c) || IsCJK(prev))) {
            // Noted before c is added. In "ab cd" with every advance 10, at "c" the width is 30
            // with 10 trailing, so the line would end with width 20.
            breakAt = at;
            widthAtBreak = width - trailing;
            sinceBreak = 0;
        }
        // Spaces may hang over the limit, since they are not counted in a line's width. Requiring
        // at > lineStart gives each line at least one character, even at width 0.
        if (wrap && !space && at > lineStart && width - trailing + adv > maxWidth + 0.01f) {
            if (breakAt > lineStart) {
                push(breakAt, widthAtBreak);
                lineStart = breakAt;
                // What followed the break moves to the new line. "ab cd" with advances of 10 and a
                // limit of 45 overflows at "d": the first line gets width 20, and the next starts
                // with the 10 of "c".
                width = sinceBreak;
            } else {
                // A word longer than the whole line is cut right before c.
                push(at, width - trailing);
                lineStart = at;
                width = 0;
            }
            trailing = 0;
            breakAt = 0;
            sinceBreak = 0;
        }
        width += adv;
        sinceBreak += adv;
        trailing = space ? trailing + adv : 0;
        prev = c;
    }
    // The last line has no newline to close it. Empty text gives no lines at all.
    if (!text.empty()) push(text.size(), width - trailing);
    _measuredText = text;
    _measuredSize = fontSize;
    _measuredStyle = fontStyle;
    _measuredFont = font;
    _measuredWidth = maxWidth;
    _measuredLines = lines;
    return lines;
}

float Text::preferredWidth() {
    float w = 0;
    // Unwrapped, so the longest line between newlines decides.
    for (auto& l : LayoutAt(wantedSize(), -1)) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    // Depends on the rect's present width, so a layout has to settle the width before it asks for
    // the height.
    float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width : -1;
    return HeightAt(wantedSize(), maxWidth);
}

bool Text::MeshParametersChanged() const {
    return text != _builtText || font != _builtFont || shownSize() != _builtSize || fontStyle != _builtStyle || alignment != _builtAlignment ||
           horizontalOverflow != _builtWrap || lineSpacing != _builtSpacing ||
           _builtAtlas != GlyphAtlas::Get().generation();
}

void Text::OnMeshBuilt() {
    // Each value compared in MeshParametersChanged has to be stored here, or the text would ask
    // for a new mesh again and again.
    _builtText = text;
    _builtFont = font;
    _builtSize = shownSize();
    _builtStyle = fontStyle;
    _builtAlignment = alignment;
    _builtWrap = horizontalOverflow;
    _builtSpacing = lineSpacing;
    _builtAtlas = GlyphAtlas::Get().generation();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    const float fontSize = shownSize();
    if (!rt || text.empty() || fontSize <= 0) return;
    Font& face = FontFor(font, fontStyle);
    if (!face.valid()) return;
    Rect r = rt->rect();
    auto lines = LayoutLines(horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : -1);
    float lh = lineHeight();
    float step = lh * lineSpacing;
    float total = lines.empty() ? 0 : lh + step * float(lines.size() - 1);
    int a = int(alignment);
    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2 and
    // row 1.
    int col = a % 3, row = a / 3;
    // y grows upwards, so the block starts at its top and the lines step down from there.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total * 0.5f : r.yMin() + total;

    // Glyphs are rasterized at their size on screen (the text's own scale included); quads are
    // placed on the pixel grid.
    float scale = PixelScale() * DrawnScale();
    int pixelSize = std::clamp(int(std::lround(fontSize * scale)), 1, 600);
    float unitsPerPixel = scale > 0 ? 1.0f / scale : 1.0f;
    GlyphAtlas& atlas = GlyphAtlas::Get();
    bool bold = fontStyle == FontStyle::Bold;
    // At scale 2, 10.3 becomes round(20.6) / 2 = 10.5, a whole pixel.
    auto snap = [&](float v) { return std::round(v * scale) * unitsPerPixel; };
    // The colour goes into the glyphs' texels; the vertices carry only the alpha.
    auto byte = [](float v) { return uint32_t(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    // Packed as 0xRRGGBB and passed to the atlas with each lookup: red 1, green 0.5, blue 0 gives
    // 0xFF8000.
    uint32_t rgb = byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    Color vertexColor{1, 1, 1, color.a};

    // When the atlas starts over while this text is laid out, its first glyphs point at pages
    // that are gone: lay it out again.
    for (int pass = 0; pass < 3; ++pass) {
        // Read before the first lookup, so a restart caused by any glyph of this pass shows at the
        // end.
        const uint64_t generation = atlas.generation();
        vh.Clear();
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - line.width * 0.5f : r.xMax() - line.width;
            float lineTop = snap(top - step * float(li));
            char32_t prev = 0;
            size_t i = line.begin;
            while (i < line.end) {
                char32_t c = Utf8::Next(text, i);
                if (c == '\r' || c == '\n') continue;
                // The same kerning and advances as in LayoutAt, so the drawn line is as wide as
                // the measured one that placed it.
                if (prev) x += face.Kerning(prev, c, fontSize);
                const GlyphAtlas::Glyph& g = atlas.Find(face, c, pixelSize, bold, rgb);
                // Glyphs without ink, such as spaces, only move x.
                if (g.ink) {
                    // Only the quad is snapped; x itself stays exact, so rounding does not add up
                    // along the line.
                    float x0 = snap(x) + float(g.left) * unitsPerPixel;
                    float y0 = lineTop - float(g.top) * unitsPerPixel;
                    float x1 = x0 + float(g.width) * unitsPerPixel;
                    float y1 = y0 - float(g.height) * unitsPerPixel;
                    // Set for each glyph, as neighbours may lie on different atlas pages.
                    vh.SetTexture(g.texture);
                    int v = vh.AddVert({x0, y0}, vertexColor, {g.u0, g.v0});
                    vh.AddVert({x1, y0}, vertexColor, {g.u1, g.v0});
                    vh.AddVert({x1, y1}, vertexColor, {g.u1, g.v1});
                    vh.AddVert({x0, y1}, vertexColor, {g.u0, g.v1});
                    vh.AddQuad(v, v + 1, v + 2, v + 3);
                }
                x += face.Advance(c, fontSize);
                prev = c;
            }
        }
        if (atlas.generation() == generation) break;
    }
}

}  // namespace Engine
