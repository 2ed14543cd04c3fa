/*
 * Keeps a press's phase and time in step, and lists the recognizers tracking it without owning
 * them. Recognizers link and unlink themselves through the add and remove calls.
 */
#include "toolkit/TKPress.h"

#include "foundation/Clock.h"
#include "toolkit/TKGestureRecognizer.h"

#include <fmt/format.h>

// The phase starts as Began, so this first time is that of the press going down.
TKPress::TKPress(TKPressType type) : _type(type), _timestamp(Clock::current().mediaTime()) {}

std::vector<std::shared_ptr<TKGestureRecognizer>> TKPress::gestureRecognizers() const {
    // The copy holds strong references, so a caller can walk it while recognizers unlink
    // themselves.
    std::vector<std::shared_ptr<TKGestureRecognizer>> recognizers;
    _gestureRecognizers.enumerate([&](TKGestureRecognizer& recognizer) {
        recognizers.push_back(recognizer.sharedFromThis<TKGestureRecognizer>());
    });
    return recognizers;
}

std::string TKPress::description() const {
    return fmt::format("<TKPress: {}; type = {}; phase = {}>", static_cast<const void*>(this),
                       static_cast<long>(_type), TKPressPhaseName(_phase));
}

void TKPress::_setPhase(TKPressPhase phase) {
    _phase = phase;
    _timestamp = Clock::current().mediaTime();
}

void TKPress::_addGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    _gestureRecognizers.add(recognizer);
}

void TKPress::_removeGestureRecognizer(const TKGestureRecognizer* recognizer) {
    _gestureRecognizers.remove(recognizer);
}

const char* TKPressPhaseName(TKPressPhase phase) {
    switch (phase) {
    case TKPressPhase::Began:
        return "began";
    case TKPressPhase::Changed:
        return "changed";
    case TKPressPhase::Stationary:
        return "stationary";
    case TKPressPhase::Ended:
        return "ended";
    case TKPressPhase::Cancelled:
        return "cancelled";
    }
    // Reached only by a value cast from outside the enum; the switch has no default.
    return "unknown";
}
