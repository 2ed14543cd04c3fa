/*
 * Shows the app switcher as a layout element and turns every wish to show, hide or leave it into a
 * workspace transition request. A request carries a validator that, when it runs, checks refusals
 * and fills in the layout roles: on the way in from the current layout, on the way out from the
 * remembered return targets. viewWillAppear builds the card list, creates a content controller and
 * hands it the targets; prepareForReuse undoes all this and must run before the element appears
 * again. In between, registry notifications and the content controller's delegate calls change the
 * list, the targets and the running applications. The return item, the side return item and the
 * cached list are shared by nearly all of these paths, so the order in which they change matters.
 */
#include "switcher/KSMainSwitcherViewController.h"

#include "applications/KSBestAppSuggestion.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "switcher/KSAppSuggestionManager.h"
#include "switcher/KSPellisDisplayItem.h"
#include "workspace/KSAppSuggestionContinuation.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSAppSwitcherRemoteAlertManager.h"
#include "alerts/KSAppSwitcherRemoteAlertSet.h"
#include "alerts/KSMainAlertManager.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSLaunchIntent.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBannerController.h"
#include "base/KSLog.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconDragAndDrop.h"
#include "homescreen/KSIconQuickActionController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSLockStateAggregator.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSheetController.h"
#include "scenes/KSSideAppState.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceManager.h"
#include "switcher/KSAppSwitcherServiceSet.h"
#include "switcher/KSDeckSwitcherViewController.h"
#include "switcher/KSKeyboardAppPicker.h"
#include "switcher/KSMainWorkspaceSideSwitcherEntity.h"
#include "switcher/KSMinimumViableSwitcherTableViewController.h"
#include "switcher/KSReduceMotionDeckSwitcherViewController.h"
#include "switcher/KSSwitcherActivateNoninteractivelyTransaction.h"
#include "switcher/KSUIDismissSwitcherAnimationController.h"
#include "switcher/KSUIPresentSwitcherAnimationController.h"
#include "telephony/KSInCallAlertManager.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSActivityContinuationAction.h"
#include "workspace/KSControlCenterPanel.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "base/KSDefaults.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/DistributedNotificationCenter.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UUID.h"
#include "kestrinefoundation/KSAppSwitcherDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineservices/KSSAppSwitcherNotifications.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "pellis/PLSUserActivity.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemService.h"

#include <algorithm>

namespace {

// The table with switcher style 1; else the flat, crossfading deck while
// motion is reduced, the card deck otherwise.
std::shared_ptr<KSMainAppSwitcherContentViewControlling>
newContentViewController(const KSAppSwitcherSettings& settings) {
    // The style setting wins over the accessibility setting: with the minimal switcher chosen,
    // reduced motion is not even looked at.
    if (settings.usesMinimalSwitcher())
        return std::make_shared<KSMinimumViableSwitcherTableViewController>();
    // Without an accessibility settings object, motion counts as not reduced and the card deck is
    // used.
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    if (accessibility && accessibility->isReduceMotionEnabled())
        return std::make_shared<KSReduceMotionDeckSwitcherViewController>();
    return std::make_shared<KSDeckSwitcherViewController>();
}

using Item = KSMainSwitcherViewController::Item;

// The scene host's reason for scenes that resign while the switcher shows.
constexpr TKApplicationSceneDeactivationReason kSwitcherDeactivationReason = 3;
constexpr unsigned kSwitcherStatusBarLevel = 6;
// The same string must be used to start and to end hosting, since the host manager tells
// requesters apart by it. _temporarilyHostAppForQuitting starts under this name and endQuitHosting
// ends under it.
constexpr const char* kQuitHostingRequester = "switcher kill";
// Where the assistant hears an activity handed over from the switcher come from.
constexpr KSUIPluginEventSource kAssistantHandOffEventSource = 12;
// The print centre is listed as a service of the switcher, not as an application.
constexpr std::string_view kPrintCenterBundleIdentifier = "com.orvane.PrintCenter";

bool sameItem(const Item& a, const Item& b) {
    return ObjectsEqual(a, b);
}

// A null item is never contained. viewWillAppear relies on this: with no initial item the test
// fails and the switcher falls back to the home screen's card.
bool listContains(const std::vector<Item>& items, const Item& item) {
    return item && std::ranges::any_of(items, [&item](const Item& listed) { return listed->isEqual(*item); });
}

// Gives the position of the first equal card. The item is tested in the loop condition, so a null
// item skips the loop and yields nullopt, as an absent one does.
std::optional<std::size_t> indexInList(const std::vector<Item>& items, const Item& item) {
    for (std::size_t index = 0; item && index < items.size(); ++index) {
        if (items[index]->isEqual(*item))
            return index;
    }
    return std::nullopt;
}

Item homeScreenItem() {
    return KSDisplayItem::homeScreenDisplayItem();
}

// A new card object is made on each call from the service's bundle identifier. It is found among
// the listed cards through isEqual, as in listContains, and not by its pointer.
Item serviceItem(const KSAppSwitcherService& service) {
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeSwitcherService, service.bundleIdentifier());
}

// Null until the main display has a layout controller. Callers must take that as "nothing is laid
// out": isVisible then answers false.
std::shared_ptr<KSLayoutState> currentMainLayoutState() {
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    return layoutController ? layoutController->layoutState() : nullptr;
}

// Every link of the chain may be missing: no state, no element in the role. Each gives null, so
// the activation validator can copy roles across without testing them first.
std::shared_ptr<KSWorkspaceEntity> entityOfRole(const KSLayoutState* state, KSLayoutRole role) {
    const auto element = state ? state->elementWithRole(role) : nullptr;
    return element ? element->workspaceEntity() : nullptr;
}


std::shared_ptr<KSIconController> iconController() {
    return KSShellServices::current().homeScreen().iconControllerIfExists();
}

// Null while the home screen has no icon controller yet. _cacheAppList then skips its hidden-icon
// test and keeps those recents.
std::shared_ptr<KSIconModel> iconModel() {
    const auto icons = iconController();
    return icons ? icons->model() : nullptr;
}

// The home screen is busy with the user's hands: the switcher does not come up then.
bool homeScreenIsBusy() {
    // Without an icon controller there is nothing to scroll or drag, so the home screen counts as
    // idle and does not hold back the switcher.
    const auto icons = iconController();
    return icons &&
           (icons->isScrolling() || icons->isFolderScrolling() || icons->dragAndDrop().grabbedIcon() ||
            icons->dragAndDrop().isDroppingIconsInOrOutOfFolder());
}

// The remote alerts that have cards now.
std::shared_ptr<KSAppSwitcherRemoteAlertSet> currentRemoteAlerts() {
    return KSShellServices::current().alerts().appSwitcherRemoteAlertManager()->currentRemoteAlerts();
}

// The voice assistant shows, as the main screen's alerts see it.
bool assistantIsVisible() {
    // When the main alert manager is missing or of another class the cast gives null, and the
    // assistant counts as not visible.
    const auto alerts = std::dynamic_pointer_cast<KSMainAlertManager>(KSWorkspaceMainAlertManager());
    return alerts && alerts->isAssistantVisible();
}

bool alertItemsVisible() {
    const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
    return alertItems && alertItems->hasVisibleAlert();
}

bool deviceHasAnyLockState() {
    return KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState();
}

std::shared_ptr<KSAppSuggestionManager> suggestionManager() {
    return KSShellServices::current().switcher().appSuggestionManager();
}

// The deck offers the suggestion manager's winner only for an application
// installed here, or for the assistant; anything else takes the banner down.
void offerBestAppSuggestion(KSMainAppSwitcherContentViewControlling& content) {
    suggestionManager()->performWithCurrentSuggestedAppAndApplication(
        [&content](const std::shared_ptr<const KSBestAppSuggestion>& suggestion,
                   const std::shared_ptr<KSApplication>& application) {
            // Three things must hold: a suggestion, a bundle identifier, and either an application
            // found for it or the assistant as its target. A suggestion for an application that is
            // not found becomes null below, which clears a banner set earlier.
            const bool offered = suggestion && !suggestion->bundleIdentifier().empty() &&
                                 (application || suggestion->isVeskaSuggestion());
            const auto chosen = offered ? suggestion : nullptr;
            // The content controller is told only when the choice differs from what it already
            // shows, so repeated notifications with the same winner do not set the banner again.
            if (!ObjectsEqual(chosen, content.bestAppSuggestion())) {
                content.setBestAppSuggestion(chosen);
            }
        });
}

std::shared_ptr<KSOrientationLockManager> orientationLockManager() {
    return KSShellServices::current().backlight().orientationLockManager();
}

// The application's main scene on the display, or none.
std::shared_ptr<WKScene> sceneOfApplication(const KSApplication& application,
                                            const std::shared_ptr<WKSDisplay>& display) {
    // The scene manager is asked for only if it already exists, so looking up a scene does not
    // create one as a side effect.
    const auto sceneManager = WKSceneManager::sharedInstanceIfExists();
    return sceneManager ? sceneManager->sceneWithIdentifier(
                              KSAppView::sceneIdentifierForApplicationOnDisplay(application, display))
                        : nullptr;
}

// Does nothing when the scene has already gone, so it can be called both when the application's
// end is reported and when the switcher is put away.
void endQuitHosting(const KSApplication& application, const std::shared_ptr<WKSDisplay>& display) {
    if (const auto scene = sceneOfApplication(application, display)) {
        scene->hostManager()->disableHostingForRequester(kQuitHostingRequester);
    }
}

