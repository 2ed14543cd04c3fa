/*
 * Shows a notification's title and message and tells the host when the button is tapped. The
 * context and the views may come in either order: setNotificationContext stores the one, loadView
 * builds the other, and both finish in _update, which fills the labels once they exist and asks
 * for layout. Layout then fits the bubble to the text.
 */
#include "simulator/SimulatedMessagesAlertContentViewController.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "viewservices/TKViewServiceRegistry.h"

namespace {

constexpr double kInset = 12;
constexpr double kSenderHeight = 20;
constexpr double kBubbleHeight = 44;
constexpr double kButtonHeight = 40;
constexpr double kButtonWidth = 140;

std::shared_ptr<TKLabel> label(double size, std::shared_ptr<const TKColor> colour) {
    auto made = std::make_shared<TKLabel>(Rect{});
    made->setFont(TKFont::systemFontOfSize(size));
    made->setTextColor(std::move(colour));
    return made;
}

std::string textOf(const Value& context, std::string_view key) {
    // A value that is not a string gives empty text, so the label is cleared and does not keep an
    // earlier notification's words.
    const Value& value = context[key];
    return value.isString() ? value.stringValue() : std::string();
}

} // namespace

void SimulatedMessagesAlertContentViewController::registerWithViewServices() {
    TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(
        kServiceBundleIdentifier, kViewControllerClassName,
        [] { return std::make_shared<SimulatedMessagesAlertContentViewController>(); });
}

void SimulatedMessagesAlertContentViewController::setNotificationContext(const Value& context) {
    _context = context;
    _update();
}

void SimulatedMessagesAlertContentViewController::loadView() {
    auto content = std::make_shared<TKView>(Rect{});
    _senderLabel = label(13, TKColor::withWhiteAlpha(0.4, 1));
    _bubble = std::make_shared<TKView>(Rect{});
    _bubble->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.2, 0.55, 0.95, 1));
    // Half the bubble's height, 22, gives it fully round ends at any width of at least 44.
    _bubble->layer()->setCornerRadius(kBubbleHeight / 2);
    _messageLabel = label(16, TKColor::whiteColor());
    _bubble->addSubview(_messageLabel);
    _markReadButton = std::make_shared<TKControl>(Rect{});
    _markReadButton->setBackgroundColor(TKColor::withWhiteAlpha(0.88, 1));
    _markReadButton->layer()->setCornerRadius(10);
    auto title = label(15, TKColor::withRedGreenBlueAlpha(0.1, 0.45, 0.95, 1));
    title->setText("Mark as Read");
    title->setTextAlignment(TKTextAlignment::Center);
    title->setFrame({{0, 0}, {kButtonWidth, kButtonHeight}});
    // The title covers the whole button, so it must let touches through to the control beneath.
    title->setUserInteractionEnabled(false);
    _markReadButton->addSubview(title);
    // The controller owns the button and the button owns this action, so a strong capture would
    // form a cycle that keeps both alive.
    const std::weak_ptr<SimulatedMessagesAlertContentViewController> weakSelf =
        sharedFromThis<SimulatedMessagesAlertContentViewController>();
    _markReadButton->addTargetActionForControlEvents(
        nullptr,
        [weakSelf](TKControl&, TKEvent*) {
            const auto self = weakSelf.lock();
            const auto host =
                self ? self->_hostProxy<NCInteractiveNotificationHostExportedInterface>() : nullptr;
            // A tap is ignored once the controller is gone or when it has no host proxy.
            if (host) {
                host->serviceRequestsDismissalWithContext(Value{{"action", kMarkReadAction}});
            }
        },
        TKControlEventTouchUpInside);
    content->addSubview(_senderLabel);
    content->addSubview(_bubble);
    content->addSubview(_markReadButton);
    // The view is set before _update runs, since that calls view() to request layout.
    setView(std::move(content));
    _update();
}

void SimulatedMessagesAlertContentViewController::viewWillLayoutSubviews() {
    TKServiceViewController::viewWillLayoutSubviews();
    const Rect bounds = view()->bounds();
    const double width = bounds.width() - 2 * kInset;
    _senderLabel->setFrame({{kInset, 0}, {width, kSenderHeight}});
    // The bubble hugs its text up to the available width. With bounds 320 wide, width is 296: text
    // 100 wide gives a bubble of 124, while text 290 wide would need 314 and is held to 296,
    // leaving the label 272.
    const double bubbleWidth = std::min(width, _messageLabel->sizeThatFits({width, kBubbleHeight}).width + 2 * kInset);
    _bubble->setFrame({{kInset, kSenderHeight + 4}, {bubbleWidth, kBubbleHeight}});
    _messageLabel->setFrame({{kInset, 0}, {bubbleWidth - 2 * kInset, kBubbleHeight}});
    // The button sits in the bottom right corner, one inset from each edge. In bounds of 320 by
    // 140 its origin is (168, 88), 20 below the bubble, which ends at 68.
    _markReadButton->setFrame({{bounds.maxX() - kInset - kButtonWidth, bounds.maxY() - kInset - kButtonHeight},
                               {kButtonWidth, kButtonHeight}});
}

void SimulatedMessagesAlertContentViewController::_update() {
    // No label yet means loadView has not run; the context waits in _context until it does.
    if (!_messageLabel) {
        return;
    }
    _senderLabel->setText(textOf(_context, "title"));
    _messageLabel->setText(textOf(_context, "message"));
    // The bubble's width depends on the message, so new text needs a new layout.
    view()->setNeedsLayout();
}
