#pragma once

#include "cover/KSFoyerNotificationDestination.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerStatusTextViewController.h"
#include "legacylock/KSLockScreenNowPlayingController.h"

#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <memory>
#include <string>

class KSFoyerMainPageView;
class KSFoyerNowPlayingController;
class KSFoyerUserPictureViewController;
class KSLockScreenLogoutButtonViewController;
class KSLockScreenSettings;
class KSSlideUpAppGrabberView;

// The one content controller of the cover's main page: whatever is
// presented to the main page is presented into it. It assembles what the
// page shows: the notification list (presented while it has content and
// notifications are not disabled), the media controls and artwork, the user
// picture, the status text and the logout button
// (child controllers whose views the main page view places), the call to
// action and the slide-up grabber. It is the list destination of the
// cover's dispatcher and passes every request to the list, drives the call
// to action's text and fades, and publishes what the toolkit presents over
// it. On a shared device it also presents the user's picture. Main thread only.
class KSFoyerMainPageContentViewController : public KSFoyerPresentationViewController,
                                             public KSFoyerNotificationDestination,
                                             public KSFoyerStatusTextViewControllerDelegate,
                                             public KSFoyerNotificationListViewControllerDelegate,
                                             public KSLockScreenNowPlayingControllerDelegate,
                                             public TKSettingsKeyObserver {
public:
    // How long the fingerprint-failure text stays after its shake.
    static constexpr double kTesselFailureTextDuration = 1.5;
    // How long after a finger lands the call to action comes back unless the finger unlocked.
    static constexpr double kFingerOnDelayWithBiometrics = 1;
    static constexpr double kFingerOnDelayWithoutBiometrics = 0.35;
    // The posted name when the screen turns on over an empty list.
    static constexpr std::string_view kNotificationListEmptyAtScreenOnNotification =
        "com.orvane.kestrine.lockNotificationListEmptyAtScreenOn";

    KSFoyerMainPageContentViewController();
    ~KSFoyerMainPageContentViewController() override;

    ViewClass viewClass() const override;

    const std::shared_ptr<KSFoyerNotificationListViewController>& notificationListViewController() const {
        return _notificationViewController;
    }
    const std::shared_ptr<KSFoyerStatusTextViewController>& statusTextViewController() const {
        return _statusTextViewController;
    }
    const std::shared_ptr<KSFoyerNowPlayingController>& nowPlayingController() const { return _nowPlayingController; }
    // The now-playing controller is enabled and has something to show.
    bool isShowingMediaControls() const;
    const std::shared_ptr<KSFoyerUserPictureViewController>& userPictureViewController() const {
        return _userPictureViewController;
    }
    const std::shared_ptr<KSLockScreenLogoutButtonViewController>& logoutButtonViewController() const {
        return _logoutButtonViewController;
    }
    std::shared_ptr<KSSlideUpAppGrabberView> slideUpAppGrabberView();
    void updateSlideUpAppGrabberViewForApplicationWithBundleIdentifier(const std::string& bundleIdentifier);
    // The fingerprint did not match: the call to action shakes with the failure text.
    void updateCallToActionForTesselMatchFailure();
    bool isTesselFailureTextActive() const { return _temporaryTesselFailureTextActive; }
    bool useFakeBlur() const { return _useFakeBlur; }
    void setUseFakeBlur(bool useFakeBlur);

    // --- KSFoyerNotificationDestination: passed to the list.
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;
    // The list's: the content keeps none of its own.
    std::shared_ptr<KSFoyerNotificationDispatcher> dispatcher() const override;
    void setDispatcher(const std::shared_ptr<KSFoyerNotificationDispatcher>& dispatcher) override;

    // --- Delegates
    void foyerStatusTextViewControllerContentDidChange(KSFoyerStatusTextViewController& controller) override;
    void notificationListViewControllerHasContent(KSFoyerNotificationListViewController& list, bool hasContent) override;
    // A pause keeps controls that were showing for playback but never brings them up by itself.
    void nowPlayingControllerDidChangeToState(KSLockScreenNowPlayingController& controller, std::int64_t state) override;
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    // --- Participant answers
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation) override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    // --- TKViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    std::shared_ptr<KSFoyerMainPageContentViewController> _self();
    std::weak_ptr<KSFoyerMainPageContentViewController> _weakSelf();
    void _addCallToAction();
    void _addSlideUpAppGrabberView();
    void _addStatusTextViewControllerIfNecessary();
    void _addOrRemoveUserPictureViewController();
    void _updateMediaControlsVisibility();
    void _addOrRemoveLogoutButtonViewController();
    void _addOrRemoveNotificationsListIfNecessary();
    void _updateSlideUpGrabberViewVisibilityIfNecesary();
    void _addOrRemoveViewsAsAppropriate();
    void _updateCallToActionTextAnimated(bool animated);
    bool _activeBehaviorRestricts(std::uint64_t capability) const;

    std::shared_ptr<KSFoyerNowPlayingController> _nowPlayingController;
    std::int64_t _nowPlayingState = 0;
    std::shared_ptr<KSFoyerUserPictureViewController> _userPictureViewController;
    std::shared_ptr<KSFoyerNotificationListViewController> _notificationViewController;
    std::shared_ptr<KSFoyerStatusTextViewController> _statusTextViewController;
    std::shared_ptr<KSLockScreenLogoutButtonViewController> _logoutButtonViewController;
    std::shared_ptr<KSLockScreenSettings> _testSettings;
    bool _authenticatedSinceFingerOn = false;
    std::string _cachedTesselFailureText;
    bool _temporaryTesselFailureTextActive = false;
    bool _useFakeBlur = false;

    friend class KSFoyerMainPageContentViewControllerTestApi;

    std::shared_ptr<KSFoyerMainPageView> _foyerMainPageView();
};
