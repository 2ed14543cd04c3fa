/*
 * Drives a simulated download as a chain of delayed steps on the library's queue, each scheduling
 * the next until the steps run out and the library is told to install. Pause, resume, prioritize
 * and cancel enqueue private counterparts, which edit the state through _change: it works under
 * _mutex, compares before and after, and notifies once the lock is released. A generation number
 * ties a delayed step to the run that scheduled it, so a pause or cancel need not withdraw the
 * delay. The library is held weakly, and calls to it are skipped once it is gone.
 */
#include "welkin/WKApplicationPlaceholder.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKApplicationLibrary.h"

#include <functional>
#include <tuple>
#include <utility>

using State = WKApplicationPlaceholderInstallState;
using Phase = WKApplicationPlaceholderInstallPhase;

WKApplicationPlaceholder::WKApplicationPlaceholder(const PlaceholderProfile& profile,
                                                   std::shared_ptr<DispatchQueue> queue,
                                                   std::weak_ptr<WKApplicationLibrary> library)
    : _bundleIdentifier(profile.bundleIdentifier), _storeItemID(profile.storeItemID),
      _progressSteps(profile.progressSteps),
      _stepInterval(profile.stepInterval), _queue(std::move(queue)), _library(std::move(library)),
      _infoDictionary(profile.infoDictionary) {}

std::string WKApplicationPlaceholder::displayName() const {
    std::lock_guard lock(_mutex);
    return _infoDictionary[ApplicationProfile::kBundleDisplayNameKey].stringValue("");
}

Value WKApplicationPlaceholder::infoDictionary() const {
    std::lock_guard lock(_mutex);
    return _infoDictionary;
}

WKApplicationPlaceholderInstallState WKApplicationPlaceholder::installState() const {
    std::lock_guard lock(_mutex);
    return _installState;
}

WKApplicationPlaceholderInstallPhase WKApplicationPlaceholder::installPhase() const {
    std::lock_guard lock(_mutex);
    return _installPhase;
}

double WKApplicationPlaceholder::percentComplete() const {
    std::lock_guard lock(_mutex);
    return _percentComplete;
}

bool WKApplicationPlaceholder::isPrioritizable() const {
    std::lock_guard lock(_mutex);
    return _lock_isInDownloadPhase();
}

// Shares its condition with isPrioritizable and isCancellable, which is why _change announces the
// three flags together.
bool WKApplicationPlaceholder::isPausable() const {
    return isPrioritizable();
}

bool WKApplicationPlaceholder::isCancellable() const {
    return isPrioritizable();
}

// Uses the same _resume as resume(), so it changes nothing unless the download is paused; the log
// line is written either way.
void WKApplicationPlaceholder::prioritize() {
    WKLogAppLibrary().info("Prioritizing the download of %{public}@", _bundleIdentifier);
    _onQueue(&WKApplicationPlaceholder::_resume);
}

void WKApplicationPlaceholder::pause() {
    _onQueue(&WKApplicationPlaceholder::_pause);
}

void WKApplicationPlaceholder::resume() {
    _onQueue(&WKApplicationPlaceholder::_resume);
}

void WKApplicationPlaceholder::cancel() {
    _onQueue(&WKApplicationPlaceholder::_cancel);
}

void WKApplicationPlaceholder::addObserver(
    const std::shared_ptr<WKApplicationPlaceholderObserver>& observer) {
    _observers.add(observer);
}

void WKApplicationPlaceholder::removeObserver(const WKApplicationPlaceholderObserver* observer) {
    _observers.remove(observer);
}

// Only the bundle identifier counts, in line with hash(), so two downloads of one application at
// different progress are equal.
bool WKApplicationPlaceholder::isEqual(const Object& other) const {
    const auto* placeholder = dynamic_cast<const WKApplicationPlaceholder*>(&other);
    return placeholder != nullptr && placeholder->_bundleIdentifier == _bundleIdentifier;
}

