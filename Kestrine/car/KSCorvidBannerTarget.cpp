/*
 * Decides which banner the car screen shows and when it goes. Signals, elapsed timers, the end of
 * a sound, user actions and suspension changes all lead to _dequeueWithOptionsDismissReason, which
 * swaps the current context, its sound, its timers and its assertions in one go and then tells the
 * observer; invalidate() alone clears the current context by itself. The bits in _assertions hold
 * the banner up, and each timer or sound clears its own bit and asks again. Contexts set aside
 * wait in _pended and come before anything the sources offer.
 */
#include "car/KSCorvidBannerTarget.h"

#include "backlight/KSSoundController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidBannerItem.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "kestrineui/KSUIBannerTargetManager.h"

#include <algorithm>

namespace {

constexpr const char* kReplaceIntervalMessage = "_replaceIntervalElapsed:";
constexpr const char* kDismissIntervalMessage = "_dismissIntervalElapsed:";
constexpr const char* kKillIntervalMessage = "_killIntervalElapsed:";

// Scheduling and cancelling both build the argument here, so that a cancel names the same context
// object as the request it is meant for.
Value contextArgument(const std::shared_ptr<KSUIBannerContext>& context) {
    return Value(std::static_pointer_cast<Object>(context));
}

// Runs a banner's block with its context.
void runBlock(const KSUIBannerActionBlock& block, const std::shared_ptr<KSUIBannerContext>& context) {
    if (block) {
        block(context, nullptr);
    }
}

} // namespace

std::shared_ptr<KSCorvidBannerTarget>
KSCorvidBannerTarget::make(std::weak_ptr<KSUIBannerTargetManager> manager) {
    // Registration waits for the next main-queue turn and holds the target weakly: a target
    // dropped or invalidated before that turn is not registered.
    auto target = std::make_shared<KSCorvidBannerTarget>(std::move(manager));
    const std::weak_ptr<KSCorvidBannerTarget> weakTarget = target;
    DispatchQueue::main()->async([weakTarget] {
        const auto target = weakTarget.lock();
        const auto manager = target ? target->_manager.lock() : nullptr;
        if (manager && !target->_invalidated) {
            manager->_registerTargetImplementation(target);
        }
    });
    return target;
}

KSCorvidBannerTarget::~KSCorvidBannerTarget() {
    if (const auto manager = _manager.lock()) {
        manager->_unregisterTargetImplementation(this);
    }
    // The requests were scheduled with this object as their raw target pointer, so they are
    // withdrawn before it is gone.
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    _stopSound(_currentSound);
}

void KSCorvidBannerTarget::invalidate() {
    if (_invalidated) {
        return;
    }
    // The sources go first, so that their unregistering on the manager's report takes nothing down.
    _invalidated = true;
    _sources.clear();
    _pended.clear();
    if (const auto manager = _manager.lock()) {
        manager->_unregisterTargetImplementation(this);
    }
    // The local copy keeps the context alive while the member is cleared. The observer is told
    // last and already finds currentContext() empty.
    if (const auto current = _currentContext) {
        _cancelTimersForContext(current);
        _currentContext = nullptr;
        if (const auto observer = this->observer()) {
            observer->corvidBannerTargetDidChangeContextWithDismissReason(*this,
                                                                          KSCorvidBannerDismissReasonSystem);
        }
    }
}

// --- Sources

void KSCorvidBannerTarget::registerSource(const std::shared_ptr<KSUIBannerSource>& source) {
    // Null and already registered sources are ignored. Registering does not look for a banner; the
    // source's first signal does.
    if (source && std::find(_sources.begin(), _sources.end(), source) == _sources.end()) {
        _sources.push_back(source);
    }
}

void KSCorvidBannerTarget::unregisterSource(const std::shared_ptr<KSUIBannerSource>& source) {
    const auto found = std::find(_sources.begin(), _sources.end(), source);
    if (found == _sources.end()) {
        return;
    }
    // The source leaves the list before its banner is dismissed, or the dequeue that follows could
    // fetch its next item.
    _sources.erase(found);
    dismissCurrentBannerContextForSource(*source);
}

void KSCorvidBannerTarget::signalSource(const std::shared_ptr<KSUIBannerSource>&) {
    // Whichever source signals, the whole list is asked for the next banner. With options 0 the
    // current banner still has its say: it gives way when _assertions is 4 (dismiss interval), but
    // not when it is 6 (replace interval too).
    _dequeueWithOptionsDismissReason(0, KSCorvidBannerDismissReasonSystem);
}

