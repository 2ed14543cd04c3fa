/*
 * Holds the values of one transition and passes them to the shared WKDisplayLayoutPublisher, which
 * does the gathering and publishing. Setters work before or during the transition: earlier values
 * are only stored and are picked up when it begins, later ones are reported at once. The static
 * functions check the display type before they reach the publisher, which relies on its callers
 * for that. The `_transitioning` flag decides whether a begin, an end, a setter or the destructor
 * has anything to report.
 */
#include "welkin/WKDisplayLayoutTransition.h"

#include "welkin/WKDisplayLayoutLog.h"
#include "welkin/WKDisplayLayoutPublisher.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"

#include <cstdint>
#include <utility>

namespace {

bool displayTypeIsValid(WKSDisplayType displayType, const char* operation) {
    if (WKSDisplayTypeIsValid(static_cast<std::int64_t>(displayType))) {
        return true;
    }
    WKLogDisplayLayout().error("Refusing %{public}s for display type %d: not a display type", operation,
                               displayType);
    return false;
}

} // namespace

WKDisplayLayoutTransition::WKDisplayLayoutTransition(WKSDisplayType displayType, std::string name)
    : _displayType(displayType), _name(std::move(name)) {
    // Called for its log line only; the result is dropped. beginTransition() checks again, and
    // that check is what keeps such a transition from opening.
    displayTypeIsValid(_displayType, "a display-layout transition");
}

WKDisplayLayoutTransition::~WKDisplayLayoutTransition() {
    if (!_transitioning) {
        return;
    }
    if (!DispatchQueue::isMainThread()) {
        WKLogDisplayLayout().fault(
            "Display-layout transition \"%{public}@\" released off the main thread while open; "
            "its display stays in transition",
            _name);
        return;
    }
    // Asks only for an existing publisher, so that destroying a transition never creates one. The
    // publisher drops its pointer to this object during the call.
    if (auto publisher = WKDisplayLayoutPublisher::sharedInstanceIfExists()) {
        publisher->transitionDidEnd(*this);
    }
}

// While open, a new reason joins those already gathered instead of replacing them: "rotate"
// followed by "unlock" publishes both, in that order. Setting an empty one does not withdraw an
// earlier reason.
void WKDisplayLayoutTransition::setTransitionReason(std::string reason) {
    KS_ASSERT_MAIN_THREAD();
    _transitionReason = std::move(reason);
    transitionDidChange();
}

void WKDisplayLayoutTransition::setInterfaceOrientation(TKInterfaceOrientation orientation) {
    KS_ASSERT_MAIN_THREAD();
    if (!TKInterfaceOrientationIsValid(orientation)) {
        WKLogDisplayLayout().error(
            "Refusing interface orientation %d for display-layout transition \"%{public}@\"", orientation,
            _name);
        // The earlier orientation, if there was one, stays in force and the publisher hears
        // nothing.
        return;
    }
    _interfaceOrientation = orientation;
    transitionDidChange();
}

void WKDisplayLayoutTransition::setBacklightLevel(int level) {
    KS_ASSERT_MAIN_THREAD();
    // Both ends are accepted: 0 and 100 pass, while -1 and 101 are refused and leave the earlier
    // level as it was.
    if (level < 0 || level > 100) {
        WKLogDisplayLayout().error(
            "Refusing backlight level %d for display-layout transition \"%{public}@\": "
            "not within 0 to 100",
            level, _name);
        return;
    }
    _backlightLevel = level;
    transitionDidChange();
}

void WKDisplayLayoutTransition::beginTransition() {
    KS_ASSERT_MAIN_THREAD();
    if (_transitioning || !displayTypeIsValid(_displayType, "to begin a display-layout transition")) {
        return;
    }
    // Set before logging and reporting, so the description reads as transitioning and a second
    // begin returns early.
    _transitioning = true;
    WKLogDisplayLayout().debug("Began %@", description());
    WKDisplayLayoutPublisher::sharedInstance()->transitionDidBegin(*this);
}

void WKDisplayLayoutTransition::endTransition() {
    KS_ASSERT_MAIN_THREAD();
    if (!_transitioning) {
        return;
    }
    // Cleared before the publisher is told, so code run from its notifications sees this
    // transition as ended and may begin it again, and the destructor will not report the end a
    // second time.
    _transitioning = false;
    WKLogDisplayLayout().debug("Ended %@", description());
    WKDisplayLayoutPublisher::sharedInstance()->transitionDidEnd(*this);
}

void WKDisplayLayoutTransition::transitionDidChange() {
    if (_transitioning) {
        WKDisplayLayoutPublisher::sharedInstance()->transitionDidChange(*this);
    }
}

void WKDisplayLayoutTransition::flushLayoutForDisplayType(WKSDisplayType displayType) {
    KS_ASSERT_MAIN_THREAD();
    if (displayTypeIsValid(displayType, "to flush the display layout")) {
        WKDisplayLayoutPublisher::sharedInstance()->flushLayoutForDisplayType(displayType);
    }
}

bool WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType displayType) {
    KS_ASSERT_MAIN_THREAD();
    // A type that is not valid answers false, without the publisher being asked.
    return displayTypeIsValid(displayType, "to tell whether the display layout is in transition") &&
           WKDisplayLayoutPublisher::sharedInstance()->isTransitioningForDisplayType(displayType);
}

std::shared_ptr<const WKDisplayLayout>
WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType displayType) {
    KS_ASSERT_MAIN_THREAD();
    if (!displayTypeIsValid(displayType, "to answer the display layout")) {
        // Null comes back only for a type that is not valid; for a valid one the publisher always
        // has a layout, if an empty one.
        return nullptr;
    }
    return WKDisplayLayoutPublisher::sharedInstance()->layoutForDisplayType(displayType);
}

std::string WKDisplayLayoutTransition::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_displayType), "displayType");
    builder.appendBoolWithName(_transitioning, "transitioning");
    // The reason is left out while empty, so a transition without one describes itself by name,
    // display type and state alone.
    if (!_transitionReason.empty()) {
        builder.appendStringWithName(_transitionReason, "reason");
    }
    return builder.build();
}