// The layout machinery asks for the switcher's class by name: it gets the one switcher.
[[maybe_unused]] const bool registeredForLayout = [] {
    // This runs while static objects are initialised, before main. It therefore records just the
    // class name and a factory; the shell's services are first touched when the factory is called.
    // The display passed to the factory is ignored, since there is one switcher controller to give
    // back.
    KSLayoutElementViewController::registerClass(
        std::string(KSMainSwitcherViewController::kClassName), [](std::shared_ptr<WKSDisplay>) {
            return std::static_pointer_cast<KSLayoutElementViewController>(
                KSShellServices::current().switcher().mainSwitcherViewController());
        });
    return true;
}();

} // namespace

// --- KSSwitcherContainerView

void KSSwitcherContainerView::setContentView(std::shared_ptr<TKView> view) {
    // Remembers the view to be sized but does not add it as a subview; viewWillAppear does that
    // itself. Passing null makes layoutSubviews leave sizes alone, and the teardown does so after
    // removing the child's view.
    if (view == _contentView)
        return;
    _contentView = std::move(view);
    setNeedsLayout();
}

// The content view is kept as large as the container on each layout pass, so a change of the
// container's bounds reaches the cards without further code.
void KSSwitcherContainerView::layoutSubviews() {
    TKView::layoutSubviews();
    if (_contentView) {
        _contentView->setFrame(bounds());
    }
}

// --- Creation

std::shared_ptr<KSMainSwitcherViewController>
KSMainSwitcherViewController::create(std::unique_ptr<KSSwitcherAssistantHandOff> assistantHandOff) {
    // The controller must be owned by a shared pointer, because the requests, observers and
    // animations below take weak references through sharedFromThis.
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSMainSwitcherViewController>(WKDisplayManager::sharedInstance()->mainDisplay(),
                                                          std::move(assistantHandOff));
}

// Creates the resign-active assertion without acquiring it; viewWillAppear does that. Observers
// are not registered here either but in viewDidLoad, since sharedFromThis cannot be used while the
// object is still being constructed.
KSMainSwitcherViewController::KSMainSwitcherViewController(
    std::shared_ptr<WKSDisplay> display, std::unique_ptr<KSSwitcherAssistantHandOff> assistantHandOff)
    : KSLayoutElementViewController(std::move(display)),
      _settings(KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings()),
      _appSwitcherResignActiveAssertion(
          std::make_shared<TKApplicationSceneDeactivationAssertion>(kSwitcherDeactivationReason)),
      _assistantHandOff(std::move(assistantHandOff)) {
    // The recents are read from the start, so that they follow every
    // application activated from then on, whichever switcher comes up first.
    KSShellServices::current().switcher().appSwitcherModel();
}

// Two kinds of observation end here. The activation-state observer was added by name and is
// removed through its token, which exists only if viewDidLoad ran; the registry observers were
// added under this object and go with removeObserver(this). The assertions are released too, as
// the controller may die without having passed through viewWillDisappear or prepareForReuse.
KSMainSwitcherViewController::~KSMainSwitcherViewController() {
    if (_activationStateObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_activationStateObserver);
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_showStatusBarForSwitcherAssertion) {
        _showStatusBarForSwitcherAssertion->invalidate();
    }
    _appSwitcherResignActiveAssertion->relinquish();
}

// --- Requests

bool KSMainSwitcherViewController::_isSwitcherTransitionUnderway() {
    // Looks at the workspace's current transaction in two ways: first the event label of its
    // request, then the classes of its children. No workspace or no transaction means no
    // transition is under way, and the workspace is not created just to find out.
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const auto& transaction = workspace ? workspace->currentTransaction() : nullptr;
    if (!transaction)
        return false;
    const auto& request = transaction->transitionRequest();
    // A missing label stays nullopt, which equals neither of the two labels compared next, so an
    // unlabelled request is judged by its child transactions alone.
    const auto label = request ? request->eventLabel() : std::nullopt;
    if (label == kActivateEventLabel || label == kDismissEventLabel) {
        return true;
    }
    // Catches a switcher transition that runs under some other label, by the present or dismiss
    // animation among its children. Only direct children are examined, not their own children.
    return std::ranges::any_of(transaction->childTransactions(),
                               [](const std::shared_ptr<SWTransaction>& child) {
                                   return child->isKindOf<KSUIPresentSwitcherAnimationController>() ||
                                          child->isKindOf<KSUIDismissSwitcherAnimationController>();
                               });
}

// Answers from the layout state: the switcher is visible when it holds the primary role. This is
// not the same as the _visible flag, which follows viewWillAppear and prepareForReuse, so the two
// can differ during a transition. Requests are judged by this method, list upkeep by the flag.
bool KSMainSwitcherViewController::isVisible() const {
    const auto state = currentMainLayoutState();
    const auto element = state ? state->elementWithRole(KSLayoutRole::Primary) : nullptr;
    return element && element->identifier() == KSPrimarySwitcherLayoutIdentifier;
}

// Locks the device orientation and icon rotation together under one reason. The flags are
// opposite: locked is true for the lock manager and therefore false for "allow icon rotation". A
// caller that locks must later unlock with the same reason, as viewWillAppear and prepareForReuse
// do.
void KSMainSwitcherViewController::setOrientationLockedForReason(bool locked, const std::string& reason) {
    orientationLockManager()->setLockOverrideEnabledForReason(locked, reason);
    if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists()) {
        ui->setAllowIconRotationForReason(!locked, reason);
    }
}

void KSMainSwitcherViewController::dismissPeekingIconQuickActions() {
    const auto icons = iconController();
    // Quick actions are dismissed without animation, and only when they are peeking or showing, so
    // an idle controller is not disturbed.
    if (icons && icons->isAppIconFirmpressControllerPeekingOrShowing()) {
        icons->quickActions().dismissIfNecessaryAnimatedWithCompletionHandler(false, nullptr);
    }
}

// Both directions take down control centre, notification centre and any banner. Only when
// presenting are the home screen's search or today view, its presented controller and the open
// sheets dismissed as well. Panels are looked up through the "if exists" accessors, so clearing
// the screen creates none of them.
void KSMainSwitcherViewController::clearTheScreenForTransition(bool presenting) {
    // The banner goes as the user's own dismissal does, even while it is busy.
    constexpr std::int64_t kBannerDismissReasonUser = 1;
    if (const auto controlCenter = KSShellServices::current().workspace().controlCenterPanelIfExists();
        controlCenter && controlCenter->isVisible()) {
        controlCenter->dismissAnimated(true);
    }
    if (const auto centre = KSShellServices::current().notifications().notificationCenterControllerIfExists();
        centre && centre->isVisible()) {
        centre->dismissAnimated(true);
    }
    if (const auto banners = KSShellServices::current().banners().bannerControllerIfExists()) {
        banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, kBannerDismissReasonUser, true);
    }
    if (!presenting) {
        return;
    }
    if (const auto icons = iconController()) {
        icons->searchPresentation().dismissQuesaOrTodayViewAnimatedEnqueueDismissal(true, false);
        if (icons->presentedViewController()) {
            icons->dismissViewControllerAnimatedCompletion(true, nullptr);
        }
    }
    if (const auto sheets = KSShellServices::current().scenes().sheetControllerIfExists();
        sheets && sheets->isShowingSheets()) {
        sheets->dismissAllSheets();
    }
}

namespace {

// Makes the transaction that carries out a noninteractive activation. It is attached to the
// request by the activation validator, so a refused request never gets it.
KSMainWorkspace::TransactionProvider activationTransactionProvider() {
    return [](const KSMainWorkspace::Request& request) -> std::shared_ptr<KSMainWorkspaceTransaction> {
        return std::make_shared<KSSwitcherActivateNoninteractivelyTransaction>(request);
    };
}

// The builder's part of an activation: it names the switcher as the new primary. The other roles
// are left to the validator, which reads the layout at the time it runs.
void putSwitcherInPrimaryRole(const KSMainWorkspace::Request& request) {
    request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSMainWorkspacePrimarySwitcherEntity>(),
                                       KSLayoutRole::Primary);
    });
}

// The URL a suggestion opens its application with. One that must be copied
// into the application's inbox first is, under its last path component; when
// the copy fails, the suggestion's own URL is used.
std::string launchURLForSuggestionInApplication(const KSBestAppSuggestion& suggestion,
                                                const KSApplication& application) {
    // The suggestion's own URL is both the result when no copy is needed and the fallback when the
    // copy fails, so a failed copy does not stop the launch.
    const std::string url = suggestion.launchURL();
    if (!suggestion.launchURLRequiresInboxCopy()) {
        return url;
    }
    // Filled in only at the very end of the lambda below, after the copy succeeded. The lambda
    // returns nullopt for success and an error text otherwise, so copiedURL is read just in the
    // success case.
    std::string copiedURL;
    // Copies the file into the inbox; the error's text when it cannot.
    const auto failure = [&]() -> std::optional<std::string> {
        constexpr std::string_view kFileScheme = "file://";
        if (!url.starts_with(kFileScheme)) {
            return "not a file URL: " + url;
        }
        const std::string path = url.substr(kFileScheme.size());
        // Only the last component is kept, so "/tmp/x/a.pdf" is copied as "a.pdf" directly under
        // the inbox, whatever folders it came from.
        const std::string name = FileManager::lastPathComponent(path);
        const std::string inbox = application.info() ? application.info()->documentInboxURL() : std::string();
        // The name comes from outside: it may only name a file inside the inbox.
        if (inbox.empty() || name.empty() || name == "." || name == "..") {
            return "no inbox to copy " + url + " into";
        }
        // The inbox may not exist before the first copy, so it is created first; an error here
        // ends the attempt before any file is copied.
        if (const auto error = FileManager::createDirectory(inbox)) {
            return error;
        }
        const std::string destination = FileManager::join(inbox, name);
        if (const auto error = FileManager::copyItem(path, destination)) {
            return error;
        }
        // The scheme is put back in front of the destination path, since the caller passes the
        // result on as the launch URL.
        copiedURL = std::string(kFileScheme) + destination;
        return std::nullopt;
    }();
    if (!failure) {
        return copiedURL;
    }
    KSLogCommon().error("Could not copy launch URL to desired URL before launch, with error = %{public}@", *failure);
    return url;
}

} // namespace

