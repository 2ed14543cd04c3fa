/*
 * Runs callbacks once when a client's connection ends, or at once if they are added after that.
 */
#include "ControlClient.h"

#include <utility>

void ControlClient::whenGone(std::function<void()> action) {
    if (_ended) {
        action();
        return;
    }
    _goneActions.push_back(std::move(action));
}

void ControlClient::end() {
    if (_ended) {
        return;
    }
    // Set before the actions run, so that an action calling end() returns at once and one calling
    // whenGone() has its new action run directly.
    _ended = true;
    for (auto& action : std::exchange(_goneActions, {})) {
        action();
    }
}
