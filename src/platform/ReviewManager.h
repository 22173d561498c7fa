#pragma once
#include <functional>
#include <string>

namespace Platform {

// What a review request hands to the launch.
struct ReviewInfo {
    std::string storeUrl;
};

struct ReviewRequestResult {
    bool ok = false;
    std::string error;  // why the request failed; "" when ok
    ReviewInfo info;
};

// The platform's in-app review service. On the desktop a review flow is the store page of the
// settings ("url_store"), opened through the OS bridge. Both steps answer on the main thread on a
// later frame.
class ReviewManager {
public:
    // Fails when the settings give no http(s) store page.
    static void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> onDone);
    // Opens the page; `onDone` runs afterwards whether or not the page could be opened.
    static void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> onDone);
};

}  // namespace Platform
