#pragma once

#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutRole.h"
#include "switcher/KSMainAppSwitcherContentViewControlling.h"
#include "switcher/KSSwitcherAssistantHandOff.h"
#include "workspace/KSMainWorkspace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSAlert;
class KSAppStatusBarSettingsAssertion;
class KSAppSwitcherRemoteAlertSet;
class KSAppSwitcherService;
class KSAppSwitcherServiceSet;
class KSAppSwitcherSettings;
class KSApplication;
class KSDisplayItem;
class KSLayoutElement;
class KSMainDisplayLayoutState;
class KSMainWorkspaceTransaction;
class KSMainWorkspaceTransitionRequest;
class KSRemoteAlertAdapter;
class KSWorkspaceEntity;
class KSWorkspaceTransitionRequest;
class TKLegibilitySettings;
class TKView;
class TKApplicationSceneDeactivationAssertion;

// Posted with the switcher as object once it is on screen, and when it has left.
inline constexpr std::string_view KSUIAppSwitcherRevealedNotification = "KSUIAppSwitcherRevealedNotification";
inline constexpr std::string_view KSUIAppSwitcherObscuredNotification = "KSUIAppSwitcherObscuredNotification";

// Holds the card UI's view; laying out gives it the container's bounds. It
// does not add the view as a subview: the switcher does.
class KSSwitcherContainerView final : public TKView {
public:
    using TKView::TKView;
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    void setContentView(std::shared_ptr<TKView> view);
    void layoutSubviews() override;

private:
    std::shared_ptr<TKView> _contentView;
};

