#pragma once
#include "engine/Math.h"

// Text contrast as WCAG 2 measures it: relative luminance of sRGB colours, the contrast ratio
// of two colours, and the AA minimum a text needs for its size.
namespace Style {

// Relative luminance of a colour's sRGB channels (alpha ignored): 0 for black, 1 for white.
float RelativeLuminance(Engine::Color c);
// (lighter + 0.05) / (darker + 0.05): from 1 (same) to 21 (black on white).
float ContrastRatio(Engine::Color a, Engine::Color b);
// `top` drawn with its alpha over an opaque `behind`.
Engine::Color Over(Engine::Color top, Engine::Color behind);

// WCAG's large text is 18 pt, or 14 pt bold, where body text is 12 pt: the same steps above
// our body size (Type::BODY) make a text large.
bool IsLargeText(float size, bool bold);
// The AA minimum: 3:1 for large text, 4.5:1 for the rest.
float RequiredContrast(float size, bool bold);

// The fill darkened in steps (its hue kept) until white text on it reaches `ratio`; a fill
// that already reaches it comes back as it is. Task colours come from the stage data, so the
// fills behind white letters are made readable where they are used.
Engine::Color DeepenForWhiteText(Engine::Color fill, float ratio);
// The task colour behind white letters of the puzzle (strip, selected wheel letters, found
// board cells, all large bold text): deepened to 3:1. The selection line takes it too, so it
// matches the bubbles it joins.
Engine::Color LetterFill(Engine::Color task);

}  // namespace Style
