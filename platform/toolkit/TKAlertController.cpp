/*
 * Builds an alert from a title, a message, text fields, an optional embedded controller and a
 * button for each action. Changes to these go through _invalidateContent, which only sets a flag
 * and asks for layout; the next viewDidLayoutSubviews rebuilds the platter if the flag is set and
 * then places everything from top to bottom. A button's tap leads to _performAction, which passes
 * the work to the performer if there is one, or else dismisses the alert and runs the handler.
 * Appearance and disappearance are also told to a pair of application-wide callbacks and to
 * notification observers.
 */
#include "toolkit/TKAlertController.h"

#include "toolkit/TKControl.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kPlatterInset = 16;
constexpr double kTitleFontSize = 17;
constexpr double kMessageFontSize = 13;
constexpr double kSpacing = 8;
constexpr double kPlatterCornerRadius = 13;
constexpr double kSeparatorWidth = 0.5;

// The application-wide pair, kept as one shared instance that setMiniAlertCallbacks creates on
// first use. Either callback may be empty.
struct MiniAlertCallbacks final {
    TKAlertController::MiniAlertCallback willDisplay;
    TKAlertController::MiniAlertCallback willDismiss;
};

// Tells the application once that `alertController` comes (`displayed`) or goes.
void announceMiniAlert(TKAlertController& alertController, bool& announced, bool displayed) {
    // The flag lives in the alert and pairs the calls: a second appearance without a disappearance
    // is silent, and so is a goodbye without a prior announcement.
    if (announced == displayed) {
        return;
    }
    announced = displayed;
    // Looks the pair up without creating it. The flag above has changed even if nobody listens, so
    // callbacks set while an alert is showing can still hear it go.
    const auto callbacks = SharedInstance<MiniAlertCallbacks>::ifExists();
    // The conditional yields a copy, kept alive by the reference, so a callback that replaces the
    // callbacks does not destroy itself while it runs.
    const auto& callback = callbacks ? (displayed ? callbacks->willDisplay : callbacks->willDismiss) : nullptr;
    if (callback) {
        callback(alertController);
    }
}

} // namespace

// --- TKAlertAction

TKAlertAction::TKAlertAction(std::string title, TKAlertActionStyle style, Handler handler)
    : _title(std::move(title)), _style(style), _handler(std::move(handler)) {}

void TKAlertAction::invokeHandler() {
    if (_handler) {
        _handler(*this);
    }
}

// --- The button of one action

class TKAlertController::ActionButton final : public TKControl {
public:
    // Title, style and enabled state are read once here, so a later change to the action shows
    // only after the platter is rebuilt.
    ActionButton(std::shared_ptr<TKAlertAction> action, bool preferred)
        : _action(std::move(action)), _label(std::make_shared<TKLabel>()) {
        _label->setText(_action->title());
        _label->setTextAlignment(TKTextAlignment::Center);
        // The cancel action is bold even when another action is preferred, so two buttons can be
        // bold at once.
        const bool bold = preferred || _action->style() == TKAlertActionStyle::Cancel;
        _label->setFont(bold ? TKFont::boldSystemFontOfSize(kTitleFontSize) : TKFont::systemFontOfSize(kTitleFontSize));
        _label->setTextColor(_action->style() == TKAlertActionStyle::Destructive
                                 ? TKColor::withRedGreenBlueAlpha(1, 0.23, 0.19, 1)
                                 : TKColor::withRedGreenBlueAlpha(0, 0.48, 1, _action->isEnabled() ? 1 : 0.4));
        setEnabled(_action->isEnabled());
    }

    const std::shared_ptr<TKAlertAction>& action() const { return _action; }

    void didMoveToSuperview() override {
        TKControl::didMoveToSuperview();
        // The label is attached here, not in the constructor, because a view can take subviews
        // only once a shared pointer holds it. The test keeps a later move from adding it again.
        if (!_label->superview()) {
            addSubview(_label);
        }
    }

    void layoutSubviews() override {
        TKControl::layoutSubviews();
        _label->setFrame(bounds());
    }