bool KSMainSwitcherViewController::_activateSwitcherNoninteractivelyWithSource(Source source) {
    // A second request from elsewhere is dropped while a switcher transition runs. A request from
    // the switcher itself passes, because the user's choice of a card must not be lost to a
    // transition that is still finishing.
    if (source != Source::Switcher && _isSwitcherTransitionUnderway())
        return false;
    // The validator is made now but decides later. A true result from this method therefore says
    // how the workspace answered the request, not that the switcher is already showing.
    auto validator = _activateSwitcherValidatorWithEventLabel(std::string(kActivateEventLabel),
                                                              activationTransactionProvider());
    return KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, putSwitcherInPrimaryRole, std::move(validator));
}

bool KSMainSwitcherViewController::_dismissSwitcherNoninteractivelyWithSource(Source source) {
    if (source != Source::Switcher && _isSwitcherTransitionUnderway())
        return false;
    // No transaction provider is passed, so the request's provider is set to null and the switcher
    // supplies no transaction of its own for leaving. There is no builder either: the validator
    // replaces the whole application context.
    auto validator = _dismissSwitcherValidatorWithEventLabel(std::string(kDismissEventLabel), nullptr);
    return KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, nullptr, std::move(validator));
}

bool KSMainSwitcherViewController::_toggleSwitcherNoninteractivelyWithSource(Source source) {
    if (source != Source::Switcher && _isSwitcherTransitionUnderway())
        return false;
    // The builder gets the visibility as it was when the toggle was requested, while the validator
    // looks again. They may disagree, and both cases work out: if the switcher has appeared
    // meanwhile, the dismissal replaces the builder's context with a new one; if it has gone, the
    // activation validator puts the switcher in the primary role itself.
    const bool visibleAtBuild = isVisible();
    auto builder = [visibleAtBuild](const Request& request) {
        if (!visibleAtBuild)
            putSwitcherInPrimaryRole(request);
    };
    std::weak_ptr<KSMainSwitcherViewController> weakSelf = sharedFromThis<KSMainSwitcherViewController>();
    // Whether this toggle shows or hides is decided when its event runs.
    auto validator = [weakSelf](const Request& request) {
        const auto self = weakSelf.lock();
        if (!self)
            return false;
        // Delegates to the same validators as the plain requests, calling them at once with this
        // request, so a toggle obeys the same refusals and fills in the same roles.
        if (self->isVisible()) {
            return self->_dismissSwitcherValidatorWithEventLabel(std::string(kDismissEventLabel),
                                                                 nullptr)(request);
        }
        return self->_activateSwitcherValidatorWithEventLabel(std::string(kActivateEventLabel),
                                                              activationTransactionProvider())(request);
    };
    return KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0, builder, std::move(validator));
}

// The refusals common to showing and hiding: a visible alert item or any lock state stops both.
// Conditions that concern one direction are tested in that direction's validator.
bool KSMainSwitcherViewController::_passesSharedRefusals() const {
    return !alertItemsVisible() && !deviceHasAnyLockState();
}

KSMainWorkspace::Validator
KSMainSwitcherViewController::_activateSwitcherValidatorWithEventLabel(std::string eventLabel,
                                                                       TransactionProvider provider) {
    // The validator holds the controller weakly because it is kept by the workspace until the
    // request runs. If the controller has gone by then, the request is refused.
    std::weak_ptr<KSMainSwitcherViewController> weakSelf = sharedFromThis<KSMainSwitcherViewController>();
    return [weakSelf, eventLabel = std::move(eventLabel),
            provider = std::move(provider)](const Request& request) {
        const auto self = weakSelf.lock();
        // Being visible already is a refusal too. Otherwise the switcher would be recorded below
        // as its own predecessor in the external inactive primary role.
        if (!self || homeScreenIsBusy() || self->isVisible())
            return false;
        const auto picker = KSShellServices::current().switcher().keyboardAppPickerIfExists();
        if (picker && picker->isVisible())
            return false;
        if (assistantIsVisible() || !self->_passesSharedRefusals())
            return false;
        // Read here and not when the request was made, so that the roles saved are those on screen
        // when the switcher really comes up.
        const auto state = currentMainLayoutState();
        // Moves the present layout aside. With application A primary and B at the side, A becomes
        // ExternalInactivePrimary and B ExternalInactiveSide, the switcher takes Primary, and Side
        // gets the deactivating entity.
        request->modifyApplicationContext([&state](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(entityOfRole(state.get(), KSLayoutRole::Primary),
                                           KSLayoutRole::ExternalInactivePrimary);
            // A side application already set aside takes precedence over the one in the Side role.
            // _setPreviousLayoutStateWithTopAlert uses the same precedence when it picks the side
            // return item, so the two must be changed together.
            auto side = entityOfRole(state.get(), KSLayoutRole::ExternalInactiveSide);
            if (!side)
                side = entityOfRole(state.get(), KSLayoutRole::Side);
            context.setEntityForLayoutRole(side, KSLayoutRole::ExternalInactiveSide);
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSMainWorkspacePrimarySwitcherEntity>(),
                                           KSLayoutRole::Primary);
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                           KSLayoutRole::Side);
            if (const auto& host = KSShellServices::current().base().windowHost()) {
                context.setPreferredInterfaceOrientation(host->activeInterfaceOrientation());
            }
        });
        // Label and provider are set after all refusals, so a refused request keeps the ones it
        // came with. _isSwitcherTransitionUnderway later recognises the transition by this label.
        request->setEventLabel(eventLabel);
        request->setTransactionProvider(provider);
        return true;
    };
}

KSMainWorkspace::Validator
KSMainSwitcherViewController::_dismissSwitcherValidatorWithEventLabel(std::string eventLabel,
                                                                      TransactionProvider provider) {
    std::weak_ptr<KSMainSwitcherViewController> weakSelf = sharedFromThis<KSMainSwitcherViewController>();
    return [weakSelf, eventLabel = std::move(eventLabel),
            provider = std::move(provider)](const Request& request) {
        const auto self = weakSelf.lock();
        // The counterpart of the activation test: leaving requires the switcher to be visible.
        // Home-screen scrolling and the keyboard picker play no part here.
        if (!self || assistantIsVisible() || !self->_passesSharedRefusals() || !self->isVisible())
            return false;
        // Must come before the hand-off below, which reads a setting that this call places on the
        // request's primary entity.
        self->_configureRequestForDismissalWithEventLabel(request, eventLabel);
        request->setTransactionProvider(provider);
        self->_handAssistantItsActivity(*request);
        return true;
    };
}

// Acts only when the request's primary entity carries the assistant's suggestion, which
// _configureRequestForDismissalWithEventLabel sets just for the assistant's card. For any other
// destination the cast gives null and nothing happens.
void KSMainSwitcherViewController::_handAssistantItsActivity(
    const KSMainWorkspaceTransitionRequest& request) const {
    const auto context = request.applicationContext();
    const auto primary = context ? context->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const auto suggestion =
        primary ? std::dynamic_pointer_cast<const KSBestAppSuggestion>(
                      primary->objectForActivationSetting(kKSAppActivationSettingVeskaPellisAppSuggestion)
                          .objectValue())
                : nullptr;
    if (!suggestion) {
        return;
    }
    // An activity that never came still brings the assistant up, without it.
    const auto activity = PLSUserActivity::fetchUserActivityWithUUID(suggestion->uniqueIdentifier());
    // The activity's user info is read here, before the activity is invalidated below. That order
    // must stay.
    _assistantHandOff->handActivityToAssistant(KSUIPluginActivationEventHandoff, kAssistantHandOffEventSource,
                                               activity ? activity->userInfo() : Value());
    if (activity) {
        activity->invalidate();
    }
}

