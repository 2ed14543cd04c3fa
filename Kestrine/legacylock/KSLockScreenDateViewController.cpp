/*
 * Shows the time above a date line and keeps both current. The view derives its texts, colours and
 * alphas from its own fields, through _updateTexts and _updateAlphas, so its setters only store a
 * value and call one of them. The controller feeds it dates from the minute handler, the
 * override-date callback and the backlight notice. Two fields steer that flow: _disablesUpdates,
 * set while the screen is off, and _timerToken, held while minute updates run. An override date
 * stops the ticking; clearing it, or turning the screen on without one, starts it again.
 */
#include "legacylock/KSLockScreenDateViewController.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDateTimeController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "foundation/DateFormatter.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "sillwork/SWDateFormatterCache.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKLegibilitySettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTimeHeight = 90;
constexpr double kDateHeight = 28;

// A style of None leaves that half out: None with Short gives the time alone, Full with None the
// date alone. The formatter comes from the shared cache, whose change notice the controller
// answers by formatting again.
std::string formatted(Date date, DateFormatter::Style dateStyle, DateFormatter::Style timeStyle) {
    return SWDateFormatterCache::sharedInstance()->formatterWithDateStyleTimeStyle(dateStyle, timeStyle)->stringFromDate(date);
}

// Dark content over a light background (style 2), light content otherwise.
std::shared_ptr<const TKColor> contentColorFor(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    // An explicit content colour wins over the style. With no settings at all the result is white.
    if (settings && settings->contentColor()) {
        return settings->contentColor();
    }
    return settings && settings->style() == 2 ? TKColor::blackColor() : TKColor::whiteColor();
}

// The label is held to one line because baselineInLabel works out the baseline of a single centred
// line.
std::shared_ptr<KSUILegibilityLabel> makeLabel(std::shared_ptr<const TKFont> font) {
    auto label = std::make_shared<KSUILegibilityLabel>(nullptr, 0);
    label->setFont(std::move(font));
    label->setTextAlignment(TKTextAlignment::Center);
    label->setNumberOfLines(1);
    return label;
}

} // namespace

std::shared_ptr<KSLockScreenDateView> KSLockScreenDateView::initForFoyerWithFrame(bool forFoyer, const Rect& frame) {
    auto view = std::make_shared<KSLockScreenDateView>(forFoyer, frame);
    view->addSubview(view->_timeLabel);
    view->addSubview(view->_dateLabel);
    return view;
}

// The date starts as the current time, so the labels have texts before any setDate. No legibility
// settings are there yet, which makes the first colour white.
KSLockScreenDateView::KSLockScreenDateView(bool forFoyer, const Rect& frame)
    : TKView(frame), _forFoyer(forFoyer), _date(KSPreciseClockTimer::now()), _timeLabel(makeLabel(KSFFoyerViewMetrics::timeFont())),
      _dateLabel(makeLabel(TKFont::systemFontOfSize(20))) {
    setUserInteractionEnabled(false);
    _updateTexts();
    _updateAlphas();
}

// The custom subtitle goes in last, when the alpha and both subtitle flags are already copied, and
// setCustomSubtitleView then hides the copy's date label. A custom view of another kind is left
// out, and the copy shows its ordinary date line instead.
std::shared_ptr<KSLockScreenDateView> KSLockScreenDateView::replicate() const {
    auto copy = initForFoyerWithFrame(_forFoyer, frame());
    copy->setDate(_date);
    copy->setLegibilitySettings(_legibilitySettings);
    copy->setTimeLegibilityStrength(timeLegibilityStrength());
    copy->setSubtitleLegibilityStrength(subtitleLegibilityStrength());
    copy->setSubtitleHidden(_subtitleHidden);
    copy->setContentAlphaWithSubtitleVisible(_contentAlpha, _subtitleVisible);
    // A view has only one place: the copy shows the custom subtitle's text in
    // a subtitle of its own, drawn alike (an accessory picture is left out).
    if (const auto subtitle = std::dynamic_pointer_cast<KSFLockScreenDateSubtitleView>(_customSubtitleView)) {
        auto line = KSFLockScreenDateSubtitleView::withStringAccessoryView(subtitle->string(), nullptr);
        line->setFont(subtitle->font());
        line->setLegibilitySettings(subtitle->legibilitySettings());
        line->setStrength(subtitle->strength());
        copy->setCustomSubtitleView(std::move(line));
    }
    return copy;
}

void KSLockScreenDateView::setDate(Date date) {
    _date = date;
    _updateTexts();
}

void KSLockScreenDateView::updateFormat() {
    _updateTexts();
}

void KSLockScreenDateView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    _timeLabel->setLegibilitySettings(_legibilitySettings);
    _dateLabel->setLegibilitySettings(_legibilitySettings);
    // Called for the colours, which depend on the settings; the texts come out the same.
    _updateTexts();
}

