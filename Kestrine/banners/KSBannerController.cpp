/*
 * Decides when a banner may appear, replaces or hides the one on screen, and holds others back
 * while something stands in the way. Sources, timers, lock changes, the assistant and gestures
 * feed into one transition method, which marks the bulletin window busy; when the window stops
 * being busy, an overdue dismissal or the next dequeue is taken up. Sticky banners that may return
 * go to a repop list, which is served before the sources. The work belongs on the main thread, and
 * callbacks hold the controller weakly, so they may arrive after it is gone.
 */
#include "banners/KSBannerController.h"

#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBannerDismissSystemGestureRecognizer.h"
#include "banners/KSBannerGestureHandler.h"
#include "banners/KSBulletinRootViewController.h"
#include "banners/KSBulletinWindow.h"
#include "banners/KSBulletinWindowController.h"
#include "banners/KSBulletinWindowNotifications.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSUIPluginManager.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"
#include "base/KSWindowHost.h"
#include "homescreen/KSIconListView.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "hardware/KSSystemGestureManager.h"
#include "hardware/KSSystemGestureType.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerTargetManager.h"
#include "kestrineuiservices/KSUIPluginController.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTracePointControllerWillBeMade = 730083136;
constexpr std::uint32_t kTracePointControllerMade = 730083140;

// The dismissal reason of an idle dim.
constexpr KSBannerDismissReason kBannerDismissReasonIdleDim = 2;

// These strings identify the two timers both when they are scheduled and when they are cancelled,
// so the two sides have to share the constants.
constexpr const char* kDismissIntervalMessage = "_dismissIntervalElapsed";
constexpr const char* kReplaceIntervalMessage = "_replaceIntervalElapsed";

// Busy holds are taken and released by name, so the same constant has to serve both calls.
// kBusyReasonTransition does double duty: it names a busy hold on the window and an orientation
// lock override.
constexpr const char* kBusyReasonTransition = "BannerTransition";
constexpr const char* kBusyReasonRaiseGesture = "KSBusyReasonRaiseGesture";
constexpr const char* kBusyReasonAssistantReveal = "BusyForAssistantReveal";
constexpr const char* kBusyReasonAssistantDismiss = "BusyForAssistantDismiss";
constexpr const char* kOrientationLockForKeyboardReason =
    "KSBannerControllerOrientationLockForKeyboardReason";

constexpr const char* kLockScreenUndimmedNotification = "KSLockScreenUndimmedNotification";
constexpr const char* kDisplayBannerSuppressionChangedNotification =
    "KSDisplayBannerSuppressionChangedNotification";

constexpr KSBacklightChangeSource kBacklightSourceBanner = 12;
constexpr TimeInterval kLockScreenOverlayAnimationDuration = 0.5;

// The reasons a sticky banner may wait for: everything but the user's and
// its source's.
bool reasonLetsStickyBannerWait(KSBannerDismissReason reason) {
    // A dismissal for the assistant passes 3, so the banner may come back; a selected action
    // passes 1 and an unregistered source passes 4, so there it may not.
    return reason != 1 && reason != 4;
}

// Whatever is not one of the two portrait values counts as landscape here, with no separate answer
// for an orientation that is neither.
bool isLandscape(TKInterfaceOrientation orientation) {
    return orientation != TKInterfaceOrientation::Portrait &&
           orientation != TKInterfaceOrientation::PortraitUpsideDown;
}

std::shared_ptr<KSBulletinWindowController> windowController() {
    return KSShellServices::current().banners().bulletinWindowController();
}

// Without a window the answer is Portrait, so the assistant checks that call this treat a missing
// window as upright.
TKInterfaceOrientation bulletinWindowOrientation() {
    const auto& window = windowController()->window();
    return window ? window->interfaceOrientation() : TKInterfaceOrientation::Portrait;
}

// Does nothing when there is no orientation lock manager, so callers need not look for one before
// they take or drop a reason.
void setOrientationLockReason(bool enabled, const char* reason) {
    if (const auto manager = KSShellServices::current().backlight().orientationLockManagerIfExists()) {
        manager->setLockOverrideEnabledForReason(enabled, reason);
    }
}

} // namespace

// Folds the controller's reasons into the smaller set the banner views take: 1 stays 1, while 2, 3
// and 5 become 2, and 4 becomes 3. Zero and unlisted values give 0, the number the reveal path
// passes directly when it sets its content.
std::int32_t KSBannerController::bannerViewDismissReason(KSBannerDismissReason reason) {
    switch (reason) {
    case 1:
        return 1;
    case 2:
    case 3:
    case 5:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

// Construction takes two steps because _init calls sharedFromThis, which needs a shared pointer
// that already owns the object. The workspace gets the controller as its banner presenter once
// _init is through, so it is not handed a half-registered one.
std::shared_ptr<KSBannerController> KSBannerController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointControllerWillBeMade);
    auto controller = std::make_shared<KSBannerController>();
    controller->_init();
    KSShellServices::current().workspace().setBannerPresenter(controller);
    KSTracePoint(kTracePointControllerMade);
    return controller;
}

std::shared_ptr<KSBannerController> KSBannerServices::bannerController() {
    return _made(_bannerController, &KSBannerController::create);
}

// Has to run once, after the object has a shared owner. The lock and assistant states are read
// directly because the observers report only changes that come later.
void KSBannerController::_init() {
    _locked = KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState();

    // The observers capture a weak reference, so a registration does not keep the controller alive
    // and a late notification finds nothing to call.
    const std::weak_ptr<Object> weakSelf = sharedFromThis<Object>();
    const auto center = NotificationCenter::defaultCenter();
    const auto observe = [&](std::string_view name,
                             void (KSBannerController::*handler)(const Notification&)) {
        center->addObserver(
            weakSelf, std::string(name), nullptr, [weakSelf, handler](const Notification& note) {
                if (const auto self = std::static_pointer_cast<KSBannerController>(weakSelf.lock())) {
                    ((*self).*handler)(note);
                }
            });
    };
    const auto suppressionChanged = &KSBannerController::_suppressionNotification;
    // The lock state notification is observed twice: here to judge suppression again, and below to
    // refresh _locked and take down a banner that may not show while locked.
    for (const std::string_view name :
         {KSAggregateLockStateDidChangeNotification, KSUIPluginVisibilityDidChangeNotification,
          KSFrontmostDisplayChangedNotification,
          std::string_view(kDisplayBannerSuppressionChangedNotification)}) {
        observe(name, suppressionChanged);
    }
    observe(KSAggregateLockStateDidChangeNotification, &KSBannerController::_lockStateChanged);
    observe(kLockScreenUndimmedNotification, &KSBannerController::_screenUndimmed);

    _assistantIsFullyVisible = KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen);
    KSShellServices::current().assistant().assistantController()->addObserver(sharedFromThis<KSBannerController>());

    _updateBannerSuppressionState();

    // As a busy client the controller hears through bulletinWindowStoppedBeingBusy when the window
    // is free again, which is where held-back banners and overdue dismissals are taken up.
    windowController()->addBusyClient(sharedFromThis<KSBannerController>());

    const std::weak_ptr<KSBannerController> weakController = sharedFromThis<KSBannerController>();
    // Registration with the target manager runs in a later pass of the main queue, after create
    // has returned. Until then _targetManager is empty, which the destructor allows for by locking
    // it before it unregisters.
    DispatchQueue::main()->async([weakController] {
        if (const auto self = weakController.lock()) {
            const auto manager = KSUIBannerTargetManager::sharedInstance();
            self->_targetManager = manager;
            manager->_registerTargetImplementation(self);
        }
    });

    _makeDismissSystemGestureRecognizer();
}

// Blocks still waiting are run here instead of being dropped, so the giver of an overdue
// completion hears back and the assistant's deferred steps release their busy reasons. An object
// being destroyed can't hand out shared ownership of itself any more, so teardown passes the plain
// this pointer, and the assistant blocks find their weak reference expired.
KSBannerController::~KSBannerController() {
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto manager = _targetManager.lock()) {
        manager->_unregisterTargetImplementation(this);
    }
    if (_overdueCompletionBlock) {
        std::exchange(_overdueCompletionBlock, nullptr)();
    }
    _fireCompletionBlockForBannerAnimationForAssistantRevealIfNecessary();
    _fireCompletionBlockForBannerAnimationForAssistantDismissIfNecessary();
    if (_bannerViewController) {
        _bannerViewController->invalidate();
    }
}