    void setHighlighted(bool highlighted) override {
        TKControl::setHighlighted(highlighted);
        setBackgroundColor(highlighted ? TKColor::withWhiteAlpha(0.85, 1) : nullptr);
    }

private:
    const std::shared_ptr<TKAlertAction> _action;
    const std::shared_ptr<TKLabel> _label;
};

// --- TKAlertController

TKAlertController::TKAlertController(std::string title, std::string message) : _message(std::move(message)) {
    setTitle(std::move(title));
    setModalPresentationStyle(TKModalPresentationStyle::Custom);
}

// Shared pointers to this object can no longer be made at this point, which is why the
// announcement passes a reference. A callback must not keep it beyond the call.
TKAlertController::~TKAlertController() {
    // One that goes without disappearing (its window torn down) still ends its count.
    announceMiniAlert(*this, _announcedMiniAlert, false);
}

void TKAlertController::setMessage(std::string message) {
    _message = std::move(message);
    _invalidateContent();
}

void TKAlertController::setAlertTitle(std::string title) {
    // The rebuild prefers an attributed title over the plain one, so the old one and its picture
    // have to go or they would hide the new text.
    _attributedTitleText.reset();
    _titleAttachmentImage.reset();
    setTitle(std::move(title));
    _invalidateContent();
}

void TKAlertController::_setAttributedTitle(std::shared_ptr<const TKAttributedString> title,
                                            std::shared_ptr<TKImage> attachment) {
    // The plain title is taken before the move below empties the pointer. It keeps title() in
    // step, and _layoutPlatter uses that to decide whether the title gets any room; a null title
    // clears it.
    setTitle(title ? title->string() : std::string());
    _attributedTitleText = std::move(title);
    _titleAttachmentImage = std::move(attachment);
    _invalidateContent();
}

void TKAlertController::addAction(const std::shared_ptr<TKAlertAction>& action) {
    KS_PARAMETER_ASSERT(action != nullptr);
    KS_ASSERT(std::find(_actions.begin(), _actions.end(), action) == _actions.end(),
              "An action can be added to an alert controller only once");
    _actions.push_back(action);
    _invalidateContent();
}

void TKAlertController::_setActions(std::vector<std::shared_ptr<TKAlertAction>> actions) {
    for (auto action = actions.begin(); action != actions.end(); ++action) {
        KS_PARAMETER_ASSERT(*action != nullptr);
        // Searches only the entries before this one; finding none returns the position itself. In
        // {a, b, a} the third step finds the first a, and the check fails. All entries are checked
        // before the stored list is replaced.
        KS_ASSERT(std::find(actions.begin(), action, *action) == action,
                  "An action can be added to an alert controller only once");
    }
    _actions = std::move(actions);
    // Keeps the rule that the preferred action is one of the alert's actions, which
    // setPreferredAction also checks.
    if (_preferredAction && std::find(_actions.begin(), _actions.end(), _preferredAction) == _actions.end()) {
        _preferredAction = nullptr;
    }
    _invalidateContent();
}

void TKAlertController::setPreferredAction(std::shared_ptr<TKAlertAction> action) {
    // An action has to be added before it can be preferred; null is accepted and clears the
    // preference.
    KS_ASSERT(!action || std::find(_actions.begin(), _actions.end(), action) != _actions.end(),
              "The preferred action must be one of the alert controller's actions");
    _preferredAction = std::move(action);
    _invalidateContent();
}

void TKAlertController::addTextFieldWithConfigurationHandler(const std::function<void(TKTextField&)>& configuration) {
    auto textField = std::make_shared<TKTextField>();
    if (configuration) {
        // The configuration runs at once, before the field joins the list or has a superview, so
        // it can set up the field but not rely on its place in the alert.
        configuration(*textField);
    }
    _textFields.push_back(std::move(textField));
    _invalidateContent();
}