// The strengths have no field in the view: the labels hold them, and replicate reads them back
// from there.
double KSLockScreenDateView::timeLegibilityStrength() const { return _timeLabel->strength(); }

void KSLockScreenDateView::setTimeLegibilityStrength(double strength) { _timeLabel->setStrength(strength); }

double KSLockScreenDateView::subtitleLegibilityStrength() const { return _dateLabel->strength(); }

void KSLockScreenDateView::setSubtitleLegibilityStrength(double strength) { _dateLabel->setStrength(strength); }

void KSLockScreenDateView::setSubtitleHidden(bool hidden) {
    if (_subtitleHidden == hidden) {
        return;
    }
    _subtitleHidden = hidden;
    _updateAlphas();
}

void KSLockScreenDateView::setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible) {
    _contentAlpha = alpha;
    _subtitleVisible = subtitleVisible;
    _updateAlphas();
}

void KSLockScreenDateView::setCustomSubtitleView(std::shared_ptr<TKView> view) {
    // Setting the same view again leaves it in place, with no removal, re-adding or new layout.
    if (_customSubtitleView == view) {
        return;
    }
    if (_customSubtitleView) {
        // The old view has to leave before the pointer is overwritten; afterwards nothing here
        // would know it, and it would stay on screen under the new one.
        _customSubtitleView->removeFromSuperview();
    }
    _customSubtitleView = std::move(view);
    if (_customSubtitleView) {
        addSubview(_customSubtitleView);
    }
    _updateAlphas();
    // The frame of a custom subtitle depends on its own fitting width, so a new one has no proper
    // place until layoutSubviews has run.
    setNeedsLayout();
}

double KSLockScreenDateView::defaultHeight() { return kTimeHeight + kDateHeight; }

// A label draws its line centred in its height.
static double baselineInLabel(const KSUILegibilityLabel& label, double height) {
    // For a height of 28, a line height of 24 and an ascender of 19, the baseline lies (28 - 24) /
    // 2 + 19 = 21 below the label's top; for the date line that makes 90 + 21 = 111 from the
    // view's top. Without a font the label's bottom edge stands in.
    const auto font = label.font();
    if (!font)
        return height;
    return (height - font->lineHeight()) / 2 + font->ascender();
}

double KSLockScreenDateView::timeBaselineOffsetFromOrigin() const { return baselineInLabel(*_timeLabel, kTimeHeight); }

double KSLockScreenDateView::subtitleBaselineOffsetFromOrigin() const {
    return kTimeHeight + baselineInLabel(*_dateLabel, kDateHeight);
}

void KSLockScreenDateView::layoutSubviews() {
    TKView::layoutSubviews();
    const double width = bounds().size.width;
    _timeLabel->setFrame(Rect::make(0, 0, width, kTimeHeight));
    const Rect subtitle = Rect::make(0, kTimeHeight, width, kDateHeight);
    _dateLabel->setFrame(subtitle);
    if (_customSubtitleView) {
        // A subtitle view is as wide as its content: it is centred under the time.
        const double fitting = std::min(_customSubtitleView->sizeThatFits(subtitle.size).width, width);
        // With a width of 320 and a fitting width of 101, x is 109.5, rounded to 110 so that the
        // left edge falls on a whole point. The cap at the view's width above keeps x from going
        // negative for long content.
        _customSubtitleView->setFrame(Rect::make(std::round((width - fitting) / 2), kTimeHeight, fitting, kDateHeight));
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
    // Both flags must allow the line. With a content alpha of 0.6 it is drawn at 0.6 when visible
    // and not hidden, and at 0 otherwise, while the time stays at 0.6 either way.
    const double subtitleAlpha = _subtitleVisible && !_subtitleHidden ? _contentAlpha : 0;
    // The date label stays a subview at alpha 0 behind a custom subtitle and keeps getting new
    // texts, so taking the custom view away brings back a current date line.
    _dateLabel->setAlpha(_customSubtitleView ? 0 : subtitleAlpha);
    if (_customSubtitleView) {
        _customSubtitleView->setAlpha(subtitleAlpha);
    }
}

// Subscribing needs a shared pointer to the controller, which does not exist yet inside the
// constructor; hence the second step.
std::shared_ptr<KSLockScreenDateViewController> KSLockScreenDateViewController::withController() {
    auto controller = std::make_shared<KSLockScreenDateViewController>();
    controller->_subscribe();
    return controller;
}

void KSLockScreenDateViewController::_subscribe() {
    // The handlers capture a weak pointer, so a subscription does not keep the controller alive,
    // and a notice that comes after its end does nothing.
    const std::weak_ptr<KSLockScreenDateViewController> weakSelf = sharedFromThis<KSLockScreenDateViewController>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(SWDateFormatterCache::kDateTimeCacheChangedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_updateFormat();
                            }
                        });
    center->addObserver(weakSelf, std::string(KSBacklightLevelChangedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_backlightChanged();
                            }
                        });
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->legibilitySettings()
        ->addKeyObserverIfPrototyping(sharedFromThis<KSLockScreenDateViewController>());
}

