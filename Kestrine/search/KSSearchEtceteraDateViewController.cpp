#include "search/KSSearchEtceteraDateViewController.h"

#include "base/KSDateTimeController.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"

#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrinefoundation/KSFLockScreenAlternateDateLabel.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "sillwork/SWDateFormatterCache.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"

#include <algorithm>

std::shared_ptr<KSSearchEtceteraDateViewController> KSSearchEtceteraDateViewController::withController() {
    auto controller = std::make_shared<KSSearchEtceteraDateViewController>();
    controller->_startObserving();
    return controller;
}

void KSSearchEtceteraDateViewController::_startObserving() {
    const std::weak_ptr<KSSearchEtceteraDateViewController> weakSelf =
        sharedFromThis<KSSearchEtceteraDateViewController>();
    NotificationCenter::defaultCenter()->addObserver(weakSelf,
                                                     std::string(KSSignificantTimeChangedNotification),
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (const auto self = weakSelf.lock()) {
                                                             self->significantTimeChanged();
                                                         }
                                                     });
    const auto dateTime = KSShellServices::current().base().dateTimeController();
    dateTime->addObserver(sharedFromThis<KSSearchEtceteraDateViewController>());
    _overrideDate = dateTime->overrideDate();
}

KSSearchEtceteraDateViewController::~KSSearchEtceteraDateViewController() {
    if (const auto center = NotificationCenter::defaultCenter()) {
        center->removeObserver(this);
    }
    if (const auto dateTime = KSShellServices::current().base().dateTimeControllerIfExists()) {
        dateTime->removeObserver(this);
    }
}

void KSSearchEtceteraDateViewController::loadView() {
    TKViewController::loadView();
    _useMultiLineDate = true;
    const auto root = view();
    root->setUserInteractionEnabled(false);
    _containerView = std::make_shared<TKView>();
    root->addSubview(_containerView);
    _dateLabel = std::make_shared<KSUILegibilityLabel>(_legibilitySettings, kLowLegibilityStrength);
    _dateLabel->setFont(KSFFoyerViewMetrics::dateFont());
    _dateLabel->setBackgroundColor(TKColor::clearColor());
    _dateLabel->setNumberOfLines(2);
    _dateLabel->setAdjustsFontSizeToFitWidth(true);
    _dateLabel->setMinimumScaleFactor(kMinimumScaleFactor);
    _containerView->addSubview(_dateLabel);
    setupAlternateDateLabelIfNecessary();
}

void KSSearchEtceteraDateViewController::setupAlternateDateLabelIfNecessary() {
    if (KSFLockScreenAlternateDateLabel::showAlternateDate()) {
        if (!_alternateDateLabel) {
            _alternateDateLabel =
                std::make_shared<KSFLockScreenAlternateDateLabel>(_legibilitySettings, kLowLegibilityStrength);
            _alternateDateLabel->setFont(KSFFoyerViewMetrics::dateOnlyLunarDateFont());
            _alternateDateLabel->setBackgroundColor(TKColor::clearColor());
        }
        if (_containerView) {
            _containerView->addSubview(_alternateDateLabel);
        }
    } else if (_alternateDateLabel) {
        _alternateDateLabel->removeFromSuperview();
        _alternateDateLabel = nullptr;
    }
    _updateDateLabel();
}

void KSSearchEtceteraDateViewController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    _layoutDateLabel();
}

void KSSearchEtceteraDateViewController::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (ObjectsEqual(settings, _legibilitySettings)) {
        return;
    }
    _legibilitySettings = std::move(settings);
    if (_dateLabel) {
        _dateLabel->setLegibilitySettings(_legibilitySettings);
    }
    if (_alternateDateLabel) {
        _alternateDateLabel->setLegibilitySettings(_legibilitySettings);
    }
}

void KSSearchEtceteraDateViewController::setUseMultiLineDate(bool useMultiLineDate) {
    if (useMultiLineDate == _useMultiLineDate) {
        return;
    }
    _useMultiLineDate = useMultiLineDate;
    _updateDateLabel();
}

void KSSearchEtceteraDateViewController::significantTimeChanged() {
    _updateDateLabel();
}

void KSSearchEtceteraDateViewController::controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                                               std::optional<Date>) {
    _overrideDate = controller.overrideDate();
    _updateDateLabel();
}

void KSSearchEtceteraDateViewController::_updateDateLabel() {
    if (!_dateLabel) {
        return;
    }
    const Date date = _overrideDate.value_or(Clock::current().now());
    const auto cache = SWDateFormatterCache::sharedInstance();
    _dateLabel->setText(_useMultiLineDate ? cache->formatDateAsMultiLineDayOfWeekMonthDayStyle(date)
                                          : cache->formatDateAsDayOfWeekMonthDayStyle(date));
    _dateLabel->setNumberOfLines(_useMultiLineDate ? 2 : 1);
    // The header hugs the trailing edge: the left one in a right-to-left layout.
    _dateLabel->setTextAlignment(_laysOutRightToLeft() ? TKTextAlignment::Left : TKTextAlignment::Right);
    _dateLabel->setLineBreakMode(TKLineBreakMode::TruncatingTail);
    if (_alternateDateLabel) {
        _alternateDateLabel->setDate(date);
    }
    _layoutDateLabel();
}

void KSSearchEtceteraDateViewController::_layoutDateLabel() {
    if (!_dateLabel || !isViewLoaded()) {
        return;
    }
    const Rect bounds = view()->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    const auto font = KSFFoyerViewMetrics::dateFont();
    const auto lunarFont = KSFFoyerViewMetrics::dateOnlyLunarDateFont();
    // Between the bottom of the date and the top of the alternate date.
    const double gap = KSFFoyerViewMetrics::dateOnlyLabelToLunarDateLabelBaselineDifferenceY() -
                       (lunarFont->ascender() - font->descender());
    const Size dateSize = _dateLabel->sizeThatFits({width, height});
    const Size alternateSize = _alternateDateLabel ? _alternateDateLabel->sizeThatFits({width, height}) : Size{};
    const double total = _alternateDateLabel ? dateSize.height + gap + alternateSize.height : dateSize.height;
    // From the cap top of the first line to the last baseline.
    const double above = font->ascender() - font->capHeight();
    const double below = _alternateDateLabel ? -lunarFont->descender() : -font->descender();
    _containerView->setFrame(Rect{{0, (height - (total - above - below)) / 2 - above}, {width, total}});
    const double dateWidth = std::min(dateSize.width, width);
    const bool rightToLeft = _laysOutRightToLeft();
    _dateLabel->setFrame(Rect{{rightToLeft ? 0 : width - dateWidth, 0}, {dateWidth, dateSize.height}});
    if (_alternateDateLabel) {
        _alternateDateLabel->setFrame(Rect{{rightToLeft ? 0 : width - alternateSize.width, gap + _dateLabel->frame().maxY()},
                                           alternateSize});
    }
}

bool KSSearchEtceteraDateViewController::_laysOutRightToLeft() const {
    const auto loaded = viewIfLoaded();
    return loaded && loaded->_shouldReverseLayoutDirection();
}
