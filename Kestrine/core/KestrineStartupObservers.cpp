// What the start-up sequence has the application object hear for the rest
// of its life: the backlight, the event server's stackshots, the locale, the
// accessory server, cameras and storage, the sound preferences, the
// now-playing application, the management profiles, and the network-traffic
// wake service.

#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSScreenFlash.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSNotifications.h"

#include "connections/TrafficWakeClientSession.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Locale.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSMiscellaneousDefaults.h"
#include "praxwarden/PWProfileConnection.h"
#include "toolkit/TKStatusBar.h"

#include <functional>
#include <string>
#include <string_view>

namespace {

// Posted system-wide by the event server when it took a stackshot.
constexpr std::string_view kStackshotTakenNotification = "com.orvane.rearwardd.stackshotTaken";
// Posted in process when the connection to the accessory server went away.
constexpr std::string_view kAccessoryServerConnectionDiedNotification = "AccessoryServerConnectionDiedNotification";
constexpr std::string_view kStorageMountedNotification = "com.orvane.mobile.storage_mounted";
constexpr std::string_view kCameraAttachedNotification = "com.orvane.mobile.camera_attached";
// Posted system-wide when another process changed the sound preferences.
constexpr std::string_view kSoundPreferencesChangedNotification = "com.orvane.preferences.sounds.changed";
constexpr std::string_view kMediaNowPlayingAppChangedNotification = "KSMediaNowPlayingAppChangedNotification";

void stackshotTaken() {
    if (KSShellServices::current().base().localDefaults()->miscellaneousDefaults()->showStackshotUIFeedback()) {
        KSShellServices::current().backlight().mainScreenFlasher()->flashColorWithCompletion(TKColor::blackColor(),
                                                                                 nullptr);
    }
}

void trafficWakeRequested(std::int32_t pid) {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = controller ? controller->applicationWithPid(pid) : nullptr;
    if (!application) {
        KSLogCommon().error("spd wakeup for nonexistent app: %d", pid);
        return;
    }
    application->lifecycle().spdResumeForTrafficRequested();
}

void trafficWakeFailed(std::int32_t code) {
    KSLogCommon().error("spd error: %d", code);
}

} // namespace

void Kestrine::_observeStartupNotifications() {
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    const auto center = NotificationCenter::defaultCenter();
    const auto observe = [&](std::string_view name, std::function<void(Kestrine&, const Notification&)> handler) {
        center->addObserver(weakSelf, std::string(name), nullptr,
                            [weakSelf, handler = std::move(handler)](const Notification& notification) {
                                if (const auto self = weakSelf.lock()) {
                                    handler(*self, notification);
                                }
                            });
    };
    observe(KSBacklightAboutToUndimNotification, [](Kestrine& self, const Notification&) {
        self.lockAfterCall().noteBacklightControllerUndimming();
    });
    observe(KSBacklightLevelChangedNotification, [](Kestrine& self, const Notification&) { self.noteBacklightLevelChanged(); });
    observe(KSBacklightFadeFinishedNotification, [](Kestrine& self, const Notification&) { self.noteBacklightFadeFinished(); });
    observe(Locale::kCurrentLocaleDidChangeNotification, [](Kestrine& self, const Notification&) { self.localeChanged(); });
    observe(kAccessoryServerConnectionDiedNotification,
            [](Kestrine& self, const Notification&) { self._xapServerConnectionDiedNotification(); });
    observe(kMediaNowPlayingAppChangedNotification,
            [](Kestrine&, const Notification&) { KSShellNowPlaying::nowPlayingAppDidChange(); });
    observe(PWEffectiveSettingsChangedNotification,
            [](Kestrine& self, const Notification&) { self.profileConnectionDidReceivePasscodePolicyChangedNotification(); });

    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    systemCenter->registerDispatch(std::string(kStackshotTakenNotification), DispatchQueue::main(),
                                   [](int) { stackshotTaken(); });
    // The sounds live in the shell's own preferences, which are read again.
    systemCenter->registerDispatch(std::string(kSoundPreferencesChangedNotification), DispatchQueue::main(), [](int) {
        NotificationCenter::defaultCenter()->post(UserDefaults::kDidChangeNotification,
                                                  UserDefaults::forDomain(KSDefaultsDomain));
    });
    for (const std::string_view name : {kStorageMountedNotification, kCameraAttachedNotification}) {
        systemCenter->registerDispatch(std::string(name), DispatchQueue::main(), [weakSelf](int) {
            DispatchQueue::main()->async([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_imagesMounted();
                }
            });
        });
    }
}

void Kestrine::_startTrafficWakeSession() {
    std::string errorText;
    _trafficWakeSession = TrafficWakeClientSession::create(&errorText);
    if (!_trafficWakeSession) {
        KSLogCommon().error("Could not create spd client session: %{public}s", errorText);
        return;
    }
    _trafficWakeSession->setCallbacks(trafficWakeRequested, trafficWakeFailed, DispatchQueue::main());
}

void Kestrine::noteBacklightLevelChanged() {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    if (backlight && backlight->screenIsOn()) {
        TKStatusBar::applicationStatusBar().setPersistentAnimationsEnabled(true);
    }
}

void Kestrine::noteBacklightFadeFinished() {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    if (backlight && !backlight->screenIsOn()) {
        TKStatusBar::applicationStatusBar().setPersistentAnimationsEnabled(false);
    }
}
