#include "core/PlatformUtil.h"

#include <stdexcept>
#include <system_error>

#include "platform/OsBridge.h"

namespace Mivaro {

std::string PlatformUtil::WritablePath() {
    auto dir = Platform::OsBridge::WritablePath();
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec))
        throw std::runtime_error("the writable directory is unavailable");
    return dir.string();
}

}  // namespace Mivaro
