#pragma once
#include <optional>
#include <string>
#include <vector>

#include "dialogs/RootCanvasDialog.h"
#include "dialogs/SafeButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Mivaro {

// The framework's web-view dialog, made here a viewer of the game's own text documents (the
// licence and its notices, the privacy policy) shipped with its data: a title, the text scrolling
// in a clipped area, and a close button. Nothing leaves the game.
class WebViewDialog : public RootCanvasDialog {
public:
    void Bind(Engine::Text* title, Engine::Text* body, Engine::ScrollRect* scroll, SafeButton* closeButton);

    // The documents (resource paths under the assets, e.g. "Docs/privacy.txt"), one after the
    // other. Nothing when none of them can be read.
    static std::optional<std::string> LoadDocuments(const std::vector<std::string>& documents);
    // Text hard-wrapped for a terminal, as a window lays it out: the lines of a paragraph joined
    // into one (a blank line ends a paragraph), indentation and trailing spaces dropped.
    static std::string Unwrap(const std::string& text);
    // Opens a viewer on the dialog host with the title of `titleKey` and the documents; none when
    // there is no host, no template or no document to show (logged).
    static WebViewDialog* Open(const std::string& titleKey, const std::vector<std::string>& documents);

    void Show(const std::string& title, const std::string& text);
    void OnBackKey() override;
    Engine::Button* DefaultButton() const override;
    std::string Kind() const override { return "document"; }
    std::string TitleText() const override;
    std::string BodyText() const override;
    std::vector<std::string> ButtonNames() const override;
    Engine::ScrollRect* Scroll() const { return _scroll.Get(); }

private:
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _body;
    Engine::Ref<Engine::ScrollRect> _scroll;
    Engine::Ref<SafeButton> _closeButton;
};

}  // namespace Mivaro
