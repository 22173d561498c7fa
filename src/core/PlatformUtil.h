#pragma once
#include <string>

namespace Mivaro {

// The game's bridge to the host platform. On the desktop the OS bridge stands in for the phone plug-in.
class PlatformUtil {
public:
    // The directory for the save file; throws std::runtime_error when there is none to write in.
    static std::string WritablePath();
};

}  // namespace Mivaro
