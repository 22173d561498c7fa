/*
 * Stops the threads that post before shutting their queue, and flushes the saves last.
 */
#include "core/ExitOrder.h"

#include "core/UserData.h"
#include "engine/BackgroundThreads.h"
#include "engine/MainThread.h"

namespace Mivaro {

void ExitOrder::WindDown() {
    Engine::BackgroundThreads::StopAndJoinAll();
    Engine::MainThread::Shutdown();
    UserData::FlushSaves();
}

}  // namespace Mivaro
