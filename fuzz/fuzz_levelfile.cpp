// Level files, stage assets and the word list: parsed as the game parses them, then used.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"
#include "puzzle/StageSetting.h"
#include "puzzle/WordSet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    Pelloran::LevelData level(text, "fuzz");
    const auto& words = level.Words();
    if (!level.IsRefused()) {
        // A level that was accepted must be safe to play: lookups, a fresh record, every cell.
        Pelloran::LevelSaveData record(level);
        for (const auto& w : words) {
            (void)level.GetLevelWordData(w.Word);
            for (int32_t i = 0; i < int32_t(w.Word.size()); ++i) {
                int32_t index = 0;
                (void)level.GetLevelWordData(w.RowOf(i), w.ColOf(i), index);
                (void)level.GetLevelWordData(!w.IsVerticalOnBoard, w.RowOf(i), w.ColOf(i));
            }
        }
    }

    std::vector<std::string> problems;
    (void)Pelloran::StageSetting::Parse(text, &problems);

    Pelloran::WordSet set(text);
    (void)set.Contains("tea");
    set.ForEach([&](std::string_view w) { (void)set.Contains(w); });
    return 0;
}