std::shared_ptr<KSUIBannerContext>
KSCorvidBannerTarget::currentBannerContextForSource(const KSUIBannerSource& source) const {
    // The banner on screen comes before one set aside; among those set aside, the one waiting
    // longest is found.
    if (_currentContext && _currentContext->source().get() == &source) {
        return _currentContext;
    }
    const auto pended = std::find_if(_pended.begin(), _pended.end(),
                                     [&](const auto& context) { return context->source().get() == &source; });
    return pended != _pended.end() ? *pended : nullptr;
}

void KSCorvidBannerTarget::dismissCurrentBannerContextForSource(const KSUIBannerSource& source) {
    _dismissContextWithOptionsDismissReason(currentBannerContextForSource(source), kOptionForce,
                                            KSCorvidBannerDismissReasonSource);
}

// --- Suspension and pausing

void KSCorvidBannerTarget::setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent,
                                                                  const std::string& reason) {
    // The state is compared before and after the change, because only a transition has an effect.
    // Adding a second reason while one is in force, or removing one of two, does nothing further
    // unless it is the assistant's.
    const bool wasSuspended = isSuspended();
    const bool wasAssistant = isSuspendedForReason(KSCorvidNotificationSuspensionReasonAssistant);
    if (suspended) {
        _suspensionReasons.insert(reason);
    } else {
        _suspensionReasons.erase(reason);
    }
    const bool nowSuspended = isSuspended();
    const bool nowAssistant = isSuspendedForReason(KSCorvidNotificationSuspensionReasonAssistant);
    // The assistant's reason is handled apart and first, even if other reasons already suspend the
    // target, since a banner may have permission to stay up over the assistant.
    if (wasAssistant != nowAssistant) {
        if (_currentContext && cancellingCurrent) {
            noteContextCanceled(_currentContext);
        } else if (nowAssistant) {
            // A banner that may show over the assistant stays, with its timers.
            if (!_currentContext || !_currentContext->item()->canShowInAssistant()) {
                _dequeueWithOptionsDismissReason(kOptionForceAndPend, KSCorvidBannerDismissReasonSystem);
            }
        } else {
            _dequeueWithOptionsDismissReason(0, KSCorvidBannerDismissReasonSystem);
        }
        return;
    }
    if (wasSuspended == nowSuspended) {
        return;
    }
    // The reasons are already updated here, so on suspending the forced dismissal inside
    // noteContextCanceled finds no successor and leaves the screen empty.
    if (_currentContext && cancellingCurrent) {
        noteContextCanceled(_currentContext);
    } else {
        // Suspended: the current banner is set aside; resumed: those set aside come back first.
        _dequeueWithOptionsDismissReason(nowSuspended ? kOptionForceAndPend : 0,
                                         KSCorvidBannerDismissReasonSystem);
    }
}

void KSCorvidBannerTarget::setPausedForUserInteraction(bool paused) {
    if (paused == isPausedForUserInteraction()) {
        return;
    }
    if (paused) {
        // Without a banner there is nothing to hold, so the pause is not recorded. It also ends
        // with the banner, as a change of context resets _assertions.
        if (_currentContext) {
            _assertions |= kAssertionPausedForUserInteraction;
        }
        return;
    }
    // Timers keep running during a pause and clear their bits. If both intervals ran out
    // meanwhile, 16 was the last bit left, and the banner goes now; otherwise it stays for what
    // remains.
    _assertions &= ~kAssertionPausedForUserInteraction;
    _dequeueWithOptionsDismissReason(0, KSCorvidBannerDismissReasonSystem);
}

// --- What the user did

void KSCorvidBannerTarget::noteContextSelected(const std::shared_ptr<KSUIBannerContext>& context) {
    if (!context) {
        return;
    }
    runBlock(context->item()->action(), context);
    _dismissContextWithOptionsDismissReason(context, kOptionForce, KSCorvidBannerDismissReasonUser);
}

void KSCorvidBannerTarget::noteContextSubActionSelected(const std::shared_ptr<KSUIBannerContext>& context,
                                                        std::size_t index) {
    if (!context) {
        return;
    }
    const auto subActions = context->item()->subActions();
    // An index past the end runs no block, but the banner is still taken down: with two
    // sub-actions, index 2 merely dismisses.
    if (index < subActions.size()) {
        runBlock(subActions[index]->actionBlock(), context);
    }
    _dismissContextWithOptionsDismissReason(context, kOptionForce, KSCorvidBannerDismissReasonUser);
}

