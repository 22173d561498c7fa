#pragma once
#include <memory>
#include <string>
#include <utility>

#include "core/StringManager.h"
#include "engine/ui/Canvas.h"
#include "support/GameDirs.h"
#include "support/UITest.h"

// A UI test on the shipped assets and string table, in a fresh save directory, with a canvas to
// build the game's templates on.
class ShippedUITest : public UITest {
protected:
    explicit ShippedUITest(std::string dirPrefix) : _dirPrefix(std::move(dirPrefix)) {}

    void SetUp() override {
        UITest::SetUp();
        dirs = std::make_unique<Support::GameDirs>(_dirPrefix, Support::GameDirs::Assets::Shipped);
        Mivaro::StringManager::LoadFromResource();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        UITest::TearDown();
        dirs.reset();
    }

    std::unique_ptr<Support::GameDirs> dirs;
    Engine::Canvas* canvas = nullptr;

private:
    std::string _dirPrefix;
};
