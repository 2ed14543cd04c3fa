#pragma once

#include "usernotifications/NCInteractiveNotificationHost.h"

#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <string>

class NCNotificationTextInputViewController;
class TKButton;
class TKTextField;

// Hears the text the user sends from an inline text field.
class NCNotificationTextInputViewControllerDelegate {
public:
    virtual ~NCNotificationTextInputViewControllerDelegate() = default;
    virtual void textInputViewControllerDidSendTypedText(NCNotificationTextInputViewController& controller,
                                                         const std::string& text) = 0;
};

// An inline text field for answering a notification where it shows: a field
// and a send button beside it. The send button hands the typed text to the
// text-input delegate, once per press; an empty field sends nothing. It
// names the action it answers. It takes the place of a banner's interactive
// content, through the same calls. Main thread only.
class NCNotificationTextInputViewController final : public TKViewController,
                                                    public NCInteractiveNotificationHostInterface {
public:
    // The entry of an action's parameters that titles the send button.
    static constexpr const char* kActionButtonTitleKey = "TKUserNotificationTextInputActionButtonTitleKey";
    static constexpr double kHeight = 44;
    static constexpr double kMargin = 8;
    static constexpr double kButtonWidth = 64;

    std::shared_ptr<NCNotificationTextInputViewControllerDelegate> textInputDelegate() const {
        return _textInputDelegate.lock();
    }
    void setTextInputDelegate(const std::shared_ptr<NCNotificationTextInputViewControllerDelegate>& delegate) {
        _textInputDelegate = delegate;
    }
    const std::string& actionIdentifier() const { return _actionIdentifier; }
    void setActionIdentifier(std::string identifier) { _actionIdentifier = std::move(identifier); }
    // "Send" unless given.
    const std::string& buttonTitle() const { return _buttonTitle; }
    void setButtonTitle(std::string title);

    // The field and its button, once the view is loaded.
    const std::shared_ptr<TKTextField>& textField() const { return _textField; }
    const std::shared_ptr<TKButton>& sendButton() const { return _sendButton; }
    // --- NCInteractiveNotificationHostInterface
    // The field asks nothing of the banner's host: only its text goes out,
    // to the text-input delegate.
    void setInteractiveHostDelegate(const std::weak_ptr<NCInteractiveNotificationHostDelegate>&) override {}
    // The interactive content came up: the field takes the keyboard.
    void interactiveNotificationDidAppear() override;
    // Inline text has no action context of its own: the completion hears none (the default).
    double preferredContentHeight() const override { return kHeight; }

    Size preferredContentSize() const { return Size{0, kHeight}; }
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void _send();

    std::weak_ptr<NCNotificationTextInputViewControllerDelegate> _textInputDelegate;
    std::string _actionIdentifier;
    std::string _buttonTitle = "Send";
    std::shared_ptr<TKTextField> _textField;
    std::shared_ptr<TKButton> _sendButton;
};