void KSBannerController::_suppressionNotification(const Notification&) {
    _updateBannerSuppressionState();
}

// --- The banner target

void KSBannerController::registerSource(const std::shared_ptr<KSUIBannerSource>& source) {
    KS_ASSERT_MAIN_THREAD();
    // Null and already registered sources are ignored, so a source is listed once. The order of
    // registration is the order in which _sources is handed to the dequeue.
    if (!source || std::ranges::find(_sources, source) != _sources.end()) {
        return;
    }
    _sources.push_back(source);
}

void KSBannerController::unregisterSource(const std::shared_ptr<KSUIBannerSource>& source) {
    KS_ASSERT_MAIN_THREAD();
    if (!source) {
        return;
    }
    // The source leaves the list before its banner is dismissed, so the hide finds it unregistered
    // and can't put its context back among those waiting for repop.
    std::erase(_sources, source);
    _dropRepopContextsOfSource(source.get());
    if (_bannerViewController && _bannerViewController->bannerContext() &&
        _bannerViewController->bannerContext()->source() == source) {
        dismissBannerWithAnimationReason(true, 4);
    }
}

// Which source signalled makes no difference: the signal means that something may be waiting, and
// the attempt is open to the other sources as well.
void KSBannerController::signalSource(const std::shared_ptr<KSUIBannerSource>&) {
    _dequeueBannerIfPossible();
}

void KSBannerController::modallyPresentBannerWithContext(const std::shared_ptr<KSUIBannerContext>& context) {
    // Goes straight to presentation, without the suppression, delay, sticky and busy checks that a
    // dequeue makes. Reason 0 maps to view reason 0 if the context replaces a banner on screen.
    _presentBannerForContextReason(context, 0);
}

bool KSBannerController::isShowingModalBanner() const {
    return _bannerViewController && _bannerViewController->isPulledDown();
}

void KSBannerController::dismissBannerForIdleDim() {
    // Forced, so that a busy window doesn't turn the idle dim into an overdue dismissal. Reason 2
    // still lets a valid sticky banner of a registered source come back later.
    dismissBannerWithAnimationReasonForceEvenIfBusy(true, kBannerDismissReasonIdleDim, true);
}

bool KSBannerController::isShowingModalBannerWithKeyboard() const {
    return isShowingModalBanner() && _bannerViewController->showsKeyboard();
}

std::shared_ptr<KSUIBannerContext>
KSBannerController::currentBannerContextForSource(const KSUIBannerSource& source) const {
    // Waiting contexts are searched before the one on screen, so a source that has both gets the
    // waiting one. Sources are compared by address, and null means the source has neither.
    for (const auto& context : _pendingRepop) {
        if (context->source().get() == &source) {
            return context;
        }
    }
    if (_bannerViewController) {
        const auto& shown = _bannerViewController->bannerContext();
        if (shown && shown->source().get() == &source) {
            return shown;
        }
    }
    return nullptr;
}

void KSBannerController::dismissCurrentBannerContextForSource(const KSUIBannerSource& source) {
    const auto context = currentBannerContextForSource(source);
    if (!context) {
        return;
    }
    context->invalidate();
    // A waiting context is not on screen, so taking it off the list is all there is to do; the
    // shown one has to be replaced or hidden.
    if (std::ranges::find(_pendingRepop, context) != _pendingRepop.end()) {
        std::erase(_pendingRepop, context);
        return;
    }
    // A successor is tried first, because replacing the banner already takes it away. Stickiness
    // is ignored since the sticky banner is the one that is leaving. If nothing could be shown,
    // the banner is hidden on its own, and reason 4 keeps it off the repop list.
    if (!_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(true, 4)) {
        dismissBannerWithAnimationReason(true, 4);
    }
}

void KSBannerController::removeCachedBannerForContext(const std::shared_ptr<KSUIBannerContext>& context) {
    if (!context) {
        return;
    }
    const auto found = _bannerContextToViewControllerCache.find(context);
    if (found == _bannerContextToViewControllerCache.end()) {
        return;
    }
    // The pointer is copied before the erase so the view controller outlives its entry, and the
    // entry is gone before invalidate runs, so a call back into the cache no longer finds it.
    const auto viewController = found->second;
    _bannerContextToViewControllerCache.erase(found);
    viewController->invalidate();
}

void KSBannerController::cacheBannerForContextWithCompletion(
    const std::shared_ptr<KSUIBannerContext>& context, std::function<void()> completion) {
    if (!context) {
        return;
    }
    // Prepares a banner ahead of its presentation. The view controller is filed under its context
    // once the content is set, and _setBannerViewControllerForContext later takes it from the
    // cache instead of making a new one.
    const auto viewController = _newBannerContextViewController();
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    // The block owns viewController, which has no other owner here until it reaches the cache,
    // while the banner controller is held weakly. The caller's completion runs after the entry is
    // stored, so it can count on finding it.
    viewController->setBannerContextWithReplaceReasonCompletion(
        context, 0, [weakSelf, context, viewController, completion = std::move(completion)] {
            if (const auto self = weakSelf.lock()) {
                self->_bannerContextToViewControllerCache[context] = viewController;
            }
            if (completion) {
                completion();
            }
        });
}

// --- For the rest of the shell

void KSBannerController::setBannerAlpha(double alpha) {
    if (const auto view = _bannerContextView()) {
        view->setAlpha(alpha);
    }
}

// Zero stands both for no banner and for a banner whose view has not loaded yet.
double KSBannerController::currentBannerHeight() const {
    const auto view = _bannerContextView();
    return view ? view->frame().height() : 0;
}

void KSBannerController::setTopAlert(const std::shared_ptr<KSAlert>& alert) {
    // Setting the same alert again changes nothing, so repeated suppression updates don't register
    // a second observer. On a real change the old alert is left before the new one is joined.
    if (alert == _topAlert) {
        return;
    }
    const auto self = sharedFromThis<KSBannerController>();
    if (_topAlert) {
        _topAlert->removeObserver(self);
    }
    _topAlert = alert;
    if (_topAlert) {
        _topAlert->addObserver(self);
    }
}

void KSBannerController::_noteBannerShownModalBusy(bool modal, bool busy) {
    KS_ASSERT_MAIN_THREAD();
    // Puts a banner in place without a transition. A hide that follows may therefore find no
    // presenting controller, a case the hide path handles on its own.
    if (!_bannerViewController) {
        _bannerViewController = _newBannerContextViewController();
        // Called for its effect: it loads the view. Otherwise _bannerContextView would answer null
        // and a later dismissal would find nothing to take down.
        _bannerViewController->bannerContextView();
    }
    if (modal) {
        _bannerViewController->noteDidPullDown();
    }
    // Modal and busy both count as sticky and stop the timers; with both false the dismiss and
    // replace intervals start.
    _setBannerSticky(busy || modal);
}

// Does not force the view to load, so callers must expect null even while a banner view controller
// exists.
std::shared_ptr<KSBannerContextView> KSBannerController::_bannerContextView() const {
    return _bannerViewController ? _bannerViewController->bannerContextViewIfLoaded() : nullptr;
}

// --- Suppression and dequeuing

void KSBannerController::_updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(bool dequeue,
                                                                                    bool delay) {
    // The active alert is read first because the decision below may rest on it, and this also
    // moves the observer to the alert that is now on top.
    setTopAlert(KSAlert::fromWorkspace(KSWorkspaceActiveAlert()));
    bool suppressed = false;
    // With the assistant fully visible neither plugins nor alerts hold banners back;
    // _isItemShowable then narrows the choice to items that can show in the assistant.
    if (!_assistantIsFullyVisible) {
        const auto plugins = KSShellServices::current().assistant().uiPluginManager();
        if (plugins->suppressingNotifications()) {
            KSLogBanner().info("Banners suppressed because active plugins suggest that's a bad idea.");
            suppressed = true;
        } else if (_topAlert && _topAlert->suppressesBanners()) {
            // Applications do not ask to hold banners back; only an alert on top can.
            KSLogBanner().info("Banners suppressed because the top display says not to: %@", _topAlert);
            suppressed = true;
        }
    }
    _suppressingBanners = suppressed;
    // The flag has been stored by now even if no dequeue is wanted. assistantViewDidAppear uses
    // that: it passes false twice to refresh the state and nothing else.
    if (!suppressed && dequeue) {
        if (delay) {
            _dequeueAfterDelayIfPossible();
        } else {
            _dequeueBannerIfPossible();
        }
    }
}

