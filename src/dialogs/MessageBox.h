#pragma once
#include <string>
#include <vector>

#include "dialogs/RootCanvasDialog.h"
#include "dialogs/SafeButton.h"
#include "engine/ui/Text.h"

namespace Mivaro {

// A dialog with a title, a body and an OK button (and a Cancel button on the two-button template).
// A button closes the box through its host and then runs its action at once, while the close plays.
class MessageBox : public RootCanvasDialog {
public:
    // Template authoring; the cancel button and the two button texts may be none.
    void Bind(Engine::Text* title, Engine::Text* body, SafeButton* okButton, SafeButton* cancelButton,
              Engine::Text* okButtonText, Engine::Text* cancelButtonText);

    void UpdateText(const std::string& title, const std::string& body);
    void UpdateOkButtonText(const std::string& text);
    void UpdateCancelButtonText(const std::string& text);
    void UpdateOkCallback(Engine::Action<> onOk);
    void UpdateOkCancelCallback(Engine::Action<> onOk, Engine::Action<> onCancel);

    SafeButton* OkButton() const { return _okButton.Get(); }
    SafeButton* CancelButton() const { return _cancelButton.Get(); }

    // The back key is Cancel when there is one, else OK.
    void OnBackKey() override;
    // Enter is OK.
    Engine::Button* DefaultButton() const override;
    std::string Kind() const override;
    std::string TitleText() const override;
    std::string BodyText() const override;
    std::vector<std::string> ButtonNames() const override;

private:
    Engine::Action<> CloseThen(Engine::Action<> action);

    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _body;
    Engine::Ref<SafeButton> _okButton;
    Engine::Ref<SafeButton> _cancelButton;
    Engine::Ref<Engine::Text> _okButtonText;
    Engine::Ref<Engine::Text> _cancelButtonText;
};

}  // namespace Mivaro