KSLockScreenDateViewController::~KSLockScreenDateViewController() {
    // The IfExists accessors are used in this destructor so that going away does not bring a
    // service into being just to unsubscribe from it. Weak pointers to this object have expired by
    // now, so the removals go by its address.
    if (const auto dateTime = KSShellServices::current().base().dateTimeControllerIfExists();
        dateTime && _observesDateTimeController) {
        dateTime->removeObserver(this);
    }
    _stopUpdateTimer();
    if (const auto prototypes = KSShellServices::current().settings().prototypeControllerIfExists()) {
        prototypes->rootSettings()->legibilitySettings()->removeKeyObserver(this);
    }
    if (const auto center = NotificationCenter::defaultCenter()) {
        center->removeObserver(this);
    }
}

// The cast holds because loadView puts in a KSLockScreenDateView; a view of another type set on
// this controller would break it.
std::shared_ptr<KSLockScreenDateView> KSLockScreenDateViewController::dateView() {
    return std::static_pointer_cast<KSLockScreenDateView>(view());
}

std::shared_ptr<KSLockScreenDateView> KSLockScreenDateViewController::dateViewIfExists() const {
    return std::static_pointer_cast<KSLockScreenDateView>(viewIfLoaded());
}

void KSLockScreenDateViewController::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (_legibilitySettings == settings) {
        return;
    }
    _legibilitySettings = std::move(settings);
    // Does nothing while no view is loaded. In that case dateView() below loads one, and loadView
    // applies the settings and the strengths itself, so the field has to be set before either
    // call.
    _updateLegibilityStrength();
    dateView()->setLegibilitySettings(_legibilitySettings);
}

bool KSLockScreenDateViewController::isSubtitleHidden() const {
    const auto date = dateViewIfExists();
    return date && date->isSubtitleHidden();
}

void KSLockScreenDateViewController::setSubtitleHidden(bool hidden) {
    dateView()->setSubtitleHidden(hidden);
}

// A value given while no view is loaded is dropped, not kept for later: a fresh view starts at
// alpha 1 with its subtitle visible.
void KSLockScreenDateViewController::setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible) {
    if (const auto date = dateViewIfExists()) {
        date->setContentAlphaWithSubtitleVisible(alpha, subtitleVisible);
    }
}

// The custom subtitle belongs to the view alone, so it does not carry over to the view built after
// the controller has left its parent.
void KSLockScreenDateViewController::setCustomSubtitleView(std::shared_ptr<TKView> view) {
    if (const auto date = dateViewIfExists()) {
        date->setCustomSubtitleView(std::move(view));
    }
}

void KSLockScreenDateViewController::loadView() {
    const auto dateTime = KSShellServices::current().base().dateTimeController();
    // loadView runs again after the view was dropped, while the observation lasts until the
    // destructor; the flag prevents a second registration.
    if (!_observesDateTimeController) {
        dateTime->addObserver(sharedFromThis<KSLockScreenDateViewController>());
        _observesDateTimeController = true;
    }
    auto date = KSLockScreenDateView::initForFoyerWithFrame(KSLockScreenDefaults().useFoyer(), Rect{});
    date->setUserInteractionEnabled(false);
    date->setLegibilitySettings(_legibilitySettings);
    setView(date);
    // Must follow setView, because it looks the view up through dateViewIfExists and would
    // otherwise find none.
    _updateLegibilityStrength();
    if (const auto& overrideDate = dateTime->overrideDate()) {
        date->setDate(*overrideDate);
        // An overridden time stands still, so no timer is started.
        // controllerDidChangeOverrideDateFromDate starts it once the override is gone.
        return;
    }
    date->setDate(KSPreciseClockTimer::now());
    // When the view is loaded with the screen off, the start is left to _setDisablesUpdates.
    if (!_disablesUpdates) {
        _startUpdateTimer();
    }
}

void KSLockScreenDateViewController::willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) {
    TKViewController::willMoveToParentViewController(parent);
    if (!parent) {
        // Without a view there is nothing to keep current; loadView starts the updates again when
        // it builds the next one.
        _stopUpdateTimer();
        // The view goes with it: a container asking for the view afterwards
        // to take it down would only find a fresh one.
        if (const auto view = viewIfLoaded()) {
            view->removeFromSuperview();
        }
        setView(nullptr);
    }
}

