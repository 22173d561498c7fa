// The daily puzzle's file: any bytes give a record or a reason, never a crash; a record read
// back from its own text is the same record.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "puzzle/DailyProgress.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    auto progress = Pelloran::DailyProgress::FromJson(text, &problem);
    if (!progress) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    auto again = Pelloran::DailyProgress::FromJson(progress->ToJson());
    if (!again || !(*again == *progress)) __builtin_trap();
    return 0;
}
