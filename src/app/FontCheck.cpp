/*
 * Finds the letters of the game's texts that a font lacks and words the message about them.
 */
#include "app/FontCheck.h"

#include <unordered_set>

#include "engine/Utf8.h"

namespace App {

std::u32string MissingLetters(const std::vector<std::string>& texts, const std::function<bool(char32_t)>& hasGlyph) {
    std::unordered_set<char32_t> asked;
    std::u32string missing;
    for (const std::string& text : texts) {
        for (size_t i = 0; i < text.size();) {
            const char32_t c = Engine::Utf8::Next(text, i);
            // Blanks, control characters, the wide space U+3000 and the decoder's replacement
            // character say nothing about the font.
            if (c <= 0x20 || c == 0x7F || c == 0x3000 || c == Engine::Utf8::REPLACEMENT) continue;
            // Marked before the font is asked, so a repeated letter costs one lookup and is listed
            // once.
            if (!asked.insert(c).second) continue;
            if (!hasGlyph(c)) missing.push_back(c);
        }
    }
    return missing;
}

std::string MissingFontMessage(const std::string& fontFile, const std::u32string& missing, size_t shown) {
    std::string sample;
    // Only the sample is limited: with 12 missing and `shown` at 5, five letters appear but the
    // count says 12.
    for (size_t i = 0; i < missing.size() && i < shown; ++i) {
        if (i) sample += " ";
        sample += Engine::Utf8::Encode(missing[i]);
    }
    return "the font " + (fontFile.empty() ? std::string("(none found)") : fontFile) + " cannot draw " +
           std::to_string(missing.size()) + " of the game's letters (" + sample +
           "); install a font with Japanese letters: apt-get install fonts-ipafont-gothic";
}

}  // namespace App
