// The save file's two layers: the encrypted bytes, and the JSON document with its reading rules.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/MasterDataLoader.h"
#include "core/Settings.h"
#include "core/UserData.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    Mivaro::Settings::LoadFromText(R"({"save_password":"FuzzPassword0123"})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto record = Mivaro::UserData::FromJson(text)) {
        // What the game writes, it must read back to the same record.
        std::string once = record->ToJson();
        auto again = Mivaro::UserData::FromJson(once);
        if (!again || again->ToJson() != once) std::abort();
    }
    (void)Mivaro::MasterDataLoader::Load(std::span<const uint8_t>(data, size));
    return 0;
}
