// The definitions asset: parsed as the game's loader parses it, then every word looked up.
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/DefinitionBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string why;
    auto book = Pelloran::DefinitionBook::Parse(std::move(bytes), &why);
    if (!book) return 0;
    book->ForEach([&](std::string_view word, const std::vector<Pelloran::WordSense>& senses) {
        (void)Pelloran::PartOfSpeechName(senses.front().pos);
        (void)book->Lookup(word);
    });
    (void)book->Lookup("tea");
    (void)book->Lookup("");
    return 0;
}
