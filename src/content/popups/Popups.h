#pragma once
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Toggle.h"
#include "popups/AccessibilityPopup.h"
#include "popups/DailyCalendarPopup.h"
#include "popups/DailyCompletePopup.h"
#include "popups/LadderCompletePopup.h"
#include "popups/DefinitionCardPopup.h"
#include "popups/ExtraWordsPopup.h"
#include "popups/HelpPopup.h"
#include "popups/LevelCompletePopup.h"
#include "popups/NotEnoughCoinsPopup.h"
#include "popups/RecordPopup.h"
#include "popups/RewardAdGrantedPopup.h"
#include "popups/StageClearFollowUp.h"
#include "popups/SettingsPopup.h"

// The popups of the Home scene; each is built inactive under the popup manager's object.
namespace Content {

// "level_complete": the stage result over a dim, zooming in with a slight overshoot.
Pelloran::LevelCompletePopup* BuildLevelCompletePopup(Engine::Transform* parent);

// "extra_words": the level's extra words in rows of three (scrolling when many), or a line saying
// there is none yet, over a dim that closes it when tapped, zooming in.
Pelloran::ExtraWordsPopup* BuildExtraWordsPopup(Engine::Transform* parent);

// "definition_card": a found word's part of speech and definitions, over a dim that closes it.
Pelloran::DefinitionCardPopup* BuildDefinitionCardPopup(Engine::Transform* parent);

// "not_enough_coins": how many coins a hint is missing, over a dim, zooming in.
Pelloran::NotEnoughCoinsPopup* BuildNotEnoughCoinsPopup(Engine::Transform* parent);

// "reward_ad_granted": the coins a watched video granted, over a dim, zooming in.
Pelloran::RewardAdGrantedPopup* BuildRewardAdGrantedPopup(Engine::Transform* parent);

// "daily_complete": the daily puzzle solved, its streak and coins, over a dim, zooming in.
Pelloran::DailyCompletePopup* BuildDailyCompletePopup(Engine::Transform* parent);
// "ladder_complete": a ladder level solved, its rung and coins, Next and home, over a dim.
Pelloran::LadderCompletePopup* BuildLadderCompletePopup(Engine::Transform* parent);

// "help": how to play, page by page, over a dim, zooming in.
Pelloran::HelpPopup* BuildHelpPopup(Engine::Transform* parent);

// "daily_calendar": this month's days with the solved ones marked, over a dim, zooming in.
Pelloran::DailyCalendarPopup* BuildDailyCalendarPopup(Engine::Transform* parent);

// The island follow-up of the level-complete popup on `host` (an object active for the whole
// scene), reaching the blocker, the island view, the dialog host and the ads.
Pelloran::StageClearFollowUp* AddStageClearFollowUp(Engine::GameObject* host);
// "settings": the music and sound switches, the review button, the four links, the version line.
Pelloran::SettingsPopup* BuildSettingsPopup(Engine::Transform* parent);
// A settings line: its label on the left, an on/off switch (named `name`) on the right.
Engine::ToggleSlider* SettingsSwitchRow(const std::string& name, Engine::Transform* panel, float y, const char* labelKey);

// "accessibility", from the settings: larger text, reduced motion, music while minimised.
Pelloran::AccessibilityPopup* BuildAccessibilityPopup(Engine::Transform* parent);

// "record": the player's record (levels, words, hints, coins, the daily puzzle, days played).
Pelloran::RecordPopup* BuildRecordPopup(Engine::Transform* parent);

}  // namespace Content