std::string KSLockScreenDateViewController::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendBoolWithName(!_disablesUpdates, "wantsPreciseTime");
    builder.appendBoolWithName(_timerToken.has_value(), "preciseTimeEnabled");
    return builder.build();
}

void KSLockScreenDateViewController::controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                                           std::optional<Date>) {
    // The timer is settled first, then _updateFormat puts the right date in the view: the override
    // if one was set, the current time if it was cleared. While updates are disabled the view is
    // left as it is and catches up when they are enabled.
    if (controller.overrideDate()) {
        _stopUpdateTimer();
    } else if (!_disablesUpdates) {
        _startUpdateTimer();
    }
    if (!_disablesUpdates) {
        _updateFormat();
    }
}

void KSLockScreenDateViewController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                                                const std::string&) {
    // Exactly the legibility settings, not an object of a subclass.
    if (settings && typeid(*settings) == typeid(KSLegibilitySettings)) {
        // The key that changed does not matter, since both strengths are read again.
        _updateLegibilityStrength();
    }
}

void KSLockScreenDateViewController::_startUpdateTimer() {
    // Lets callers ask for updates at will. A second registration would overwrite the first token,
    // and the first could then no longer be stopped.
    if (_timerToken) {
        return;
    }
    const std::weak_ptr<KSLockScreenDateViewController> weakSelf = sharedFromThis<KSLockScreenDateViewController>();
    _timerToken =
        KSShellServices::current().lock().preciseClockTimer()->startMinuteUpdatesWithHandler([weakSelf](Date) {
            if (const auto self = weakSelf.lock()) {
                // The date handed to the handler is ignored: _updateView chooses between the
                // override and the clock itself.
                self->_updateView();
            }
        });
}

void KSLockScreenDateViewController::_stopUpdateTimer() {
    if (!_timerToken) {
        return;
    }
    if (const auto timer = KSShellServices::current().lock().preciseClockTimerIfExists()) {
        timer->stopMinuteUpdatesForToken(*_timerToken);
    }
    // The token is given up even when the clock timer no longer exists, so that a later start is
    // not refused.
    _timerToken.reset();
}

void KSLockScreenDateViewController::_updateView() {
    // _updateFormat has checked this already, so the test serves the minute handler: a tick that
    // arrives with updates disabled ends the ticking and leaves the view alone.
    if (_disablesUpdates) {
        _stopUpdateTimer();
        return;
    }
    const auto date = dateViewIfExists();
    if (const auto& overrideDate = KSShellServices::current().base().dateTimeController()->overrideDate()) {
        if (date) {
            date->setDate(*overrideDate);
        }
        return;
    }
    if (date) {
        date->setDate(KSPreciseClockTimer::now());
    }
    // On a tick the token is already held and this does nothing; coming from _updateFormat it
    // makes sure the minute updates run.
    _startUpdateTimer();
}

void KSLockScreenDateViewController::_updateFormat() {
    if (_disablesUpdates) {
        // A format change skipped here is not lost, because _setDisablesUpdates calls this method
        // again when updates resume.
        return;
    }
    if (const auto date = dateViewIfExists()) {
        date->updateFormat();
    }
    _updateView();
}

void KSLockScreenDateViewController::_backlightChanged() {
    const auto backlight = KSShellServices::current().backlight().backlightController();
    if (!backlight->screenIsOn()) {
        _setDisablesUpdates(true);
        return;
    }
    _setDisablesUpdates(false);
    if (const auto date = dateViewIfExists()) {
        // Reached at each level change with the screen on, even when updates were already enabled
        // and _setDisablesUpdates returned early.
        date->setDate(KSShellServices::current().base().dateTimeController()->currentDate());
    }
}

void KSLockScreenDateViewController::_setDisablesUpdates(bool disablesUpdates) {
    if (_disablesUpdates == disablesUpdates) {
        return;
    }
    // Has to be set before _updateFormat below, which returns at once while the flag is true.
    _disablesUpdates = disablesUpdates;
    KSLogFoyer().debug("Date view controller disabled updates: %@", disablesUpdates ? "YES" : "NO");
    if (disablesUpdates) {
        _stopUpdateTimer();
        return;
    }
    _updateFormat();
    if (!KSShellServices::current().base().dateTimeController()->overrideDate()) {
        _startUpdateTimer();
    }
}

void KSLockScreenDateViewController::_updateLegibilityStrength() {
    const auto date = dateViewIfExists();
    if (!date) {
        return;
    }
    // Style 0 stands in when no settings are given. The strengths depend on the style and on the
    // prototype settings, so this runs when either changes and when a view is loaded.
    const std::int64_t style = _legibilitySettings ? _legibilitySettings->style() : 0;
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
    date->setTimeLegibilityStrength(settings->timeStrengthForStyle(style));
    date->setSubtitleLegibilityStrength(settings->dateStrengthForStyle(style));
}