void KSCorvidBannerTarget::noteContextCanceled(const std::shared_ptr<KSUIBannerContext>& context) {
    if (!context) {
        return;
    }
    // Items of another kind have no ignore block to run and are just dismissed.
    if (const auto item = std::dynamic_pointer_cast<KSCorvidBannerItem>(context->item())) {
        runBlock(item->ignoreAction(), context);
    }
    _dismissContextWithOptionsDismissReason(context, kOptionForce, KSCorvidBannerDismissReasonUser);
}

// --- Choosing the banner

bool KSCorvidBannerTarget::_canDismissWithOptions(std::int64_t options) const {
    // Both force options override every assertion, and with no current banner there is nothing to
    // hold.
    if ((options & (kOptionForce | kOptionForceAndPend)) != 0 || !_currentContext) {
        return true;
    }
    std::int64_t holding = _assertions;
    // A replacement may cut the dismiss interval short. With _assertions at 4, plain dismissal is
    // refused but replacement is allowed; at 12 the sound bit, 8, still refuses both.
    if ((options & kOptionReplacement) != 0) {
        holding &= ~kAssertionDismissInterval;
    }
    return holding == 0;
}

bool KSCorvidBannerTarget::_canDequeueWithOptions(std::int64_t options) const {
    // Looking for a successor always counts as a replacement. Suspension comes first: not even a
    // force option brings up a new banner then.
    return !isSuspended() && _canDismissWithOptions(options | kOptionReplacement);
}

// Serves both to replace and to remove: it looks for a successor first, then settles whether the
// current banner may go without one. If neither is possible it returns with nothing changed.
void KSCorvidBannerTarget::_dequeueWithOptionsDismissReason(std::int64_t options, std::int32_t reason) {
    std::shared_ptr<KSUIBannerContext> next;
    if (_canDequeueWithOptions(options)) {
        if (!_pended.empty()) {
            next = _pended.front();
            _pended.erase(_pended.begin());
        } else {
            next = KSUIBannerContextDequeue(*this, _sources, [](const KSUIBannerItem&) { return true; });
        }
    }
    if (next && next == _currentContext) {
        return;
    }
    // With no successor, the options are tested as given, without the replacement allowance. After
    // 4 s _assertions is 4, so a banner with nothing waiting behind it stays; after 10 s it is 0
    // and the screen empties.
    if (!next && (!_currentContext || !_canDismissWithOptions(options))) {
        return;
    }
    const auto previous = _currentContext;
    const auto previousSound = _currentSound;
    _currentContext = next;
    _currentSound = next ? next->item()->sound() : nullptr;
    // All holds belong to one banner, so a pause or a sound of the previous one must not carry
    // over to the next.
    _assertions = 0;
    if (previous) {
        // Those set aside queue up in order. One that comes back later is treated as new, with
        // fresh intervals and its sound played again.
        if ((options & kOptionForceAndPend) != 0) {
            _pended.push_back(previous);
        }
        _cancelTimersForContext(previous);
    }
    _stopSound(previousSound);
    if (next) {
        // A sticky banner gets no timers, not even the 900 s one. Its bit is not cleared while it
        // is up, so it takes a force option to remove it.
        if (next->item()->isSticky()) {
            _assertions |= kAssertionSticky;
        } else {
            _assertions |= kAssertionReplaceInterval | kAssertionDismissInterval;
            _scheduleTimersForContext(next);
        }
        // Has to follow the reset above: it reads _currentSound and adds its own bit to
        // _assertions.
        _playSoundForContext(next);
    }
    // The observer comes last, when context, timers and sound are all in their new state. If
    // nothing was up before, it gets reason None whatever was passed in.
    if (const auto observer = this->observer()) {
        observer->corvidBannerTargetDidChangeContextWithDismissReason(
            *this, previous ? reason : KSCorvidBannerDismissReasonNone);
    }
}

void KSCorvidBannerTarget::_dismissContextWithOptionsDismissReason(
    const std::shared_ptr<KSUIBannerContext>& context, std::int64_t options, std::int32_t reason) {
    if (!context) {
        return;
    }
    // A context set aside is dropped without a report to the observer. For the current one the
    // options decide, so with 0 it may well stay.
    std::erase(_pended, context);
    if (context == _currentContext) {
        _dequeueWithOptionsDismissReason(options, reason);
    }
}

