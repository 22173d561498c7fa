// The remote configuration file: any bytes give values or an error, never a crash.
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
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto values = Platform::RemoteConfigService::Parse(text, error);
    if (!values && error.empty()) __builtin_trap();
    return 0;
}
