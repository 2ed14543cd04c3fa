/*
 * Keeps telephone calls and video calls in two lists and moves them through their statuses.
 * Commands and simulated calls change a status through setCallStatus, which updates the call,
 * drops a finished one from its list and posts the change through the telephony server. Lookups
 * scan a list from the oldest call, so the first match wins. A lookup that finds nothing returns
 * null, which disconnectCall and resumeCall accept and ignore.
 */
#include "telephony/RadlCallCenter.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "telephony/RadlTelephonyServer.h"

#include <algorithm>

std::shared_ptr<RadlCallCenter> RadlCallCenter::sharedInstance() {
    return SharedInstance<RadlCallCenter>::get([] { return std::make_shared<RadlCallCenter>(); });
}

bool RadlCallCenter::isCallHandoffActivityType(std::string_view activityType) {
    return activityType == kCallHandoffActivityType;
}

std::shared_ptr<RadlCallCenter> RadlCallCenter::sharedInstanceIfExists() {
    return SharedInstance<RadlCallCenter>::ifExists();
}

std::shared_ptr<RadlCall> RadlCallCenter::callWithStatus(RadlCallStatus status) const {
    const auto found =
        std::find_if(_calls.begin(), _calls.end(), [&](const auto& c) { return c->status == status; });
    return found == _calls.end() ? nullptr : *found;
}

std::shared_ptr<RadlCall> RadlCallCenter::displayedCall() const {
    // Goes by status first and age second: with an older active call and a newer ringing one, the
    // ringing call is returned.
    for (const auto status :
         {RadlCallStatus::Ringing, RadlCallStatus::Sending, RadlCallStatus::Active, RadlCallStatus::Held}) {
        if (auto call = callWithStatus(status)) {
            return call;
        }
    }
    return nullptr;
}

bool RadlCallCenter::anyCallIsEndpointOnCurrentDevice() const {
    return std::ranges::any_of(_calls, [](const auto& call) { return call->endpointOnCurrentDevice; });
}

std::shared_ptr<RadlCall> RadlCallCenter::incomingVideoCall() const {
    const auto found = std::find_if(_videoCalls.begin(), _videoCalls.end(),
                                    [](const auto& c) { return c->status == RadlCallStatus::Ringing; });
    return found == _videoCalls.end() ? nullptr : *found;
}

std::shared_ptr<RadlCall> RadlCallCenter::activeVideoCall() const {
    const auto found = std::find_if(_videoCalls.begin(), _videoCalls.end(),
                                    [](const auto& c) { return c->status == RadlCallStatus::Active; });
    return found == _videoCalls.end() ? nullptr : *found;
}

void RadlCallCenter::disconnectCall(std::shared_ptr<RadlCall> call) {
    if (call) {
        setCallStatus(call, RadlCallStatus::Disconnected);
    }
}

void RadlCallCenter::resumeCall(std::shared_ptr<RadlCall> call) {
    if (!call || call->status != RadlCallStatus::Held) {
        return;
    }
    // The active call is held first; after the resume, this search could find the resumed call
    // itself. Video calls are not searched, so an active one stays active.
    if (const auto active = callWithStatus(RadlCallStatus::Active)) {
        setCallStatus(active, RadlCallStatus::Held);
    }
    setCallStatus(call, RadlCallStatus::Active);
}

void RadlCallCenter::disconnectAllCalls() {
    // Each disconnect erases from _calls, so the loop walks a copy. Video calls are left alone.
    for (const auto& call : std::vector(_calls)) {
        setCallStatus(call, RadlCallStatus::Disconnected);
    }
}

void RadlCallCenter::disconnectCurrentCallAndActivateHeld() {
    // Picked before the disconnect posts its change. With no active call, the disconnect does
    // nothing and the held call still becomes active.
    const auto held = callWithStatus(RadlCallStatus::Held);
    disconnectCall(callWithStatus(RadlCallStatus::Active));
    if (held) {
        setCallStatus(held, RadlCallStatus::Active);
    }
}

std::shared_ptr<RadlCall> RadlCallCenter::placeCall(std::string destination, bool emergency) {
    auto call = std::make_shared<RadlCall>();
    call->destination = std::move(destination);
    call->emergency = emergency;
    call->outgoing = true;
    // Listed before the status is set, so a handler of the Sending change already finds the call
    // in currentCalls().
    _calls.push_back(call);
    setCallStatus(call, RadlCallStatus::Sending);
    return call;
}

std::shared_ptr<RadlCall> RadlCallCenter::receiveCall(std::string destination) {
    auto call = std::make_shared<RadlCall>();
    call->destination = std::move(destination);
    _calls.push_back(call);
    setCallStatus(call, RadlCallStatus::Ringing);
    return call;
}

std::shared_ptr<RadlCall> RadlCallCenter::addVideoCall(RadlCallStatus status) {
    auto call = std::make_shared<RadlCall>();
    // Set before setCallStatus, which picks the list and the notification by this flag.
    call->video = true;
    call->service = 2;
    _videoCalls.push_back(call);
    setCallStatus(call, status);
    return call;
}

// `call` must not be null. Setting the status it already has still posts.
void RadlCallCenter::setCallStatus(std::shared_ptr<RadlCall> call, RadlCallStatus status) {
    KS_ASSERT_MAIN_THREAD();
    call->status = status;
    auto& list = call->video ? _videoCalls : _calls;
    // Disconnecting is not an end state here: such a call stays listed.
    if (status == RadlCallStatus::Disconnected || status == RadlCallStatus::None) {
        std::erase(list, call);
    }
    post(call->video ? Radl::VideoCallStatusChanged : Radl::CallStatusChanged, call);
}

void RadlCallCenter::post(std::string_view name, std::shared_ptr<Object> object) {
    RadlTelephonyServer::sharedInstance()->post(name, Value(), std::move(object));
}
