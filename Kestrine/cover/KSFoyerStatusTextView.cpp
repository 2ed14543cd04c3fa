#include "cover/KSFoyerStatusTextView.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "graphics/TKFont.h"
#include "graphics/TKMutableAttributedString.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"

namespace {

constexpr double kFontSize = 10;
constexpr double kLineHeight = 13;
constexpr double kParagraphSpacing = 23;
constexpr double kTabletLandscapeParagraphSpacing = 18.5;
constexpr double kLegalTextGap = 2;
constexpr double kLegalTextAlpha = 0.6;

std::shared_ptr<const TKFont> labelFont() { return TKFont::systemFontOfSize(kFontSize); }

// The label's one line, its height rounded up to the screen scale.
double labelLineHeight() { return SWFloatCeilForScale(labelFont()->lineHeight(), TKScreen::mainScreen()->scale()); }

// `size` centred horizontally in `bounds` on the screen's pixels, at `y`.
Rect centredHorizontally(const Size& size, const Rect& bounds, double y) {
    const double x = RoundToScale(bounds.origin.x + (bounds.size.width - size.width) / 2, TKScreen::mainScreen()->scale());
    return Rect::make(x, y, size.width, size.height);
}

Size compressedSize(const TKLabel& label) { return label.sizeThatFits(Size{0, 0}); }

std::shared_ptr<TKLabel> makeLabel(const std::shared_ptr<const TKLegibilitySettings>& settings, double strength) {
    auto label = std::make_shared<KSUILegibilityLabel>(settings, strength);
    label->setFont(labelFont());
    label->setNumberOfLines(1);
    return label;
}

KSUILegibilityLabel& legibility(TKLabel& label) { return static_cast<KSUILegibilityLabel&>(label); }

} // namespace

KSFoyerStatusTextView::KSFoyerStatusTextView(const Rect& frame)
    : TKView(frame), _legibilitySettings(std::make_shared<const TKLegibilitySettings>(2, nullptr)), _strength(0) {
    _deviceInformationLabel = makeLabel(_legibilitySettings, _strength);
    _deviceInformationLabel->setHidden(true);
    _supervisionLabel = makeLabel(_legibilitySettings, _strength);
    _supervisionLabel->setHidden(true);
}

void KSFoyerStatusTextView::setInternalLegalText(std::optional<std::string> text) {
    if (text == _internalLegalText) return;
    _internalLegalText = std::move(text);
    _updateTextViewsIfNecessary();
}

void KSFoyerStatusTextView::setSupervisionText(std::optional<std::string> text) {
    if (text == _supervisionText) return;
    _supervisionText = std::move(text);
    _updateTextViewsIfNecessary();
}

void KSFoyerStatusTextView::setDeviceInformationText(std::optional<std::vector<std::string>> text) {
    if (text == _deviceInformationText) return;
    _deviceInformationText = std::move(text);
    _updateTextViewsIfNecessary();
}

void KSFoyerStatusTextView::updateTextsWithBlock(const std::function<void()>& block) {
    ++_transactionCount;
    if (block) block();
    --_transactionCount;
    _updateTextViewsIfNecessary();
}

void KSFoyerStatusTextView::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = settings;
    _updateLegibilityStrength();
    for (const auto& label : {_internalLegalTextLabel, _supervisionLabel, _deviceInformationLabel}) {
        if (label) legibility(*label).setLegibilitySettings(settings);
    }
}

bool KSFoyerStatusTextView::_hasSupervisionText() const { return _supervisionText && !_supervisionText->empty(); }

bool KSFoyerStatusTextView::_hasDeviceInformationText() const {
    return _deviceInformationText && !_deviceInformationText->empty();
}

void KSFoyerStatusTextView::_updateTextViewsIfNecessary() {
    if (_transactionCount == 0) _updateTextViews();
}