void KSMainSwitcherViewController::_configureRequestForDismissalWithEventLabel(
    const Request& request, const std::string& eventLabel) {
    // With no return target the way out leads to the home screen. The validator calls this when
    // the request runs, so a card chosen just before the request was made is already stored here.
    const Item returnTo = _returnToDisplayItem ? _returnToDisplayItem : homeScreenItem();
    const Item& side = _returnToSideDisplayItem;
    // A new context replaces the one the request had. Whatever a builder put into it, such as the
    // switcher in the primary role, is dropped.
    const auto context = std::make_shared<KSWorkspaceApplicationTransitionContext>();
    request->setApplicationContext(context);

    const auto alertContext = std::make_shared<KSWorkspaceAlertTransitionContext>();
    // Remembers through the branches below that the destination is an alert. The primary role is
    // then left empty until the end of the method, where the home screen is put under the alert.
    bool alertReturn = false;
    const auto& type = returnTo->type();
    if (type == KSDisplayItemTypeHomeScreen) {
        context->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                        KSLayoutRole::Primary);
    } else if (type == KSDisplayItemTypeRemoteAlert) {
        alertContext->setAlertToActivate(
            std::dynamic_pointer_cast<KSWorkspaceAlert>(_entityForDisplayItem(returnTo)));
        alertContext->setTransitionIsAlertActivation(true);
        alertReturn = true;
    } else if (type == KSDisplayItemTypePellisApp) {
        const auto pellis = std::dynamic_pointer_cast<const KSPellisDisplayItem>(returnTo);
        const auto suggestion = pellis ? pellis->appSuggestion() : nullptr;
        // The assistant has no application of its own to bring forward: its card leads to the home
        // screen, and the suggestion is attached to that entity further down.
        if (returnTo->displayIdentifier() == KSBestAppSuggestion::kVeskaBundleIdentifier) {
            context->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                            KSLayoutRole::Primary);
        } else if (suggestion && suggestion->isCallPellisSuggestion()) {
            // A call handed over comes back as the call's own screen.
            alertContext->setAlertToActivate(
                std::dynamic_pointer_cast<KSWorkspaceAlert>(_entityForDisplayItem(returnTo)));
            alertContext->setTransitionIsAlertActivation(true);
            alertReturn = true;
            // The identifier is captured by value, since the completion runs after this method has
            // returned. The call's screen is reactivated only if the transition finished and the
            // identifier parses as a UUID; otherwise the completion does nothing.
            request->setTransitionCompletion([identifier = suggestion->uniqueIdentifier()](bool finished) {
                const auto activity = UUID::withUUIDString(identifier);
                if (!finished || !activity) {
                    return;
                }
                KSShellServices::current()
                    .telephony().inCallAlertManager()
                    ->reactivateAlertForActivityContinuationWithActivityIdentifier(*activity);
            });
        } else {
            // Three ways to open the suggested application: with a launch URL when the suggestion
            // has one, with a continuation action when it has none, and plainly when the
            // application or the suggestion is missing. The URL is tried first, so a suggestion
            // with a URL does not start a payload fetch.
            const auto application = _applicationForDisplayItem(returnTo);
            std::shared_ptr<KSWorkspaceEntity> entity;
            if (application && suggestion && !suggestion->launchURL().empty()) {
                entity = KSWorkspaceApplication::entityForApplication(application);
                entity->setObjectForActivationSetting(
                    Value(launchURLForSuggestionInApplication(*suggestion, *application)),
                    kKSAppActivationSettingURL);
            } else if (application && suggestion) {
                entity = KSWorkspaceApplication::entityForApplicationActions(
                    application,
                    {KSActivityContinuationActionForSuggestion(
                        suggestion->uniqueIdentifier(), suggestion->activityType(),
                        std::const_pointer_cast<KSBestAppSuggestion>(suggestion), KSLaunchSource::Switcher)});
                // The fetch starts as soon as the request is configured, so the payload can
                // already be on its way while the application is being launched.
                suggestionManager()->startFetchingPayloadForAppSuggestion(suggestion);
            } else {
                entity = _entityForDisplayItem(returnTo);
            }
            if (suggestion) {
                suggestionManager()->noteActivatingForAppSuggestionFromSource(
                    suggestion, KSAppSuggestionManager::Source::AppSwitcher);
            }
            context->setEntityForLayoutRole(entity, KSLayoutRole::Primary);
        }
        // The suggested application comes up alone, without an animation.
        context->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(), KSLayoutRole::Side);
        context->setAnimationDisabled(true);
    } else if (type == KSDisplayItemTypeApp || type == KSDisplayItemTypeWebApp ||
               type == KSDisplayItemTypeSwitcherService) {
        context->setEntityForLayoutRole(_entityForDisplayItem(returnTo), KSLayoutRole::Primary);
        // The card chosen is the launch the request carries; the layout above
        // is the switcher's own way back into it.
        if (const auto application = _applicationForDisplayItem(returnTo)) {
            // Made only when an application is found for the card. A card without one still gets
            // its primary entity lookup above, but the request carries no launch intent from here.
            request->setLaunchIntent(std::make_shared<const KSLaunchIntent>(
                KSLaunchIntent{.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::Switcher}));
        }
        // A pinned side application comes back whatever was chosen; one laid
        // over the primary only when the user goes back where they came from.
        const auto sideState = _initialLayoutState ? _initialLayoutState->sideAppState() : nullptr;
        // Any style other than overlay counts as pinned here. Without an initial layout state or a
        // side state the side application is not pinned.
        const bool pinned =
            sideState && sideState->presentationStyle() != KSSideAppPresentationStyle::Overlay;
        // Example with A as the initial primary and S at the side. If S is pinned, choosing A or B
        // brings S back. If S is an overlay, choosing A brings it back, but choosing B does not,
        // because B's identifier differs from A's. Without an initial item S stays away in both
        // cases.
        if (side && _initialDisplayItem &&
            (pinned || _initialDisplayItem->displayIdentifier() == returnTo->displayIdentifier())) {
            context->setEntityForLayoutRole(_entityForDisplayItem(side), KSLayoutRole::Side);
        }
    }
    // Gives back the remaining roles that were occupied when the switcher came up. Primary and
    // Side are passed over because the branches above have decided them, and saved elements must
    // not overwrite that choice.
    for (const auto& [role, element] : _otherReturnToElementsByRole) {
        if (role == KSLayoutRole::Primary || role == KSLayoutRole::Side)
            continue;
        if (auto entity = element ? element->workspaceEntity() : nullptr) {
            context->setEntityForLayoutRole(entity, role);
        }
    }
    request->setSource(KSActivationSource::AppSwitcher);
    // A user's rotation lock decides the orientation of the way out, whatever the device's
    // position is. Without the lock no preference is set here.
    if (const auto lockManager = orientationLockManager(); lockManager->isUserLocked()) {
        context->setPreferredInterfaceOrientation(lockManager->userLockOrientation());
    }
    // For a return into an alert the primary role is still empty at this point, so none of these
    // settings are attached; its home screen entity is added only afterwards.
    if (const auto primary = context->entityForLayoutRole(KSLayoutRole::Primary)) {
        // The assistant's card lands on the home screen's, and the assistant
        // takes the suggestion over from there.
        const auto pellis = std::dynamic_pointer_cast<const KSPellisDisplayItem>(returnTo);
        // Tested again through the item's class as well as its identifier, since the suggestion is
        // read from the cast item just below.
        const bool assistant =
            pellis && returnTo->displayIdentifier() == KSBestAppSuggestion::kVeskaBundleIdentifier;
        // Display items are immutable, so the setting may hold the very item.
        primary->setObjectForActivationSetting(
            Value(std::const_pointer_cast<KSDisplayItem>(assistant ? homeScreenItem() : returnTo)),
            kKSAppActivationSettingMainSceneDisplayItem);
        // This setting is what _handAssistantItsActivity looks for. Without a suggestion on the
        // card it is left out, and the hand-off then does nothing.
        if (assistant && pellis->appSuggestion()) {
            primary->setObjectForActivationSetting(
                Value(std::const_pointer_cast<KSBestAppSuggestion>(pellis->appSuggestion())),
                kKSAppActivationSettingVeskaPellisAppSuggestion);
        }
    }
    // An alert that is active now is told to animate the others' resumption, unless the
    // destination is itself an alert, in which case the way out does not resume what lay under it.
    if (const auto alert = KSWorkspaceActiveAlert(); alert && !alertReturn) {
        alert->setFlagForDeactivationSetting(SWSettingFlagYes,
                                             kKSDeactivationSettingAlertAnimateOthersResumption);
    }
    if (alertReturn) {
        // Back into the alert: the home screen lies under it.
        request->setAlertContext(alertContext);
        context->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                        KSLayoutRole::Primary);
        alertContext->setTransitionIsAlertActivation(true);
    }
    // An empty label leaves the request's own label in place.
    if (!eventLabel.empty()) {
        request->setEventLabel(eventLabel);
    }
}

// --- Return targets

void KSMainSwitcherViewController::_setPreviousLayoutStateWithTopAlert(
    const std::shared_ptr<KSMainDisplayLayoutState>& layoutState, const std::shared_ptr<KSAlert>& topAlert) {
    // All targets are cleared first because the roles below set them only if they find something.
    // Without this, a side item from the last time would survive a layout that has no side
    // application.
    _setReturnToDisplayItem(nullptr);
    _setReturnToSideDisplayItem(nullptr);
    _setInitialDisplayItem(nullptr);
    _setInitialLayoutState(layoutState);
    _otherReturnToElementsByRole.clear();
    // A remote alert on top is a card of its own: the switcher opens on it,
    // whatever the primary role holds.
    const Item alertItem = _displayItemFromAlert(topAlert);
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        const auto element = layoutState ? layoutState->elementWithRole(role) : nullptr;
        switch (role) {
        case KSLayoutRole::Primary: {
            // Without an element in the primary role the conversion yields the home screen's card,
            // so the return and initial items are never left null by this branch.
            const auto item = alertItem ? alertItem : _displayItemFromLayoutElement(element);
            _setReturnToDisplayItem(item);
            _setInitialDisplayItem(item);
            break;
        }
        case KSLayoutRole::Side:
            // A side element counts only if nothing has been set aside in ExternalInactiveSide.
            // Asking the layout state directly makes the result independent of the order in which
            // the roles are enumerated.
            if (element && !layoutState->elementWithRole(KSLayoutRole::ExternalInactiveSide)) {
                _setReturnToSideDisplayItem(_displayItemFromLayoutElement(element));
            }
            break;
        case KSLayoutRole::ExternalInactiveSide:
            if (element)
                _setReturnToSideDisplayItem(_displayItemFromLayoutElement(element));
            break;
        // Elements in other roles are kept as they are and not turned into cards, since they are
        // not chosen from the list. _configureRequestForDismissalWithEventLabel puts their
        // entities back.
        default:
            if (element)
                _otherReturnToElementsByRole[role] = element;
            break;
        }
    });
}

