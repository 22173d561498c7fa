#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/PuzzleViews.h"
#include "ui_style/Style.h"

namespace Pelloran {

// The strip above the wheel: shows the letters selected so far on a pill in the task colour, and
// plays the verdict on the finished word (correct, wrong, found before, extra word).
class SelectedLetters : public SelectedLettersView {
public:
    static constexpr float ShakeAmount = 10.0f;
    static constexpr float ShakeAnimDuration = 0.05f;
    static constexpr float FadeAnimDuration = 0.25f;
    // How far a correct word's letters rise while they fade, and how small an extra word's
    // letters get on their way to the counter.
    static constexpr float FadeUpDistance = 100.0f;
    static constexpr float ExtraWordEndScale = 0.2f;
    // Space left and right of the letters on the pill; the pill is never narrower than high.
    static constexpr float PillPadding = 48.0f;
    // What a wrong word's letters get after them while the pill shows the error colour.
    static constexpr const char* WRONG_MARK = " \xC3\x97";  // " ×"

    Engine::Ref<Engine::GameObject> container;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Text> selectedLettersText;
    // The pill's colour while a wrong word shakes.
    Engine::Color wrongColor = Style::Palette::WRONG;
    // Where an extra word's letters fly (drawn over the wheel and the buttons on the way to the
    // counter); none: under the strip itself.
    Engine::Ref<Engine::RectTransform> flightLayer;

    // Shows the selection (an empty one hides the strip).
    void SetSelectedLetters(const std::string& selectedLetters, Engine::Color packColor) override;
    void SetCorrect() override;
    void SetWrong() override;
    void SetAlreadyFound() override;
    void SetExtraWord(Engine::RectTransform* animateTo) override;

    // The container's opacity (1 without a canvas group).
    float ContainerAlpha() const;
    // Text copies still flying.
    int ActiveTextCopies() const;
    // The copies still flying (an extra word's carries a pill in the task colour behind its letters).
    std::vector<Engine::GameObject*> TextCopies() const;

private:
    void StopAnimations();
    Engine::CanvasGroup* EnsureContainerGroup();
    void FadeContainer(float duration);
    void FadeBackground(float duration);
    Engine::GameObject* CreateTextCopy(Engine::Transform* parent, bool onPill);
    void DiscardWhenFinished(Engine::GameObject* copy, int animationCount);
    void SetTextAlpha(float alpha);
    Engine::Routine ShakeRoutine();

    // The task colour of the selection shown, which the pill returns to after a wrong word.
    Engine::Color _packColor = Style::Palette::TASK;
    std::vector<Engine::Ref<Engine::GameObject>> _copies;
};

}  // namespace Pelloran