void KSFoyerStatusTextView::_updateTextViews() {
    ++_labelRebuildCount;
    if (_internalLegalText) {
        if (!_internalLegalTextLabel) {
            _internalLegalTextLabel = makeLabel(std::make_shared<const TKLegibilitySettings>(1, nullptr), _strength);
            _internalLegalTextLabel->setText(*_internalLegalText);
            _internalLegalTextLabel->setAlpha(kLegalTextAlpha);
            _internalLegalTextLabel->sizeToFit();
            addSubview(_internalLegalTextLabel);
        }
    } else if (_internalLegalTextLabel) {
        _internalLegalTextLabel->removeFromSuperview();
        _internalLegalTextLabel = nullptr;
    }
    _updateTextLabel(_supervisionLabel, _hasSupervisionText() ? *_supervisionText : std::string());
    std::string information;
    if (_deviceInformationText) {
        for (const auto& entry : *_deviceInformationText) {
            information += information.empty() ? entry : " " + entry;
        }
    }
    _updateTextLabel(_deviceInformationLabel, information);
    setNeedsLayout();
}

void KSFoyerStatusTextView::_updateTextLabel(const std::shared_ptr<TKLabel>& label, const std::string& text) {
    label->setNumberOfLines(1);
    if (text.empty()) {
        label->removeFromSuperview();
        label->setText({});
        return;
    }
    TKParagraphStyle paragraph;
    paragraph.alignment = TKTextAlignment::Center;
    paragraph.lineBreakMode = TKLineBreakMode::TruncatingTail;
    paragraph.lineSpacing = kLineHeight - labelFont()->lineHeight();
    TKTextAttributes attributes;
    attributes.font = labelFont();
    attributes.paragraphStyle = paragraph;
    label->setAttributedText(std::make_shared<const TKAttributedString>(text, attributes));
    if (!label->superview()) addSubview(label);
}

void KSFoyerStatusTextView::_updateLegibilityStrength() {
    const std::int64_t style = _legibilitySettings ? _legibilitySettings->style() : 0;
    _strength = KSShellServices::current()
                    .settings().prototypeController()
                    ->rootSettings()
                    ->legibilitySettings()
                    ->statusTextStrengthForStyle(style);
    for (const auto& label : {_internalLegalTextLabel, _supervisionLabel, _deviceInformationLabel}) {
        if (label) legibility(*label).setStrength(_strength);
    }
}

double KSFoyerStatusTextView::_spacingBetweenLabels() const {
    const auto& host = KSShellServices::current().base().windowHost();
    const bool landscapeTablet =
        KSDeviceIsTablet() && host && !TKInterfaceOrientationIsPortrait(host->activeInterfaceOrientation());
    const double spacing = landscapeTablet ? kTabletLandscapeParagraphSpacing : kParagraphSpacing;
    return SWFloatFloorForScale(spacing - labelLineHeight(), TKScreen::mainScreen()->scale());
}

Size KSFoyerStatusTextView::sizeThatFits(const Size& size) const {
    const double legal = _internalLegalTextLabel ? _internalLegalTextLabel->sizeThatFits(size).height : 0;
    if (!_hasSupervisionText() && !_hasDeviceInformationText()) return Size{size.width, legal};
    const double supervision = _hasSupervisionText() ? compressedSize(*_supervisionLabel).height : 0;
    const double information = _hasDeviceInformationText() ? compressedSize(*_deviceInformationLabel).height : 0;
    const double gap = _hasSupervisionText() && _hasDeviceInformationText() ? _spacingBetweenLabels() : 0;
    double height = SWFloatCeilForScale(supervision + information + gap, TKScreen::mainScreen()->scale());
    if (_internalLegalTextLabel) height += legal + kLegalTextGap;
    return Size{size.width, height};
}

void KSFoyerStatusTextView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect area = bounds();
    const double height = area.size.height;
    double room = height;
    if (_internalLegalTextLabel) {
        const Size legal = _internalLegalTextLabel->sizeThatFits(area.size);
        _internalLegalTextLabel->setFrame(centredHorizontally(legal, area, 0));
        room = height - legal.height - kLegalTextGap;
    }
    double y = height - room;

    const Size supervision = compressedSize(*_supervisionLabel);
    _supervisionLabel->setFrame(centredHorizontally(supervision, area, y));
    const bool showsSupervision = _hasSupervisionText() && supervision.height <= room;
    _supervisionLabel->setHidden(!showsSupervision);
    if (showsSupervision) {
        const double advance = supervision.height + _spacingBetweenLabels();
        room -= advance;
        y += advance;
    }

    const Size information = compressedSize(*_deviceInformationLabel);
    _deviceInformationLabel->setFrame(centredHorizontally(information, area, y));
    _deviceInformationLabel->setHidden(!(_hasDeviceInformationText() && information.height <= room));
}
