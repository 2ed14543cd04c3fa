#include "legacylock/KSLockScreenDateViewController.h"

#include "foundation/DateFormatter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

constexpr double kTimeHeight = 90;
constexpr double kDateHeight = 28;

std::string formatted(Date date, DateFormatter::Style dateStyle, DateFormatter::Style timeStyle) {
    DateFormatter formatter;
    formatter.setDateStyle(dateStyle);
    formatter.setTimeStyle(timeStyle);
    return formatter.stringFromDate(date);
}

// Dark content over a light background (style 2), light content otherwise.
std::shared_ptr<const TKColor> contentColorFor(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    if (settings && settings->contentColor()) {
        return settings->contentColor();
    }
    return settings && settings->style() == 2 ? TKColor::blackColor() : TKColor::whiteColor();
}

std::shared_ptr<TKLabel> makeLabel(std::shared_ptr<const TKFont> font) {
    auto label = std::make_shared<TKLabel>(Rect{});
    label->setFont(std::move(font));
    label->setTextAlignment(TKTextAlignment::Center);
    label->setNumberOfLines(1);
    return label;
}

} // namespace

std::shared_ptr<KSLockScreenDateView> KSLockScreenDateView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSLockScreenDateView>(frame);
    view->addSubview(view->_timeLabel);
    view->addSubview(view->_dateLabel);
    return view;
}

KSLockScreenDateView::KSLockScreenDateView(const Rect& frame)
    : TKView(frame), _date(Date::now()), _timeLabel(makeLabel(KSFFoyerViewMetrics::timeFont())),
      _dateLabel(makeLabel(TKFont::systemFontOfSize(20))) {
    setUserInteractionEnabled(false);
    _updateTexts();
    _updateAlphas();
}

void KSLockScreenDateView::setDate(Date date) {
    _date = date;
    _updateTexts();
}

void KSLockScreenDateView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    _updateTexts();
}

void KSLockScreenDateView::setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible) {
    _contentAlpha = alpha;
    _subtitleVisible = subtitleVisible;
    _updateAlphas();
}

void KSLockScreenDateView::setCustomSubtitleView(std::shared_ptr<TKView> view) {
    if (_customSubtitleView == view) {
        return;
    }
    if (_customSubtitleView) {
        _customSubtitleView->removeFromSuperview();
    }
    _customSubtitleView = std::move(view);
    if (_customSubtitleView) {
        addSubview(_customSubtitleView);
    }
    _updateAlphas();
    setNeedsLayout();
}

void KSLockScreenDateView::layoutSubviews() {
    TKView::layoutSubviews();
    const double width = bounds().size.width;
    _timeLabel->setFrame(Rect::make(0, 0, width, kTimeHeight));
    const Rect subtitle = Rect::make(0, kTimeHeight, width, kDateHeight);
    _dateLabel->setFrame(subtitle);
    if (_customSubtitleView) {
        _customSubtitleView->setFrame(subtitle);
    }
}

void KSLockScreenDateView::_updateTexts() {
    _timeLabel->setText(formatted(_date, DateFormatter::Style::None, DateFormatter::Style::Short));
    _dateLabel->setText(formatted(_date, DateFormatter::Style::Full, DateFormatter::Style::None));
    const auto color = contentColorFor(_legibilitySettings);
    _timeLabel->setTextColor(color);
    _dateLabel->setTextColor(color);
}

void KSLockScreenDateView::_updateAlphas() {
    _timeLabel->setAlpha(_contentAlpha);
    const double subtitleAlpha = _subtitleVisible ? _contentAlpha : 0;
    _dateLabel->setAlpha(_customSubtitleView ? 0 : subtitleAlpha);
    if (_customSubtitleView) {
        _customSubtitleView->setAlpha(subtitleAlpha);
    }
}

std::shared_ptr<KSLockScreenDateView> KSLockScreenDateViewController::dateView() {
    return std::static_pointer_cast<KSLockScreenDateView>(view());
}

std::shared_ptr<KSLockScreenDateView> KSLockScreenDateViewController::dateViewIfExists() const {
    return std::static_pointer_cast<KSLockScreenDateView>(viewIfLoaded());
}

void KSLockScreenDateViewController::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (ObjectsEqual(_legibilitySettings, settings)) {
        return;
    }
    _legibilitySettings = std::move(settings);
    if (const auto date = dateViewIfExists()) {
        date->setLegibilitySettings(_legibilitySettings);
    }
}

void KSLockScreenDateViewController::setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible) {
    if (const auto date = dateViewIfExists()) {
        date->setContentAlphaWithSubtitleVisible(alpha, subtitleVisible);
    }
}

void KSLockScreenDateViewController::setCustomSubtitleView(std::shared_ptr<TKView> view) {
    if (const auto date = dateViewIfExists()) {
        date->setCustomSubtitleView(std::move(view));
    }
}

void KSLockScreenDateViewController::loadView() {
    auto date = KSLockScreenDateView::withFrame(Rect{});
    date->setLegibilitySettings(_legibilitySettings);
    setView(std::move(date));
}
