#pragma once

#include <memory>

class KSAppStatusBarSettingsAssertion;
class KSFakeStatusBarView;
class KSFoyerViewController;

// The cover's status bar: it carries the active appearance's status-bar
// component into the real bar (an assertion of level 4 with its alpha, style
// and legibility, and the time shown exactly while the cover's own clock is
// hidden) and shows the cover's fake bar over the pages when the component
// asks for it, hiding the real one meanwhile (level 5). While the lock screen
// is torn down it holds no assertion. Made and owned by the cover's root
// controller. Main thread only.
class KSFoyerStatusBar {
public:
    explicit KSFoyerStatusBar(KSFoyerViewController& foyer);
    ~KSFoyerStatusBar();
    KSFoyerStatusBar(const KSFoyerStatusBar&) = delete;
    KSFoyerStatusBar& operator=(const KSFoyerStatusBar&) = delete;

    // From the active appearance, animated as the appearance change is.
    void update();
    // The view has gone: no fake bar and no assertion remain.
    void reset();
    // The lock screen is being taken down: no assertion remains until the
    // cover is activated or deactivated again.
    void updateForLockScreenTeardown();
    void endTeardown() { _inLockdownForTeardown = false; }

    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& assertion() const { return _assertion; }
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& hideAssertionForScrolling() const {
        return _hideAssertionForScrolling;
    }
    const std::shared_ptr<KSFakeStatusBarView>& fakeView() const { return _fakeView; }

private:
    void _setFakeEnabled(bool enabled);
    void _invalidateAssertions();

    KSFoyerViewController& _foyer;
    bool _inLockdownForTeardown = false;
    std::shared_ptr<KSFakeStatusBarView> _fakeView;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _assertion;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideAssertionForScrolling;
};
