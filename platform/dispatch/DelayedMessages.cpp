/*
 * Keeps a list of pending requests, each paired with a one-shot run loop timer. Scheduling first
 * cancels an equal request, then records the new one and adds its timer; a request leaves the list
 * either when its timer fires or through cancelWhere, which also invalidates the timer.
 */
#include "dispatch/DelayedMessages.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"

#include <algorithm>
#include <iterator>

DelayedMessages::DelayedMessages(RunLoop& runLoop) : _runLoop(runLoop) {}

DelayedMessages::~DelayedMessages() {
    // The timer callbacks capture a raw `this`, so they must be stopped before the object goes
    // away.
    for (auto& request : _requests) {
        request.timer->invalidate();
    }
}

void DelayedMessages::performAfterDelay(const void* target, std::string message, Value argument,
                                        TimeInterval delay, std::function<void()> action) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(action != nullptr);
    cancelPreviousPerformRequests(target, message, argument);
    auto timer =
        RunLoopTimer::withTimeInterval(delay, false, [this, action = std::move(action)](RunLoopTimer& fired) {
            // Forgotten before the action runs, so the action sees no pending request for itself
            // and may schedule the same one again without cancelling the timer now firing.
            forget(fired);
            action();
        });
    _requests.push_back({target, std::move(message), std::move(argument), timer});
    _runLoop.addTimerForMode(std::move(timer), RunLoopMode::Default);
}

void DelayedMessages::cancelPreviousPerformRequests(const void* target, std::string_view message,
                                                    const Value& argument) {
    KS_ASSERT_MAIN_THREAD();
    cancelWhere([&](const Request& request) { return request.isFor(target, message, argument); });
}

void DelayedMessages::cancelAllPerformRequests(const void* target) {
    KS_ASSERT_MAIN_THREAD();
    cancelWhere([&](const Request& request) { return request.target == target; });
}

bool DelayedMessages::hasPendingRequest(const void* target, std::string_view message,
                                        const Value& argument) const {
    return std::any_of(_requests.begin(), _requests.end(),
                       [&](const Request& request) { return request.isFor(target, message, argument); });
}

void DelayedMessages::cancelWhere(const std::function<bool(const Request&)>& matches) {
    // Moves the matches to the tail in order: with A, B, C and B matching, the list becomes A, C
    // and `kept` points at B.
    auto kept = std::stable_partition(_requests.begin(), _requests.end(),
                                      [&](const Request& request) { return !matches(request); });
    std::vector<Request> cancelled(std::make_move_iterator(kept), std::make_move_iterator(_requests.end()));
    _requests.erase(kept, _requests.end());
    // The list is already consistent here, without the cancelled entries, whatever invalidating a
    // timer leads to.
    for (auto& request : cancelled) {
        request.timer->invalidate();
    }
}

void DelayedMessages::forget(const RunLoopTimer& fired) {
    std::erase_if(_requests, [&](const Request& request) { return request.timer.get() == &fired; });
}
