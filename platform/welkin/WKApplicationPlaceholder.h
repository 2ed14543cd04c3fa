#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "welkin/WKApplicationPlaceholderObserver.h"
#include "welkin/WKApplicationProfile.h"
#include "welkin/WKLockedObserverList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DispatchQueue;
class WKApplicationLibrary;

enum class WKApplicationPlaceholderInstallState : std::int64_t {
    Waiting = 0, // nothing downloaded yet
    Loading = 1, // downloading
    Paused = 2,
    Cancelled = 3, // the download ended without installing
    Failed = 4,    // the simulated device's downloads do not fail
};

enum class WKApplicationPlaceholderInstallPhase : std::int64_t { Downloading = 0, Installing = 1 };

// One download of the application library: an application that is not
// installed yet (or a new version of one that is). The download runs on the
// library's queue and the clock: every step interval it reports the next
// fraction of its profile's progress steps; after the last one it installs
// (completed fraction 1) for one more interval, and then the library installs
// the application and drops the placeholder.
//
// Pausing, resuming, prioritizing and cancelling may be asked from any thread
// and take effect on the library's queue, where the observers hear of them.
// Two records of the same bundle identifier are equal. The queries are safe
// from any thread.
class WKApplicationPlaceholder final : public Object {
public:
    // A download from the store: the only kind the simulated device makes.
    static constexpr std::uint64_t kStoreInstallType = 1;

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    // "BundleDisplayName" of the info dictionary; empty when it has none.
    std::string displayName() const;
    // As the download's profile gives it.
    Value infoDictionary() const;
    std::uint64_t installType() const { return kStoreInstallType; }
    // The store's identifier of the application being downloaded; 0 when the profile gives none.
    int storeItemID() const { return _storeItemID; }

    WKApplicationPlaceholderInstallState installState() const;
    WKApplicationPlaceholderInstallPhase installPhase() const;
    // The completed fraction, from 0 to 1.
    double percentComplete() const;
    // The simulated device restricts no content.
    bool isRestricted() const { return false; }
    // Each is YES while the download downloads (paused or not) and was not cancelled.
    bool isPrioritizable() const;
    bool isPausable() const;
    bool isCancellable() const;

    // Resumes a paused download; the others already download at full speed.
    void prioritize();
    void pause();
    void resume();
    // Ends the download: the placeholder leaves the library without installing.
    void cancel();

    void addObserver(const std::shared_ptr<WKApplicationPlaceholderObserver>& observer);
    void removeObserver(const WKApplicationPlaceholderObserver* observer);

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    friend class WKApplicationLibrary;

    WKApplicationPlaceholder(const PlaceholderProfile& profile, std::shared_ptr<DispatchQueue> queue,
                             std::weak_ptr<WKApplicationLibrary> library);

    // The rest runs on the library's queue.
    void _start();
    // The download was added again: it keeps its progress and takes the new information.
    void _setInfoDictionary(const Value& infoDictionary);
    bool _isUsingNetwork() const;
    // Called with the lock held. Waiting or loading, in the download phase:
    bool _lock_isDownloading() const;
    // In the download phase (paused or not) and not cancelled:
    bool _lock_isInDownloadPhase() const;

    void _scheduleNextStep();
    void _advance(std::uint64_t generation);
    void _pause();
    void _resume();
    void _cancel();
    // Runs `operation` on the library's queue with the placeholder kept alive.
    void _onQueue(void (WKApplicationPlaceholder::*operation)());
    // Runs `change` under the lock, then tells the observers what it changed.
    template <class Change> void _change(Change&& change);
    template <class Method> void _notify(Method method);
    void _tellLibraryNetworkUsageMayHaveChanged();

    const std::string _bundleIdentifier;
    const int _storeItemID;
    const std::vector<double> _progressSteps;
    const TimeInterval _stepInterval;
    const std::shared_ptr<DispatchQueue> _queue;
    const std::weak_ptr<WKApplicationLibrary> _library;

    mutable std::mutex _mutex;
    Value _infoDictionary;
    WKApplicationPlaceholderInstallState _installState = WKApplicationPlaceholderInstallState::Waiting;
    WKApplicationPlaceholderInstallPhase _installPhase = WKApplicationPlaceholderInstallPhase::Downloading;
    double _percentComplete = 0;
    std::size_t _nextStep = 0;
    // Bumped by every pause and cancel, so that a step already scheduled does nothing.
    std::uint64_t _generation = 0;

    WKLockedObserverList<WKApplicationPlaceholderObserver> _observers;
};
