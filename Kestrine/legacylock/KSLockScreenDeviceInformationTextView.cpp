#include "legacylock/KSLockScreenDeviceInformationTextView.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKFont.h"
#include "graphics/TKParagraphStyle.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKLegibilitySettings.h"


namespace {

constexpr double kFontSize = 10;
constexpr double kLineSpacing = 13;
constexpr std::int64_t kDefaultLegibilityStyle = 2;
// The toolkit's automatic legibility strength.
constexpr double kAutomaticStrength = -1;

std::shared_ptr<const TKFont> textFont() { return TKFont::systemFontOfSize(kFontSize); }

std::shared_ptr<KSUILegibilityLabel> newLabel(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                             double strength) {
    auto label = std::make_shared<KSUILegibilityLabel>(settings, strength);
    label->setNumberOfLines(1);
    label->setHidden(true);
    return label;
}

} // namespace

KSLockScreenDeviceInformationTextView::KSLockScreenDeviceInformationTextView(const Rect& frame)
    : TKView(frame),
      _legibilitySettings(std::make_shared<const TKLegibilitySettings>(kDefaultLegibilityStyle, nullptr)),
      _strength(kAutomaticStrength), _containerView(std::make_shared<TKView>(Rect{})),
      _supervisionLabel(newLabel(_legibilitySettings, _strength)),
      _deviceInformationLabel(newLabel(_legibilitySettings, _strength)) {
    // Text only: a finger goes through to what lies under it.
    setUserInteractionEnabled(false);
}

std::shared_ptr<KSLockScreenDeviceInformationTextView> KSLockScreenDeviceInformationTextView::withFrame(
    const Rect& frame) {
    auto view = std::make_shared<KSLockScreenDeviceInformationTextView>(frame);
    view->addSubview(view->_containerView);
    return view;
}

void KSLockScreenDeviceInformationTextView::setSupervisionText(const std::optional<std::string>& text) {
    if (text && _supervisionText == text)
        return;
    _supervisionText = text;
    _updateSupervisionLabel();
}

void KSLockScreenDeviceInformationTextView::setDeviceInformationText(const std::vector<std::string>& lines) {
    if (lines == _deviceInformationText)
        return;
    _deviceInformationText = lines;
    _updateDeviceInformationLabel();
}

void KSLockScreenDeviceInformationTextView::setStrength(double strength) {
    _strength = strength;
    _supervisionLabel->setStrength(strength);
    _deviceInformationLabel->setStrength(strength);
}

void KSLockScreenDeviceInformationTextView::setLegibilitySettings(
    std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    _supervisionLabel->setLegibilitySettings(_legibilitySettings);
    _deviceInformationLabel->setLegibilitySettings(_legibilitySettings);
}

void KSLockScreenDeviceInformationTextView::_setLabelText(const std::shared_ptr<KSUILegibilityLabel>& label,
                                                         const std::string& text) {
    if (text.empty()) {
        label->setText(std::string());
        label->removeFromSuperview();
    } else {
        const auto font = textFont();
        TKParagraphStyle style;
        style.lineSpacing = kLineSpacing - font->lineHeight();
        style.alignment = TKTextAlignment::Center;
        style.lineBreakMode = TKLineBreakMode::TruncatingTail;
        TKTextAttributes attributes;
        attributes.font = font;
        attributes.paragraphStyle = style;
        label->setAttributedText(std::make_shared<const TKAttributedString>(text, attributes));
        if (label->superview() != _containerView)
            _containerView->addSubview(label);
    }
    setNeedsLayout();
}

void KSLockScreenDeviceInformationTextView::_updateSupervisionLabel() {
    _setLabelText(_supervisionLabel, _supervisionText.value_or(std::string()));
}

void KSLockScreenDeviceInformationTextView::_updateDeviceInformationLabel() {
    std::string joined;
    for (std::size_t index = 0; index < _deviceInformationText.size(); ++index)
        joined += (index ? " " : "") + _deviceInformationText[index];
    _setLabelText(_deviceInformationLabel, joined);
}

double KSLockScreenDeviceInformationTextView::_deviceInformationParagraphSpacing() {
    const auto& host = KSShellServices::current().base().windowHost();
    const auto orientation = host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    const bool portrait =
        orientation == TKInterfaceOrientation::Portrait || orientation == TKInterfaceOrientation::PortraitUpsideDown;
    return KSDeviceIsTablet() && !portrait ? 18.5 : 23;
}

Size KSLockScreenDeviceInformationTextView::sizeThatFits(const Size& size) const {
    const double line = textFont()->lineHeight();
    const bool notice = _supervisionText && !_supervisionText->empty();
    const bool lines = !_deviceInformationText.empty();
    double height = 0;
    if (notice)
        height += _supervisionLabel->sizeThatFits(size).height;
    if (lines)
        height += (notice ? _deviceInformationParagraphSpacing() - line : 0) +
                  _deviceInformationLabel->sizeThatFits(size).height;
    return Size{size.width, height};
}

void KSLockScreenDeviceInformationTextView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect b = bounds();
    const double line = textFont()->lineHeight();
    const bool notice = _supervisionText && !_supervisionText->empty();
    const bool lines = !_deviceInformationText.empty();
    const Size fitting{b.size.width, 0};
    const double hs = notice ? _supervisionLabel->sizeThatFits(fitting).height : 0;
    const double hd = lines ? _deviceInformationLabel->sizeThatFits(fitting).height : 0;
    _containerView->setFrame(b);
    _supervisionLabel->setFrame(Rect{b.origin, Size{b.size.width, hs}});
    double offset = 0;
    double remaining = b.size.height;
    const bool showsNotice = notice && hs <= b.size.height;
    _supervisionLabel->setHidden(!showsNotice);
    if (showsNotice) {
        offset = hs + _deviceInformationParagraphSpacing() - line;
        remaining = b.size.height - offset;
    }
    _deviceInformationLabel->setFrame(Rect{Point{b.origin.x, b.origin.y + offset}, Size{b.size.width, hd}});
    _deviceInformationLabel->setHidden(hd > remaining || !lines);
}
