/*
 * Shows the countdown text with a dial beside it and keeps their look in step with the legibility
 * settings. make completes what the constructor leaves out: subviews, font, dial and, when
 * prototyping is enabled, observation of the tunable strengths. setEndDate just stores the date;
 * the text changes when updateTimerLabel is called, so the owner has to call it on each tick.
 */
#include "legacylock/KSLockScreenTimerView.h"

#include "base/KSShellServices.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "graphics/TKFont.h"
#include "kestrineui/KSLockScreenTimerDialView.h"
#include "sillwork/SWDateFormatterCache.h"
#include "toolkit/TKLegibilitySettings.h"

#include <typeinfo>

namespace {

const std::shared_ptr<KSLegibilitySettings>& legibilityTunables() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
}

} // namespace

KSLockScreenTimerView::KSLockScreenTimerView() : KSFLockScreenDateSubtitleView(std::string(), nullptr) {}

std::shared_ptr<KSLockScreenTimerView> KSLockScreenTimerView::make() {
    auto view = std::make_shared<KSLockScreenTimerView>();
    view->_installSubviews();
    // _timerFont takes the point size of the font already set, so the digits become monospaced at
    // the same size; without a font it uses kDefaultFontSize.
    view->setFont(view->_timerFont());
    view->setAccessoryView(view->_newTimerDialForSettings(view->legibilitySettings()));
    if (KSShellServices::current().settings().prototypeController()->isPrototypingEnabled()) {
        legibilityTunables()->addKeyObserver(view);
        // The destructor goes by this flag, not by the prototyping switch, whose value may have
        // changed by then.
        view->_observesSettings = true;
    }
    return view;
}

KSLockScreenTimerView::~KSLockScreenTimerView() {
    if (_observesSettings) {
        // Teardown asks for an existing prototype controller and skips the removal when there is
        // none.
        if (const auto prototype = KSShellServices::current().settings().prototypeControllerIfExists()) {
            prototype->rootSettings()->legibilitySettings()->removeKeyObserver(this);
        }
    }
}

void KSLockScreenTimerView::setEndDate(std::optional<Date> endDate) {
    _endDate = endDate;
}

void KSLockScreenTimerView::updateTimerLabel() {
    const double remaining = _endDate ? _endDate->timeIntervalSinceNow() : 0;
    setString(SWDateFormatterCache::sharedInstance()->formatAbbreviatedTimerDuration(remaining));
}

// For a height of 30, a line height of 20 and a descender of -5, the result is (30 - 20) / 2 + 5 =
// 10. Without a font it is 0.
double KSLockScreenTimerView::baselineOffsetFromBottom() const {
    const auto font = this->font();
    if (!font)
        return 0;
    // The line sits centred in the view's height.
    return (frame().size.height - font->lineHeight()) / 2 - font->descender();
}

// The base call comes first, and the later steps read legibilitySettings(), because the parameter
// has been moved from by then.
void KSLockScreenTimerView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    KSFLockScreenDateSubtitleView::setLegibilitySettings(std::move(settings));
    _updateLegibilityStrength();
    setAccessoryView(_newTimerDialForSettings(legibilitySettings()));
}

void KSLockScreenTimerView::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                                       const std::string&) {
    // The exact type is compared, so changes in other settings groups, and in subclasses of this
    // one, are ignored.
    if (settings && typeid(*settings) == typeid(KSLegibilitySettings)) {
        _updateLegibilityStrength();
    }
}

void KSLockScreenTimerView::_updateLegibilityStrength() {
    const auto& settings = legibilitySettings();
    setStrength(legibilityTunables()->timerTextStrengthForStyle(settings ? settings->style() : 0));
}

std::shared_ptr<TKView> KSLockScreenTimerView::_newTimerDialForSettings(
    const std::shared_ptr<const TKLegibilitySettings>& settings) const {
    // Missing settings count as style 0. The dial receives its strength at construction, which is
    // why new settings bring a new dial.
    const double strength = legibilityTunables()->timerDialStrengthForStyle(settings ? settings->style() : 0);
    auto dial = std::make_shared<KSLockScreenTimerDialView>(Rect{}, strength, settings);
    dial->sizeToFit();
    return dial;
}

std::shared_ptr<const TKFont> KSLockScreenTimerView::_timerFont() const {
    const auto current = font();
    return TKFont::monospacedDigitSystemFontOfSizeWeight(current ? current->pointSize() : kDefaultFontSize,
                                                         TKFontWeightRegular);
}