void KSBannerController::_dequeueAfterDelayIfPossible() {
    // While this is set, _canDequeueIgnoringStickyBanner refuses, so a banner doesn't appear the
    // moment a suppression ends.
    _enableDelayActive = true;
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    DispatchQueue::main()->after(kEnableDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            // The flag has to fall before the attempt, which would otherwise refuse itself.
            self->_enableDelayActive = false;
            self->_dequeueBannerIfPossible();
        }
    });
}

std::shared_ptr<TKViewController> KSBannerController::_viewControllerForPresentation() const {
    const auto controller = KSShellServices::current().banners().bulletinWindowControllerIfExists();
    if (!controller || !controller->window()) {
        return nullptr;
    }
    // Walks from the root to the last presented controller, since a controller that already
    // presents another can't present a second one. Null means there is no window controller, no
    // window or no root.
    std::shared_ptr<TKViewController> top = controller->rootViewController();
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    return top;
}

// Once a banner is presented it is normally the end of the chain itself, so its own arrival and
// departure count as transitions too.
bool KSBannerController::_isPresentationViewControllerTransitioning() const {
    const auto controller = _viewControllerForPresentation();
    return controller && (controller->isBeingPresented() || controller->isBeingDismissed());
}

bool KSBannerController::_canDequeueIgnoringStickyBanner(bool ignoreSticky) const {
    // ignoreSticky lifts this one condition. A dismissal asked for by the source gets past a
    // sticky banner that way, but a running replace delay or a busy window still refuses it.
    const bool stickyBlocks = _showingStickyDurationBanner && !ignoreSticky;
    const bool busy = windowController()->isBusy();
    const bool allowed = !_suppressingBanners && !_enableDelayActive && !_replaceDelayIsActive &&
                         !stickyBlocks && !busy && !_isPresentationViewControllerTransitioning();
    // The running presentation is not among the logged flags, so a line that begins with "Not" and
    // shows zeros throughout means that a presentation or dismissal was under way.
    KSLogBanner().info(
        "%@Dequeing banner. Flags: suppressing: %d - enableDelay: %d - replaceDelay: %d - sound: %d - "
        "sticky: %d - busy: %d",
        allowed ? "" : "Not ", _suppressingBanners ? 1 : 0, _enableDelayActive ? 1 : 0,
        _replaceDelayIsActive ? 1 : 0, 0, stickyBlocks ? 1 : 0, busy ? 1 : 0);
    return allowed;
}

// The assistant is asked about before the lock: with both in force only canShowInAssistant counts.
// A context without an item can't be shown.
bool KSBannerController::_isItemShowable(const KSUIBannerItem* item) const {
    if (!item) {
        return false;
    }
    if (_assistantIsFullyVisible) {
        return item->canShowInAssistant();
    }
    if (_locked) {
        return item->canShowWhileLocked();
    }
    return true;
}

bool KSBannerController::_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(
    bool ignoreSticky, KSBannerDismissReason reason) {
    // The result is true once a presentation has been asked for, not once it has finished. False
    // covers both a refusal and an open way with nothing to show, and callers use it to decide
    // whether to dismiss the old banner by itself.
    if (_canDequeueIgnoringStickyBanner(ignoreSticky)) {
        // The first waiting context that may show now is taken, and others keep their place. While
        // locked, for instance, an item that can't show while locked is passed over and stays for
        // a later attempt.
        const auto pending = std::ranges::find_if(
            _pendingRepop, [&](const auto& context) { return _isItemShowable(context->item().get()); });
        if (pending != _pendingRepop.end()) {
            // Copied because the erase ends the iterator, and erased before presenting so that a
            // dequeue started by the presentation can't pick the same context again.
            const auto context = *pending;
            _pendingRepop.erase(pending);
            _presentBannerForContextReason(context, reason);
            KSLogBanner().info("Used pending banner item ahead instead of the banner queue: %@",
                               context->item());
            return true;
        }
        const auto context = KSUIBannerContextDequeue(
            *this, _sources, [this](const KSUIBannerItem& item) { return _isItemShowable(&item); });
        if (!context) {
            return false;
        }
        // Once a source has handed over a fresh context its waiting ones go, so an older banner of
        // that source doesn't come back after the new one.
        _dropRepopContextsOfSource(context->source().get());
        _presentBannerForContextReason(context, reason);
        return true;
    }
    // A refusal during a presentation is tried again when that ends. The other conditions have
    // their own wake-ups, such as the enable delay, the replace timer or the window ceasing to be
    // busy. The answer is still false, so the caller goes on as if nothing was shown.
    if (_isPresentationViewControllerTransitioning()) {
        const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
        _performAfterPresentationTransition([weakSelf, ignoreSticky, reason] {
            if (const auto self = weakSelf.lock()) {
                self->_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(ignoreSticky, reason);
            }
        });
    }
    return false;
}

// Meant to be called while a presentation or dismissal runs; otherwise the block waits for the
// next one to end. The notifications are not tied to a particular controller, so the block may run
// after a different transition, and the callers' blocks lead back into methods that check the
// state again.
void KSBannerController::_performAfterPresentationTransition(std::function<void()> block) {
    // The toolkit has no transition coordinator for presentations: wait for
    // the end of the running one instead, which every presentation and
    // dismissal announces, completed or not.
    const auto center = NotificationCenter::defaultCenter();
    // The centre holds the registrations; the block only names them.
    auto tokens = std::make_shared<std::vector<std::weak_ptr<Object>>>();
    // Both registrations share this block, so whichever notification comes first takes it and the
    // other finds it empty.
    auto shared = std::make_shared<std::function<void()>>(std::move(block));
    const std::weak_ptr<NotificationCenter> weakCenter = center;
    const auto fire = [weakCenter, tokens, shared](const Notification&) {
        const auto center = weakCenter.lock();
        // The first notification removes both observers. Registrations that have already expired
        // are skipped.
        for (const auto& registration : *tokens) {
            if (const auto token = registration.lock(); token && center) {
                center->removeObserver(token);
            }
        }
        tokens->clear();
        if (*shared) {
            // The exchange empties the shared block, so it is queued once at most. Queuing it lets
            // the code that posted the notification return before the block looks at the
            // presentation state.
            DispatchQueue::main()->async(std::exchange(*shared, nullptr));
        }
    };
    for (const char* name : {TKPresentationControllerDidEndPresentingNotification,
                             TKPresentationControllerDidEndDismissingNotification}) {
        tokens->push_back(center->addObserverForName(name, nullptr, nullptr, fire));
    }
}

void KSBannerController::_dropRepopContextsOfSource(const KSUIBannerSource* source) {
    std::erase_if(_pendingRepop, [&](const auto& context) { return context->source().get() == source; });
}

// --- Stickiness and timers

void KSBannerController::_setBannerSticky(bool sticky) {
    // A banner holds others back in one of two ways: a sticky one through this flag with no timers
    // running, any other through _replaceDelayIsActive until kReplaceInterval has passed. Passing
    // false again starts both intervals afresh.
    _showingStickyDurationBanner = sticky;
    _replaceDelayIsActive = !sticky;
    if (sticky) {
        _cancelBannerDismissTimers();
    } else {
        _setupBannerDismissTimers();
    }
}

