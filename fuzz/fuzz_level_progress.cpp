// level_progress.json: any bytes give the levels' entries or a reason, never a crash; an entry that
// fits a level gives its record, which reads back the same from its own text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelProgressStore.h"

namespace {
// A grid level and a list level of the shipped game, so that entries can fit them.
std::shared_ptr<Pelloran::LevelData> g_levels[2];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    Engine::Resources::SetRoot(WI_SOURCE_DIR "/assets");
    const char* paths[] = {"Levels/area_1/task_0/level_00.json", "Levels/area_1/task_5/level_06.json"};
    for (int i = 0; i < 2; ++i)
        if (auto text = Engine::Resources::LoadText(paths[i])) g_levels[i] = std::make_shared<Pelloran::LevelData>(*text, paths[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto entries = Pelloran::LevelProgressStore::ParseEntries(text, &problem);
    if (!entries) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    if (entries->size() > Pelloran::LevelProgressStore::MAX_LEVELS) __builtin_trap();
    for (const auto& [id, entry] : *entries) {
        for (const auto& level : g_levels) {
            if (!level || level->IsRefused()) continue;
            auto record = Pelloran::LevelProgressStore::FromJson(entry, *level);
            if (!record) continue;
            auto again = Pelloran::LevelProgressStore::FromJson(Pelloran::LevelProgressStore::ToJson(*level, *record), *level);
            if (!again || again->foundWords != record->foundWords || again->characterGrid != record->characterGrid ||
                again->hintIndicesUsed != record->hintIndicesUsed || again->extraWords != record->extraWords)
                __builtin_trap();
        }
    }
    return 0;
}
