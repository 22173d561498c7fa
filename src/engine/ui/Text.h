#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class FontStyle { Normal, Bold };

// UTF-8 text in a fontconfig font (IPA P Gothic by default). Sizes are in canvas units;
// glyphs are rasterized at the size they have on screen. Wrapping breaks Latin text at spaces
// and Japanese text between any two characters (not before closing punctuation).
class Text : public Graphic, public ILayoutElement {
public:
    ILayoutElement* AsLayoutElement() override { return this; }
    std::string text;
    std::string font;  // fontconfig family; empty: the default font
    float fontSize = 44;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;  // multiple of the font's line height

    void SetText(std::string value) { text = std::move(value); }

    // One laid-out line: byte range of `text` and its width.
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };
    // Lines for a width limit (< 0: no wrapping), at the size shown.
    std::vector<Line> LayoutLines(float maxWidth) const;
    // Height of one line at the size shown.
    float lineHeight() const;

    // The size the letters are drawn at: fontSize, or with larger text up to fontSize times the
    // text scale, as far as the text still fits its rect (a text under a LargeTextPanel keeps
    // fontSize: the panel grows instead).
    float shownSize() const;
    // The size larger text asks for, whether or not the rect has room for it.
    float wantedSize() const;
    // The height of the lines as shown (wrapped at the rect's width when wrapping is on).
    float shownHeight() const;

    // The size the text wants (at wantedSize): unwrapped width, and the height of the lines
    // wrapped at the current rect width (when wrapping is on).
    float preferredWidth() override;
    float preferredHeight() override;

    void OnPopulateMesh(VertexHelper& vh) override;
    bool SnapsToPixels() const override { return true; }

protected:
    bool MeshParametersChanged() const override;
    void OnMeshBuilt() override;

private:
    std::vector<Line> LayoutAt(float size, float maxWidth) const;
    float HeightAt(float size, float maxWidth) const;
    float ScaleFor() const;

    std::string _builtText;
    std::string _builtFont;
    float _builtSize = 0;
    FontStyle _builtStyle = FontStyle::Normal;
    TextAnchor _builtAlignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _builtWrap = HorizontalWrapMode::Wrap;
    float _builtSpacing = 1;
    uint64_t _builtAtlas = 0;
    // The last measurement, reused while nothing it depends on changed.
    mutable std::string _measuredText;
    mutable std::string _measuredFont;
    mutable float _measuredSize = -1, _measuredWidth = -2;
    mutable FontStyle _measuredStyle = FontStyle::Normal;
    mutable std::vector<Line> _measuredLines;
    // The last shown size, reused while nothing it depends on changed.
    mutable std::string _shownText;
    mutable float _shownFor = -1, _shownWidth = -1, _shownHeight = -1, _shownSize = 0;
    mutable uint64_t _shownGeneration = 0;
    mutable uint64_t _panelGeneration = 0;
    mutable bool _underPanel = false;
};

}  // namespace Engine
