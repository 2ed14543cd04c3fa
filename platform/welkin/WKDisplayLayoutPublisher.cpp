/*
 * Reports from elements and transitions land in a per-display DisplayState, created on first use,
 * and publish() turns that state into an immutable WKDisplayLayout. While a display has open
 * transitions, element changes only alter the state; the end of the last one, or a flush,
 * publishes them together. Transitions and element owners are held as raw pointers and matched by
 * address, so each must report its end or deactivation before it goes away. Orientation and
 * backlight level persist in the state after the transition that gave them has ended.
 */
#include "welkin/WKDisplayLayoutPublisher.h"

#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutLog.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayTypeNumber.h"

#include "dispatch/DispatchQueue.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <string>

namespace {

// Keeps the first occurrence and its place: "unlock", "rotate", "unlock" gathers as "unlock",
// "rotate". An empty reason adds nothing.
void addReason(std::vector<std::string>& reasons, const std::string& reason) {
    if (!reason.empty() && std::ranges::find(reasons, reason) == reasons.end()) {
        reasons.push_back(reason);
    }
}

} // namespace

std::shared_ptr<WKDisplayLayoutPublisher> WKDisplayLayoutPublisher::sharedInstance() {
    return SharedInstance<WKDisplayLayoutPublisher>::get(
        [] { return std::make_shared<WKDisplayLayoutPublisher>(); });
}

std::shared_ptr<WKDisplayLayoutPublisher> WKDisplayLayoutPublisher::sharedInstanceIfExists() {
    return SharedInstance<WKDisplayLayoutPublisher>::ifExists();
}

void WKDisplayLayoutPublisher::transitionDidBegin(const WKDisplayLayoutTransition& transition) {
    KS_ASSERT_MAIN_THREAD();
    DisplayState& state = stateForDisplayType(transition.displayType());
    // A transition is listed at most once, so the single erase in transitionDidEnd is enough to
    // close it.
    if (std::ranges::find(state.openTransitions, &transition) != state.openTransitions.end()) {
        return;
    }
    state.openTransitions.push_back(&transition);
    takeValuesOfTransition(state, transition);
}

void WKDisplayLayoutPublisher::transitionDidChange(const WKDisplayLayoutTransition& transition) {
    KS_ASSERT_MAIN_THREAD();
    DisplayState& state = stateForDisplayType(transition.displayType());
    if (std::ranges::find(state.openTransitions, &transition) != state.openTransitions.end()) {
        takeValuesOfTransition(state, transition);
    }
}

void WKDisplayLayoutPublisher::transitionDidEnd(const WKDisplayLayoutTransition& transition) {
    KS_ASSERT_MAIN_THREAD();
    const WKSDisplayType displayType = transition.displayType();
    DisplayState& state = stateForDisplayType(displayType);
    // Only the call that empties the list goes on. With two open, ending the first just removes
    // it; ending the second publishes. A transition that was not listed posts nothing.
    if (std::erase(state.openTransitions, &transition) == 0 || !state.openTransitions.empty()) {
        return;
    }
    // The layout goes out before the did-end notification, so whoever hears of the end can already
    // read the new layout.
    publish(displayType);
    NotificationCenter::defaultCenter()->post(std::string(WKDisplayLayoutTransitionDidEndNotification),
                                              WKSDisplayTypeNumber::forDisplayType(displayType));
}

bool WKDisplayLayoutPublisher::isTransitioningForDisplayType(WKSDisplayType displayType) const {
    KS_ASSERT_MAIN_THREAD();
    // Looks up without stateForDisplayType, which would add an entry; a display never seen is
    // simply not in transition.
    auto found = _displays.find(displayType);
    return found != _displays.end() && !found->second.openTransitions.empty();
}

void WKDisplayLayoutPublisher::flushLayoutForDisplayType(WKSDisplayType displayType) {
    KS_ASSERT_MAIN_THREAD();
    publish(displayType);
}

void WKDisplayLayoutPublisher::elementDidChange(const WKDisplayLayoutElement& element) {
    KS_ASSERT_MAIN_THREAD();
    DisplayState& state = stateForDisplayType(element.displayType());
    auto found = std::ranges::find(state.activeElements, &element, &ActiveElement::owner);
    if (found != state.activeElements.end()) {
        // Replaced in place, so an update keeps the element's rank among equal levels;
        // deactivating and activating it again moves it behind them.
        found->element = element.element();
    } else {
        state.activeElements.push_back(ActiveElement{&element, element.element()});
    }
    displayDidChange(element.displayType());
}

