/*
 * Keeps the table of views and their recognizers, and decides which of the competing gestures goes
 * ahead. Recognizers join _active through _activate and ask for a decision through
 * _setNeedsProcessing, which runs _process at once, or only leaves a flag while a Batch is open or
 * a round is running. A round decides requests until none moves, tells the event dispatcher, then
 * resets finished recognizers. The loops walk copies of _active, since the delegates and actions
 * they reach may change it.
 */
#include "toolkit/TKGestureEnvironment.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKView.h"

#include <algorithm>

std::shared_ptr<TKGestureEnvironment> TKGestureEnvironment::sharedInstance() {
    return SharedInstance<TKGestureEnvironment>::get([] { return std::make_shared<TKGestureEnvironment>(); });
}

std::shared_ptr<TKGestureEnvironment> TKGestureEnvironment::sharedInstanceIfExists() {
    return SharedInstance<TKGestureEnvironment>::ifExists();
}

// --- Attachments

void TKGestureEnvironment::addGestureRecognizerToView(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                      const std::shared_ptr<TKView>& view) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(recognizer != nullptr && view != nullptr);
    if (recognizer->view() == view) {
        return;
    }
    if (std::shared_ptr<TKView> oldView = recognizer->view()) {
        removeGestureRecognizerFromView(recognizer, oldView);
    }
    // An expired key keeps its place in the map, so the entry is dropped here to release the
    // recognizers of a view that is gone.
    std::erase_if(_attachments, [](const auto& entry) { return entry.first.expired(); });
    _attachments[view].push_back(recognizer);
    // Comes after the table is changed: _setView abandons the gesture and settles the arena, and
    // actions run by that may look at the table.
    recognizer->_setView(view);
}

void TKGestureEnvironment::removeGestureRecognizerFromView(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKView>& view) {
    KS_ASSERT_MAIN_THREAD();
    if (!recognizer || !view || recognizer->view() != view) {
        return;
    }
    auto entry = _attachments.find(view);
    if (entry != _attachments.end()) {
        std::erase(entry->second, recognizer);
        if (entry->second.empty()) {
            _attachments.erase(entry);
        }
    }
    recognizer->_setView(nullptr);
}

std::vector<std::shared_ptr<TKGestureRecognizer>>
TKGestureEnvironment::gestureRecognizersOfView(const std::shared_ptr<TKView>& view) const {
    auto entry = _attachments.find(view);
    return entry == _attachments.end() ? std::vector<std::shared_ptr<TKGestureRecognizer>>{} : entry->second;
}

// --- The arena

TKGestureEnvironment::Batch::Batch() : _environment(TKGestureEnvironment::sharedInstance()) {
    ++_environment->_batchDepth;
}

TKGestureEnvironment::Batch::~Batch() {
    // With two nested batches the inner one takes the depth from 2 to 1 and _process only sets the
    // flag; the outer one reaches 0 and settles.
    --_environment->_batchDepth;
    _environment->_process();
}

void TKGestureEnvironment::_activate(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (std::find(_active.begin(), _active.end(), recognizer) == _active.end()) {
        _active.push_back(recognizer);
    }
}

void TKGestureEnvironment::_setNeedsProcessing() {
    _needsProcessing = true;
    _process();
}

// Settles until nothing moves: actions and views may change states again.
void TKGestureEnvironment::_process() {
    // A request made by an action during a round ends here; the flag makes the loop below go round
    // again instead of recursing.
    if (_batchDepth > 0 || _processing) {
        _needsProcessing = true;
        return;
    }
    _processing = true;
    do {
        _needsProcessing = false;
        while (_settleRequests()) {
        }
        if (std::shared_ptr<TKEventDispatcher> dispatcher = TKEventDispatcher::sharedInstanceIfExists()) {
            dispatcher->_gestureStatesDidChange();
        }
        // Resets wait until no request moves, because a reset recognizer leaves the arena and
        // those that depend on its outcome could no longer see it.
        _resetFinishedRecognizers();
    } while (_needsProcessing);
    _processing = false;
}

// One pass over the pending requests; answers whether any was decided.
bool TKGestureEnvironment::_settleRequests() {
    bool decided = false;
    const std::vector<std::shared_ptr<TKGestureRecognizer>> active = _active;
    for (const auto& recognizer : active) {
        // Checked for the state at this moment, as a decision earlier in the same pass may have
        // failed this recognizer.
        if (!recognizer->_requestedState() || recognizer->state() != TKGestureRecognizerState::Possible) {
            continue;
        }
        switch (_decide(recognizer)) {
        case Decision::Wait:
            break;
        case Decision::Fail:
            recognizer->_fail();
            decided = true;
            break;
        case Decision::Grant:
            recognizer->_grantRequestedState();
            _failRecognizersPreventedBy(recognizer);
            decided = true;
            break;
        }
    }
    return decided;
}

TKGestureEnvironment::Decision
TKGestureEnvironment::_decide(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const std::vector<std::shared_ptr<TKGestureRecognizer>> active = _active;
    // Failure is looked for in the whole arena before waiting: if one required recognizer has
    // recognized and another is still possible, the answer is Fail, not Wait.
    for (const auto& other : active) {
        if (other != recognizer && other->_hasRecognized() &&
            (recognizer->_requiresFailureOf(other) || other->_prevents(recognizer))) {
            return Decision::Fail;
        }
    }
    for (const auto& other : active) {
        if (other != recognizer && other->state() == TKGestureRecognizerState::Possible &&
            recognizer->_requiresFailureOf(other)) {
            return Decision::Wait;
        }
    }
    // The delegate is asked last, so a recognizer that has to wait does not trouble it yet.
    return recognizer->_shouldBegin() ? Decision::Grant : Decision::Fail;
}

void TKGestureEnvironment::_failRecognizersPreventedBy(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // An action sent by the grant may have cancelled the gesture, which then takes nothing from
    // the others.
    if (!recognizer->_hasRecognized()) {
        return;
    }
    const std::vector<std::shared_ptr<TKGestureRecognizer>> active = _active;
    for (const auto& other : active) {
        if (other != recognizer && other->state() == TKGestureRecognizerState::Possible &&
            recognizer->_prevents(other)) {
            other->_fail();
        }
    }
}

void TKGestureEnvironment::_resetFinishedRecognizers() {
    const std::vector<std::shared_ptr<TKGestureRecognizer>> active = _active;
    for (const auto& recognizer : active) {
        // An ended recognizer with a finger still down stays, and so goes on blocking its rivals.
        if (recognizer->_hasFinished() && !recognizer->_hasInputDown()) {
            // Removed first, so that a reset() that makes a new request can join the arena again.
            std::erase(_active, recognizer);
            recognizer->_resetForNextGesture();
        }
    }
}
