#include "backlight/KSCompoundIdleTimer.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <algorithm>
#include <typeinfo>

std::shared_ptr<KSCompoundIdleTimer> KSCompoundIdleTimer::withTimers(const Timers& timers, bool copy) {
    Timers held;
    held.reserve(timers.size());
    for (const auto& timer : timers) {
        held.push_back(copy ? timer->copy() : timer);
    }
    std::shared_ptr<KSCompoundIdleTimer> compound(new KSCompoundIdleTimer(std::move(held)));
    for (const auto& timer : compound->_timers) {
        timer->setDelegate(compound);
    }
    return compound;
}

bool KSCompoundIdleTimer::isTimerCurrent(const KSIdleTimer& timer) const {
    return _currentTimerIdx < _timers.size() && _timers[_currentTimerIdx].get() == &timer;
}

std::shared_ptr<KSCompoundIdleTimerDelegate> KSCompoundIdleTimer::_compoundDelegate() const {
    return std::dynamic_pointer_cast<KSCompoundIdleTimerDelegate>(delegate());
}

void KSCompoundIdleTimer::reset() {
    KS_PARAMETER_ASSERT(!_timers.empty());
    const std::uint64_t from = _currentTimerIdx;
    if (from != 0) {
        if (const auto delegate = _compoundDelegate()) {
            delegate->compoundTimerWillMoveFromIndexToIndex(*this, from, 0);
        }
    }
    _currentTimerIdx = 0;
    _timers[0]->reset();
    if (from != 0) {
        if (const auto delegate = _compoundDelegate()) {
            delegate->compoundTimerDidMoveFromIndexToIndex(*this, from, 0);
        }
    }
}

bool KSCompoundIdleTimer::isEqualToTimer(const KSIdleTimer& other) const {
    if (&other == this) {
        return true;
    }
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    const auto& timers = static_cast<const KSCompoundIdleTimer&>(other)._timers;
    return std::equal(_timers.begin(), _timers.end(), timers.begin(), timers.end(),
                      [](const auto& a, const auto& b) { return a->isEqualToTimer(*b); });
}

std::shared_ptr<KSIdleTimer> KSCompoundIdleTimer::copy() const {
    return withTimers(_timers);
}

std::shared_ptr<KSIdleTimer> KSCompoundIdleTimer::idleTimerForExtension() const {
    Timers extended;
    extended.reserve(_timers.size());
    for (const auto& timer : _timers) {
        auto extension = timer->idleTimerForExtension();
        extended.push_back(extension ? std::move(extension) : timer->copy());
    }
    return withTimers(extended, false);
}

SWDescriptionBuilder KSCompoundIdleTimer::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array timers;
        for (std::size_t index = 0; index < _timers.size(); ++index) {
            std::string text = SWDescriptionBuilder::descriptionForObject(_timers[index]);
            if (index == _currentTimerIdx) {
                text += " <--ACTIVE";
            }
            timers.emplace_back(std::move(text));
        }
        builder.appendArraySectionWithNameSkipIfEmpty(timers, "timers", false);
    });
    return builder;
}

void KSCompoundIdleTimer::_forward(KSIdleTimer& timer, void (KSIdleTimerDelegate::*call)(KSIdleTimer&)) {
    if (!isTimerCurrent(timer)) {
        return;
    }
    if (const auto delegate = this->delegate()) {
        (delegate.get()->*call)(timer);
    }
}

void KSCompoundIdleTimer::idleTimerDidRefresh(KSIdleTimer& timer) {
    _forward(timer, &KSIdleTimerDelegate::idleTimerDidRefresh);
}

void KSCompoundIdleTimer::idleTimerDidReceiveUserEvent(KSIdleTimer& timer) {
    _forward(timer, &KSIdleTimerDelegate::idleTimerDidReceiveUserEvent);
}

void KSCompoundIdleTimer::idleTimerDidWarn(KSIdleTimer& timer) {
    _forward(timer, &KSIdleTimerDelegate::idleTimerDidWarn);
}

void KSCompoundIdleTimer::idleTimerDidExpire(KSIdleTimer& timer) {
    if (!isTimerCurrent(timer)) {
        return;
    }
    const std::uint64_t from = _currentTimerIdx;
    if (from + 1 >= _timers.size()) {
        _forward(timer, &KSIdleTimerDelegate::idleTimerDidExpire);
        return;
    }
    // Keep the compound alive through its delegate's reports.
    const auto self = sharedFromThis<KSCompoundIdleTimer>();
    if (const auto delegate = _compoundDelegate()) {
        delegate->compoundTimerWillMoveFromIndexToIndex(*this, from, from + 1);
    }
    if (const auto delegate = this->delegate()) {
        delegate->idleTimerDidExpire(timer);
    }
    _currentTimerIdx = from + 1;
    _timers[_currentTimerIdx]->reset();
    if (const auto delegate = _compoundDelegate()) {
        delegate->compoundTimerDidMoveFromIndexToIndex(*this, from, _currentTimerIdx);
    }
}
