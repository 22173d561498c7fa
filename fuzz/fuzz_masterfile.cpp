// Master files and the texts inside them: the encrypted layout, the string table, the settings.
#include <cstdint>
#include <span>
#include <string_view>

#include "core/MasterDataLoader.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes go to the string table, the settings and the master file loader in turn, so
    // each input tries all three readers.
    Mivaro::StringManager::LoadFromText(text);
    (void)Mivaro::StringManager::FindAndReplace(text, text);
    if (Mivaro::Settings::LoadFromText(text)) {
        (void)Mivaro::Settings::StoreUrl();
        (void)Mivaro::Settings::ServicesEnabled();
    }
    // The input may just have replaced the settings, which outlive this call; a known password
    // goes back in before the load.
    Mivaro::Settings::LoadFromText(R"({"save_password":"FuzzPassword0123"})");
    (void)Mivaro::MasterDataLoader::Load(std::span<const uint8_t>(data, size));
    return 0;
}
