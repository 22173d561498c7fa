#pragma once
#include <functional>
#include <string>
#include <vector>

namespace App {

// Whether the UI font can draw the game's texts: a Latin-only font draws every Japanese letter
// as a box. The letters of the texts the font lacks, each once, in the order met (spaces and
// control characters are not asked for).
std::u32string MissingLetters(const std::vector<std::string>& texts, const std::function<bool(char32_t)>& hasGlyph);

// The line to print when letters are missing, naming the font and the package to install.
std::string MissingFontMessage(const std::string& fontFile, const std::u32string& missing, size_t shown = 5);

}  // namespace App
