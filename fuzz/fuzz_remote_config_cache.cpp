// remote_config.cache.json: any bytes give a fetch time with values or a reason, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/RemoteConfigService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto cached = Platform::RemoteConfigService::ParseCache(text, error);
    if (!cached && error.empty()) __builtin_trap();
    return 0;
}
