/*
 * Turns the active status-bar component into settings for the real bar and, on request, a fake
 * bar. update() compares what is wanted with what is in force, packs the change into one step and
 * chooses how that step is animated. The step makes the real bar's assertion the first time and
 * modifies it afterwards, then leaves the fake bar and the assertion paired with it to
 * _setFakeEnabled. Teardown sets a flag that makes steps drop the real bar's assertion until
 * endTeardown clears it.
 */
#include "cover/KSFoyerStatusBar.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"

#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/KSMainStatusBarStateProvider.h"

#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarOverrideData.h"
#include "toolkit/TKViewAnimation.h"

namespace {

constexpr double kStatusBarAnimationDuration = 0.25;
constexpr unsigned kStatusBarLevel = 4;
constexpr unsigned kFakeStatusBarLevel = 5;
constexpr double kFakeStatusBarHeight = 20;

} // namespace

KSFoyerStatusBar::KSFoyerStatusBar(KSFoyerViewController& foyer) : _foyer(foyer) {}

KSFoyerStatusBar::~KSFoyerStatusBar() { _invalidateAssertions(); }

// The view is not told to remove the fake bar, since it has gone as well.
void KSFoyerStatusBar::reset() {
    _fakeView = nullptr;
    _invalidateAssertions();
}

void KSFoyerStatusBar::update() {
    const auto component = _foyer.compositor().activeComponent(KSFoyerComponentType::StatusBar);
    // With no component or no active appearance both bars stay as they are.
    if (!component || !_foyer.activeAppearance()) {
        return;
    }
    // The component's own legibility settings win over those of the whole appearance.
    const auto legibility =
        component->legibilitySettings() ? component->legibilitySettings() : _foyer.activeAppearance()->legibilitySettings();
    const auto currentLegibility = _assertion && _assertion->settings()
                                       ? _assertion->settings()->legibilitySettings()
                                       : nullptr;
    // Missing settings count as style 0. Only styles are compared, so a different settings object
    // with the same style is no change and is not written to an existing assertion.
    const std::int64_t currentStyle = currentLegibility ? currentLegibility->style() : 0;
    const bool styleChanged = (legibility ? legibility->style() : 0) != currentStyle;
    const bool fakeWanted = SWSettingFlagIsYes(component->flag());
    const bool fakeGoes = !fakeWanted && _fakeView;
    const bool fakeComes = fakeWanted && !_fakeView;

    // The step may run after update() has returned, so it holds the controller weakly and reaches
    // this object through it rather than through a captured this.
    const std::weak_ptr<KSFoyerViewController> weakSelf = _foyer.sharedFromThis<KSFoyerViewController>();
    const auto step = [weakSelf, component, legibility, styleChanged, fakeWanted, fakeGoes] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        const auto stateProvider = KSShellServices::current().statusBar().mainStatusBarStateProvider();
        // Read when the step runs, not when it was made, so a step prepared before the teardown
        // still drops the assertion instead of making one.
        if (self->statusBar()._inLockdownForTeardown) {
            stateProvider->updateTimeEnabled();
            if (self->statusBar()._assertion) {
                self->statusBar()._assertion->invalidate();
                self->statusBar()._assertion = nullptr;
            }
        } else {
            const std::int64_t style = self->statusBarStyle();
            if (self->statusBar()._assertion) {
                self->statusBar()._assertion->modifySettingsWithBlock([&](KSMutableAppStatusBarSettings& settings) {
                    settings.setAlpha(component->alpha());
                    settings.setStyle(style);
                    if (styleChanged) {
                        settings.setLegibilitySettings(legibility);
                    }
                });
            } else {
                auto settings = std::make_shared<KSMutableAppStatusBarSettings>();
                settings->setAlpha(component->alpha());
                settings->setStyle(style);
                settings->setLegibilitySettings(legibility);
                self->statusBar()._assertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
                    settings, kStatusBarLevel, "KSFoyerStatusBar");
            }
            // During a transition, or while the bar has an alpha of 0, the time is left as it was.
            if (!self->isTransitioning() && component->alpha() > 0) {
                // The time shows in the status bar exactly while the cover's own clock is hidden.
                const double duration = TKViewAnimation::isInAnimationBlock()
                                            ? TKViewAnimation::currentAnimationDuration()
                                            : (fakeGoes ? 0 : kStatusBarAnimationDuration);
                stateProvider->enableTimeCrossfadeCrossfadeDuration(self->shouldShowLockStatusBarTime(), !fakeGoes,
                                                                    duration);
            }
        }
        // Content above the cover keeps the fake bar away even when it is wanted. _fakeView then
        // stays null, so the next update() counts it as coming again.
        const bool fakeOn = fakeWanted && !self->behaviors().hasContentAboveFoyer();
        self->statusBar()._setFakeEnabled(fakeOn);
        if (fakeOn) {
            if (const auto view = self->foyerView()) {
                view->setFakeStatusBarLevel(static_cast<std::uint64_t>(component->value().integerValue()));
            }
        }
    };
    // Swapping the fake bar in or out is never animated. Otherwise the step joins an animation
    // block already running, or gets its own 0.25 seconds if the legibility style changed.
    if (fakeGoes || fakeComes) {
        TKViewAnimation::performWithoutAnimation(step);
    } else if (TKViewAnimation::isInAnimationBlock()) {
        SWUIAnimationFactory::addAlongsideAnimationsCompletion(step, nullptr);
    } else {
        SWUIAnimationFactory::animateWithSettingsActions(
            styleChanged ? SWAnimationSettings::settingsWithDuration(kStatusBarAnimationDuration) : nullptr, step);
    }
}

