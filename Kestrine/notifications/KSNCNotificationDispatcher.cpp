/*
 * Builds the notification routing in one pass and then keeps the set of enabled destinations in
 * step with the device's state. The factory makes the shared quiet mode aggregator first, then the
 * alerting controller, the dispatcher and its delegate, the destinations, and last the sources
 * that feed the dispatcher. From then on each observed change, from the notification centre or
 * from the cover, leads to _updateActiveDestinations, which reads the whole state afresh instead
 * of applying a difference. The small icon cache at the top serves the bulletin source's headers.
 */
#include "notifications/KSNCNotificationDispatcher.h"

#include "base/KSShellServices.h"
#include "notifications/KSAlertingNotificationDestination.h"
#include "notifications/KSBulletinActionRunner.h"
#include "notifications/KSCardfoldNotificationSource.h"
#include "notifications/KSNCAlertingController.h"
#include "notifications/KSNCNotificationDispatcherDelegate.h"
#include "notifications/KSNCScreenController.h"
#include "notifications/KSNCSoundController.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSNotificationLegacyCarDestination.h"
#include "notifications/KSNotificationsStatusBarHost.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/KSUserAlertNotificationSource.h"

#include "alerts/KSAlertItemsController.h"

#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSBacklightController.h"
#include "banners/KSBulletinUtilities.h"
#include "base/KSFeatureNotifications.h"
#include "car/KSCorvidScreenManager.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "update/KSSetupManager.h"
#include "workspace/KSFoyerBehavior.h"

#include "foundation/NotificationCenter.h"
#include "usernotifications/NCBulletinNotificationSource.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The small icon of a notification's header.
constexpr int kSectionIconFormat = 5;

// The icons of the notifications' headers: one picture for all the
// notifications of a section while any of them shows it (the icon model
// keeps no picture of this size, and makes a new one each time it is asked).
class SectionIcons {
public:
    // Gives bulletins of one section the same picture for as long as somebody holds it. The map
    // has only weak pointers, so the cache itself keeps no picture in memory: a second bulletin
    // shares the first one's icon while that is in use, and a new one is made after its last user
    // lets go.
    std::shared_ptr<TKImage> iconForBulletin(const TDBulletin& bulletin) {
        // A bulletin that brings its own icon, or a critical one, shows a picture of its own.
        if (bulletin.sectionIcon || isCritical(bulletin)) {
            // Returned without touching the map, so a bulletin's special picture is not handed to
            // the section's other bulletins.
            return sectionIconImageWithFormat(bulletin, kSectionIconFormat);
        }
        // Drops sections whose picture is gone, so the map does not grow with each section ever
        // seen. It must run before the lookup below: that may insert an empty weak pointer, which
        // counts as expired, and erasing it would leave `kept` dangling.
        std::erase_if(_icons, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<TKImage>& kept = _icons[bulletin.sectionID];
        // Locking gives a strong reference, so the picture cannot vanish between this check and
        // the return.
        auto icon = kept.lock();
        if (!icon) {
            icon = sectionIconImageWithFormat(bulletin, kSectionIconFormat);
            // If no picture could be made, the entry stays empty and the next call for the section
            // tries again.
            kept = icon;
        }
        return icon;
    }

private:
    std::map<std::string, std::weak_ptr<TKImage>> _icons;
};

} // namespace

// The lock screen manager is used without a check here, so it must be set in `services`.
std::shared_ptr<KSNCNotificationDispatcher> KSNCNotificationDispatcher::make(const Services& services) {
    return withFoyerDestination(services.lockScreenManager->notificationDestination(), services);
}

