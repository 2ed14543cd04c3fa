#pragma once

#include "toolkit/TKViewController.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TKAlertController;
class TKAttributedString;
class TKImage;
class TKImageView;
class TKLabel;
class TKTextField;
class TKView;
class TKWindow;

// Posted with the alert controller as object just before it appears (its
// window, alertWindow(), is known then) and once it has disappeared.
inline constexpr std::string_view TKAlertControllerWillAppearNotification = "TKAlertControllerWillAppearNotification";
inline constexpr std::string_view TKAlertControllerDidDisappearNotification = "TKAlertControllerDidDisappearNotification";

// How an action's button looks: default, cancel (bold) or destructive (red).
enum class TKAlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };

// One button of an alert controller: its title, style and what a tap does.
class TKAlertAction final : public Object {
public:
    using Handler = std::function<void(TKAlertAction& action)>;

    TKAlertAction(std::string title, TKAlertActionStyle style, Handler handler);

    const std::string& title() const { return _title; }
    TKAlertActionStyle style() const { return _style; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    // Runs the handler, when there is one.
    void invokeHandler();

private:
    const std::string _title;
    const TKAlertActionStyle _style;
    const Handler _handler;
    bool _enabled = true;
};

// Takes over what a tap on an alert controller's button does: it gets the
// block that runs the action's handler and the block that dismisses the
// controller, and runs what it chooses.
class TKAlertControllerActionPerforming {
public:
    virtual ~TKAlertControllerActionPerforming() = default;
    virtual void _performActionForAlertControllerInvokeActionBlockDismissControllerBlock(
        TKAlertController& alertController, const std::function<void()>& invokeActionBlock,
        const std::function<void()>& dismissControllerBlock) = 0;
};

// A modal alert: a title, a message, optional text fields, an optional
// content view controller and a row (two) or column (otherwise) of action
// buttons on a platter centred over a dimmed screen. Presented as any view
// controller. A tapped enabled button dismisses the alert and then runs its
// action's handler, unless an action performer decides otherwise.
// Main-thread only; make it with std::make_shared.
class TKAlertController : public TKViewController {
public:
    static constexpr double kPlatterWidth = 270;
    static constexpr double kButtonHeight = 44;

    TKAlertController(std::string title = {}, std::string message = {});
    ~TKAlertController() override;

    // What the application object hears of the small alerts its own process
    // shows: told just before any alert controller appears and just before
    // it goes. One pair per process (the last set wins); none by default.
    using MiniAlertCallback = std::function<void(TKAlertController& alertController)>;
    static void setMiniAlertCallbacks(MiniAlertCallback willDisplay, MiniAlertCallback willDismiss);

    const std::string& message() const { return _message; }
    void setMessage(std::string message);
    // A plain title, in the alert's own bold; it takes the place of an
    // attributed one.
    void setAlertTitle(std::string title);
    // The title drawn with its own attributes, ended by a picture set in the
    // text as an attachment would be: after the title's last character, on
    // its last line, centred on the line (nullptr for none). The pair is
    // centred in the platter.
    void _setAttributedTitle(std::shared_ptr<const TKAttributedString> title,
                             std::shared_ptr<TKImage> attachment = nullptr);
    const std::shared_ptr<const TKAttributedString>& _attributedTitle() const { return _attributedTitleText; }
    // The attachment's view; nullptr without one or before the view is laid out.
    const std::shared_ptr<TKImageView>& _titleAttachmentView() const { return _titleAttachment; }
    const std::shared_ptr<TKLabel>& _titleView() const { return _titleLabel; }

    // Adding an action twice is a programming error.
    void addAction(const std::shared_ptr<TKAlertAction>& action);
    const std::vector<std::shared_ptr<TKAlertAction>>& actions() const { return _actions; }
    // Replaces every action at once (each at most once); a preferred action
    // that is not among them is no longer preferred.
    void _setActions(std::vector<std::shared_ptr<TKAlertAction>> actions);
    // Drawn bold; must be one of the actions (or nullptr).
    const std::shared_ptr<TKAlertAction>& preferredAction() const { return _preferredAction; }
    void setPreferredAction(std::shared_ptr<TKAlertAction> action);

    // Adds a text field below the message; `configuration` (may be empty) sets it up.
    void addTextFieldWithConfigurationHandler(const std::function<void(TKTextField&)>& configuration);
    const std::vector<std::shared_ptr<TKTextField>>& textFields() const { return _textFields; }

    // Shown between the message and the buttons, as a child view controller.
    const std::shared_ptr<TKViewController>& contentViewController() const { return _contentViewController; }
    void setContentViewController(std::shared_ptr<TKViewController> viewController);

    // Held weakly.
    std::shared_ptr<TKAlertControllerActionPerforming> _actionPerformer() const { return _performer.lock(); }
    void _setActionPerformer(const std::shared_ptr<TKAlertControllerActionPerforming>& performer) {
        _performer = performer;
    }

    // What a tap on the button of `action` does; ignored for a disabled action
    // or one that is not this controller's.
    void _performAction(const std::shared_ptr<TKAlertAction>& action);

    // The button of each action, in the order of actions(); empty until the view is laid out.
    std::vector<std::shared_ptr<TKView>> _actionViews() const;
    const std::shared_ptr<TKView>& _platterView() const { return _platter; }

    // The window it shows in: its view's, or, while it is coming, its
    // presenter's; nullptr when it is neither shown nor being presented.
    std::shared_ptr<TKWindow> alertWindow() const;

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    class ActionButton;

    void _invalidateContent();
    void _rebuildContentIfNeeded();
    void _layoutPlatter();

    std::string _message;
    std::vector<std::shared_ptr<TKAlertAction>> _actions;
    std::shared_ptr<TKAlertAction> _preferredAction;
    std::vector<std::shared_ptr<TKTextField>> _textFields;
    std::shared_ptr<TKViewController> _contentViewController;
    std::weak_ptr<TKAlertControllerActionPerforming> _performer;

    std::shared_ptr<TKView> _platter;
    std::shared_ptr<const TKAttributedString> _attributedTitleText;
    std::shared_ptr<TKImage> _titleAttachmentImage;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKImageView> _titleAttachment;
    std::shared_ptr<TKLabel> _messageLabel;
    std::vector<std::shared_ptr<ActionButton>> _buttons;
    bool _contentNeedsRebuild = true;
    // Between the display callback and its dismiss callback: each appearance is told once.
    bool _announcedMiniAlert = false;
};