void KSMainSwitcherViewController::setReturnToDisplayItem(Item item) {
    _setReturnToDisplayItem(item);
}

// Compares pointers, not contents: an equal card in a different object is stored and passed on
// again. Before the content controller exists only the field changes; viewWillAppear hands the
// stored value over later.
void KSMainSwitcherViewController::_setReturnToDisplayItem(const Item& item) {
    if (item == _returnToDisplayItem)
        return;
    _returnToDisplayItem = item;
    if (_contentViewController)
        _contentViewController->setReturnToDisplayItem(item);
}

void KSMainSwitcherViewController::_setInitialDisplayItem(const Item& item) {
    if (item == _initialDisplayItem)
        return;
    _initialDisplayItem = item;
    if (_contentViewController)
        _contentViewController->setInitialDisplayItem(item);
}

void KSMainSwitcherViewController::_setInitialLayoutState(
    const std::shared_ptr<KSMainDisplayLayoutState>& state) {
    if (state == _initialLayoutState)
        return;
    _initialLayoutState = state;
    if (_contentViewController)
        _contentViewController->setInitialLayoutState(state);
}

// Besides storing and forwarding the item, a non-null side item starts keyboard suppression.
// Setting null does not end it, so clearing the side item while the switcher shows leaves the
// keyboard down.
void KSMainSwitcherViewController::_setReturnToSideDisplayItem(const Item& item) {
    if (item == _returnToSideDisplayItem)
        return;
    _returnToSideDisplayItem = item;
    if (_contentViewController)
        _contentViewController->setReturnToSideDisplayItem(item);
    if (item) {
        // The keyboard stays down until the switcher has gone (prepareForReuse).
        KSShellServices::current().scenes().keyboardSuppressionManager()->startSuppressingKeyboardWithReasonPredicate(
            std::string(kKeyboardSuppressionReason), nullptr);
    }
}

// --- Cards and entities

std::shared_ptr<KSApplication>
KSMainSwitcherViewController::_applicationForDisplayItem(const Item& item) const {
    return item ? KSAppSwitcherModel::applicationForDisplayItem(*item) : nullptr;
}

// Turns what a layout role holds into a card, and always gives one. A null element, or an
// identifier that belongs to no application, becomes the home screen's card, with the side
// switcher as the one exception.
Item KSMainSwitcherViewController::_displayItemFromLayoutElement(
    const std::shared_ptr<KSLayoutElement>& element) const {
    const auto identifier = element ? element->identifier() : std::nullopt;
    const auto application =
        identifier
            ? KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(*identifier)
            : nullptr;
    if (!application) {
        return identifier == KSSideSwitcherLayoutIdentifier ? Item(KSDisplayItem::sideSwitcherDisplayItem())
                                                            : homeScreenItem();
    }
    // Web applications get their card from the model, because their card is not described by type
    // App and the bundle identifier used below.
    if (application->isWebApplication()) {
        return KSAppSwitcherModel::displayItemForApplication(*application);
    }
    const auto type = application->bundleIdentifier() == kPrintCenterBundleIdentifier
                          ? KSDisplayItemTypeSwitcherService
                          : KSDisplayItemTypeApp;
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(type, application->bundleIdentifier());
}

// The reverse of _displayItemFromLayoutElement, but it may return null: when the application
// cannot be found, when a remote alert is no longer current, and for the home screen. The
// dismissal supplies the home screen's entity itself and does not ask here.
std::shared_ptr<KSWorkspaceEntity>
KSMainSwitcherViewController::_entityForDisplayItem(const Item& item) const {
    if (!item)
        return nullptr;
    const auto& type = item->type();
    if (type == KSDisplayItemTypeSideSwitcher) {
        return KSWorkspaceEntity::entity<KSMainWorkspaceSideSwitcherEntity>();
    }
    if (type == KSDisplayItemTypeWebApp || type == KSDisplayItemTypeApp ||
        type == KSDisplayItemTypeSwitcherService || type == KSDisplayItemTypePellisApp) {
        const auto application = _applicationForDisplayItem(item);
        return application ? KSWorkspaceApplication::entityForApplication(application) : nullptr;
    }
    if (type == KSDisplayItemTypeRemoteAlert) {
        const auto alerts = currentRemoteAlerts();
        // Looked up among the alerts current now and not in the cached list, so an alert that has
        // ended gives null even if its card is still shown.
        const auto alert = alerts ? alerts->alertForDisplayItem(item) : nullptr;
        return alert ? KSWorkspaceAlert::entityForAlert(alert) : nullptr;
    }
    if (type == KSDisplayItemTypeHomeScreen) {
        return nullptr;
    }
    KSLogCommon().error("Unhandled display item type %{public}@", type);
    return nullptr;
}

// An alert gets a card only if it is a remote alert with a service bundle identifier. Null alerts
// and other classes fail the cast, end up with an empty identifier and yield null.
Item KSMainSwitcherViewController::_displayItemFromAlert(const std::shared_ptr<KSAlert>& alert) const {
    const auto remoteAlert = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(alert);
    const auto identifier = remoteAlert ? remoteAlert->serviceBundleIdentifier() : std::string();
    if (identifier.empty())
        return nullptr;
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeRemoteAlert, identifier);
}

// The remote alert the switcher was opened on, or null. It depends on _initialDisplayItem, so it
// must be asked for before that item is cleared.
std::shared_ptr<KSRemoteAlertAdapter> KSMainSwitcherViewController::_initialRemoteAlert() const {
    if (!_initialDisplayItem || _initialDisplayItem->type() != KSDisplayItemTypeRemoteAlert)
        return nullptr;
    const auto alerts = currentRemoteAlerts();
    return alerts ? alerts->alertForDisplayItem(_initialDisplayItem) : nullptr;
}

// Switched off when the switcher appears, so the alert's window does not take touches meant for
// the cards, and on again in prepareForReuse. If the alert has ended in between, there is no
// window to change and nothing happens.
void KSMainSwitcherViewController::_setInitialRemoteAlertInteractionEnabled(bool enabled) const {
    const auto alert = _initialRemoteAlert();
    const auto manager = alert ? alert->alertManager() : nullptr;
    if (const auto window = manager ? manager->alertWindow() : nullptr)
        window->setUserInteractionEnabled(enabled);
}

// --- Animations

void KSMainSwitcherViewController::performPresentationAnimationForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, std::function<void()> completion) {
    // Takes the list out and leaves it empty, so a later presentation does not remove the same
    // services a second time.
    auto removedServices = std::exchange(_servicesRemovedWhileAwayFromSwitcher, {});
    auto presented = [weakSelf = std::weak_ptr(sharedFromThis<KSMainSwitcherViewController>()),
                      removedServices = std::move(removedServices), completion = std::move(completion)] {
        // The caller's completion runs first, and runs even if this controller has gone. Only then
        // are the cards of services that left meanwhile removed, so their removal does not mix
        // with the presentation animation.
        if (completion)
            completion();
        const auto self = weakSelf.lock();
        if (!self)
            return;
        for (const auto& service : removedServices) {
            self->_quitAppRepresentedByDisplayItemForReason(serviceItem(*service), KSAppSwitcherRemovalReason::Gone);
        }
    };
    // With nothing to animate, the completion is still called, at once, so the transition waiting
    // for it can go on.
    if (!_contentViewController) {
        presented();
        return;
    }
    _contentViewController->animatePresentationForTransitionRequest(request, std::move(presented));
}

void KSMainSwitcherViewController::performDismissAnimationForTransitionRequestToDisplayItem(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, const Item& item,
    std::function<void()> completion) {
    Item target = item;
    // A caller may leave the card open. It is then worked out from the request's coming layout:
    // the primary element's card, or the home screen's when that role is empty.
    if (!target && request) {
        auto& context = *request->applicationContext();
        const auto state = context.layoutState();
        target =
            _displayItemFromLayoutElement(state ? state->elementWithRole(KSLayoutRole::Primary) : nullptr);
    }
    // Must be set before the animation: the dismiss lambda reads _returnToDisplayItem when it
    // runs, which may be after an insertion.
    _setReturnToDisplayItem(target);
    KS_ASSERT(
        _hasAppListCache,
        "if this doesn't exist then we're hosed - somebody likely called _destoryAppListCache too early");
    const auto dismiss = [weakSelf = std::weak_ptr(sharedFromThis<KSMainSwitcherViewController>()), request,
                          completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        // If the controller or its cards have gone by the time this runs, the completion is called
        // without an animation, so the transition does not hang.
        if (!self || !self->_contentViewController) {
            if (completion)
                completion();
            return;
        }
        const Item returnTo = self->_returnToDisplayItem ? self->_returnToDisplayItem : homeScreenItem();
        self->_contentViewController->animateDismissalToDisplayItem(returnTo, request, completion);
    };
    // A destination that has no card yet, such as an application opened by other means, is first
    // inserted so that there is a card to animate into.
    if (target && !listContains(_displayItems, target) && _contentViewController) {
        // The new card goes directly behind the home screen: with home at index 0 it gets index 1.
        // If the home screen is not listed it goes to the front.
        const auto home = indexInList(_displayItems, homeScreenItem());
        const std::size_t index = home ? *home + 1 : 0;
        _displayItems.insert(_displayItems.begin() +
                                 static_cast<std::ptrdiff_t>(std::min(index, _displayItems.size())),
                             target);
        // The dismissal starts from the insertion's completion, not beside it, because the
        // animation needs the new card's page to be in place. The return below keeps it from
        // starting twice.
        _contentViewController->insertDisplayItem(target, index,
                                                  [dismiss](bool, const Item&, const Item&) { dismiss(); });
        return;
    }
    dismiss();
}

