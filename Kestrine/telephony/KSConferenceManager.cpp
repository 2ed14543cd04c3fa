/*
 * Watches two sources: the device's capability, which is cached and refreshed on notification, and
 * the telephony server's video-call changes, which are passed on as the shell's own notifications.
 * Creation has two steps, because the observers need a weak reference to an object that is already
 * owned. Questions about calls go to the shared call centre, which is set at the end of the
 * set-up.
 */
#include "telephony/KSConferenceManager.h"

#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "icons/KSModelsHost.h"
#include "telephony/KSTelephonyManager.h"
#include "telephony/KSTelephonyScreenNotifications.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "telephony/RadlCallCenter.h"
#include "telephony/RadlTelephonyServer.h"

namespace {

// The device-capability answer for video calling.
constexpr std::string_view kVidlinkCapability = "venice";

constexpr std::uint32_t kTracePointManagerWillBeMade = 730083216;
constexpr std::uint32_t kTracePointManagerMade = 730083220;

bool vidlinkCapabilityAnswer() {
    return DeviceInfo::capabilityAnswer(kVidlinkCapability).boolValue();
}

} // namespace

std::shared_ptr<KSConferenceManager> KSTelephonyServices::conferenceManager() {
    KS_ASSERT_MAIN_THREAD();
    return _made(_conferenceManager, [] {
        // The two trace points enclose create(), so the span between them includes registering the
        // observers.
        KSTracePoint(kTracePointManagerWillBeMade);
        auto manager = KSConferenceManager::create();
        KSTracePoint(kTracePointManagerMade);
        return manager;
    });
}

// sharedFromThis needs an existing shared owner, which a constructor does not have yet, so _init
// runs only after make_shared has returned.
std::shared_ptr<KSConferenceManager> KSConferenceManager::create() {
    auto made = std::make_shared<KSConferenceManager>();
    made->_init();
    return made;
}

KSConferenceManager::KSConferenceManager() = default;

void KSConferenceManager::_init() {
    _hasVidlinkCapability = vidlinkCapabilityAnswer();
    std::weak_ptr<KSConferenceManager> weakSelf = sharedFromThis<KSConferenceManager>();
    _vidlinkCapabilityUpdateToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(DeviceInfo::kCapabilitiesDidChangeNotification), nullptr, DispatchQueue::main(),
        [weakSelf](const Notification&) {
            // The notification is only a signal; the capability is asked for again instead of
            // being read from it.
            if (const auto self = weakSelf.lock()) {
                self->_hasVidlinkCapability = vidlinkCapabilityAnswer();
            }
        });
    const auto& telephonyCenter = RadlTelephonyServer::sharedInstance()->center();
    // Remembered so that the destructor can go back to the very centre that issued the token; it
    // is not the default centre.
    _telephonyCenter = telephonyCenter;
    _callObservation = telephonyCenter->addObserverForName(
        std::string(Radl::VideoCallStatusChanged), nullptr, nullptr,
        [weakSelf](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                // The cast gives null when the notification carries no call, and the handler
                // accepts that.
                self->_vidlinkStateChanged(std::dynamic_pointer_cast<RadlCall>(notification.object()));
            }
        });
    _sharedCallCenter = RadlCallCenter::sharedInstance();
}

KSConferenceManager::~KSConferenceManager() {
    NotificationCenter::defaultCenter()->removeObserver(_vidlinkCapabilityUpdateToken);
    // Held weakly, so the centre may already be gone, and then there is no registration left to
    // undo.
    if (const auto center = _telephonyCenter.lock()) {
        center->removeObserver(_callObservation);
    }
}

bool KSConferenceManager::vidlinkIsAvailable() const {
    return RadlTelephonyServer::sharedInstance()->videoCallServiceAvailable;
}

std::shared_ptr<RadlCall> KSConferenceManager::incomingVidlinkCall() const {
    // The call centre is null until _init has run, which reads as no call.
    return _sharedCallCenter ? _sharedCallCenter->incomingVideoCall() : nullptr;
}

std::shared_ptr<RadlCall> KSConferenceManager::activeVidlinkCall() const {
    return _sharedCallCenter ? _sharedCallCenter->activeVideoCall() : nullptr;
}

std::shared_ptr<RadlCall> KSConferenceManager::currentVidlinkCall() const {
    if (auto active = activeVidlinkCall()) {
        return active;
    }
    return incomingVidlinkCall();
}

void KSConferenceManager::endVidlink() {
    if (const auto call = currentVidlinkCall()) {
        // A call was found, so the call centre cannot be null here and needs no check of its own.
        _sharedCallCenter->disconnectCall(call);
    }
}

// Prefers the call that is current now over the one in the notification. When the last call has
// just ended, the call centre may have none to report, and the notified call then supplies the
// final status. Changes to calls without video are ignored.
void KSConferenceManager::_vidlinkStateChanged(const std::shared_ptr<RadlCall>& changed) {
    std::shared_ptr<RadlCall> call = currentVidlinkCall();
    if (!call) {
        call = changed;
    }
    if (!call || !call->video) {
        return;
    }
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    if (call->status == RadlCallStatus::Disconnected || call->status == RadlCallStatus::None) {
        const auto& host = KSShellServices::current().icons().modelsHost();
        // The lock screen is told only when the video call is over, no ordinary call is in
        // progress and the UI is locked. A missing telephony manager counts as no ordinary call.
        if (!(telephony && telephony->inCall()) && host && host->isUILocked()) {
            NotificationCenter::defaultCenter()->post("KSLockScreenVidlinkCallUINeedsUpdateNotification",
                                                      sharedFromThis<KSConferenceManager>());
        }
    }
    // Repeats the last announced state, or false without a telephony manager. This comes before
    // the two notifications, so their observers run after the announcement.
    KSTelephonyManager::announceActiveCallState(telephony && telephony->lastAnnouncedCallState());
    NotificationCenter::defaultCenter()->post(std::string(KSTelephonyCallUIDidChangeNotification));
    NotificationCenter::defaultCenter()->post("KSVidlinkStateChangedNotification",
                                              sharedFromThis<KSConferenceManager>());
}

void KSConferenceManager::setInVidlink(bool inVidlink) {
    if (inVidlink && !activeVidlinkCall()) {
        // The call is added as ringing and then made active, so it passes through both states as
        // an answered call does.
        _sharedCallCenter->setCallStatus(_sharedCallCenter->addVideoCall(RadlCallStatus::Ringing),
                                         RadlCallStatus::Active);
    } else if (!inVidlink) {
        // Asks again on each pass, so an active call is ended first and a ringing one after it.
        // The loop stops once the call centre reports neither, and so relies on disconnectCall
        // removing the call from those answers.
        while (const auto call = currentVidlinkCall()) {
            _sharedCallCenter->disconnectCall(call);
        }
    }
}
