#pragma once
#include <string>

#include "core/StorageNotices.h"
#include "engine/Component.h"

namespace Mivaro {

// Shows the save layer's notices as message boxes of the dialog host, on the frame after they
// are posted; start-up puts it on the host once the first scene has loaded, so notices posted
// while the record was first read show then.
class StorageNoticeDialogs : public Engine::Component {
public:
    // The string key of a notice's text.
    static const char* TextKey(StorageNoticeKind kind);
    // The message: the text, and the detail (the system's reason) on a line of its own.
    static std::string Body(const StorageNotice& notice);

protected:
    void Update() override;
};

}  // namespace Mivaro