// The order of the steps matters, as each part is handed the ones made before it. Observers are
// added last, when the destinations that their handler works on exist.
std::shared_ptr<KSNCNotificationDispatcher> KSNCNotificationDispatcher::withFoyerDestination(
    std::shared_ptr<KSAlertingNotificationDestination> foyerDestination, const Services& services) {
    auto self = std::make_shared<KSNCNotificationDispatcher>();
    NCLogDispatch().log("Setting up Kestrine notifications dispatcher %{public}@", self->description());

    const auto& lockScreenManager = services.lockScreenManager;
    self->_lockScreenManager = lockScreenManager;
    self->_lockStateAggregator = services.lockStateAggregator;
    self->_notificationCenterController = services.notificationCenterController;

    // One aggregator is shared by the status bar, the sound and screen controllers and the banner
    // and car destinations, so it has to exist before any of them is wired.
    self->_quietModeStateAggregator = KSQuietModeStateAggregator::make();
    if (const auto& statusBar = KSShellServices::current().notifications().notificationsStatusBarHost()) {
        statusBar->setQuietModeStateAggregator(self->_quietModeStateAggregator);
    }

    auto soundController =
        KSNCSoundController::withLockScreenManagerLockStateAggregatorQuietModeStateAggregator(
            self->_lockScreenManager, services.lockStateAggregator, self->_quietModeStateAggregator);
    auto screenController =
        std::make_shared<KSNCScreenController>(services.backlightController, self->_lockScreenManager,
                                               services.lockStateAggregator, self->_quietModeStateAggregator);
    self->_alertingController = KSNCAlertingController::
        withSoundControllerScreenControllerLockScreenManagerNotificationCenterController(
            std::move(soundController), std::move(screenController), self->_lockScreenManager,
            services.notificationCenterController);

    // The dispatcher takes the alerting controller in its constructor, so that must be complete by
    // now. The delegate is made next because the destination setup below gives it the banner
    // destination.
    self->_dispatcher = std::make_shared<NCNotificationDispatcher>(self->_alertingController);
    self->_dispatcherDelegate = std::make_shared<KSNCNotificationDispatcherDelegate>();
    self->_dispatcher->setDelegate(self->_dispatcherDelegate);

    // Stored before the setup call, which looks at this member to decide whether to connect the
    // cover destination to the alerting controller.
    self->_foyerDestination = std::move(foyerDestination);
    self->_setupNewDestinationsForDispatcher(self->_dispatcher, services);
    self->_setupLegacyDestinationsForDispatcher(self->_dispatcher);
    // The destinations are registered before any source exists, so nothing is
    // posted before they can take it.
    self->_updateActiveDestinations();

    self->_notificationSource = NCBulletinNotificationSource::withDispatcher(self->_dispatcher);
    // Banners and lists show the sending application's name and icon.
    self->_notificationSource->setSectionPresentationProvider([icons = SectionIcons()](const TDBulletin& bulletin) mutable {
        // The callback owns the icon cache, so the cache lasts as long as the callback does; it is
        // mutable because a lookup changes the map.
        return NCSectionPresentation{ks_defaultTitle(bulletin), icons.iconForBulletin(bulletin)};
    });
    // A tap on a bulletin's banner or row carries out its default action.
    self->_notificationSource->setActionRunnerProvider([](const TDBulletinRef& bulletin, const TDBulletinAction& action) {
        return std::make_shared<KSBulletinActionRunner>(bulletin, action);
    });
    self->_cardfoldNotificationSource = std::make_shared<KSCardfoldNotificationSource>(self->_dispatcher);
    self->_alertItemNotificationSource = std::make_shared<KSUserAlertNotificationSource>(self->_dispatcher);
    // Hands the alert items controller the source just made, so that alert items meant for the
    // lock screen can enter through the same dispatcher as bulletins.
    services.alertItemsController->setLockScreenNotificationsAlertItemPresenter(
        self->_alertItemNotificationSource);

    // The callbacks hold the hub weakly, so being subscribed does not keep it alive.
    std::weak_ptr<KSNCNotificationDispatcher> weakSelf = self;
    for (std::string_view name :
         {KSAggregateLockStateDidChangeNotification, KSQuietModeStateChangedNotification,
          KSRoadlinkConnectedStatusChangedNotificationName}) {
        // The notification's content is ignored: the three names share one handler, which queries
        // the current state itself.
        NotificationCenter::defaultCenter()->addObserver(self, std::string(name), nullptr,
                                                         [weakSelf](const Notification&) {
                                                             if (auto strong = weakSelf.lock()) {
                                                                 strong->_updateActiveDestinations();
                                                             }
                                                         });
    }
    // Without a cover controller (the legacy lock screen) there is nothing to observe.
    if (const auto foyer = lockScreenManager->foyerOutsideParties()) {
        // Changes of the cover's active behaviour arrive through
        // foyerControllerDidChangeActiveBehavior, not through the notifications above.
        foyer->addObserver(self);
    }
    return self;
}

// Makes and connects the banner and notification centre destinations but registers nothing, which
// is why the dispatcher argument is unnamed; _updateActiveDestinations does the registering.
void KSNCNotificationDispatcher::_setupNewDestinationsForDispatcher(
    const std::shared_ptr<NCNotificationDispatcher>&, const Services& services) {
    _bannerDestination = KSNotificationBannerDestination::make(services.mainAlertManager);
    _bannerDestination->setSetupManager(services.setupManager);
    _bannerDestination->setLockScreenManager(_lockScreenManager);
    _bannerDestination->setNotificationCenterController(_notificationCenterController);
    _bannerDestination->setQuietModeStateAggregator(_quietModeStateAggregator);
    _dispatcherDelegate->setBannerDestination(_bannerDestination);

    _notificationCenterDestination =
        KSNotificationCenterDestination::make(_lockStateAggregator, _notificationCenterController);
    // The cover destination was made elsewhere and may be missing; it only needs the alerting
    // controller from here.
    if (_foyerDestination) {
        _foyerDestination->setAlertingController(_alertingController);
    }
    _notificationCenterDestination->setAlertingController(_alertingController);
}