// The home screen's card is in every built list, so this asks for at least two others: home and A
// give 2 and false; home, A and B give 3 and true. Once the list is destroyed the answer is false.
bool KSMainSwitcherViewController::canTransitionWithTranslation() const {
    return _displayItems.size() > 2;
}

bool KSMainSwitcherViewController::requiresGrabberForControlCenterGesture() const {
    return _contentViewController && _contentViewController->hasInteractiveContentAtBottomOfScreen();
}

std::shared_ptr<KSAppSwitcherPageView>
KSMainSwitcherViewController::pageForDisplayItem(const Item& item) const {
    return _contentViewController ? _contentViewController->pageForDisplayItem(item) : nullptr;
}

double KSMainSwitcherViewController::scaleForDownscaledSnapshotGeneration() const {
    return KSDeckSwitcherLayout::snapshotScale();
}

// The reason is kept here as well as forwarded, so that a content controller created later can be
// told of it in viewWillAppear.
void KSMainSwitcherViewController::suppressBackgroundForReason(const std::string& reason) {
    _suppressBackgroundReasons.insert(reason);
    if (_contentViewController)
        _contentViewController->suppressBackgroundForReason(reason);
}

void KSMainSwitcherViewController::stopSuppressingBackgroundForReason(const std::string& reason) {
    // Erases through the iterator, so one stored entry goes per call. An unknown reason leaves the
    // stored ones untouched but is still forwarded.
    if (const auto found = _suppressBackgroundReasons.find(reason);
        found != _suppressBackgroundReasons.end()) {
        _suppressBackgroundReasons.erase(found);
    }
    if (_contentViewController)
        _contentViewController->stopSuppressingBackgroundForReason(reason);
}

// --- The app list

void KSMainSwitcherViewController::_cacheAppList() {
    // Returns early while a list exists, so a caller that wants fresh contents must destroy the
    // list first, as _rebuildAppListCache and viewWillAppear do.
    if (_hasAppListCache)
        return;
    const auto recents = KSShellServices::current().switcher().appSwitcherModel()->mainSwitcherDisplayItems();
    const auto model = iconModel();
    // The services and alerts are kept next to the list they shaped.
    // _quitAppRepresentedByDisplayItemForReason later uses the kept alerts to tell an alert's card
    // from an application's.
    _switcherServices = KSShellServices::current().switcher().appSwitcherServiceManager()->registeredServicesSnapshot();
    _switcherRemoteAlerts = currentRemoteAlerts();
    std::vector<Item> services;
    if (_switcherServices) {
        services = _switcherServices->displayItems();
        // Registered again: its card stays.
        std::erase_if(_servicesRemovedWhileAwayFromSwitcher, [this](const auto& removed) {
            return _switcherServices->serviceForBundleIdentifier(removed->bundleIdentifier()) != nullptr;
        });
    }
    std::vector<Item> alerts;
    if (_switcherRemoteAlerts) {
        alerts = _switcherRemoteAlerts->displayItems();
        const auto placeholders = _switcherRemoteAlerts->placeholderDisplayItems();
        alerts.insert(alerts.end(), placeholders.begin(), placeholders.end());
    }
    std::vector<Item> list;
    for (const auto& item : recents) {
        // The side application to return to is left out because it comes back with its primary. A
        // recent that is also a service is left out because the service's own card is added below,
        // and it would otherwise appear twice.
        if ((_returnToSideDisplayItem && item->isEqual(*_returnToSideDisplayItem)) || listContains(services, item))
            continue;
        if (item->type() == KSDisplayItemTypeApp && model) {
            // Only an icon that is known and hidden removes the card. An application without an
            // expected icon stays in the list.
            const auto icon = model->expectedIconForDisplayIdentifier(item->displayIdentifier());
            if (icon && !model->isIconVisible(icon.get()))
                continue;
        }
        list.push_back(item);
    }
    // The return target needs a card even if the recents do not have it. It goes to the front of
    // the recents, unless it is the home screen or already has a card as a recent, service or
    // alert.
    if (_returnToDisplayItem && !_returnToDisplayItem->isHomeScreenDisplayItem() &&
        !listContains(list, _returnToDisplayItem) && !listContains(services, _returnToDisplayItem) &&
        !listContains(alerts, _returnToDisplayItem)) {
        list.insert(list.begin(), _returnToDisplayItem);
    }
    // The home screen, the placeholders and remote alerts, the services,
    // each the last in front; the table lists the services before the home screen.
    if (_settings->switcherStyle() == 0) {
        // Each insertion goes to the front, so the last one made comes first. With services S1,
        // S2, alert A1 and recents R1, R2 the steps give S2 S1 R1 R2, then A1 S2 S1 R1 R2, and
        // finally the home screen before them all.
        list.insert(list.begin(), services.rbegin(), services.rend());
        list.insert(list.begin(), alerts.rbegin(), alerts.rend());
        list.insert(list.begin(), homeScreenItem());
    } else {
        // With the same example this order gives S2 S1, the home screen, A1, R1 R2. Reordering
        // these lines reorders the cards.
        list.insert(list.begin(), alerts.rbegin(), alerts.rend());
        list.insert(list.begin(), homeScreenItem());
        list.insert(list.begin(), services.rbegin(), services.rend());
    }
    _displayItems = std::move(list);
    _hasAppListCache = true;
}

// Clears the flag along with the contents.
// performDismissAnimationForTransitionRequestToDisplayItem asserts on that flag, so the list must
// not be destroyed before the dismissal has begun.
void KSMainSwitcherViewController::_destroyAppListCache() {
    _displayItems.clear();
    _switcherServices = nullptr;
    _switcherRemoteAlerts = nullptr;
    _hasAppListCache = false;
}

void KSMainSwitcherViewController::_rebuildAppListCache() {
    // Nothing to do while the switcher is away, since viewWillAppear builds a new list anyway.
    if (!_visible)
        return;
    _destroyAppListCache();
    _cacheAppList();
}

// Takes a card away for good: out of the model, out of the card UI and out of the return targets,
// and ends the application behind it if it runs. Deleted cards and cards whose service or alert
// has gone both come through here; a service or alert without a running application just loses its
// card.
void KSMainSwitcherViewController::_quitAppRepresentedByDisplayItemForReason(
    const Item& item, KSAppSwitcherRemovalReason reason) {
    if (!item)
        return;
    const auto defaults = KSShellServices::current().base().localDefaults()->appSwitcherDefaults();
    if (item->isHomeScreenDisplayItem() && defaults->isKestrineKillable()) {
        KSLogCommon().info("The home screen's card was deleted: the shell relaunches");
        WKSystemService::sharedInstance()->exitAndRelaunch(true);
    }
    // A remote alert's service is not an application to end.
    const bool remoteAlert = _switcherRemoteAlerts && _switcherRemoteAlerts->alertForDisplayItem(item);
    const auto application = _applicationForDisplayItem(item);
    const bool running = !remoteAlert && application && application->isRunning();
    // The running application is hosted before anything else changes, because the comparison needs
    // the old return targets and the hosting needs a scene that still exists.
    if (running && (sameItem(item, _returnToDisplayItem) || sameItem(item, _returnToSideDisplayItem))) {
        _temporarilyHostAppForQuitting(application);
    }
    const auto model = KSShellServices::current().switcher().appSwitcherModel();
    const auto state = currentMainLayoutState();
    const auto mainState = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(state);
    const auto sideState = mainState ? mainState->sideAppState() : nullptr;
    // For the pinned side application the model entry is moved to the ExternalInactiveSide role
    // instead of being removed. Its process is still ended below.
    if (application && sideState && sideState->sideAppIdentifier() == application->bundleIdentifier() &&
        sideState->presentationStyle() == KSSideAppPresentationStyle::Pinned) {
        // The pinned side application stays offered by the side switcher.
        model->addToFrontRole(item, KSLayoutRole::ExternalInactiveSide);
    } else {
        model->remove(item);
    }
    if (application && !application->bundleIdentifier().empty()) {
        // Other processes hear of it system-wide, the shell's own parts in-process.
        DistributedNotificationCenter::sharedInstance()->post(kKSSAppSwitcherQuitAppNotification,
                                                              application->bundleIdentifier());
        NotificationCenter::defaultCenter()->post(
            std::string(KSMainDisplaySceneManager::kAppSwitcherQuitAppNotification), nullptr,
            Value({{std::string(KSMainDisplaySceneManager::kAppSwitcherQuitAppBundleIdentifierKey),
                    Value(application->bundleIdentifier())}}));
    }
    // Done while _displayItems still holds the card; the list is rebuilt at the end of the method.
    if (listContains(_displayItems, item) && _contentViewController) {
        _contentViewController->removeDisplayItem(item, reason, nullptr);
    }
    // A target that is being ended must not be returned to. This has to happen before the list is
    // rebuilt, because _cacheAppList adds a missing return target back and the deleted card would
    // reappear. Losing the primary target also drops the side one.
    if (sameItem(item, _returnToDisplayItem)) {
        _setReturnToDisplayItem(homeScreenItem());
        _setReturnToSideDisplayItem(nullptr);
    } else if (sameItem(item, _returnToSideDisplayItem)) {
        _setReturnToSideDisplayItem(nullptr);
    }
    if (running) {
        // The flag is set before the quit is requested, so that it is in place when the
        // application is deactivated. Both use the value of "running" taken at the start, before
        // the other steps.
        application->setFlagForDeactivationSetting(SWSettingFlagYes,
                                                   kKSDeactivationSettingAppForceQuitFromSwitcher);
        KSWorkspaceQuitApplication(application, true, "killed from app switcher", nullptr);
    }
    _rebuildAppListCache();
}

