#pragma once

namespace Mivaro {

// The music around a full-screen ad: paused while it covers the screen, resumed after.
struct AdMusic {
    static void Pause();
    static void Resume();
};

}  // namespace Mivaro
