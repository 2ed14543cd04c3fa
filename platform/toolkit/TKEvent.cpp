/*
 * Holds the touches and presses that are down, and picks out those of a view, window or
 * recognizer. The dispatcher adds and removes entries as input arrives; the queries return new
 * sets in the event's order and change nothing.
 */
#include "toolkit/TKEvent.h"

#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

const char* eventTypeName(TKEventType type) {
    switch (type) {
    case TKEventType::Touches:
        return "touches";
    case TKEventType::Motion:
        return "motion";
    case TKEventType::RemoteControl:
        return "remote control";
    case TKEventType::Presses:
        return "presses";
    }
    return "unknown";
}

// Keeps arrival order; adding an item that is already there leaves its place unchanged.
template <class Item>
void addOnce(std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Item>& item) {
    if (std::find(items.begin(), items.end(), item) == items.end()) {
        items.push_back(item);
    }
}

} // namespace

TKEvent::TKEvent(TKEventType type) : _type(type) {}

// A null view gives an empty set, and a touch that has no view is skipped.
TKTouchSet TKEvent::touchesForView(const std::shared_ptr<TKView>& view) const {
    TKTouchSet touches;
    std::copy_if(_touches.begin(), _touches.end(), std::back_inserter(touches), [&](const auto& touch) {
        return view && touch->view() && touch->view()->isDescendantOfView(view);
    });
    return touches;
}

// The null check matters: without it a null window would match the touches that have no window.
TKTouchSet TKEvent::touchesForWindow(const std::shared_ptr<TKWindow>& window) const {
    TKTouchSet touches;
    std::copy_if(_touches.begin(), _touches.end(), std::back_inserter(touches),
                 [&](const auto& touch) { return window && touch->window() == window; });
    return touches;
}

TKTouchSet
TKEvent::touchesForGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) const {
    TKTouchSet touches;
    if (recognizer) {
        // Starts from the event's touches, so one the recognizer still tracks but the event has
        // dropped is left out.
        const TKTouchSet& tracked = recognizer->_trackedTouches();
        std::copy_if(_touches.begin(), _touches.end(), std::back_inserter(touches), [&](const auto& touch) {
            return std::find(tracked.begin(), tracked.end(), touch) != tracked.end();
        });
    }
    return touches;
}

std::string TKEvent::description() const {
    return fmt::format("<TKEvent: {}; type = {}; touches = {}; presses = {}>", static_cast<const void*>(this),
                       eventTypeName(_type), _touches.size(), _presses.size());
}

void TKEvent::_addTouch(const std::shared_ptr<TKTouch>& touch) {
    addOnce(_touches, touch);
}

// Removing a touch that is not listed does nothing.
void TKEvent::_removeTouch(const std::shared_ptr<TKTouch>& touch) {
    std::erase(_touches, touch);
}

void TKEvent::_addPress(const std::shared_ptr<TKPress>& press) {
    addOnce(_presses, press);
}

void TKEvent::_removePress(const std::shared_ptr<TKPress>& press) {
    std::erase(_presses, press);
}