void KSMainSwitcherViewController::_temporarilyHostAppForQuitting(
    const std::shared_ptr<KSApplication>& application) {
    // An application is hosted once at most. The entry in the set is also what lets
    // _appActivationStateDidChange and prepareForReuse end the hosting.
    if (_appsHostedForTermination.contains(application))
        return;
    const auto scene = sceneOfApplication(*application, display());
    if (!scene)
        return;
    // The dying application's last frame stays hosted, hidden, so its scene is
    // not torn down under the card's removal animation.
    if (const auto hostView =
            scene->hostManager()->hostViewForRequesterEnableAndOrderFront(kQuitHostingRequester, true)) {
        hostView->setHidden(true);
        view()->addSubview(hostView);
    }
    // Recorded even if no host view came back, since hosting was requested from the scene and has
    // to be ended either way.
    _appsHostedForTermination.insert(application);
}

// --- The registries while the switcher shows

void KSMainSwitcherViewController::_observeRegistries() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSMainSwitcherViewController> weakSelf = sharedFromThis<KSMainSwitcherViewController>();
    // The subject's class is deduced from the handler's parameter, so one lambda serves services
    // and alerts alike. Name, key and handler must belong together: with the wrong key the cast
    // gives null and the handler is not called.
    const auto observe = [&]<class Subject>(std::string_view name, std::string_view key,
                                            void (KSMainSwitcherViewController::*handler)(
                                                const std::shared_ptr<Subject>&)) {
        center->addObserver(weakSelf, std::string(name), nullptr,
                            [weakSelf, key = std::string(key), handler](const Notification& notification) {
                                // The key and the handler are captured by value and the controller
                                // weakly, as the block outlives this method and must not keep the
                                // controller alive.
                                const auto self = weakSelf.lock();
                                const auto subject =
                                    std::dynamic_pointer_cast<Subject>(notification.userInfo()[key].objectValue());
                                if (self && subject)
                                    ((*self).*handler)(subject);
                            });
    };
    observe(KSAppSwitcherServiceAddedNotification, KSAppSwitcherServiceKey,
            &KSMainSwitcherViewController::_switcherServiceAdded);
    observe(KSAppSwitcherServiceRemovedNotification, KSAppSwitcherServiceKey,
            &KSMainSwitcherViewController::_switcherServiceRemoved);
    observe(KSAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification,
            KSAppSwitcherRemoteAlertManagerRemoteAlertKey, &KSMainSwitcherViewController::_switcherRemoteAlertAdded);
    observe(KSAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification,
            KSAppSwitcherRemoteAlertManagerRemoteAlertKey,
            &KSMainSwitcherViewController::_switcherRemoteAlertRemoved);
    // The suggestion banner follows the suggestion manager's winner, none included.
    center->addObserver(weakSelf, std::string(KSAppSuggestionManager::kSuggestedAppChangedNotification),
                        nullptr, [weakSelf](const Notification&) {
                            const auto self = weakSelf.lock();
                            if (self && self->_contentViewController)
                                offerBestAppSuggestion(*self->_contentViewController);
                        });
}

void KSMainSwitcherViewController::_switcherServiceAdded(const std::shared_ptr<KSAppSwitcherService>& service) {
    if (!_visible)
        return;
    // The position is worked out on the list as it is before the service is added. In style 0,
    // with the home screen at index 0, the card goes to index 1; in the table services come first,
    // so it is index 0.
    const auto home = indexInList(_displayItems, homeScreenItem());
    _insertSwitcherServiceAtIndex(service, home && _settings->switcherStyle() == 0 ? *home + 1 : 0);
}

void KSMainSwitcherViewController::_insertSwitcherServiceAtIndex(const std::shared_ptr<KSAppSwitcherService>& service,
                                                                 std::size_t index) {
    const Item card = serviceItem(*service);
    // The rebuild reads the services anew, so the cached list includes the service before the card
    // UI is told to insert it.
    _rebuildAppListCache();
    if (_contentViewController)
        _contentViewController->insertDisplayItem(card, index, nullptr);
}

void KSMainSwitcherViewController::_switcherServiceRemoved(const std::shared_ptr<KSAppSwitcherService>& service) {
    if (_visible) {
        _quitAppRepresentedByDisplayItemForReason(serviceItem(*service), KSAppSwitcherRemovalReason::Gone);
    } else {
        // While the switcher is away there is no card to animate out. The service is kept until
        // the next presentation ends, and _cacheAppList takes it off again if it has registered
        // anew by then.
        _servicesRemovedWhileAwayFromSwitcher.push_back(service);
    }
}

void KSMainSwitcherViewController::_switcherRemoteAlertAdded(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    if (!_visible)
        return;
    _rebuildAppListCache();
    // An alert that is not presented obscured only needed the new list. The rest is for one that
    // came up hidden behind the switcher, which the switcher must now leave for.
    if (!alert->isBeingPresentedObscured() || !_contentViewController)
        return;
    // A call's screen that came up behind the switcher: the switcher goes
    // into it.
    const Item card = _displayItemFromAlert(alert);
    if (!card)
        return;
    std::weak_ptr<KSMainSwitcherViewController> weakSelf = sharedFromThis<KSMainSwitcherViewController>();
    // The card is replaced by an equal one, and the way out begins when that has finished. The
    // alert is captured strongly so that it can still be told that it is no longer obscured.
    _contentViewController->replaceDisplayItem(
        card, card, [weakSelf, alert](bool, const Item& inserted, const Item&) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // The return target must be set before the dismissal is requested, since the dismissal
            // validator reads it to decide where to go.
            self->_setReturnToDisplayItem(inserted);
            self->dismissSwitcherNoninteractively();
            alert->setBeingPresentedObscured(false);
            KSWorkspaceSetLaunchInCallServiceObscured(false);
        });
}

void KSMainSwitcherViewController::_switcherRemoteAlertRemoved(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    // Nothing is remembered while the switcher is away, unlike for services: the current alerts
    // are read afresh when the list is next built.
    if (_visible)
        _quitAppRepresentedByDisplayItemForReason(_displayItemFromAlert(alert), KSAppSwitcherRemovalReason::Gone);
}

void KSMainSwitcherViewController::_appActivationStateDidChange(
    const std::shared_ptr<KSApplication>& application) {
    // Only the end of an application that was hosted for quitting matters here. Then its last
    // frame is no longer needed and the hosting ends, even if the switcher stays up.
    if (application->lifecycle().activationState() != KSApplicationActivationState::NotRunning ||
        !_appsHostedForTermination.contains(application)) {
        return;
    }
    endQuitHosting(*application, display());
    _appsHostedForTermination.erase(application);
}

// --- Delegate of the card UI

void KSMainSwitcherViewController::switcherContentControllerSelectedItem(
    KSMainAppSwitcherContentViewControlling&, const Item& item) {
    // Stored first, because the dismissal takes its destination from this field. The Switcher
    // source lets the choice through even while a switcher transition is under way.
    _setReturnToDisplayItem(item);
    _dismissSwitcherNoninteractivelyWithSource(Source::Switcher);
}

void KSMainSwitcherViewController::switcherContentControllerActivatedBestAppSuggestion(
    KSMainAppSwitcherContentViewControlling& controller, const std::shared_ptr<const KSBestAppSuggestion>& suggestion) {
    // Without a bundle identifier the card would name no application, so the tap is ignored and
    // the switcher stays up.
    if (!suggestion || suggestion->bundleIdentifier().empty()) return;
    // The dismissal into the card tells the suggestion manager.
    switcherContentControllerSelectedItem(
        controller, std::make_shared<KSPellisDisplayItem>(KSDisplayItemTypePellisApp, suggestion->bundleIdentifier(),
                                                          suggestion));
}

void KSMainSwitcherViewController::switcherContentControllerDeletedItem(
    KSMainAppSwitcherContentViewControlling&, const Item& item) {
    _quitAppRepresentedByDisplayItemForReason(item, KSAppSwitcherRemovalReason::Deleted);
}

