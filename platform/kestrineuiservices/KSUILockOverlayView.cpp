#include "kestrineuiservices/KSUILockOverlayView.h"

#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kSideMargin = 24;
constexpr double kTitleTop = 0.35;
constexpr double kLineSpacing = 8;

} // namespace

KSUILockOverlayView::KSUILockOverlayView(const Rect& frame, std::int64_t style)
    : TKView(frame), _style(style), _titleLabel(std::make_shared<KSUILegibilityLabel>(nullptr, 0)),
      _subtitleLabel(std::make_shared<KSUILegibilityLabel>(nullptr, 0)),
      _actionButton(TKButton::buttonWithType(TKButtonType::System)) {}

std::shared_ptr<KSUILockOverlayView> KSUILockOverlayView::withFrameStyle(const Rect& frame, std::int64_t style) {
    auto view = std::make_shared<KSUILockOverlayView>(frame, style);
    view->_installSubviews();
    return view;
}

void KSUILockOverlayView::_installSubviews() {
    const auto settings = legibilitySettings();
    for (const auto& label : {_titleLabel, _subtitleLabel}) {
        label->setLegibilitySettings(settings);
        label->setTextAlignment(TKTextAlignment::Center);
        label->setNumberOfLines(0);
        addSubview(label);
    }
    _titleLabel->setFont(_titleFont());
    _subtitleLabel->setFont(_subtitleFont());
    _actionButton->titleLabel()->setFont(_actionFont());
    addSubview(_actionButton);
    const std::weak_ptr<KSUILockOverlayView> weakSelf = sharedFromThis<KSUILockOverlayView>();
    auto tap = std::make_shared<TKTapGestureRecognizer>(nullptr, [weakSelf](TKGestureRecognizer& recognizer) {
        const auto self = weakSelf.lock();
        if (self && recognizer.state() == TKGestureRecognizerState::Recognized)
            self->_handleTap();
    });
    addGestureRecognizer(tap);
}

void KSUILockOverlayView::_setStyle(std::int64_t style) {
    _style = style;
    const auto settings = legibilitySettings();
    for (const auto& label : {_titleLabel, _subtitleLabel})
        label->setLegibilitySettings(settings);
}

void KSUILockOverlayView::_handleTap() {
    if (const auto delegate = this->delegate())
        delegate->handleTapGestureFromView(*this);
}

std::shared_ptr<KSLockOverlayStylePropertiesFactory> KSUILockOverlayView::underlayPropertiesFactory() const {
    return KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(_style);
}

std::shared_ptr<const TKLegibilitySettings> KSUILockOverlayView::_legibilitySettingsForStyle(std::int64_t style) const {
    if (style == 4)
        return std::make_shared<const TKLegibilitySettings>(2, TKColor::blackColor());
    return std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor());
}

std::shared_ptr<const TKFont> KSUILockOverlayView::_titleFont() const { return TKFont::systemFontOfSize(24); }
std::shared_ptr<const TKFont> KSUILockOverlayView::_subtitleFont() const { return TKFont::systemFontOfSize(16); }
std::shared_ptr<const TKFont> KSUILockOverlayView::_actionFont() const { return TKFont::systemFontOfSize(17); }

void KSUILockOverlayView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect b = bounds();
    const double width = std::max(b.size.width - 2 * kSideMargin, 0.0);
    double y = b.size.height * kTitleTop;
    for (const auto& view : std::initializer_list<std::shared_ptr<TKView>>{_titleLabel, _subtitleLabel, _actionButton}) {
        const Size size = view->sizeThatFits(Size{width, b.size.height});
        view->setFrame(Rect::make(kSideMargin, y, width, size.height));
        y += size.height + kLineSpacing;
    }
}