// Does nothing when the fake bar is already in the wanted state. Its time, orientation and style
// are therefore read when it is made, not on later calls.
void KSFoyerStatusBar::_setFakeEnabled(bool enabled) {
    const auto view = _foyer.foyerView();
    if (enabled && !_fakeView) {
        _fakeView = std::make_shared<KSFakeStatusBarView>(
            Rect::make(0, 0, TKScreen::mainScreen()->bounds().size.width, kFakeStatusBarHeight), true);
        // Its time shows exactly while the cover's own clock is hidden, as the real bar's does.
        TKStatusBarOverrideData time;
        time.overrideItem(TKStatusBarView::kTimeItem, _foyer.shouldShowLockStatusBarTime());
        _fakeView->setLocalDataOverrides(time);
        const auto& windows = KSShellServices::current().base().windowHost();
        _fakeView->setOrientation(windows ? windows->activeInterfaceOrientation()
                                                   : TKInterfaceOrientation::Portrait);
        _fakeView->setStyleRequest(_foyer.statusBarStyleRequest());
        if (view) {
            view->setFakeStatusBarView(_fakeView);
        }
        // An assertion left from before is ended before its pointer is replaced, since other
        // holders could keep it in force.
        if (_hideAssertionForScrolling) {
            _hideAssertionForScrolling->invalidate();
        }
        _hideAssertionForScrolling =
            std::make_shared<KSAppStatusBarSettingsAssertion>(true, kFakeStatusBarLevel, "KSFoyerFakeStatusBar");
    } else if (!enabled && _fakeView) {
        _fakeView = nullptr;
        if (view) {
            view->setFakeStatusBarView(nullptr);
        }
        if (_hideAssertionForScrolling) {
            _hideAssertionForScrolling->invalidate();
            _hideAssertionForScrolling = nullptr;
        }
    }
}

void KSFoyerStatusBar::_invalidateAssertions() {
    // The loop goes over the members' addresses so that the members themselves become null. Each
    // assertion is invalidated explicitly because the accessors hand out shared pointers, and
    // dropping this one might not destroy it.
    for (auto* assertion : {&_hideAssertionForScrolling, &_assertion}) {
        if (*assertion) {
            (*assertion)->invalidate();
            *assertion = nullptr;
        }
    }
}

void KSFoyerStatusBar::updateForLockScreenTeardown() {
    // Without the flag the next update() would make a new assertion while the lock screen is going
    // down.
    _inLockdownForTeardown = true;
    _invalidateAssertions();
}
