/*
 * Looks up the store link through the OS bridge for a review request and opens it in a separate
 * launch step, both as main-thread tasks that report through callbacks.
 */
#include "platform/ReviewManager.h"

#include "engine/MainThread.h"
#include "platform/OsBridge.h"

namespace Platform {

void ReviewManager::RequestReviewFlow(std::function<void(const ReviewRequestResult&)> onDone) {
    Engine::MainThread::Post([onDone = std::move(onDone)] {
        ReviewRequestResult result;
        result.info.storeUrl = OsBridge::Link(OsBridge::STORE_LINK);
        if (result.info.storeUrl.empty()) {
            result.error = "the settings file has no store page";
        } else if (!OsBridge::IsOpenableUrl(result.info.storeUrl)) {
            result.error = "the store page of the settings file is not an http(s) or appstream: link";
        } else {
            result.ok = true;
        }
        if (onDone) onDone(result);
    });
}

void ReviewManager::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> onDone) {
    // The link is copied into the task, because `info` is a reference that may be gone when the
    // task runs.
    Engine::MainThread::Post([url = info.storeUrl, onDone = std::move(onDone)] {
        (void)OsBridge::OpenUrl(url);
        if (onDone) onDone();
    });
}

}  // namespace Platform
