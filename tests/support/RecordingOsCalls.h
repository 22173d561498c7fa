#pragma once
#include <string>
#include <vector>

#include "platform/OsBridge.h"

// Stands in for the OS: remembers every link and clipboard text instead of handing it on.
class RecordingOsCalls : public Platform::OsCalls {
public:
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return openSucceeds;
    }
    bool SetClipboardText(const std::string& text) override {
        clipboard.push_back(text);
        return clipboardWorks;
    }

    std::vector<std::string> opened;
    std::vector<std::string> clipboard;
    bool openSucceeds = true;
    bool clipboardWorks = true;
};
