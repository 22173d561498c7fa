#pragma once
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "screens/Screen.h"
#include "screens/SingletonComponent.h"

namespace Quarnell {

// Switches the scene's screens by id, one visible at a time, with each screen's show and hide
// transition; keeps a back stack of the ids left by forward navigation and handles the device
// back key (Escape): the top popup first, then Back(), and on the home screen it quits.
class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    std::string homeScreenId = "main";
    std::vector<Engine::Ref<Screen>> screens;
    std::vector<std::string> backStack;  // most recent last
    Engine::Ref<Screen> currentScreen;
    bool isAnimating = false;
    Engine::Event<const std::string&, const std::string&> OnSwitchingScreens;  // (from, to)
    Engine::Event<const std::string&> OnShowingScreen;
    // The back key on the home screen with no popup open: this runs when set (the desktop asks
    // before quitting); without it the application quits, as on a phone.
    Engine::Action<> OnBackKeyAtHome;

    std::string CurrentScreenId() const;
    const std::string& HomeScreenId() const { return homeScreenId; }
    // The first screen with that id, or nullptr.
    Screen* GetScreen(const std::string& screenId) const;

    // Forward to a screen (nothing when it is the current one).
    void Show(const std::string& screenId);
    // Back to the screen on top of the back stack (nothing when it is empty).
    void Back();
    // Back to the most recent `screenId` on the stack, or home when it is not there.
    void BackTo(const std::string& screenId);
    // Back to the home screen, emptying the back stack.
    void Home();
    // The current screen's keyboard focus, or nullptr; whether its ring shows (Enter and Space
    // are then the focus's, not the game's).
    Engine::FocusGroup* CurrentFocus() const;
    bool FocusRingShown() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& screenId, bool back, bool immediate);
    void OnBackKey();
    // The keys no popup, dialog or game part took: the current screen's focus.
    void HandleFocusKeys();
};

}  // namespace Quarnell
