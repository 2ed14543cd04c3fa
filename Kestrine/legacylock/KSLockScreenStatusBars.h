#pragma once

#include <cstdint>
#include <memory>

class KSAppStatusBarSettingsAssertion;
class KSDisableAppStatusBarAlphaChangesAssertion;
class KSFakeStatusBarView;
class KSLockScreenFakeStatusBarStateProvider;
class KSLockScreenView;
class KSStatusBarStateObserver;
class TKColor;

// The older lock screen's status bar: the application's bar coloured by the
// lock screen's legibility settings (with dark content, style 2, it turns
// white over the passcode page), and the fake bars crossfaded while the pages
// scroll and the real bar is held still; tablets fade in a bar with the time.
// Made and owned by the lock screen view, which tells it when the pages
// start and stop scrolling.
class KSLockScreenStatusBars {
public:
    explicit KSLockScreenStatusBars(KSLockScreenView& view);
    ~KSLockScreenStatusBars();
    KSLockScreenStatusBars(const KSLockScreenStatusBars&) = delete;
    KSLockScreenStatusBars& operator=(const KSLockScreenStatusBars&) = delete;

    bool statusBarLegibilityEnabled() const { return _legibilityEnabled; }
    void setStatusBarLegibilityEnabled(bool enabled);
    // Colours the application's bar for the current page and legibility.
    void updateStatusBarLegibility();

    const std::shared_ptr<KSFakeStatusBarView>& fakeLockStatusBarView() const {
        return _fakeLockStatusBarView;
    }
    const std::shared_ptr<KSFakeStatusBarView>& fakePasscodeStatusBarView() const {
        return _fakePasscodeStatusBarView;
    }
    const std::shared_ptr<KSFakeStatusBarView>& fakeStatusBarWithTimeView() const {
        return _fakeStatusBarWithTimeView;
    }
    bool isCrossfadingFakeStatusBars() const { return _statusBarAssertion != nullptr; }
    // Makes the fake bars the legibility and the device ask for, or takes them out.
    void addOrRemoveFakeStatusBars();
    void layoutFakeStatusBars();
    void beginCrossfadingFakeStatusBars(double percentScrolled);
    void updateFakeStatusBarsForPercentScrolled(double percentage);
    void endCrossfadingFakeStatusBars();

private:
    std::shared_ptr<const TKColor> _effectiveColor() const;
    std::int64_t _effectiveLegibilityStyle() const;
    bool _shouldCrossfade() const;
    bool _shouldCrossfadeForLegibility() const;
    void _hideTimeOfPageFakeStatusBars();

    KSLockScreenView& _view;
    bool _legibilityEnabled = true;
    std::shared_ptr<KSFakeStatusBarView> _fakeLockStatusBarView;
    std::shared_ptr<KSFakeStatusBarView> _fakePasscodeStatusBarView;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBarWithTimeView;
    // What the time bar shows, and what redraws it at each of its posts.
    std::shared_ptr<KSLockScreenFakeStatusBarStateProvider> _fakeStatusBarStateProvider;
    std::shared_ptr<KSStatusBarStateObserver> _fakeStatusBarRedraw;
    std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion> _statusBarAssertion;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideStatusBarAssertion;
};
