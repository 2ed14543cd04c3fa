/*
 * Maps key presses in a device window to the event server, the orientation service or the control
 * command queue, through one table that also supplies the text of the title. Buttons are the only
 * keys with a lasting state: keyDown records each one the server accepted, and keyUp or releaseAll
 * sends the matching release. The other actions are complete once keyDown returns, except the
 * clock's, whose outcome arrives later in a callback.
 */
#include "window/WindowKeys.h"

#include "ControlCommandQueue.h"
#include "ProgramLog.h"

#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSOrientationService.h"

#include "foundation/LogFormat.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <array>

namespace {

// A turn to the left takes the device's bottom to the right: each is a quarter turn from the one before.
constexpr std::array kTurnsToTheLeft = {RWSDeviceOrientation::Portrait, RWSDeviceOrientation::LandscapeLeft,
                                        RWSDeviceOrientation::PortraitUpsideDown,
                                        RWSDeviceOrientation::LandscapeRight};

// `quarters` is 1 to the left or -1 to the right.
void turn(int quarters) {
    std::shared_ptr<RWSOrientationService> orientation = RWSOrientationService::sharedInstance();
    // Lying flat, the device turns from the way it was last held upright.
    const auto from =
        std::find(kTurnsToTheLeft.begin(), kTurnsToTheLeft.end(), orientation->nonFlatDeviceOrientation());
    // An orientation that is not in the table counts as Portrait, index 0.
    const long index = from == kTurnsToTheLeft.end() ? 0 : from - kTurnsToTheLeft.begin();
    const long count = static_cast<long>(kTurnsToTheLeft.size());
    // Adding count keeps the index from going negative: a right turn from Portrait gives (0 - 1 +
    // 4) % 4 = 3, LandscapeRight, where -1 % 4 would be -1 and fall outside the array.
    orientation->setDeviceOrientation(static_cast<int>(kTurnsToTheLeft[(index + quarters + count) % count]));
}

} // namespace

const std::vector<WindowKeys::Key>& WindowKeys::keys() {
    // An entry with Action::Button must name its button, because keyDown dereferences it
    // unchecked. The table is built once, so the iterators keyDown takes from separate calls
    // belong to the same vector.
    static const std::vector<Key> keys = {
        {.code = SDLK_h, .label = "H home", .action = Action::Button, .button = RWSHIDButton::Home},
        {.code = SDLK_l, .label = "L lock", .action = Action::Button, .button = RWSHIDButton::Lock},
        {.code = SDLK_UP,
         .label = "\u2191 volume up",
         .action = Action::Button,
         .button = RWSHIDButton::VolumeUp},
        {.code = SDLK_DOWN,
         .label = "\u2193 volume down",
         .action = Action::Button,
         .button = RWSHIDButton::VolumeDown},
        {.code = SDLK_r, .label = "R ringer", .action = Action::RingerSwitch},
        {.code = SDLK_LEFT, .label = "\u2190 turn left", .action = Action::TurnLeft},
        {.code = SDLK_RIGHT, .label = "\u2192 turn right", .action = Action::TurnRight},
        {.code = SDLK_t, .label = "T +1 s", .action = Action::AdvanceClock, .seconds = 1},
        {.code = SDLK_i, .label = "I +60 s", .action = Action::AdvanceClock, .seconds = 60},
    };
    return keys;
}

std::string WindowKeys::summary(bool virtualClock) {
    std::string text;
    for (const Key& key : keys()) {
        if (key.action != Action::AdvanceClock || virtualClock) {
            text += key.label + std::string(", ");
        }
    }
    // Every label before this ends in a comma and a space, so the pinch hint closes the list
    // without a stray separator.
    return text + "Ctrl-drag pinch";
}

WindowKeys::WindowKeys(std::shared_ptr<ControlCommandQueue> queue) : _queue(std::move(queue)) {}

bool WindowKeys::keyDown(SDL_Keycode code, const std::string& displayIdentifier) {
    const auto key =
        std::find_if(keys().begin(), keys().end(), [&](const Key& each) { return each.code == code; });
    if (key == keys().end()) {
        return false;
    }
    std::shared_ptr<RWSHIDEventServer> server = RWSHIDEventServer::sharedInstance();
    switch (key->action) {
    case Action::Button:
        // A repeated press of a held key sends no second down. The button is recorded only if the
        // server took it, so a refused press gets no release later.
        if (!_heldButtons.contains(code) &&
            server->buttonDown(*key->button, {kRWSHIDEventSourceBuiltIn, displayIdentifier})) {
            _heldButtons.emplace(code, HeldButton{*key->button, displayIdentifier});
        }
        break;
    case Action::RingerSwitch:
        // State 0 switches the ringer on and any other state switches it off.
        server->setRingerSwitchOn(server->ringerSwitchState() == 0);
        break;
    case Action::TurnLeft:
        turn(1);
        break;
    case Action::TurnRight:
        turn(-1);
        break;
    case Action::AdvanceClock:
        _advanceClock(key->seconds);
        break;
    }
    // The key is the device's even when the server refused the button, so the answer is still
    // true.
    return true;
}

void WindowKeys::keyUp(SDL_Keycode code) {
    const auto held = _heldButtons.find(code);
    if (held == _heldButtons.end()) {
        return;
    }
    // The release goes to the display that got the press, even if another window has the keyboard
    // by now.
    RWSHIDEventServer::sharedInstance()->buttonUp(
        held->second.button, {kRWSHIDEventSourceBuiltIn, held->second.displayIdentifier});
    _heldButtons.erase(held);
}

void WindowKeys::releaseAll() {
    // keyUp erases the entry it releases, which ends the loop and would invalidate an iterator
    // kept across the call, so each round starts again from the beginning.
    while (!_heldButtons.empty()) {
        keyUp(_heldButtons.begin()->first);
    }
}

void WindowKeys::_advanceClock(double seconds) {
    const std::string line = LogFormat::format("advance %g", {seconds});
    // The reply may come after this function has returned, so the callback holds its own copy of
    // the line and uses nothing of this object. For 60 seconds the line is "advance 60".
    _queue->submit({ControlLine::split(line), std::nullopt, [line](const ControlReply& reply) {
                        if (reply.isOk()) {
                            ProgramLogControl().log("The window's key: %{public}@: %{public}@", line,
                                                    reply.text());
                        } else {
                            ProgramLogControl().error("The window's key: %{public}@ failed: %{public}@", line,
                                                      reply.text());
                        }
                    }});
}
