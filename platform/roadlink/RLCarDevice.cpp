/*
 * Tracks who shows on the car's screen and tells observers when that changes. The phone shows
 * while it has taken the screen or at least one borrow is outstanding. Each screen operation
 * therefore samples that state, changes one of the two inputs, and lets _setShowingPhone post only
 * if the result flipped. A borrow is undone by the destruction of its token. Knob input bypasses
 * all this and goes straight to the weakly held delegate.
 */
#include "roadlink/RLCarDevice.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

namespace {

// The current car, kept where the harness resets it between tests.
struct CurrentCarDevice final : Object {
    std::shared_ptr<RLCarDevice> device;
};

std::shared_ptr<CurrentCarDevice> currentSlot() {
    return SharedInstance<CurrentCarDevice>::get([] { return std::make_shared<CurrentCarDevice>(); });
}

} // namespace

RLCarScreenBorrowToken::RLCarScreenBorrowToken(std::weak_ptr<RLCarDevice> device, std::string client,
                                               std::string reason)
    : _device(std::move(device)), _client(std::move(client)), _reason(std::move(reason)) {}

RLCarScreenBorrowToken::~RLCarScreenBorrowToken() {
    // The device is held weakly, so a token that outlives it ends without effect and does not keep
    // a disconnected car alive.
    if (const auto device = _device.lock()) {
        device->_returnBorrowedScreen();
    }
}

RLCarDevice::RLCarDevice(Description description) : _description(std::move(description)) {}

std::shared_ptr<RLCarDevice> RLCarDevice::currentCarDevice() {
    return currentSlot()->device;
}

void RLCarDevice::setCurrentCarDevice(std::shared_ptr<RLCarDevice> device) {
    currentSlot()->device = std::move(device);
}

void RLCarDevice::takeScreenForClientReason(const std::string&, const std::string&) {
    // Must be read before the flag changes: read afterwards it would equal the new state and no
    // notification would be posted.
    const bool wasShowing = isScreenShowingPhone();
    _screenTaken = true;
    _setShowingPhone(wasShowing);
}

std::shared_ptr<RLCarScreenBorrowToken> RLCarDevice::borrowScreenForClientReason(const std::string& client,
                                                                                 const std::string& reason) {
    const bool wasShowing = isScreenShowingPhone();
    ++_borrowCount;
    // Borrows nest. On a screen not taken, going from 0 to 1 borrows posts that it became
    // available; going from 1 to 2 posts nothing.
    _setShowingPhone(wasShowing);
    return std::make_shared<RLCarScreenBorrowToken>(sharedFromThis<RLCarDevice>(), client, reason);
}

void RLCarDevice::requestCarUIForURL(const std::optional<std::string>& url) {
    const bool wasShowing = isScreenShowingPhone();
    _carUIRequests.push_back(url.value_or(""));
    // Clears only the taken flag. While a borrow is outstanding the phone keeps showing, and the
    // unavailable notification waits until the last token ends.
    _screenTaken = false;
    _setShowingPhone(wasShowing);
}

void RLCarDevice::_returnBorrowedScreen() {
    const bool wasShowing = isScreenShowingPhone();
    // The count is unsigned, so a decrement at zero would wrap to a huge value and leave the phone
    // showing.
    if (_borrowCount > 0) {
        --_borrowCount;
    }
    _setShowingPhone(wasShowing);
}

void RLCarDevice::_setShowingPhone(bool wasShowing) {
    const bool showing = isScreenShowingPhone();
    if (showing == wasShowing) {
        return;
    }
    NotificationCenter::defaultCenter()->post(
        std::string(showing ? RLCarDeviceScreenBecameAvailableNotification
                            : RLCarDeviceScreenBecameUnavailableNotification),
        sharedFromThis<RLCarDevice>());
}

void RLCarDevice::setElectronicTollCollectionState(std::int64_t state) {
    if (state == _electronicTollCollectionState) {
        return;
    }
    // Stored before posting, so an observer that reads the state back gets the new value.
    _electronicTollCollectionState = state;
    NotificationCenter::defaultCenter()->post(std::string(RLCarDeviceElectronicTollCollectionStateChangedNotification),
                                              sharedFromThis<RLCarDevice>());
}

void RLCarDevice::turnKnob(std::int64_t detents) {
    if (detents == 0) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->carDeviceKnobTurned(sharedFromThis<RLCarDevice>(), detents);
    }
}

void RLCarDevice::pressKnob() {
    if (const auto delegate = _delegate.lock()) {
        delegate->carDeviceKnobPressed(sharedFromThis<RLCarDevice>());
    }
}