// The main display's application switcher. One object lives for the whole
// process; it is also the view controller of the switcher's layout element,
// shown while the primary-switcher entity holds the primary role.
//
// It turns requests to show, hide or toggle the switcher into main-workspace
// transitions, each with a validator that refuses it at the wrong moment;
// records, on entry, where the user came from, and builds from that the
// dismissal that brings them back or on to the card they chose; and hosts,
// while it shows, the card UI (the deck), to which it hands the list of
// cards and forwards the present and dismiss animations. Quitting an
// application whose card was swiped away takes it out of the recents and ends
// its processes. Main thread only.
class KSMainSwitcherViewController final : public KSLayoutElementViewController,
                                           public KSMainAppSwitcherContentViewControllerDelegate {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    using Request = std::shared_ptr<KSMainWorkspaceTransitionRequest>;
    using TransactionProvider = KSMainWorkspace::TransactionProvider;
    // Makes the card UI that an appearance hosts.
    using ContentControllerFactory =
        std::function<std::shared_ptr<KSMainAppSwitcherContentViewControlling>()>;

    static constexpr std::string_view kClassName = "KSMainSwitcherViewController";
    static constexpr std::string_view kActivateEventLabel = "ActivateSwitcherNoninteractive";
    static constexpr std::string_view kDismissEventLabel = "DismissSwitcherNoninteractive";
    static constexpr std::string_view kOrientationLockReason = "KSOrientationLockForSwitcher";
    static constexpr std::string_view kKeyboardSuppressionReason = "KSSuppressKeyboardForMainAppSwitcher";
    // Where a request to show or dismiss the switcher comes from: one from
    // the switcher itself (a card chosen in it) is never refused as busy.
    enum class Source : std::int32_t { Unspecified = 0, Switcher = 1 };

    // Made once, for the main display; it is also what the layout machinery
    // gets for the switcher's element.
    // `assistantHandOff` takes the activity of the assistant's card over.
    static std::shared_ptr<KSMainSwitcherViewController>
    create(std::unique_ptr<KSSwitcherAssistantHandOff> assistantHandOff);

    // Use sharedInstance.
    KSMainSwitcherViewController(std::shared_ptr<WKSDisplay> display,
                                 std::unique_ptr<KSSwitcherAssistantHandOff> assistantHandOff);
    ~KSMainSwitcherViewController() override;

    std::string className() const override { return std::string(kClassName); }

    // --- Requests. Each answers the workspace's answer, or false at once when
    // another switcher transition is under way.
    bool activateSwitcherNoninteractively() {
        return _activateSwitcherNoninteractivelyWithSource(Source::Unspecified);
    }
    bool dismissSwitcherNoninteractively() {
        return _dismissSwitcherNoninteractivelyWithSource(Source::Unspecified);
    }
    bool toggleSwitcherNoninteractively() {
        return _toggleSwitcherNoninteractivelyWithSource(Source::Unspecified);
    }

    // The primary role of the main display's current layout holds the switcher.
    bool isVisible() const;

    // While the switcher comes up, holds, for `reason`, the device's
    // orientation still and the home screen's icons from turning; releases
    // both when `locked` is false.
    void setOrientationLockedForReason(bool locked, const std::string& reason);
    // Closes an icon's quick-action menu peeking or showing on the home
    // screen, without animation, as the switcher comes over it.
    void dismissPeekingIconQuickActions();
    // Takes what lies over the screen down, animated, before the switcher
    // moves: the control centre, the notification centre and a banner; on the
    // way in (`presenting`) also search or today, what the home screen
    // presents and the sheets.
    void clearTheScreenForTransition(bool presenting);

    KSMainWorkspace::Validator _activateSwitcherValidatorWithEventLabel(std::string eventLabel,
                                                                        TransactionProvider provider);
    // Fills a request that leaves the switcher for the return-to item.
    void _configureRequestForDismissalWithEventLabel(const Request& request, const std::string& eventLabel);

    // --- Where the switcher was entered from
    void _setPreviousLayoutStateWithTopAlert(const std::shared_ptr<KSMainDisplayLayoutState>& layoutState,
                                             const std::shared_ptr<KSAlert>& topAlert);
    const Item& returnToDisplayItem() const { return _returnToDisplayItem; }
    void setReturnToDisplayItem(Item item);
    const Item& returnToSideDisplayItem() const { return _returnToSideDisplayItem; }
    const Item& initialDisplayItem() const { return _initialDisplayItem; }
    const std::shared_ptr<KSMainDisplayLayoutState>& initialLayoutState() const {
        return _initialLayoutState;
    }
    const std::map<KSLayoutRole, std::shared_ptr<KSLayoutElement>>& otherReturnToElementsByRole() const {
        return _otherReturnToElementsByRole;
    }

    // The card a layout element stands for; the home screen without one.
    Item _displayItemFromLayoutElement(const std::shared_ptr<KSLayoutElement>& element) const;

    // --- The animations' side
    void performPresentationAnimationForTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, std::function<void()> completion);
    // Towards `item`, or the request's primary element when none.
    void performDismissAnimationForTransitionRequestToDisplayItem(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, const Item& item,
        std::function<void()> completion);
    bool canTransitionWithTranslation() const;
    bool requiresGrabberForControlCenterGesture() const;
    std::shared_ptr<KSAppSwitcherPageView> pageForDisplayItem(const Item& item) const;
    double scaleForDownscaledSnapshotGeneration() const;

    // Counted: a reason added twice needs two stops.
    void suppressBackgroundForReason(const std::string& reason);
    void stopSuppressingBackgroundForReason(const std::string& reason);
    const std::multiset<std::string>& suppressBackgroundReasons() const { return _suppressBackgroundReasons; }

    // --- The cards
    // The cached list; empty when there is none.
    const std::vector<Item>& displayItems() const { return _displayItems; }
    bool hasAppListCache() const { return _hasAppListCache; }
    // What the registries held when the list was built; later changes come
    // through their notifications.
    const std::shared_ptr<KSAppSwitcherServiceSet>& switcherServices() const { return _switcherServices; }
    const std::shared_ptr<KSAppSwitcherRemoteAlertSet>& switcherRemoteAlerts() const {
        return _switcherRemoteAlerts;
    }
    // Services that went away while the switcher was hidden: the next
    // presentation takes their cards out, unless they came back.
    const std::vector<std::shared_ptr<KSAppSwitcherService>>& servicesRemovedWhileAwayFromSwitcher() const {
        return _servicesRemovedWhileAwayFromSwitcher;
    }
    const std::shared_ptr<KSMainAppSwitcherContentViewControlling>& contentViewController() const {
        return _contentViewController;
    }

    // KSMainAppSwitcherContentViewControllerDelegate
    void switcherContentControllerSelectedItem(KSMainAppSwitcherContentViewControlling& controller,
                                               const Item& item) override;
    void switcherContentControllerDeletedItem(KSMainAppSwitcherContentViewControlling& controller,
                                              const Item& item) override;
    bool switcherContentControllerCanDeleteItem(KSMainAppSwitcherContentViewControlling& controller,
                                                const Item& item) override;
    // The suggested application becomes the card chosen.
    void switcherContentControllerActivatedBestAppSuggestion(
        KSMainAppSwitcherContentViewControlling& controller,
        const std::shared_ptr<const KSBestAppSuggestion>& suggestion) override;

    // --- The layout element's life
    void loadView() override;
    void viewDidLoad() override;
    void configureWithEntityForElementLayoutState(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                  const std::shared_ptr<KSLayoutElement>& element,
                                                  const std::shared_ptr<KSLayoutState>& layoutState) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool supportsReuse() const override { return true; }
    void prepareForReuse() override;

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }

private:
    void _setReturnToDisplayItem(const Item& item);
    void _setReturnToSideDisplayItem(const Item& item);
    void _setInitialDisplayItem(const Item& item);
    void _setInitialLayoutState(const std::shared_ptr<KSMainDisplayLayoutState>& state);
    bool _passesSharedRefusals() const;
    std::shared_ptr<KSApplication> _applicationForDisplayItem(const Item& item) const;
    void _tearDownContentViewController();
    void _appActivationStateDidChange(const std::shared_ptr<KSApplication>& application);
    void _temporarilyHostAppForQuitting(const std::shared_ptr<KSApplication>& application);
    void _observeRegistries();
    void _switcherServiceAdded(const std::shared_ptr<KSAppSwitcherService>& service);
    void _switcherServiceRemoved(const std::shared_ptr<KSAppSwitcherService>& service);
    void _insertSwitcherServiceAtIndex(const std::shared_ptr<KSAppSwitcherService>& service, std::size_t index);
    void _switcherRemoteAlertAdded(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    void _switcherRemoteAlertRemoved(const std::shared_ptr<KSRemoteAlertAdapter>& alert);
    // The card of a remote alert; none for any other alert.
    Item _displayItemFromAlert(const std::shared_ptr<KSAlert>& alert) const;
    // The remote alert the switcher opened on, when it did.
    std::shared_ptr<KSRemoteAlertAdapter> _initialRemoteAlert() const;
    void _setInitialRemoteAlertInteractionEnabled(bool enabled) const;

    std::vector<Item> _displayItems;
    bool _hasAppListCache = false;
    std::shared_ptr<KSAppSwitcherServiceSet> _switcherServices;
    std::shared_ptr<KSAppSwitcherRemoteAlertSet> _switcherRemoteAlerts;
    std::vector<std::shared_ptr<KSAppSwitcherService>> _servicesRemovedWhileAwayFromSwitcher;
    std::shared_ptr<KSMainAppSwitcherContentViewControlling> _contentViewController;
    std::shared_ptr<KSSwitcherContainerView> _contentView;
    Item _returnToDisplayItem;
    Item _returnToSideDisplayItem;
    Item _initialDisplayItem;
    std::shared_ptr<KSMainDisplayLayoutState> _initialLayoutState;
    std::map<KSLayoutRole, std::shared_ptr<KSLayoutElement>> _otherReturnToElementsByRole;
    bool _visible = false;
    std::shared_ptr<KSAppSwitcherSettings> _settings;
    ContentControllerFactory _contentControllerFactory;
    std::set<std::shared_ptr<KSApplication>> _appsHostedForTermination;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _showStatusBarForSwitcherAssertion;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _appSwitcherResignActiveAssertion;
    std::multiset<std::string> _suppressBackgroundReasons;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<Object> _activationStateObserver;
    std::unique_ptr<KSSwitcherAssistantHandOff> _assistantHandOff;

    friend class KSMainSwitcherViewControllerTestApi;

    // A dismissal onto the assistant's card hands the assistant the card's
    // activity and ends the activity.
    void _handAssistantItsActivity(const KSMainWorkspaceTransitionRequest& request) const;

    bool _activateSwitcherNoninteractivelyWithSource(Source source);
    bool _dismissSwitcherNoninteractivelyWithSource(Source source);
    bool _toggleSwitcherNoninteractivelyWithSource(Source source);
    // A switcher activation or dismissal is the workspace's current transaction.
    static bool _isSwitcherTransitionUnderway();
    KSMainWorkspace::Validator _dismissSwitcherValidatorWithEventLabel(std::string eventLabel,
                                                                       TransactionProvider provider);
    // The entity that activates a card; none for the home screen.
    std::shared_ptr<KSWorkspaceEntity> _entityForDisplayItem(const Item& item) const;
    void _cacheAppList();
    void _destroyAppListCache();
    void _rebuildAppListCache();
    void _quitAppRepresentedByDisplayItemForReason(const Item& item, KSAppSwitcherRemovalReason reason);
};
