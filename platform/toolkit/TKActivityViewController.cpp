/*
 * Shows a list of strings in a panel at the bottom of a dimmed view. loadView builds the whole
 * tree once, joining the strings into a single multi-line label, and viewDidLayoutSubviews places
 * the pieces whenever the view's bounds are laid out.
 */
#include "toolkit/TKActivityViewController.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"

#include <utility>

namespace {

constexpr double kTitleHeight = 44;
constexpr double kInset = 16;
constexpr double kTitleFontSize = 17;
constexpr double kItemsFontSize = 15;

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // The break depends on the text so far, not on the position: {"a", "b"} gives two lines,
        // while empty strings at the front add no blank line.
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

} // namespace

TKActivityViewController::TKActivityViewController(std::vector<std::string> activityItems)
    : _activityItems(std::move(activityItems)) {
    setModalPresentationStyle(TKModalPresentationStyle::Custom);
}

void TKActivityViewController::loadView() {
    auto view = std::make_shared<TKView>();
    view->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.4));
    // The controller holds the view, which holds the recognizer and its handler, so a strong
    // capture here would keep the controller alive for good.
    const std::weak_ptr<TKActivityViewController> weakSelf = sharedFromThis<TKActivityViewController>();
    view->addGestureRecognizer(std::make_shared<TKTapGestureRecognizer>(nullptr, [weakSelf](TKGestureRecognizer& tap) {
        const auto self = weakSelf.lock();
        // Without a presenter there is nothing to dismiss, so the tap is then ignored.
        if (self && tap.state() == TKGestureRecognizerState::Ended && self->presentingViewController()) {
            self->dismissViewControllerAnimatedCompletion(true, nullptr);
        }
    }));
    _panel = std::make_shared<TKView>();
    _panel->setBackgroundColor(TKColor::withWhiteAlpha(0.97, 1));
    _titleLabel = std::make_shared<TKLabel>();
    _titleLabel->setText("Share");
    _titleLabel->setFont(TKFont::boldSystemFontOfSize(kTitleFontSize));
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    _panel->addSubview(_titleLabel);
    _itemsLabel = std::make_shared<TKLabel>();
    _itemsLabel->setText(joinedLines(_activityItems));
    _itemsLabel->setFont(TKFont::systemFontOfSize(kItemsFontSize));
    _itemsLabel->setNumberOfLines(0);
    _itemsLabel->setTextAlignment(TKTextAlignment::Center);
    _panel->addSubview(_itemsLabel);
    view->addSubview(_panel);
    setView(std::move(view));
}

void TKActivityViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    const Rect bounds = view()->bounds();
    _panel->setFrame({{0, bounds.height() - kPanelHeight}, {bounds.width(), kPanelHeight}});
    _titleLabel->setFrame({{kInset, 0}, {bounds.width() - 2 * kInset, kTitleHeight}});
    // Both labels are placed in the panel's space, not the view's. The items get what the title
    // and the bottom inset leave: 160 - 44 - 16 = 100 points.
    _itemsLabel->setFrame({{kInset, kTitleHeight}, {bounds.width() - 2 * kInset, kPanelHeight - kTitleHeight - kInset}});
}
