#pragma once
#include <string>
#include <vector>

#include "platform/Analytics.h"

// Sees every analytics call the game makes, recorded or not: events by name, user properties as
// "name=value", in call order.
class RecordingAnalytics : public Platform::AnalyticsSink {
public:
    void LogEvent(const std::string& name) override { calls.push_back(name); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls.push_back(name + "=" + value);
    }
    std::vector<std::string> calls;
};