void TKAlertController::setContentViewController(std::shared_ptr<TKViewController> viewController) {
    if (viewController == _contentViewController) {
        return;
    }
    if (_contentViewController) {
        // The old controller is told first, then its view is removed, then the parent link is cut.
        // viewIfLoaded avoids loading a view merely to remove it.
        _contentViewController->willMoveToParentViewController(nullptr);
        if (const std::shared_ptr<TKView> view = _contentViewController->viewIfLoaded()) {
            view->removeFromSuperview();
        }
        _contentViewController->removeFromParentViewController();
    }
    _contentViewController = std::move(viewController);
    if (_contentViewController) {
        // This only starts the parenting; didMoveToParentViewController follows in the rebuild,
        // once the view is in the platter.
        addChildViewController(_contentViewController);
    }
    _invalidateContent();
}

void TKAlertController::_performAction(const std::shared_ptr<TKAlertAction>& action) {
    // The button holds its action weakly in the tap closure and may outlast a change of the list
    // until the next layout, so a null, disabled or removed action is turned away here.
    if (!action || !action->isEnabled() || std::find(_actions.begin(), _actions.end(), action) == _actions.end()) {
        return;
    }
    const std::weak_ptr<TKAlertController> weakSelf = sharedFromThis<TKAlertController>();
    // The blocks may run after this method returns. This one holds the action strongly so that its
    // handler can still run, while the dismissing one holds the alert weakly and does nothing once
    // it is gone or no longer presented.
    const std::function<void()> invokeActionBlock = [action] { action->invokeHandler(); };
    const std::function<void()> dismissControllerBlock = [weakSelf] {
        if (const std::shared_ptr<TKAlertController> self = weakSelf.lock()) {
            if (const std::shared_ptr<TKViewController> presenter = self->presentingViewController()) {
                presenter->dismissViewControllerAnimatedCompletion(true, nullptr);
            }
        }
    };
    // A live performer takes over completely: it receives both blocks and decides whether, when
    // and in what order they run.
    if (const std::shared_ptr<TKAlertControllerActionPerforming> performer = _performer.lock()) {
        performer->_performActionForAlertControllerInvokeActionBlockDismissControllerBlock(*this, invokeActionBlock,
                                                                                          dismissControllerBlock);
        return;
    }
    const std::shared_ptr<TKViewController> presenter = presentingViewController();
    if (!presenter) {
        // An alert that was not presented, for instance one whose view is embedded elsewhere, has
        // nothing to dismiss, so the handler runs straight away.
        invokeActionBlock();
        return;
    }
    // The handler is passed as the completion of the dismissal instead of being called here, so it
    // can present something else without this alert in the way.
    presenter->dismissViewControllerAnimatedCompletion(true, invokeActionBlock);
}

std::vector<std::shared_ptr<TKView>> TKAlertController::_actionViews() const {
    // The list is filled by the rebuild, so it is empty before the first layout and may be out of
    // date between a change and the next layout.
    return {_buttons.begin(), _buttons.end()};
}

void TKAlertController::loadView() {
    auto view = std::make_shared<TKView>(TKScreen::mainScreen()->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.4));
    setView(std::move(view));
}

void TKAlertController::setMiniAlertCallbacks(MiniAlertCallback willDisplay, MiniAlertCallback willDismiss) {
    const auto callbacks =
        SharedInstance<MiniAlertCallbacks>::get([] { return std::make_shared<MiniAlertCallbacks>(); });
    callbacks->willDisplay = std::move(willDisplay);
    callbacks->willDismiss = std::move(willDismiss);
}

std::shared_ptr<TKWindow> TKAlertController::alertWindow() const {
    // The alert's own window comes first. Before its view is in one, as can happen while it is
    // about to appear, the presenter's window stands in; without either the result is null.
    if (const std::shared_ptr<TKView> shown = viewIfLoaded(); shown && shown->window()) {
        return shown->window();
    }
    const std::shared_ptr<TKViewController> presenter = presentingViewController();
    const std::shared_ptr<TKView> presenterView = presenter ? presenter->viewIfLoaded() : nullptr;
    return presenterView ? presenterView->window() : nullptr;
}

