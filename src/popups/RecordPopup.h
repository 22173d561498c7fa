#pragma once
#include <array>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/PlayerRecord.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "record": the player's record over every run. Input: [RecordSummary]. OK (or the
// back key) closes it.
class RecordPopup : public Quarnell::Popup {
public:
    // The rows, in the order they are shown.
    enum Row { Levels, Words, ExtraWords, Hints, CoinsEarned, CoinsSpent, Daily, Streak, Days, ROW_COUNT };
    // Template authoring: each row's value.
    std::array<Engine::Ref<Engine::Text>, ROW_COUNT> valueTexts;
    Engine::Ref<Engine::Button> okButton;

    void OnShowing(const Quarnell::PopupData& inData) override;
    // A row's value as the last opening wrote it.
    std::string Value(Row row) const;
    // The string key of a row's label.
    static const char* LabelKey(Row row);

protected:
    void Awake() override;
};

}  // namespace Pelloran