void WKDisplayLayoutPublisher::elementDidDeactivate(const WKDisplayLayoutElement& element) {
    KS_ASSERT_MAIN_THREAD();
    DisplayState& state = stateForDisplayType(element.displayType());
    if (std::erase_if(state.activeElements,
                      [&](const ActiveElement& active) { return active.owner == &element; }) > 0) {
        displayDidChange(element.displayType());
    }
}

// Answers the last published layout, without changes still being gathered. Not const, because the
// first question about a display creates its state.
std::shared_ptr<const WKDisplayLayout>
WKDisplayLayoutPublisher::layoutForDisplayType(WKSDisplayType displayType) {
    KS_ASSERT_MAIN_THREAD();
    return stateForDisplayType(displayType).published;
}

// Entries are never erased and std::map keeps references valid while others are added, so callers
// may hold the returned reference. A new entry starts with an empty layout, set without a
// notification, so publish() can dereference `published` unchecked.
WKDisplayLayoutPublisher::DisplayState&
WKDisplayLayoutPublisher::stateForDisplayType(WKSDisplayType displayType) {
    auto [found, inserted] = _displays.try_emplace(displayType);
    DisplayState& state = found->second;
    if (inserted) {
        state.published = std::make_shared<const WKDisplayLayout>(
            displayType, state.interfaceOrientation, state.backlightLevel, std::vector<std::string>{},
            std::vector<std::shared_ptr<const WKSDisplayLayoutElement>>{});
    }
    return state;
}

// The latest value given wins, and an unset one leaves the earlier in force: after one transition
// gives backlight 40, another beginning without a level keeps 40, and setting 80 on either makes
// it 80.
void WKDisplayLayoutPublisher::takeValuesOfTransition(DisplayState& state,
                                                      const WKDisplayLayoutTransition& transition) {
    addReason(state.transitionReasons, transition.transitionReason());
    if (auto orientation = transition.interfaceOrientation()) {
        state.interfaceOrientation = *orientation;
    }
    if (auto level = transition.backlightLevel()) {
        state.backlightLevel = *level;
    }
}

void WKDisplayLayoutPublisher::displayDidChange(WKSDisplayType displayType) {
    if (stateForDisplayType(displayType).openTransitions.empty()) {
        publish(displayType);
    }
}

void WKDisplayLayoutPublisher::publish(WKSDisplayType displayType) {
    DisplayState& state = stateForDisplayType(displayType);
    std::vector<ActiveElement> ordered = state.activeElements;
    // Ascending by level, and stable so that equal levels stay in activation order: A at 10, B at
    // 0 and C at 10 come out as B, A, C. Sorting a copy leaves the activation order in the state
    // intact.
    std::ranges::stable_sort(ordered, {},
                             [](const ActiveElement& active) { return active.element->level(); });
    std::vector<std::shared_ptr<const WKSDisplayLayoutElement>> elements;
    elements.reserve(ordered.size());
    for (const ActiveElement& active : ordered) {
        elements.push_back(active.element);
    }
    auto layout =
        std::make_shared<const WKDisplayLayout>(displayType, state.interfaceOrientation, state.backlightLevel,
                                                std::move(state.transitionReasons), std::move(elements));
    // A moved-from vector has no specified content, so it is cleared before the reasons of
    // transitions still open are put back. This happens even when the layout turns out unchanged
    // and nothing is posted.
    state.transitionReasons.clear();
    for (const WKDisplayLayoutTransition* transition : state.openTransitions) {
        addReason(state.transitionReasons, transition->transitionReason());
    }
    if (layout->hasSameContentAs(*state.published)) {
        return;
    }
    // Stored before posting, so an observer asking for the layout gets this one.
    state.published = layout;
    WKLogDisplayLayout().debug("Published %@", layout);
    NotificationCenter::defaultCenter()->post(std::string(WKDisplayLayoutDidUpdateNotification),
                                              WKSDisplayTypeNumber::forDisplayType(displayType));
}