void TKAlertController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    // The application's callback runs before the notification's observers. On the way out the
    // callback already runs in viewWillDisappear, but the notification waits for viewDidDisappear.
    announceMiniAlert(*this, _announcedMiniAlert, true);
    NotificationCenter::defaultCenter()->post(std::string(TKAlertControllerWillAppearNotification),
                                              sharedFromThis<TKAlertController>());
}

void TKAlertController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    announceMiniAlert(*this, _announcedMiniAlert, false);
}

void TKAlertController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter()->post(std::string(TKAlertControllerDidDisappearNotification),
                                              sharedFromThis<TKAlertController>());
}

void TKAlertController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    // The rebuild has to come first, since the layout below works on the labels and buttons it
    // creates.
    _rebuildContentIfNeeded();
    _layoutPlatter();
}

void TKAlertController::_invalidateContent() {
    // Several changes in a row cost one rebuild. Before the view is loaded the flag alone is
    // enough, because the first layout looks at it.
    _contentNeedsRebuild = true;
    if (const std::shared_ptr<TKView> view = viewIfLoaded()) {
        view->setNeedsLayout();
    }
}

void TKAlertController::_rebuildContentIfNeeded() {
    if (!_contentNeedsRebuild) {
        return;
    }
    // Cleared before the work starts, so a change made during the rebuild, such as by loading the
    // embedded view, sets it again and is not lost.
    _contentNeedsRebuild = false;
    if (_platter) {
        // The old labels and buttons leave with the old platter and are made anew; the text fields
        // and the embedded view are carried over below, so typed text survives.
        _platter->removeFromSuperview();
    }
    _platter = std::make_shared<TKView>();
    _platter->setBackgroundColor(TKColor::withWhiteAlpha(0.97, 1));
    _platter->layer()->setCornerRadius(kPlatterCornerRadius);
    _platter->setClipsToBounds(true);
    view()->addSubview(_platter);

    _titleLabel = std::make_shared<TKLabel>();
    _titleLabel->setFont(TKFont::boldSystemFontOfSize(kTitleFontSize));
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    _titleLabel->setNumberOfLines(0);
    if (_attributedTitleText) {
        _titleLabel->setAttributedText(_attributedTitleText);
    } else {
        _titleLabel->setText(title());
    }
    _platter->addSubview(_titleLabel);
    _titleAttachment = _titleAttachmentImage ? TKImageView::withImage(_titleAttachmentImage) : nullptr;
    if (_titleAttachment) {
        _platter->addSubview(_titleAttachment);
    }

    _messageLabel = std::make_shared<TKLabel>();
    _messageLabel->setFont(TKFont::systemFontOfSize(kMessageFontSize));
    _messageLabel->setTextAlignment(TKTextAlignment::Center);
    _messageLabel->setNumberOfLines(0);
    _messageLabel->setText(_message);
    _platter->addSubview(_messageLabel);

    for (const std::shared_ptr<TKTextField>& textField : _textFields) {
        textField->removeFromSuperview();
        _platter->addSubview(textField);
    }
    if (_contentViewController) {
        // Asking for the view loads it if needed, so the embedded controller's loading may run in
        // the middle of this rebuild.
        const std::shared_ptr<TKView> contentView = _contentViewController->view();
        contentView->removeFromSuperview();
        _platter->addSubview(contentView);
        _contentViewController->didMoveToParentViewController(sharedFromThis<TKAlertController>());
    }
    _buttons.clear();
    for (const std::shared_ptr<TKAlertAction>& action : _actions) {
        auto button = std::make_shared<ActionButton>(action, action == _preferredAction);
        // The alert holds its buttons and they hold this closure, so a strong capture of the alert
        // would be a cycle.
        const std::weak_ptr<TKAlertController> weakSelf = sharedFromThis<TKAlertController>();
        const std::weak_ptr<TKAlertAction> weakAction = action;
        button->addTargetActionForControlEvents(
            nullptr,
            [weakSelf, weakAction](TKControl&, TKEvent*) {
                const std::shared_ptr<TKAlertController> self = weakSelf.lock();
                if (self) {
                    self->_performAction(weakAction.lock());
                }
            },
            TKControlEventTouchUpInside);
        button->layer()->setBorderWidth(kSeparatorWidth);
        button->layer()->setBorderColor(TKColor::withWhiteAlpha(0.8, 1));
        _platter->addSubview(button);
        _buttons.push_back(std::move(button));
    }
}