// --- Timers and the sound

void KSCorvidBannerTarget::_scheduleTimersForContext(const std::shared_ptr<KSUIBannerContext>& context) {
    DelayedMessages& messages = RunLoop::main().delayedMessages();
    const std::weak_ptr<KSCorvidBannerTarget> weakSelf = sharedFromThis<KSCorvidBannerTarget>();
    const std::weak_ptr<KSUIBannerContext> weakContext = context;
    // Builds the block for one interval; it holds target and context weakly, and does nothing if
    // either is gone. All three delays count from the moment the banner goes up.
    const auto elapsed = [weakSelf, weakContext](std::int64_t assertion) {
        return [weakSelf, weakContext, assertion] {
            const auto self = weakSelf.lock();
            const auto context = weakContext.lock();
            if (self && context) {
                self->_intervalElapsed(context, assertion);
            }
        };
    };
    messages.performAfterDelay(this, kReplaceIntervalMessage, contextArgument(context), kReplaceInterval,
                               elapsed(kAssertionReplaceInterval));
    messages.performAfterDelay(this, kDismissIntervalMessage, contextArgument(context), kDismissInterval,
                               elapsed(kAssertionDismissInterval));
    // However the banner is held, it goes after 900 s.
    messages.performAfterDelay(this, kKillIntervalMessage, contextArgument(context), kKillInterval,
                               elapsed(0));
}

void KSCorvidBannerTarget::_cancelTimersForContext(const std::shared_ptr<KSUIBannerContext>& context) {
    DelayedMessages& messages = RunLoop::main().delayedMessages();
    for (const char* message : {kReplaceIntervalMessage, kDismissIntervalMessage, kKillIntervalMessage}) {
        messages.cancelPreviousPerformRequests(this, message, contextArgument(context));
    }
}

void KSCorvidBannerTarget::_intervalElapsed(const std::shared_ptr<KSUIBannerContext>& context,
                                            std::int64_t assertion) {
    // An assertion of 0 stands for the 900 s limit, which forces the banner down instead of
    // clearing a bit.
    if (assertion == 0) {
        _dismissContextWithOptionsDismissReason(context, kOptionForce, KSCorvidBannerDismissReasonSystem);
        return;
    }
    if (context != _currentContext) {
        return;
    }
    // At 4 s this turns 6 into 4, and a waiting banner may step in; at 10 s it turns 4 into 0, and
    // the banner goes even without a successor.
    _assertions &= ~assertion;
    _dequeueWithOptionsDismissReason(0, KSCorvidBannerDismissReasonSystem);
}

void KSCorvidBannerTarget::_playSoundForContext(const std::shared_ptr<KSUIBannerContext>& context) {
    KSLogSound().info("Play sound for Roadlink KSUIBannerItem: %@", context->item()->description());
    if (!_currentSound) {
        return;
    }
    const std::weak_ptr<KSCorvidBannerTarget> weakSelf = sharedFromThis<KSCorvidBannerTarget>();
    const std::weak_ptr<KSUIBannerContext> weakContext = context;
    const bool playing = KSShellServices::current().backlight().soundController()->playSoundEnvironmentsCompletion(
        _currentSound, KSSoundEnvironmentCar, [weakSelf, weakContext] {
            const auto self = weakSelf.lock();
            const auto context = weakContext.lock();
            // A completion that arrives after the banner has changed must not clear the sound bit
            // of its successor.
            if (!self || !context || context != self->_currentContext) {
                return;
            }
            self->_assertions &= ~kAssertionSound;
            // Options 0 let the other holds count: a sound ending at 6 s leaves the dismiss
            // interval, one ending at 12 s takes the banner down.
            self->_dismissContextWithOptionsDismissReason(context, 0, KSCorvidBannerDismissReasonSystem);
        });
    // The bit is set only if the sound really started, as otherwise the banner would wait for an
    // ending that may not come.
    if (playing) {
        _assertions |= kAssertionSound;
    }
}

void KSCorvidBannerTarget::_stopSound(const std::shared_ptr<KSUISound>& sound) {
    if (sound) {
        KSShellServices::current().backlight().soundController()->stopSound(sound);
    }
}