void KSNCNotificationDispatcher::_setupLegacyDestinationsForDispatcher(
    const std::shared_ptr<NCNotificationDispatcher>&) {
    // Made even with no car screen attached, so that _updateActiveDestinations has an object to
    // register as soon as one is.
    _carDestination = KSNotificationLegacyCarDestination::make();
    _carDestination->setQuietModeStateAggregator(_quietModeStateAggregator);
}

bool KSNCNotificationDispatcher::_isDeviceLocked() const {
    const auto lockStateAggregator = _lockStateAggregator.lock();
    // An aggregator that is gone counts as unlocked, which turns banners on.
    return lockStateAggregator && lockStateAggregator->hasAnyLockState();
}

bool KSNCNotificationDispatcher::_isRoadlinkActive() const {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    // No manager means no car screen, the same answer as a manager with nothing attached.
    return manager && manager->corvidScreenIsAttached();
}

// A missing scene manager or policy aggregator means not allowed, so the lock-screen list stays
// off until a policy clearly permits it.
bool KSNCNotificationDispatcher::_areNotificationsAllowedInLockScreen() const {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = sceneManager ? sceneManager->policyAggregator() : nullptr;
    return policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenBulletin);
}

// Follows the chain from lock screen manager to cover to active behaviour, and any missing link
// answers no. Being static, it asks the shell's services instead of the hub's own weak pointer.
bool KSNCNotificationDispatcher::_lockScreenWantsBanners() {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto foyer = lockScreenManager ? lockScreenManager->foyerOutsideParties() : nullptr;
    const auto behavior = foyer ? foyer->activeBehavior() : nullptr;
    return behavior && behavior->notificationBehavior() == KSFoyerNotificationBehavior::Temporary;
}

// Runs once during setup and again on each change, so destinations that stay are registered
// repeatedly. Each is registered before its enabled flag is set.
void KSNCNotificationDispatcher::_updateActiveDestinations() {
    const bool locked = _isDeviceLocked();
    const auto lockScreenManager = _lockScreenManager.lock();
    const bool lost = lockScreenManager && lockScreenManager->isInLostMode();
    const bool car = _isRoadlinkActive();
    const bool lockScreenNotifications = _areNotificationsAllowedInLockScreen();
    // Locked with a temporary cover behaviour gives bannersActive=1, locked with another behaviour
    // gives 0, and unlocked gives 1 whatever the behaviour.
    const bool bannersActive = _lockScreenWantsBanners() || !locked;
    NCLogDispatch().log("Updating active destinations [ deviceLocked: %d lostMode: %d roadlink: %d "
                        "lockScreenNotifications: %d bannersActive : %d ]",
                        locked, lost, car, lockScreenNotifications, bannersActive);

    _dispatcher->registerDestination(_bannerDestination);
    _dispatcher->setDestinationEnabled(_bannerDestination, bannersActive);
    if (_foyerDestination) {
        _dispatcher->registerDestination(_foyerDestination);
        // Lost mode turns the list off even where the policy allows it. The destination stays
        // registered, so leaving lost mode only has to enable it again.
        _dispatcher->setDestinationEnabled(_foyerDestination, lockScreenNotifications && !lost);
    }
    _dispatcher->registerDestination(_notificationCenterDestination);
    _dispatcher->setDestinationEnabled(_notificationCenterDestination, true);
    if (car) {
        _dispatcher->registerDestination(_carDestination);
        _dispatcher->setDestinationEnabled(_carDestination, true);
    } else {
        // The car destination is taken out altogether rather than disabled. This also runs on the
        // first pass without a car, before it was ever registered.
        _dispatcher->unregisterDestination(_carDestination);
    }
}

// Both arguments are ignored, since the update looks up the active behaviour itself.
void KSNCNotificationDispatcher::foyerControllerDidChangeActiveBehavior(
    KSFoyerViewController&, const std::shared_ptr<const KSFoyerBehavior>&) {
    _updateActiveDestinations();
}

bool KSNCNotificationDispatcher::isNotificationContentExtensionVisible(
    const NCNotificationRequestRef& request) const {
    // Only the cover destination is checked for null, because the other two are made in the
    // factory. The car destination is not asked.
    return (_foyerDestination && _foyerDestination->isNotificationContentExtensionVisible(request)) ||
           _bannerDestination->isNotificationContentExtensionVisible(request) ||
           _notificationCenterDestination->isNotificationContentExtensionVisible(request);
}
