#pragma once
#include <functional>
#include <memory>

namespace Mivaro {

// What the review routine needs of the platform's in-app review service: a request for a review
// flow and its launch, both finishing on a later frame.
class ReviewClient {
public:
    struct Operation {
        virtual ~Operation() = default;
        virtual bool IsDone() const = 0;
        virtual bool HasError() const = 0;
    };
    // The answer of a request: once done without error, it carries what the launch needs.
    struct Request : Operation {};

    virtual ~ReviewClient() = default;
    virtual std::shared_ptr<Request> RequestReviewFlow() = 0;
    virtual std::shared_ptr<Operation> LaunchReviewFlow(const Request& info) = 0;
};

// Where the host gets its review client and reports the two review events; the services layer
// fills these in at start-up, tests put recording stand-ins here.
struct ReviewServices {
    static inline std::function<std::unique_ptr<ReviewClient>()> createClient;
    static inline std::function<void()> sendOpenReviewConfirmEvent;
    static inline std::function<void()> sendReviewConfirmToOkEvent;
};

}  // namespace Mivaro