void KSBannerController::_setupBannerDismissTimers() {
    // Earlier timers go first, so one of each is pending and both count from the latest call. The
    // dismiss timer takes the banner down, while the replace timer merely opens the way for a
    // successor.
    _cancelBannerDismissTimers();
    DelayedMessages& messages = RunLoop::main().delayedMessages();
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    messages.performAfterDelay(this, kDismissIntervalMessage, Value(), kDismissInterval, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_dismissIntervalElapsed();
        }
    });
    messages.performAfterDelay(this, kReplaceIntervalMessage, Value(), kReplaceInterval, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_replaceIntervalElapsed();
        }
    });
    KSLogBanner().info("Set up banner dismiss timers for context %@",
                       _bannerViewController ? _bannerViewController->bannerContext() : nullptr);
}

void KSBannerController::_cancelBannerDismissTimers() {
    DelayedMessages& messages = RunLoop::main().delayedMessages();
    // The target, message and empty argument are the same as in the scheduling calls, so that
    // these are the requests that get cancelled.
    messages.cancelPreviousPerformRequests(this, kDismissIntervalMessage, Value());
    messages.cancelPreviousPerformRequests(this, kReplaceIntervalMessage, Value());
}

void KSBannerController::_replaceIntervalElapsed() {
    KSLogBanner().info("Replace interval elapsed for context %@",
                       _bannerViewController ? _bannerViewController->bannerContext() : nullptr);
    // Cleared ahead of the attempt, since _canDequeueIgnoringStickyBanner refuses while it is set.
    _replaceDelayIsActive = false;
    _dequeueBannerIfPossible();
}

void KSBannerController::_dismissIntervalElapsed() {
    // Not forced, so a busy window turns the timeout into an overdue dismissal. Going past the
    // public method also means that no will-dismiss notification is posted from here.
    _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(true, 3, false, nullptr);
}

// --- Dismissal

void KSBannerController::dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(
    bool animated, KSBannerDismissReason reason, bool forceEvenIfBusy, std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    if (!isShowingBanner()) {
        return;
    }
    // The timers stop before the request goes on, so the dismiss interval can't ask for the same
    // dismissal a second time.
    _cancelBannerDismissTimers();
    // The caller's completion runs first and the event port update second; the update takes place
    // even when no completion was given.
    auto wrapped = [completion = std::move(completion)] {
        if (completion) {
            completion();
        }
        KSWorkspaceUpdateFrontmostApplicationEventPort();
    };
    _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(animated, reason, forceEvenIfBusy,
                                                              std::move(wrapped));
    // Posted for a request that waits as overdue as well as for one that starts at once.
    NotificationCenter::defaultCenter()->post(kWillDismissBulletinNotification,
                                              sharedFromThis<KSBannerController>());
}

void KSBannerController::_tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(
    bool animated, KSBannerDismissReason reason, bool forceEvenIfBusy, std::function<void()> completion) {
    const auto contextView = _bannerContextView();
    if (!contextView) {
        // Nothing is on screen to dismiss; whoever waits for the dismissal goes on.
        if (completion) {
            completion();
        }
        return;
    }
    // Cleared ahead of the branches, because a dequeue that follows, now or when the window stops
    // being busy, would otherwise be refused on account of the banner that is leaving.
    _showingStickyDurationBanner = false;
    if (!animated) {
        // Without animation a busy window is no obstacle. _lockStateChanged takes this way for a
        // banner that may not show while locked.
        _performTransitionWithAnimationContextReasonCompletion(KSBannerTransitionKind::Hide, false, nullptr,
                                                               reason, std::move(completion));
        _dequeueBannerIfPossible();
    } else if (!forceEvenIfBusy && windowController()->isBusy()) {
        // Zero in _overdueDismissReason means that nothing is overdue, so reason 0 is stored as 3.
        // The reason and the completion wait here for _dismissOverdueOrDequeueIfPossible.
        _overdueDismissReason = reason == 0 ? 3 : reason;
        _setOverdueCompletionBlock(std::move(completion));
    } else if (contextView->isDismissing()) {
        KSLogBanner().info(
            "Ignoring forced dismissal of a banner that was already dismissing. Dismiss reason: %li", reason);
        // There is nothing to start, yet the caller must still hear back. It does so now, possibly
        // before the running dismissal has ended.
        if (completion) {
            completion();
        }
    } else {
        _performTransitionWithAnimationContextReasonCompletion(KSBannerTransitionKind::Hide, true, nullptr,
                                                               reason, std::move(completion));
    }
}

void KSBannerController::_setOverdueCompletionBlock(std::function<void()> block) {
    // A block is stored once at a time; the one it supersedes still completes.
    if (auto previous = std::exchange(_overdueCompletionBlock, nullptr)) {
        previous();
    }
    _overdueCompletionBlock = std::move(block);
}

void KSBannerController::bulletinWindowStoppedBeingBusy() {
    _dismissOverdueOrDequeueIfPossible();
}

void KSBannerController::_dismissOverdueOrDequeueIfPossible() {
    if (_overdueDismissReason == 0) {
        // Nothing is overdue, so this is a plain attempt that respects stickiness. Reason 3
        // becomes view reason 2 if the new banner replaces one on screen.
        _dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(false, 3);
        return;
    }
    const KSBannerDismissReason reason = _overdueDismissReason;
    // Showing a successor takes the old banner away, so no separate hide follows. The transition
    // method itself resets _overdueDismissReason when it brings a banner in.
    if (_dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(false, reason)) {
        return;
    }
    // Both are cleared before the retry, because the retry is not forced: if it finds the window
    // busy again it stores them anew, and clearing afterwards would lose the request.
    _overdueDismissReason = 0;
    auto completion = std::exchange(_overdueCompletionBlock, nullptr);
    _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(true, reason, false, std::move(completion));
}

void KSBannerController::_lockStateChanged(const Notification&) {
    _locked = KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState();
    // Unlocking only updates the flag. On locking, a banner whose item may not show while locked
    // is taken down, and so is one that has no context or item.
    if (!_locked || !_bannerViewController) {
        return;
    }
    const auto& context = _bannerViewController->bannerContext();
    const auto item = context ? context->item() : nullptr;
    if (!item || !item->canShowWhileLocked()) {
        // Reason 2 lets a sticky banner wait. Once unlocked, _isItemShowable no longer asks
        // canShowWhileLocked and the banner can return.
        dismissBannerWithAnimationReason(false, 2);
    }
}

void KSBannerController::_screenUndimmed(const Notification&) {
    // Ends the hold that bannerViewControllerDidReceiveRaiseGesture took; the start of a
    // transition ends it as well.
    windowController()->setBusyForReason(false, kBusyReasonRaiseGesture);
}

void KSBannerController::alertBannerSuppressionChanged(const std::shared_ptr<KSAlert>& alert) {
    // The null check matters because _topAlert may be null too and would then match. Alerts other
    // than the observed one don't decide anything here.
    if (alert && alert == _topAlert) {
        _updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(true, true);
    }
}

// --- The assistant

void KSBannerController::assistantViewWillAppear(const std::shared_ptr<KSAssistantController>&,
                                                 KSAssistantViewType viewType) {
    // The assistant callbacks work in pairs: will-appear holds the window busy until did-appear
    // lets go, and will-disappear does so until did-disappear. The letting go is put off while a
    // banner dismissed for the assistant is still leaving.
    if (viewType != KSAssistantViewTypeMainScreen) {
        return;
    }
    if (isShowingBanner()) {
        const auto& context = _bannerViewController->bannerContext();
        const auto item = context ? context->item() : nullptr;
        const bool homeScreenFixed = KSHomeScreenRotationStyle() == 0;
        // An item that can show in the assistant is still dismissed if the rotation style is 0 and
        // the bulletin window is in landscape; in portrait the same banner stays and the window is
        // raised above the assistant.
        const bool staysAbove = item && item->canShowInAssistant() &&
                                !(homeScreenFixed && isLandscape(bulletinWindowOrientation()));
        if (staysAbove) {
            windowController()->setWindowAboveAssistant(true);
        } else {
            // Set before the dismissal is asked for, because the completion that clears it can run
            // within the call, as it does when the banner is already dismissing.
            _dismissingBannerForAssistantReveal = true;
            const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
            dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 3, true, [weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_dismissingBannerForAssistantReveal = false;
                    self->_fireCompletionBlockForBannerAnimationForAssistantRevealIfNecessary();
                }
            });
        }
    }
    // Taken even with no banner on screen, so that none is dequeued while the assistant is on its
    // way in.
    windowController()->setBusyForReason(true, kBusyReasonAssistantReveal);
}