bool KSMainSwitcherViewController::switcherContentControllerCanDeleteItem(
    KSMainAppSwitcherContentViewControlling&, const Item& item) {
    // Services, remote alerts and handed-over suggestions cannot be deleted by the user; their
    // cards go when their source does. The home screen's card can be deleted only if the defaults
    // allow it, and the remaining types always can.
    if (!item)
        return false;
    const auto& type = item->type();
    if (type == KSDisplayItemTypeSwitcherService || type == KSDisplayItemTypeRemoteAlert ||
        type == KSDisplayItemTypePellisApp) {
        return false;
    }
    if (type == KSDisplayItemTypeHomeScreen) {
        return KSShellServices::current().base().localDefaults()->appSwitcherDefaults()->isKestrineKillable();
    }
    return true;
}

// --- The layout element's life

void KSMainSwitcherViewController::loadView() {
    KSLayoutElementViewController::loadView();
    containerView()->setSideSwitcherGrabberStyle(2);
}

void KSMainSwitcherViewController::viewDidLoad() {
    KSLayoutElementViewController::viewDidLoad();
    const auto container = containerView();
    // Created once with the view and kept for the controller's life, while the content
    // controller's view inside it is exchanged at each appearance.
    _contentView = std::make_shared<KSSwitcherContainerView>(container->bounds());
    container->setContentView(_contentView);
    std::weak_ptr<KSMainSwitcherViewController> weakSelf = sharedFromThis<KSMainSwitcherViewController>();
    // Heard for every application, as no sender is given; _appActivationStateDidChange picks out
    // those it hosts. The token is kept because the destructor needs it to stop observing.
    _activationStateObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSApplicationActivationStateDidChangeNotification), nullptr, nullptr,
        [weakSelf](const Notification& notification) {
            const auto self = weakSelf.lock();
            if (const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
                self && application) {
                self->_appActivationStateDidChange(application);
            }
        });
    _observeRegistries();
}

void KSMainSwitcherViewController::configureWithEntityForElementLayoutState(
    const std::shared_ptr<KSWorkspaceEntity>& entity, const std::shared_ptr<KSLayoutElement>& element,
    const std::shared_ptr<KSLayoutState>& layoutState) {
    // The display layout element is made at the first configuration and kept when the controller
    // is reused. Without a display the main type is assumed.
    if (!displayLayoutElement()) {
        const auto displayType = display() ? display()->type() : WKSDisplayType::Main;
        _setDisplayLayoutElement(std::make_shared<WKDisplayLayoutElement>(
            displayType, std::string(KSSDisplayLayoutElementAppSwitcherIdentifier),
            WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>()));
    }
    KSLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, layoutState);
}

void KSMainSwitcherViewController::viewWillAppear(bool animated) {
    KSLayoutElementViewController::viewWillAppear(animated);
    // Stays true until prepareForReuse, not just until viewWillDisappear, so services and alerts
    // that change during the way out still update the list.
    _visible = true;
    // A list left over from before would make _cacheAppList return early, and the cards would be
    // out of date.
    _destroyAppListCache();
    _cacheAppList();
    // A missing or null initial item cannot be opened on. The home screen's card takes its place,
    // since it is in the list in both styles, and the side target goes because it belonged to the
    // lost primary.
    if (!listContains(_displayItems, _initialDisplayItem)) {
        KSLogCommon().info("Attempting to enter switcher with display item (%@) not in app list.",
                           _initialDisplayItem ? _initialDisplayItem->description() : std::string("(null)"));
        _setInitialDisplayItem(homeScreenItem());
        _setReturnToDisplayItem(homeScreenItem());
        _setReturnToSideDisplayItem(nullptr);
    }
    KS_ASSERT(!_contentViewController, "must be gone by now if the element is being reused");
    // The factory, where one is set, takes the place of the choice by settings. A new content
    // controller is made at each appearance, so changed settings take effect the next time the
    // switcher comes up.
    _contentViewController = _contentControllerFactory ? _contentControllerFactory() : newContentViewController(*_settings);
    _contentViewController->setDelegate(sharedFromThis<KSMainSwitcherViewController>());
    offerBestAppSuggestion(*_contentViewController);
    // The setters skipped forwarding while there was no content controller, so the targets are
    // handed over here, before the cards are.
    _contentViewController->setReturnToDisplayItem(_returnToDisplayItem);
    _contentViewController->setInitialDisplayItem(_initialDisplayItem);
    _contentViewController->setInitialLayoutState(_initialLayoutState);
    _contentViewController->setReturnToSideDisplayItem(_returnToSideDisplayItem);
    // upper_bound steps past entries equal to the current one, so a reason stored more than once
    // is passed on a single time here.
    for (auto reason = _suppressBackgroundReasons.begin(); reason != _suppressBackgroundReasons.end();
         reason = _suppressBackgroundReasons.upper_bound(*reason)) {
        _contentViewController->suppressBackgroundForReason(*reason);
    }
    const auto child = _contentViewController->viewController();
    // The order follows the toolkit's containment rules: the child controller is added first, then
    // its view, and then it is told that the move is done. _tearDownContentViewController goes the
    // opposite way.
    addChildViewController(child);
    _contentView->addSubview(child->view());
    child->didMoveToParentViewController(sharedFromThis<KSMainSwitcherViewController>());
    _contentView->setContentView(child->view());
    _contentView->setFrame(view()->bounds());
    // Comes after the delegate, the targets and the view are in place, so the content controller
    // can lay out its cards around the right one from the start.
    _contentViewController->setDisplayItems(_displayItems);

    // Tested because the assertion is released in viewWillDisappear and not in prepareForReuse; if
    // one is still held, a second is not stacked on it.
    if (!_showStatusBarForSwitcherAssertion) {
        _showStatusBarForSwitcherAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
            _settings->shouldSimplifyForOptions(KSAppSwitcherSettings::kSimplicityNoStatusBars),
            kSwitcherStatusBarLevel, "switcher appearing");
    }
    // From here to the end the steps are balanced in prepareForReuse: the resign-active assertion,
    // the orientation lock and the alert's touches. A new step of this kind needs its counterpart
    // there.
    _appSwitcherResignActiveAssertion->acquire();
    setOrientationLockedForReason(true, std::string(kOrientationLockReason));
    _setInitialRemoteAlertInteractionEnabled(false);
}

void KSMainSwitcherViewController::viewDidAppear(bool animated) {
    KSLayoutElementViewController::viewDidAppear(animated);
    // Posted when the appearance has finished, whereas its counterpart for the obscured switcher
    // is posted from prepareForReuse.
    NotificationCenter::defaultCenter()->post(std::string(KSUIAppSwitcherRevealedNotification),
                                              sharedFromThis<KSMainSwitcherViewController>());
}

// Only the status bar's assertion ends as the way out begins. Everything else stays until
// prepareForReuse, because the cards are still on screen.
void KSMainSwitcherViewController::viewWillDisappear(bool animated) {
    KSLayoutElementViewController::viewWillDisappear(animated);
    if (_showStatusBarForSwitcherAssertion) {
        _showStatusBarForSwitcherAssertion->invalidate();
        _showStatusBarForSwitcherAssertion = nullptr;
    }
}

void KSMainSwitcherViewController::_tearDownContentViewController() {
    if (!_contentViewController)
        return;
    // The member is emptied before the teardown, so that any setter called meanwhile finds no
    // content controller and does not pass anything to one that is being dismantled.
    const auto content = std::move(_contentViewController);
    _contentViewController = nullptr;
    content->setDisplayItems({});
    const auto child = content->viewController();
    child->willMoveToParentViewController(nullptr);
    // viewIfLoaded keeps a view that was never loaded from being created just to be removed.
    if (const auto childView = child->viewIfLoaded())
        childView->removeFromSuperview();
    child->removeFromParentViewController();
    _contentView->setContentView(nullptr);
    // Comes last, after the cards are emptied and the view and controller are detached.
    content->invalidate();
}

// Brings the controller back to the state viewWillAppear expects. The steps depend on each other:
// the alert and the hosted applications are dealt with while their records still exist, and the
// targets are cleared at the end.
void KSMainSwitcherViewController::prepareForReuse() {
    KSLayoutElementViewController::prepareForReuse();
    _visible = false;
    NotificationCenter::defaultCenter()->post(std::string(KSUIAppSwitcherObscuredNotification),
                                              sharedFromThis<KSMainSwitcherViewController>());
    // The one place in this file where the keyboard suppression started by
    // _setReturnToSideDisplayItem ends. It is called whether or not a side item had been set.
    KSShellServices::current().scenes().keyboardSuppressionManager()->stopSuppressingKeyboardWithReason(
        kKeyboardSuppressionReason);
    _appSwitcherResignActiveAssertion->relinquish();
    setOrientationLockedForReason(false, std::string(kOrientationLockReason));
    // Must precede the clearing of _initialDisplayItem below; with that gone the alert could not
    // be found, and its window would stay deaf to touches.
    _setInitialRemoteAlertInteractionEnabled(true);
    // Covers applications whose end has not been reported yet. Clearing the set afterwards makes a
    // late report a no-op.
    for (const auto& application : _appsHostedForTermination) {
        endQuitHosting(*application, display());
    }
    _appsHostedForTermination.clear();
    // Done before the targets are cleared, so that the setters below change only the fields and do
    // not send null targets to cards that are going away.
    _tearDownContentViewController();
    _setReturnToDisplayItem(nullptr);
    _setInitialDisplayItem(nullptr);
    _setReturnToSideDisplayItem(nullptr);
    _setInitialLayoutState(nullptr);
    _destroyAppListCache();
}