void TKAlertController::_layoutPlatter() {
    if (!_platter) {
        return;
    }
    const Rect bounds = view()->bounds();
    // The platter narrows to fit a view smaller than its usual width.
    const double width = std::min(kPlatterWidth, bounds.size.width);
    const double textWidth = width - 2 * kPlatterInset;
    double y = kPlatterInset;
    // Sets one full-width row and moves y below it by the row's height plus the gap, so y is
    // always where the next row begins.
    const auto place = [&](const std::shared_ptr<TKView>& subview, double height) {
        subview->setFrame(Rect::make(kPlatterInset, y, textWidth, height));
        y += height + kSpacing;
    };
    if (_titleAttachment) {
        // The picture ends the title's last line; the title wraps short of it.
        const Size picture = _titleAttachment->image() ? _titleAttachment->image()->size() : Size();
        // The picture's width is held back before the text is measured, so the two fit side by
        // side. Text and picture are then centred as one: with 200 points available, a text of 120
        // and a picture of 20, the left edge is 16 + 30 = 46.
        const Size text = _titleLabel->sizeThatFits(Size(std::max(0.0, textWidth - picture.width), 0));
        const double lineHeight = std::min(text.height, _titleLabel->font()->lineHeight());
        const double height = std::max(text.height, picture.height);
        const double x = kPlatterInset + std::max(0.0, (textWidth - text.width - picture.width) / 2);
        _titleLabel->setFrame(Rect::make(x, y, text.width, text.height));
        // Centres the picture on the last line. With a text height of 40, a line height of 20 and
        // a picture 16 high, it starts at y + 40 - 20 + 2 = y + 22.
        _titleAttachment->setFrame(Rect::make(x + text.width, y + text.height - lineHeight +
                                                                  (lineHeight - picture.height) / 2,
                                              picture.width, picture.height));
        y += height + kSpacing;
    } else if (!title().empty()) {
        place(_titleLabel, _titleLabel->sizeThatFits(Size(textWidth, 0)).height);
    }
    if (!_message.empty()) {
        place(_messageLabel, _messageLabel->sizeThatFits(Size(textWidth, 0)).height);
    }
    for (const std::shared_ptr<TKTextField>& textField : _textFields) {
        place(textField, TKTextField::kDefaultHeight);
    }
    if (_contentViewController) {
        // The embedded view's height is taken from its current frame, so its controller has to
        // size it beforehand; only its width and position are set here.
        place(_contentViewController->view(), _contentViewController->view()->frame().size.height);
    }
    // Swaps the gap left after the last row for the full inset. A lone message 32 high leaves y at
    // 16 + 32 + 8 = 56, and this makes it 64, 16 below the text.
    y += kPlatterInset - kSpacing;
    // Exactly two buttons share one row, in the order the actions were added; any other number is
    // stacked, each across the full width.
    if (_buttons.size() == 2) {
        _buttons[0]->setFrame(Rect::make(0, y, width / 2, kButtonHeight));
        _buttons[1]->setFrame(Rect::make(width / 2, y, width / 2, kButtonHeight));
        y += kButtonHeight;
    } else {
        for (const std::shared_ptr<ActionButton>& button : _buttons) {
            button->setFrame(Rect::make(0, y, width, kButtonHeight));
            y += kButtonHeight;
        }
    }
    // By now y is the total height, so the platter can be centred only at the end. The rows above
    // are in the platter's own space and need no shift.
    _platter->setFrame(Rect::make((bounds.size.width - width) / 2, (bounds.size.height - y) / 2, width, y));
}