void KSBannerController::assistantViewDidAppear(const std::shared_ptr<KSAssistantController>&,
                                                KSAssistantViewType viewType) {
    if (viewType != KSAssistantViewTypeMainScreen) {
        return;
    }
    // Has to be set before the update, which skips the plugin and alert checks while it is true.
    _assistantIsFullyVisible = true;
    _updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(false, false);
    auto reveal = [] {
        windowController()->setWindowAboveAssistant(true);
        windowController()->setBusyForReason(false, kBusyReasonAssistantReveal);
    };
    // Raising the window while the old banner is still leaving would lift that banner above the
    // assistant, so the block then waits for the end of the dismissal.
    if (_dismissingBannerForAssistantReveal) {
        _assistantRevealCompletionBlock = std::move(reveal);
    } else {
        reveal();
    }
}

void KSBannerController::assistantViewWillDisappear(const std::shared_ptr<KSAssistantController>&,
                                                    KSAssistantViewType viewType) {
    if (viewType != KSAssistantViewTypeMainScreen) {
        return;
    }
    // Comes before the early return below, so the window is held busy whether or not a banner is
    // showing; did-disappear lets it go in both cases.
    windowController()->setBusyForReason(true, kBusyReasonAssistantDismiss);
    if (!isShowingBanner()) {
        return;
    }
    // What comes back as the assistant goes: the alert's orientation, else the
    // front application's, else the shell's.
    TKInterfaceOrientation next;
    if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert())) {
        next = alert->preferredInterfaceOrientationForPresentation();
    } else if (const auto application = KSWorkspaceFrontmostApplication()) {
        next = static_cast<TKInterfaceOrientation>(application->statusBar().statusBarOrientation());
    } else {
        const auto& host = KSShellServices::current().base().windowHost();
        next = host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    }
    // With equal orientations the banner can stay. A portrait bulletin window over a front
    // application in landscape differs, so its banner is dismissed before the window turns.
    if (next != bulletinWindowOrientation()) {
        _dismissingBannerForAssistantDismiss = true;
        const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
        dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 3, true, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_dismissingBannerForAssistantDismiss = false;
                self->_fireCompletionBlockForBannerAnimationForAssistantDismissIfNecessary();
            }
        });
    }
}

void KSBannerController::assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>&,
                                                   KSAssistantViewType viewType) {
    if (viewType != KSAssistantViewTypeMainScreen) {
        return;
    }
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    // Runs now or once the banner has left. The window goes back below the assistant and gives up
    // its busy reason even if the controller no longer exists; the rest needs the controller's own
    // state.
    auto dismiss = [weakSelf] {
        windowController()->setWindowAboveAssistant(false);
        windowController()->setBusyForReason(false, kBusyReasonAssistantDismiss);
        if (const auto self = weakSelf.lock()) {
            // Must fall before the update, or plugins and alerts would not be asked whether they
            // hold banners back. The update then dequeues after the enable delay.
            self->_assistantIsFullyVisible = false;
            self->_updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(true, true);
        }
    };
    if (_dismissingBannerForAssistantDismiss) {
        _assistantDismissCompletionBlock = std::move(dismiss);
    } else {
        dismiss();
    }
}

// The block is moved out before it runs, so it runs once. With nothing stored the call has no
// effect, which lets the destructor make it unconditionally.
void KSBannerController::_fireCompletionBlockForBannerAnimationForAssistantRevealIfNecessary() {
    if (auto block = std::exchange(_assistantRevealCompletionBlock, nullptr)) {
        block();
    }
}

void KSBannerController::_fireCompletionBlockForBannerAnimationForAssistantDismissIfNecessary() {
    if (auto block = std::exchange(_assistantDismissCompletionBlock, nullptr)) {
        block();
    }
}

// --- Transitions

void KSBannerController::_presentBannerForContextReason(const std::shared_ptr<KSUIBannerContext>& context,
                                                        KSBannerDismissReason reason) {
    if (!context) {
        return;
    }
    // A target set earlier is kept; the controller steps in only where there is none.
    if (!context->target()) {
        context->setTarget(sharedFromThis<KSBannerController>());
    }
    // Presenting the context that is already shown does not count as another one, so it takes the
    // Reveal path, as does a context that finds no banner at all.
    const bool showsOther = _bannerViewController && _bannerViewController->bannerContext() != context;
    if (showsOther && context->requestsModalPresentation()) {
        // A modal banner is not swapped into the view on screen: the old banner is hidden first
        // and the new one revealed from the hide's completion. Reason 1 keeps the old one off the
        // repop list even if it is sticky.
        const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
        _performTransitionWithAnimationContextReasonCompletion(
            KSBannerTransitionKind::Hide, true, nullptr, 1, [weakSelf, context, reason] {
                if (const auto self = weakSelf.lock()) {
                    self->_performTransitionWithAnimationContextReasonCompletion(
                        KSBannerTransitionKind::Reveal, true, context, reason, nullptr);
                }
            });
    } else if (showsOther) {
        // A plain context goes into the view controller that is already up, and the reason tells
        // the old content why it leaves.
        _performTransitionWithAnimationContextReasonCompletion(KSBannerTransitionKind::Replace, true, context,
                                                               reason, nullptr);
    } else {
        _performTransitionWithAnimationContextReasonCompletion(KSBannerTransitionKind::Reveal, true, context,
                                                               reason, nullptr);
    }
}

void KSBannerController::_setTransitionReasonsHeld(bool held) {
    // The orientation lock goes first. If dropping the busy reason led straight into another
    // transition, releasing the lock afterwards would undo the one that transition had just taken.
    setOrientationLockReason(held, kBusyReasonTransition);
    windowController()->setBusyForReason(held, kBusyReasonTransition);
}

void KSBannerController::_performTransitionWithAnimationContextReasonCompletion(
    KSBannerTransitionKind kind, bool animated, const std::shared_ptr<KSUIBannerContext>& context,
    KSBannerDismissReason reason, std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // Reveal and Replace need the context they are to show. Hide takes none, since it works on the
    // one on screen, and a value outside the enum raises an error.
    switch (kind) {
    case KSBannerTransitionKind::Reveal:
        KS_ASSERT(context != nullptr, "reveal must have a context");
        break;
    case KSBannerTransitionKind::Replace:
        KS_ASSERT(context != nullptr, "replace must have a context");
        break;
    case KSBannerTransitionKind::Hide:
        KS_ASSERT(context == nullptr, "hide must not have a context");
        break;
    default:
        RaiseInternalInconsistency("unknown banner transition = " + std::to_string(static_cast<int>(kind)) +
                                   " : context = " + (context ? context->description() : "(null)") +
                                   " : dismissReason = " + std::to_string(reason));
    }
    KS_ASSERT(kind == KSBannerTransitionKind::Reveal || _bannerViewController != nullptr,
              "if not revealing we must already have a _bannerViewController");

    // Checked before any count, busy reason or lock is taken, so a reveal that is put off leaves
    // nothing held while it waits. It starts again from the top and repeats these checks.
    if (kind == KSBannerTransitionKind::Reveal && _isPresentationViewControllerTransitioning()) {
        const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
        _performAfterPresentationTransition([weakSelf, kind, animated, context, reason,
                                             completion = std::move(completion)]() mutable {
            if (const auto self = weakSelf.lock()) {
                self->_performTransitionWithAnimationContextReasonCompletion(kind, animated, context, reason,
                                                                             std::move(completion));
            }
        });
        return;
    }

    // The wrapped completions count back down. Their test for a count above zero is needed because
    // _finishHideReasonCompletion sets it to zero before it calls the completion.
    _transitionCount += 1;
    const auto windows = windowController();
    windows->setBusyForReason(false, kBusyReasonRaiseGesture);
    windows->setBusyForReason(true, kBusyReasonTransition);
    // Every transition adds the controller as a window client; it is removed when a hide finishes,
    // not when a reveal or replace does.
    windows->addWindowClient(sharedFromThis<KSBannerController>());
    setOrientationLockReason(true, kBusyReasonTransition);

    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    if (kind == KSBannerTransitionKind::Hide) {
        auto wrapped = [weakSelf, completion = std::move(completion)] {
            if (const auto self = weakSelf.lock(); self && self->_transitionCount > 0) {
                self->_transitionCount -= 1;
            }
            if (completion) {
                completion();
            }
        };
        _performHideTransitionWithContextAnimatedReasonCompletion(nullptr, animated, reason,
                                                                  std::move(wrapped));
        return;
    }
    // A banner coming in makes the overdue dismissal of the earlier one pointless. Left in place,
    // the reason would take down the new banner when the window stops being busy.
    _overdueDismissReason = 0;
    auto wrapped = [weakSelf, context, completion = std::move(completion)] {
        if (const auto self = weakSelf.lock()) {
            const auto item = context->item();
            // Settles the timers for the banner now in place: a sticky item or a modal request
            // stops them, otherwise the dismiss and replace intervals start here.
            self->_setBannerSticky((item && item->isSticky()) || context->requestsModalPresentation());
            if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
                backlight->resetIdleTimerAndUndimForSource(kBacklightSourceBanner);
            }
            if (self->_transitionCount > 0) {
                self->_transitionCount -= 1;
            }
        }
        if (completion) {
            completion();
        }
    };
    if (kind == KSBannerTransitionKind::Reveal) {
        _performRevealTransitionWithContextAnimatedCompletion(context, animated, std::move(wrapped));
    } else {
        _performReplaceTransitionWithContextReasonCompletion(context, reason, std::move(wrapped));
    }
}