std::size_t WKApplicationPlaceholder::hash() const {
    return std::hash<std::string>()(_bundleIdentifier);
}

std::string WKApplicationPlaceholder::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_bundleIdentifier, "bundleIdentifier");
    std::lock_guard lock(_mutex);
    builder.appendIntegerWithName(static_cast<std::int64_t>(_installState), "installState");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_installPhase), "installPhase");
    builder.appendDoubleWithName(_percentComplete, "percentComplete");
    return builder.build();
}

// The placeholder must already be owned by a shared_ptr, because _scheduleNextStep calls
// sharedFromThis; starting from the constructor would not work.
void WKApplicationPlaceholder::_start() {
    _scheduleNextStep();
}

// Leaves _nextStep and _generation alone, so a step already scheduled still counts. It bypasses
// _change, which does not compare the dictionary, and notifies even when the new one equals the
// old.
void WKApplicationPlaceholder::_setInfoDictionary(const Value& infoDictionary) {
    {
        std::lock_guard lock(_mutex);
        _infoDictionary = infoDictionary;
    }
    _notify(&WKApplicationPlaceholderObserver::placeholderDidChangeSignificantly);
}

bool WKApplicationPlaceholder::_isUsingNetwork() const {
    std::lock_guard lock(_mutex);
    return _lock_isDownloading();
}

bool WKApplicationPlaceholder::_lock_isDownloading() const {
    return _installPhase == Phase::Downloading &&
           (_installState == State::Waiting || _installState == State::Loading);
}

bool WKApplicationPlaceholder::_lock_isInDownloadPhase() const {
    return _installPhase == Phase::Downloading && _installState != State::Cancelled;
}

void WKApplicationPlaceholder::_scheduleNextStep() {
    std::uint64_t generation;
    {
        std::lock_guard lock(_mutex);
        generation = _generation;
    }
    // The delay holds a weak reference, so a pending step does not keep a dropped placeholder
    // alive.
    std::weak_ptr<WKApplicationPlaceholder> weakSelf = sharedFromThis<WKApplicationPlaceholder>();
    _queue->after(_stepInterval, [weakSelf, generation] {
        if (auto self = weakSelf.lock()) {
            self->_advance(generation);
        }
    });
}

// With progress steps 0.5 and 1 and an interval of 2 seconds, the fraction is 0.5 after 2 seconds
// and 1 after 4, the phase turns to Installing after 6, and the library is told after 8. Without
// any steps, the first call already moves to Installing.
void WKApplicationPlaceholder::_advance(std::uint64_t generation) {
    bool current = false;
    bool downloaded = false;
    _change([&] {
        // A step scheduled at generation 0 finds 1 after a pause, so it neither advances nor
        // schedules a successor. Without this check, a pause and resume within one interval would
        // leave two chains running.
        current = generation == _generation;
        if (!current) {
            return;
        }
        if (_nextStep < _progressSteps.size()) {
            _installState = State::Loading;
            _percentComplete = _progressSteps[_nextStep++];
        } else {
            downloaded = true;
            _installPhase = Phase::Installing;
            _percentComplete = 1;
        }
    });
    if (!current) {
        return;
    }
    if (!downloaded) {
        _scheduleNextStep();
        return;
    }
    WKLogAppLibrary().info("Installing the download of %{public}@", _bundleIdentifier);
    _tellLibraryNetworkUsageMayHaveChanged();
    std::weak_ptr<WKApplicationPlaceholder> weakSelf = sharedFromThis<WKApplicationPlaceholder>();
    // This delay carries no generation: _pause and _cancel do nothing outside the download phase,
    // so there is nothing left that could make it stale.
    _queue->after(_stepInterval, [weakSelf] {
        auto self = weakSelf.lock();
        if (auto library = self ? self->_library.lock() : nullptr) {
            library->_placeholderDidFinishInstalling(self);
        }
    });
}

