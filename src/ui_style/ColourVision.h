#pragma once
#include "engine/Math.h"

// How colours look to the common colour-vision deficiencies, and how far apart two colours
// look: the palette is checked against them (each state is also shown by shape or text).
namespace Style {

enum class ColourVision { Typical, Protanopia, Deuteranopia, Tritanopia };

// The colour as a person with that deficiency sees it (full severity, Machado, Oliveira and
// Fernandes 2009, on linear sRGB); alpha kept.
Engine::Color SeenWith(ColourVision vision, Engine::Color c);
// The CIE 1976 colour difference of two opaque sRGB colours (about 2 is just noticeable; 10 and
// more tell two fills apart at a glance).
float ColourDifference(Engine::Color a, Engine::Color b);

}  // namespace Style