void KSBannerController::_performRevealTransitionWithContextAnimatedCompletion(
    const std::shared_ptr<KSUIBannerContext>& context, bool animated, std::function<void()> completion) {
    KSLogBanner().info("Revealing context: %@", context);
    // Has to come first, because it exchanges _bannerViewController, and the weak reference and
    // the calls below must concern the new one.
    _setBannerViewControllerForContext(context);
    if (context->requestsModalPresentation()) {
        _updateLockScreenForBannerVisible(true);
    }
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    const std::weak_ptr<KSBannerContainerViewController> weakViewController = _bannerViewController;
    _bannerViewController->setBannerContextWithReplaceReasonCompletion(
        context, 0,
        [weakSelf, weakViewController, context, animated, completion = std::move(completion)]() mutable {
            const auto self = weakSelf.lock();
            const auto viewController = weakViewController.lock();
            // Setting the content may finish later. If the banner was hidden or another took its
            // place meanwhile, the stale view controller must not be presented.
            if (!self || !viewController || viewController != self->_bannerViewController) {
                return;
            }
            viewController->willPresentFromActionIdentifier(context->presentingActionIdentifier());
            viewController->bannerContextView()->noteWillAppear();
            // The recognizer is attached to the context view, so it waits until the content is set
            // and the view has been loaded by the line above.
            self->_addPanGestureRecognizerToBanner();
            if (context->requestsModalPresentation()) {
                // A modal banner starts out on its action and fully pulled down, at a percentage
                // of 1, without waiting for the user to drag it.
                viewController->transitionToActionWithIdentifier(context->presentingActionIdentifier());
                viewController->setBannerPullPercentage(1);
            }
            if (viewController->showsKeyboard()) {
                // Held beyond the transition under its own reason, so the orientation stays put
                // while the keyboard is up; _finishHideReasonCompletion releases it.
                setOrientationLockReason(true, kOrientationLockForKeyboardReason);
            }
            // The toolkit asks a transitioning delegate for the animation when the style is
            // Custom, so both are set before the presentation begins. The view controller is its
            // own delegate.
            viewController->setModalPresentationStyle(TKModalPresentationStyle::Custom);
            viewController->setTransitioningDelegate(viewController);
            // Looked up after the content is set, since the end of the presentation chain may have
            // changed in the meantime.
            const auto presenter = self->_viewControllerForPresentation();
            if (!presenter) {
                return;
            }
            presenter->presentViewControllerAnimatedCompletion(
                viewController, animated,
                [weakSelf, weakViewController, context, completion = std::move(completion)] {
                    const auto self = weakSelf.lock();
                    const auto viewController = weakViewController.lock();
                    if (self && viewController) {
                        // A first answer from the modal request alone; the transition's
                        // completion, which follows below, repeats the call with the item's own
                        // stickiness added.
                        self->_setBannerSticky(context->requestsModalPresentation());
                        if (const auto view = viewController->bannerContextViewIfLoaded()) {
                            view->noteDidAppear();
                        }
                        // Released after _setBannerSticky, so that either the sticky flag or the
                        // replace delay is in force when the window stops being busy and no other
                        // banner is dequeued over this one.
                        self->_setTransitionReasonsHeld(false);
                    }
                    if (completion) {
                        completion();
                    }
                });
        });
}

void KSBannerController::_performReplaceTransitionWithContextReasonCompletion(
    const std::shared_ptr<KSUIBannerContext>& context, KSBannerDismissReason reason,
    std::function<void()> completion) {
    KSLogBanner().info("Replacing old context: %@ with new context: %@",
                       _bannerViewController->bannerContext(), context);
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    // The presentation stays as it is and only the content changes. The reason is translated
    // because the views use the smaller set of numbers.
    _bannerViewController->setBannerContextWithReplaceReasonCompletion(
        context, bannerViewDismissReason(reason), [weakSelf, completion = std::move(completion)] {
            if (const auto self = weakSelf.lock()) {
                self->_setTransitionReasonsHeld(false);
            }
            if (completion) {
                completion();
            }
        });
}

void KSBannerController::_performHideTransitionWithContextAnimatedReasonCompletion(
    const std::shared_ptr<KSUIBannerContext>& requested, bool animated, KSBannerDismissReason reason,
    std::function<void()> completion) {
    // A copy is kept because the member may be cleared or point to another banner before the hide
    // has finished.
    const auto viewController = _bannerViewController;
    if (viewController->isBeingPresented()) {
        // The toolkit refuses a dismissal while the presentation runs: the
        // banner goes once it is on screen.
        const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
        _performAfterPresentationTransition([weakSelf, requested, animated, reason,
                                             completion = std::move(completion)]() mutable {
            const auto self = weakSelf.lock();
            // The banner may have gone by the time the presentation ends. There is nothing left to
            // hide then, and whoever waits is told straight away.
            if (self && self->_bannerViewController) {
                self->_performHideTransitionWithContextAnimatedReasonCompletion(requested, animated, reason,
                                                                                std::move(completion));
            } else if (completion) {
                completion();
            }
        });
        return;
    }
    // The transition method passes null, which stands for whatever context is on screen.
    const auto context = requested ? requested : viewController->bannerContext();
    KSLogBanner().info("Hiding context: %@ for reason: %d", context, reason);
    const auto item = context ? context->item() : nullptr;
    const bool sourceRegistered = context && std::ranges::find(_sources, context->source()) != _sources.end();
    // Waiting for repop takes a sticky item, a source that is still registered, a reason other
    // than 1 and 4, and a context that is still valid. The test comes before the view controller
    // is invalidated.
    if (item && item->isSticky() && sourceRegistered && reasonLetsStickyBannerWait(reason) &&
        context->isValid()) {
        _pendingRepop.push_back(context);
        KSLogBanner().info("Pending sticky banner item for repop later: %@, reason: %d", item, reason);
    }
    // The gesture handler was made for the banner that is leaving, so it is ended before the
    // dismissal starts.
    _removeActiveGestureHandler();
    _lastDismissReason = reason;

    const auto presenter = viewController->presentingViewController();
    if (!presenter) {
        // The banner was never presented (its content is still loading, or
        // it was put in place without a presentation): it goes at once, so
        // that whoever waits for the hide hears of it.
        _finishHideReasonCompletion(viewController, reason, completion);
        return;
    }
    const std::int32_t viewReason = bannerViewDismissReason(reason);
    if (const auto view = viewController->bannerContextViewIfLoaded()) {
        // The matching did-dismiss call is made in _finishHideReasonCompletion, with the same
        // translated reason.
        view->noteWillDismissWithReason(viewReason);
    }
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    // The block owns viewController, so it lives to the end of the animation even if the member
    // has moved on by then.
    presenter->dismissViewControllerAnimatedCompletion(
        animated, [weakSelf, viewController, reason, completion = std::move(completion)] {
            if (const auto self = weakSelf.lock()) {
                self->_finishHideReasonCompletion(viewController, reason, completion);
            } else if (completion) {
                completion();
            }
        });
}