void WKApplicationPlaceholder::_pause() {
    bool paused = false;
    _change([&] {
        // Tested inside the change so that the test and the edit happen under one lock. A second
        // pause finds the state Paused and leaves the generation as it is.
        paused = _lock_isDownloading();
        if (paused) {
            _installState = State::Paused;
            ++_generation;
        }
    });
    if (paused) {
        WKLogAppLibrary().info("Paused the download of %{public}@", _bundleIdentifier);
        _tellLibraryNetworkUsageMayHaveChanged();
    }
}

void WKApplicationPlaceholder::_resume() {
    bool resumed = false;
    _change([&] {
        resumed = _installState == State::Paused;
        if (resumed) {
            // _nextStep is 0 until a first step has been reported, so an early pause returns to
            // Waiting and a later one to Loading. The generation stays as the pause left it, and
            // the new step picks that value up after a full interval.
            _installState = _nextStep > 0 ? State::Loading : State::Waiting;
        }
    });
    if (resumed) {
        WKLogAppLibrary().info("Resumed the download of %{public}@", _bundleIdentifier);
        _scheduleNextStep();
        _tellLibraryNetworkUsageMayHaveChanged();
    }
}

void WKApplicationPlaceholder::_cancel() {
    bool cancelled = false;
    _change([&] {
        cancelled = _lock_isInDownloadPhase();
        if (cancelled) {
            _installState = State::Cancelled;
            ++_generation;
        }
    });
    if (!cancelled) {
        return;
    }
    WKLogAppLibrary().info("Cancelled the download of %{public}@", _bundleIdentifier);
    // The library hears of the cancellation itself here, in place of the network usage call that
    // pausing and resuming make.
    if (auto library = _library.lock()) {
        library->_placeholderWasCancelled(sharedFromThis<WKApplicationPlaceholder>());
    }
}

void WKApplicationPlaceholder::_onQueue(void (WKApplicationPlaceholder::*operation)()) {
    _queue->async([self = sharedFromThis<WKApplicationPlaceholder>(), operation] { ((*self).*operation)(); });
}

void WKApplicationPlaceholder::_tellLibraryNetworkUsageMayHaveChanged() {
    if (auto library = _library.lock()) {
        library->_placeholderNetworkUsageMayHaveChanged();
    }
}

// `change` runs with _mutex held, so it must not call the public queries, which lock it too.
// Observers are called after the release and may query freely. If the four compared values stay
// the same, as with a stale step, nobody is notified.
template <class Change> void WKApplicationPlaceholder::_change(Change&& change) {
    // What the observers hear of, read before and after the change.
    auto observable = [this] {
        return std::tuple(_installState, _installPhase, _percentComplete, _lock_isInDownloadPhase());
    };
    decltype(observable()) before;
    decltype(observable()) after;
    {
        std::lock_guard lock(_mutex);
        before = observable();
        change();
        after = observable();
    }
    using Observer = WKApplicationPlaceholderObserver;
    if (std::get<0>(before) != std::get<0>(after)) {
        _notify(&Observer::placeholderInstallStateDidChange);
    }
    if (std::get<1>(before) != std::get<1>(after)) {
        _notify(&Observer::placeholderInstallPhaseDidChange);
    }
    // When the last step has already reported 1, the move to Installing leaves the fraction
    // unchanged, and only the phase and the flags below are announced.
    if (std::get<2>(before) != std::get<2>(after)) {
        _notify(&Observer::placeholderPercentCompleteDidChange);
    }
    if (std::get<3>(before) != std::get<3>(after)) {
        _notify(&Observer::placeholderPrioritizableDidChange);
        _notify(&Observer::placeholderCancellabilityDidChange);
        _notify(&Observer::placeholderPausabilityDidChange);
    }
}

template <class Method> void WKApplicationPlaceholder::_notify(Method method) {
    auto self = sharedFromThis<WKApplicationPlaceholder>();
    _observers.enumerate([&](WKApplicationPlaceholderObserver& observer) { (observer.*method)(self); });
}
