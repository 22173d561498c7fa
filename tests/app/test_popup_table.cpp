// Every popup the game declares opens on the real Home scene with the data the game gives it, and
// closes again; an id nothing is declared under is refused with a log line naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <vector>

#include "content/popups/PopupTable.h"
#include "core/PopupId.h"
#include "engine/Log.h"
#include "puzzle/LevelCompleteInput.h"
#include "puzzle/DefinitionBook.h"
#include "puzzle/PlayerRecord.h"
#include "support/StartedGame.h"

namespace {

class PopupTableTest : public StartedGameTest {};

}  // namespace

TEST_F(PopupTableTest, EveryDeclaredPopupOpensOnTheHomeSceneAndCloses) {
    // A level has to be running before the samples are built, because CurrentActiveLevel() is
    // dereferenced just below to fill the level-complete data.
    Play();
    auto* popups = Quarnell::PopupManager::Instance();
    ASSERT_NE(popups, nullptr);
    Pelloran::LevelCompleteInput complete;
    complete.level = *Controller()->CurrentActiveLevel();
    complete.awardedGamePoints = 3;
    // The data each popup is opened with in play (a popup added to the table needs its row here).
    using Mivaro::PopupId;
    // std::any gives a value back only as the exact type stored, so numbers are wrapped as int32_t
    // and texts as std::string. A bare "ten" would be stored as a const char* and a cast to
    // std::string would fail.
    const std::map<PopupId, Quarnell::PopupData> inputs = {
        {PopupId::LevelComplete, complete.ToPopupData()},
        {PopupId::NotEnoughCoins, {std::any(int32_t(25))}},
        {PopupId::ExtraWords, {std::any(std::vector<std::string>{"ten", "net"})}},
        {PopupId::DefinitionCard, {std::any(std::string("ten")), std::any(std::vector<Pelloran::WordSense>{})}},
        {PopupId::RewardAdGranted, {std::any(int32_t(20)), std::any(int32_t(100)), std::any(int32_t(120))}},
        {PopupId::Settings, {}},
        {PopupId::DailyComplete,
         {std::any(std::string("2027-03-05")), std::any(true), std::any(int32_t(2)), std::any(int32_t(20)),
          std::any(int32_t(2)), std::any(int32_t(0)), std::any(int32_t(0)), std::any(int32_t(2))}},
        {PopupId::DailyCalendar, {}},
        {PopupId::Accessibility, {}},
        {PopupId::Help, {}},
        {PopupId::Record, {std::any(Controller()->Record())}},
        {PopupId::LadderComplete,
         {std::any(int32_t(12)), std::any(true), std::any(int32_t(25)), std::any(int32_t(2)), std::any(int32_t(100)),
          std::any(int32_t(127)), std::any(true)}},
    };
    std::vector<std::string> errors;
    // The game keeps the terminal quiet; the errors are read here (the fixture's tear-down resets it).
    Engine::Log::SetEnabled(true);
    Engine::Log::SetFilter(Engine::LogLevel::Error);
    Engine::Log::SetSink([&](Engine::LogLevel level, const std::string& m) {
        if (level >= Engine::LogLevel::Error) errors.push_back(m);
    });
    // Both counts are checked before the loop. The loop walks only the declared table, so a popup
    // that the scene alone registers can show up only as a difference in size.
    ASSERT_EQ(Content::DeclaredPopups().size(), Mivaro::POPUP_COUNT);
    ASSERT_EQ(popups->popupInfos.size(), Mivaro::POPUP_COUNT) << "the scene registers other popups than the table";
    for (const Content::PopupDeclaration& declared : Content::DeclaredPopups()) {
        const std::string name = Mivaro::PopupIdString(declared.id);
        SCOPED_TRACE(name);
        EXPECT_EQ(Mivaro::FindPopupId(name), declared.id);
        // This stops the test with the popup's name; without it inputs.at() below would throw for
        // an id that has no row.
        ASSERT_TRUE(inputs.count(declared.id)) << "no sample data for " << name;
        Quarnell::Popup* popup = popups->GetPopup(declared.id);
        ASSERT_NE(popup, nullptr);
        bool closed = false;
        // closed belongs to this round of the loop and is captured by reference, so the steps
        // after Hide must let the callback run before the round ends.
        popups->Show(declared.id, inputs.at(declared.id), [&](bool, const Quarnell::PopupData&) { closed = true; });
        Step(60);
        EXPECT_EQ(popups->TopPopup(), popup);
        EXPECT_TRUE(popup->isShowing);
        EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
        auto shown = State()["popups"];
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << shown.dump();
        popup->Hide(true);
        Step(60);
        EXPECT_TRUE(closed);
        EXPECT_EQ(popups->TopPopup(), nullptr);
        // Opening is judged by activeInHierarchy, which needs the parents active too. Closing is
        // judged by the popup's own flag, so an inactive parent can't pass for a closed popup.
        EXPECT_FALSE(popup->gameObject()->activeSelf());
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();

    errors.clear();
    // This Show takes the id as text, so a name outside the table compiles and has to be refused
    // at run time. Exactly one error must quote it.
    popups->Show("level_compete");
    Step(10);
    EXPECT_EQ(popups->TopPopup(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"level_compete\""), std::string::npos) << errors[0];
    // The sink writes into the local errors vector, so it is taken off before that vector goes
    // away.
    Engine::Log::SetSink(nullptr);
}