void KSBannerController::_finishHideReasonCompletion(
    const std::shared_ptr<KSBannerContainerViewController>& viewController, KSBannerDismissReason reason,
    const std::function<void()>& completion) {
    // Common end of a hide, whether the banner was presented or not. If the view never loaded
    // there is none to tell.
    if (const auto view = viewController->bannerContextViewIfLoaded()) {
        view->noteDidDismissWithReason(bannerViewDismissReason(reason));
    }
    setOrientationLockReason(false, kOrientationLockForKeyboardReason);
    setOrientationLockReason(false, kBusyReasonTransition);
    windowController()->removeWindowClient(sharedFromThis<KSBannerController>());
    // Set to zero instead of counted down, so a transition whose own completion did not run leaves
    // nothing behind in the count.
    _transitionCount = 0;
    // Ends any stickiness and starts the replace interval again, so a dequeue is held off for
    // kReplaceInterval after a hide. The dismiss timer started with it finds nothing to dismiss if
    // no banner has followed.
    _setBannerSticky(false);
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    TKView::animateWithDurationAnimations(kLockScreenOverlayAnimationDuration, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_updateLockScreenForBannerVisible(false);
        }
    });
    viewController->invalidate();
    // Compared first, because a newer banner may have taken the member during the animation and
    // must not be dropped.
    if (_bannerViewController == viewController) {
        _bannerViewController = nullptr;
    }
    // Dropped after the member is cleared, because whatever the end of the busy state sets off
    // must find no banner here; otherwise it would try to replace or hide one that has already
    // been invalidated.
    windowController()->setBusyForReason(false, kBusyReasonTransition);
    if (completion) {
        completion();
    }
}

void KSBannerController::_setBannerViewControllerForContext(
    const std::shared_ptr<KSUIBannerContext>& context) {
    // The earlier view controller is invalidated before the member lets go of it, since nothing
    // reaches it through the member afterwards.
    if (_bannerViewController) {
        _bannerViewController->invalidate();
    }
    const auto cached = _bannerContextToViewControllerCache.find(context);
    if (cached != _bannerContextToViewControllerCache.end()) {
        // A prepared view controller leaves the cache as it is used, so it belongs to one
        // presentation and removeCachedBannerForContext can't invalidate it while it is on screen.
        _bannerViewController = cached->second;
        _bannerContextToViewControllerCache.erase(cached);
    } else {
        _bannerViewController = _newBannerContextViewController();
    }
}

std::shared_ptr<KSBannerContainerViewController> KSBannerController::_newBannerContextViewController() {
    const auto viewController = KSBannerContainerViewController::make();
    viewController->setDelegate(sharedFromThis<KSBannerController>());
    return viewController;
}

void KSBannerController::_updateLockScreenForBannerVisible(bool visible) {
    // Only the older lock screen makes room for a modal banner and holds its slide to unlock meanwhile.
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    // Without a lock screen manager or lock screen there is nothing to adjust.
    if (!lockScreen) {
        return;
    }
    lockScreen->noteModalBannerIsVisible(visible);
    lockScreen->setSlideToUnlockAnimating(!visible);
}

// --- Gestures

void KSBannerController::_makeDismissSystemGestureRecognizer() {
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    auto recognizer = std::make_shared<KSBannerDismissSystemGestureRecognizer>(
        sharedFromThis<KSBannerController>(), [weakSelf](TKGestureRecognizer& gesture) {
            if (const auto self = weakSelf.lock()) {
                self->_handleDismissBannerSystemGesture(gesture);
            }
        });
    recognizer->setDelegate(sharedFromThis<KSBannerController>());
    KSSetStylusTouchesAllowed(*recognizer, false);
    // Stored before the gesture manager gets the recognizer, because the delegate methods below
    // recognise it by comparing it with this member.
    _dismissSystemGestureRecognizer = recognizer;
    KSShellServices::current().hardware().mainDisplaySystemGestureManager()->addGestureRecognizerWithType(
        recognizer, KSSystemGestureTypeDismissBanner);
}

void KSBannerController::_addPanGestureRecognizerToBanner() {
    // Called for each reveal, since each brings a view of its own. Without a loaded view there is
    // nothing to attach to.
    const auto view = _bannerContextView();
    if (!view) {
        return;
    }
    const std::weak_ptr<KSBannerController> weakSelf = sharedFromThis<KSBannerController>();
    auto pan = std::make_shared<TKPanGestureRecognizer>(sharedFromThis<KSBannerController>(),
                                                        [weakSelf](TKGestureRecognizer& gesture) {
                                                            if (const auto self = weakSelf.lock()) {
                                                                self->_handleBannerPanGesture(gesture);
                                                            }
                                                        });
    pan->setDelegate(sharedFromThis<KSBannerController>());
    view->addGestureRecognizer(pan);
    _bannerPanGestureRecognizer = pan;
}

void KSBannerController::_handleBannerPanGesture(TKGestureRecognizer& gesture) {
    // The gesture that begins first keeps control: the pan gives way to a running system dismissal
    // here, and the system dismissal gives way to a running pan in its own handler.
    if (_activeGestureType == kGestureTypeSystemDismiss) {
        return;
    }
    // The cast holds because the block that leads here is given to the pan recognizer made in
    // _addPanGestureRecognizerToBanner.
    auto& pan = static_cast<TKPanGestureRecognizer&>(gesture);
    const auto state = static_cast<std::int64_t>(pan.state());
    const auto view = pan.view();
    const auto superview = view ? view->superview() : nullptr;
    // Comes before the state is passed on, because a Began state makes the handler that is to
    // receive it. Translation and velocity are taken in the superview, which does not move along
    // with the banner.
    _updateGestureHandlerWithStateType(state, kGestureTypePan);
    _handleGestureStateLocationDisplacementVelocity(state, pan.locationInView(nullptr),
                                                    pan.translationInView(superview).y,
                                                    pan.velocityInView(superview).y);
}

void KSBannerController::_handleDismissBannerSystemGesture(TKGestureRecognizer& gesture) {
    auto& pan = static_cast<TKPanGestureRecognizer&>(gesture);
    const auto state = pan.state();
    // Changed arrives for each movement of the finger, so it is kept out of the log.
    if (state != TKGestureRecognizerState::Changed) {
        KSLogSystemGestureBannerDismiss().debug("changedState: %@", pan.description());
    }
    if (state == TKGestureRecognizerState::Failed) {
        return;
    }
    const auto view = _bannerContextView();
    const auto superview = view ? view->superview() : nullptr;
    _handleSystemDismissGestureWithStatePositionVelocity(
        static_cast<std::int64_t>(state), pan.locationInView(superview), pan.velocityInView(superview).y);
}

void KSBannerController::_handleSystemDismissGestureWithStatePositionVelocity(std::int64_t state,
                                                                              const Point& position,
                                                                              double velocity) {
    // Counterpart of the check in _handleBannerPanGesture: a pan already under way is not
    // interrupted.
    if (_activeGestureType == kGestureTypePan) {
        return;
    }
    _updateGestureHandlerWithStateType(state, kGestureTypeSystemDismiss);
    // Distance above the banner's height, never positive. With a height of 64, a finger at y 40
    // gives min(40 - 64, 0) = -24, and one at y 90 gives min(26, 0) = 0, so nothing moves until it
    // passes the edge.
    const double displacement = std::min(position.y - currentBannerHeight(), 0.0);
    _handleGestureStateLocationDisplacementVelocity(state, position, displacement, velocity);
}

void KSBannerController::_updateGestureHandlerWithStateType(std::int64_t state, std::int64_t type) {
    // Only Began hands control to a gesture; later states go on with the type and handler set
    // then.
    if (state != static_cast<std::int64_t>(TKGestureRecognizerState::Began)) {
        return;
    }
    // Resets the type to zero, so it has to run before the new type is stored.
    _removeActiveGestureHandler();
    _activeGestureType = type;
    if (!_bannerViewController) {
        return;
    }
    _activeGestureHandler = KSBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(
        sharedFromThis<KSBannerController>(), _bannerViewController);
    _activeGestureHandler->setDelegate(sharedFromThis<KSBannerController>());
}

void KSBannerController::_handleGestureStateLocationDisplacementVelocity(std::int64_t state,
                                                                         const Point& location,
                                                                         double displacement,
                                                                         double velocity) {
    // Events are dropped when no gesture is active or when it began without a banner, in which
    // case no handler was made.
    if (_activeGestureType == 0 || !_activeGestureHandler) {
        return;
    }
    if (!_activeGestureHandler->handleGestureTypeStateLocationDisplacementVelocity(
            _activeGestureType, state, location, displacement, velocity)) {
        return;
    }
    // Only a true answer from the handler gets here. It frees the type for the next gesture but
    // keeps the handler, which goes with the next Began, with a hide, or when the banner shrinks
    // for the keyboard.
    _activeGestureType = 0;
    if (_bannerViewController) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSBulletinWindowWillDismissBulletinNotification),
            sharedFromThis<KSBannerController>(),
            Value(Value::Dictionary{
                {std::string(KSBulletinPresentationAnimatorKey), Value(_bannerViewController)}}));
    }
}

void KSBannerController::_removeActiveGestureHandler() {
    _activeGestureType = 0;
    // The member is empty before invalidate runs, so a call back from the handler finds no active
    // one.
    if (const auto handler = std::exchange(_activeGestureHandler, nullptr)) {
        handler->invalidate();
    }
}

void KSBannerController::handlerPulledBannerByDisplacement(KSBannerGestureHandler&, double displacement) {
    if (_bannerViewController) {
        _bannerViewController->setBannerPullDisplacement(displacement);
    }
}

std::shared_ptr<TKView>
KSBannerController::viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) const {
    return _bannerViewController ? _bannerViewController->viewIfLoaded() : nullptr;
}

double KSBannerController::bannerHeight() const {
    // Stricter than currentBannerHeight: the answer is also zero when a view is loaded but no
    // banner counts as showing.
    return isShowingBanner() ? currentBannerHeight() : 0;
}

bool KSBannerController::gestureRecognizerShouldBegin(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // The null check keeps a missing recognizer from matching a member that has not been set.
    if (recognizer && recognizer == _dismissSystemGestureRecognizer) {
        const bool generallyAllowed =
            KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureWithTypeAllowed(
                KSSystemGestureTypeDismissBanner);
        const bool allowed = windowController()->allowsDismissBannerGesture();
        // Both have to agree: the gesture manager for this type of gesture in general, and the
        // window controller for the present moment.
        const bool answer = generallyAllowed && allowed;
        KSLogSystemGestureBannerDismiss().info(
            "shouldBegin: %{public}@ generallyAllowed: %{public}@ allowed: %{public}@", answer ? "YES" : "NO",
            generallyAllowed ? "YES" : "NO", allowed ? "YES" : "NO");
        return answer;
    }
    if (const auto pan = std::dynamic_pointer_cast<TKPanGestureRecognizer>(recognizer)) {
        // A pan may not begin while the dismiss gesture is tracked or the window is busy, for
        // instance during a transition.
        if (isTrackingDismissGesture() || windowController()->isBusy()) {
            return false;
        }
        const Point velocity = pan->velocityInView(_bannerContextView());
        // Only a mostly vertical movement counts. A velocity of (30, -80) begins, since 80 > 30;
        // (80, 80) does not, because a tie is not enough.
        return std::abs(velocity.y) > std::abs(velocity.x);
    }
    return true;
}

bool KSBannerController::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKTouch>& touch) {
    // Only the system dismiss gesture is choosy about touches; the banner's pan takes them all.
    if (!recognizer || recognizer != _dismissSystemGestureRecognizer) {
        return true;
    }
    const auto& log = KSLogSystemGestureBannerDismiss();
    if (isShowingModalBannerWithKeyboard()) {
        log.debug("touch: %@ not considered because we are showing a modal banner with a keyboard",
                  touch->description());
        return false;
    }
    const double height = bannerHeight();
    const auto view = viewForSystemGestureRecognizer(recognizer);
    if (height != 0 && view) {
        const double y = touch->locationInView(view).y;
        // The touch has to land in the strip just below the banner, as tall as the banner itself.
        // With a height of 64 that means above 64 and up to 128: 64 is refused and 128 accepted.
        // Touches on the banner are left to its pan.
        if (height < y && y <= 2 * height) {
            log.debug("touch: %@ is considered because is in the right place", touch->description());
            return true;
        }
        log.debug("touch: %@ not considered because it outside the allowed bounds for a banner dismiss",
                  touch->description());
        return false;
    }
    log.debug("touch: %@ not considered because bannerHeight: %f view: %@", touch->description(), height,
              view ? view->description() : std::string("(null)"));
    return false;
}

// --- Banner view controller delegate

void KSBannerController::bannerViewControllerWillSelectActionWithContext(
    KSBannerContainerViewController&, const std::shared_ptr<KSUIBannerAction>& action,
    const std::shared_ptr<Object>& context) {
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const bool locked = manager && manager->isUILocked();
    const auto& shown = _bannerViewController ? _bannerViewController->bannerContext() : nullptr;
    const auto item = shown ? shown->item() : nullptr;
    // The context is set only for a foreground action chosen while the interface is locked, and
    // the item on screen has to supply it.
    if (action && action->activationMode() == KSUIBannerAction::kActivationModeForeground && locked && item) {
        // If the item gives an object of another type the cast yields null, which has the same
        // effect as clearing the context.
        setLockScreenActionContext(std::dynamic_pointer_cast<KSLockScreenActionContext>(
            item->lockScreenActionContextWithContext(context)));
    } else {
        // Clears what an earlier choice may have left, so it isn't applied to this action.
        setLockScreenActionContext(nullptr);
    }
}

void KSBannerController::bannerViewControllerDidSelectAction(KSBannerContainerViewController&) {
    // The user has decided, so the dismissal does not wait for a busy window, and reason 1 keeps a
    // sticky banner from coming back.
    dismissBannerWithAnimationReasonForceEvenIfBusy(true, 1, true);
}

void KSBannerController::bannerViewControllerDidRequestDismissal(KSBannerContainerViewController&) {
    dismissBannerWithAnimationReasonForceEvenIfBusy(true, 1, true);
}

void KSBannerController::bannerViewControllerDidRequestSticky(KSBannerContainerViewController&) {
    _setBannerSticky(true);
}

void KSBannerController::bannerViewControllerDidRequestSticky(KSBannerContainerViewController&, bool sticky) {
    _setBannerSticky(sticky);
}

void KSBannerController::bannerViewControllerDidReceiveRaiseGesture(KSBannerContainerViewController&) {
    // Keeps other banners from being dequeued until the screen is undimmed or the next transition
    // begins.
    windowController()->setBusyForReason(true, kBusyReasonRaiseGesture);
}

void KSBannerController::bannerViewControllerDidShrinkForKeyboard(KSBannerContainerViewController&) {
    // A gesture that has been handled leaves its handler behind with the type at zero. That
    // leftover is dropped here, while the handler of a running gesture stays.
    if (_activeGestureType == 0) {
        _removeActiveGestureHandler();
    }
}

void KSBannerController::bannerViewControllerDidPullDown(KSBannerContainerViewController&) {
    KSWorkspaceUpdateFrontmostApplicationEventPort();
    // A banner the user has pulled down must not time out or be replaced, so its timers stop.
    _setBannerSticky(true);
    // The reveal path has told the lock screen already for a modal request; this covers a banner
    // that was pulled down by hand and shows a keyboard, which may also change the window that
    // should be key.
    if (isShowingModalBannerWithKeyboard()) {
        _updateLockScreenForBannerVisible(true);
        windowController()->updateKeyWindowStatusIfNecessary();
    }
}
