/*
 * Keeps the lists of installed applications and running downloads, and reports their changes to
 * observers. The public change calls wrap their arguments in a closure and send it to one serial
 * queue, where a private counterpart checks the request, edits the lists and then notifies.
 * Queries may come from other threads, so the lists are guarded by a mutex that is released before
 * observers are called. While pre-install clients are still working on one change, later ones wait
 * in a deque and run afterwards in order. A finished download leaves the placeholder list first
 * and then goes through the same install or update steps as a direct request.
 */
#include "welkin/WKApplicationLibrary.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWBundle.h"
#include "welkin/WKHostedDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {

using Observer = WKApplicationLibraryObserver;

// Where a downloaded application keeps its data: the rule of the device profiles.

// The process-wide record factory, dropped with the singletons so that each test starts without one.
class ApplicationInfoFactoryHolder {
public:
    // May hold an empty function; withDeviceApplications then falls back to plain
    // WKApplicationInfo records.
    WKApplicationLibrary::ApplicationInfoFactory factory;
};

// Works on both the application and the placeholder list. The result is an iterator into the list,
// so callers hold _mutex from this search until they have finished with the iterator.
template <class Records> auto findByBundleIdentifier(Records& records, std::string_view bundleIdentifier) {
    return std::ranges::find_if(
        records, [&](const auto& record) { return record->bundleIdentifier() == bundleIdentifier; });
}

} // namespace

Logger& WKLogAppLibrary() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "AppLibrary");
    return logger;
}

std::shared_ptr<WKApplicationLibrary> WKApplicationLibrary::sharedInstance() {
    return SharedInstance<WKApplicationLibrary>::get(
        [] { return withDeviceApplications(*WKHostedDevice::current()->applications()); });
}

std::shared_ptr<WKApplicationLibrary> WKApplicationLibrary::sharedInstanceIfExists() {
    return SharedInstance<WKApplicationLibrary>::ifExists();
}

// Fills the lists directly on the calling thread instead of going through the queue. No observer
// can be registered yet, so nothing is announced.
std::shared_ptr<WKApplicationLibrary>
WKApplicationLibrary::withDeviceApplications(const WKDeviceApplications& profile) {
    // Asks only for an existing holder, so making a library does not create one as a side effect.
    std::shared_ptr<ApplicationInfoFactoryHolder> holder =
        SharedInstance<ApplicationInfoFactoryHolder>::ifExists();
    ApplicationInfoFactory factory =
        holder && holder->factory ? holder->factory : [](const ApplicationProfile& record) {
            return std::make_shared<WKApplicationInfo>(record);
        };
    // The constructor is private, so make_shared cannot reach it. The shared_ptr must own the
    // library before the loops run, because _makePlaceholder calls sharedFromThis.
    std::shared_ptr<WKApplicationLibrary> library(new WKApplicationLibrary(std::move(factory)));
    for (const ApplicationProfile& application : profile.applications) {
        std::optional<std::string> refusal = _refusalForApplication(application);
        // The first entry for an identifier wins and later ones are left out. The check is skipped
        // for an entry already refused, so the log keeps the first reason.
        if (!refusal && library->installedApplicationWithBundleIdentifier(application.bundleIdentifier)) {
            refusal = "it is listed twice";
        }
        if (refusal) {
            WKLogAppLibrary().error("Leaving out the application %{public}@: %{public}@",
                                    application.bundleIdentifier, *refusal);
            continue;
        }
        library->_applications.push_back(library->_makeApplicationInfo(application));
    }
    for (const PlaceholderProfile& placeholder : profile.placeholders) {
        std::optional<std::string> refusal = _refusalForPlaceholder(placeholder);
        if (!refusal && library->placeholderWithBundleIdentifier(placeholder.bundleIdentifier)) {
            refusal = "it is listed twice";
        }
        if (refusal) {
            WKLogAppLibrary().error("Leaving out the download of %{public}@: %{public}@",
                                    placeholder.bundleIdentifier, *refusal);
            continue;
        }
        library->_placeholders.push_back(library->_makePlaceholder(placeholder));
    }
    // Downloads start only once all of them are listed. A placeholder that reported its end before
    // being listed would be ignored, since _removePlaceholder would not find it.
    for (const auto& placeholder : library->_placeholders) {
        placeholder->_start();
    }
    library->_usingNetwork = !library->_placeholders.empty();
    return library;
}

// Creates the holder on first use and replaces the factory on later calls. Passing an empty
// function brings back the default records.
void WKApplicationLibrary::setApplicationInfoFactory(ApplicationInfoFactory factory) {
    KS_ASSERT_MAIN_THREAD();
    SharedInstance<ApplicationInfoFactoryHolder>::get([] {
        return std::make_shared<ApplicationInfoFactoryHolder>();
    })->factory = std::move(factory);
}

WKApplicationLibrary::WKApplicationLibrary(ApplicationInfoFactory factory)
    : _applicationInfoFactory(std::move(factory)),
      _queue(DispatchQueue::serial("com.orvane.welkin.applicationlibrary")) {}

// Returns a copy of the list, so a caller can iterate over it while the queue goes on changing the
// original. The records themselves are shared, not copied.
std::vector<std::shared_ptr<WKApplicationInfo>> WKApplicationLibrary::allInstalledApplications() const {
    std::lock_guard lock(_mutex);
    return _applications;
}

// Gives null when nothing matches. It takes _mutex, which is not recursive, so code that already
// holds the lock must search with findByBundleIdentifier instead.
std::shared_ptr<WKApplicationInfo>
WKApplicationLibrary::installedApplicationWithBundleIdentifier(std::string_view bundleIdentifier) const {
    std::lock_guard lock(_mutex);
    auto found = findByBundleIdentifier(_applications, bundleIdentifier);
    return found == _applications.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<WKApplicationPlaceholder>> WKApplicationLibrary::allPlaceholders() const {
    std::lock_guard lock(_mutex);
    return _placeholders;
}

std::shared_ptr<WKApplicationPlaceholder>
WKApplicationLibrary::placeholderWithBundleIdentifier(std::string_view bundleIdentifier) const {
    std::lock_guard lock(_mutex);
    auto found = findByBundleIdentifier(_placeholders, bundleIdentifier);
    return found == _placeholders.end() ? nullptr : *found;
}

void WKApplicationLibrary::uninstallApplicationWithOptionsCompletion(const std::string& bundleIdentifier,
                                                                     const Value& options,
                                                                     UninstallCompletion completion) {
    // Read on the calling thread, so the queued change carries a plain bool rather than the
    // options. The flag affects only the log line, not whether the uninstall is allowed.
    const bool userInitiated = options[WKApplicationLibraryUninstallOptionUserInitiatedKey].boolValue(false);
    _onQueue(
        [bundleIdentifier, userInitiated, completion = std::move(completion)](WKApplicationLibrary& library) {
            library._uninstallApplication(bundleIdentifier, userInitiated, completion);
        });
}

// Goes straight to the observer list without passing through the queue. An observer added just
// after installApplication returns may therefore still hear of that installation.
void WKApplicationLibrary::addObserver(const std::shared_ptr<WKApplicationLibraryObserver>& observer) {
    _observers.add(observer);
}

void WKApplicationLibrary::removeObserver(const WKApplicationLibraryObserver* observer) {
    _observers.remove(observer);
}

// Returns before anything is installed. The profile is moved into the closure because the change
// may run long after the caller has gone on, and a refusal shows up only in the log.
void WKApplicationLibrary::installApplication(ApplicationProfile profile) {
    _onQueue([profile = std::move(profile)](WKApplicationLibrary& library) {
        library._installApplication(profile);
    });
}

void WKApplicationLibrary::updateApplication(ApplicationProfile profile) {
    _onQueue([profile = std::move(profile)](WKApplicationLibrary& library) {
        library._updateApplication(profile);
    });
}

void WKApplicationLibrary::removeApplication(std::string bundleIdentifier) {
    _onQueue([bundleIdentifier = std::move(bundleIdentifier)](WKApplicationLibrary& library) {
        if (library._takeAwayApplication(bundleIdentifier,
                                         &Observer::applicationLibraryDidRemoveApplications)) {
            WKLogAppLibrary().info("Removed %{public}@", bundleIdentifier);
        } else {
            WKLogAppLibrary().error("Refusing to remove %{public}@: it is not installed", bundleIdentifier);
        }
    });
}

// Drops the record exactly as removeApplication does. Only the reported operation differs, and
// nothing here touches the application's data.
void WKApplicationLibrary::demoteApplication(std::string bundleIdentifier) {
    _onQueue([bundleIdentifier = std::move(bundleIdentifier)](WKApplicationLibrary& library) {
        if (library._takeAwayApplication(bundleIdentifier,
                                         &Observer::applicationLibraryDidDemoteApplications)) {
            WKLogAppLibrary().info("Demoted %{public}@", bundleIdentifier);
        } else {
            WKLogAppLibrary().error("Refusing to demote %{public}@: it is not installed", bundleIdentifier);
        }
    });
}

void WKApplicationLibrary::addPlaceholder(PlaceholderProfile profile) {
    _onQueue(
        [profile = std::move(profile)](WKApplicationLibrary& library) { library._addPlaceholder(profile); });
}

// Gives the reason for refusing, or nullopt when the profile is acceptable. Whether the
// application is already installed is left to the callers, since installing and updating need
// opposite answers.
std::optional<std::string> WKApplicationLibrary::_refusalForApplication(const ApplicationProfile& profile) {
    if (!ApplicationProfile::isSafeBundleIdentifier(profile.bundleIdentifier)) {
        return "the bundle identifier is empty or not safe";
    }
    // The profile carries its type as a plain int, so the range is checked before a record is
    // made. A type of 3 is refused with "its type 3 is none of 0, 1 and 2".
    if (profile.type < static_cast<int>(WKApplicationType::Internal) ||
        profile.type > static_cast<int>(WKApplicationType::User)) {
        return "its type " + std::to_string(profile.type) + " is none of 0, 1 and 2";
    }
    return std::nullopt;
}

std::optional<std::string> WKApplicationLibrary::_refusalForPlaceholder(const PlaceholderProfile& profile) {
    if (!ApplicationProfile::isSafeBundleIdentifier(profile.bundleIdentifier)) {
        return "the bundle identifier is empty or not safe";
    }
    // The finiteness test is needed beside the comparison: NaN <= 0 is false and infinity is
    // positive, so both would otherwise pass.
    if (!std::isfinite(profile.stepInterval) || profile.stepInterval <= 0) {
        return "its step interval is not a positive number of seconds";
    }
    double previous = 0;
    for (double step : profile.progressSteps) {
        // Written as a negated condition so that NaN, for which each comparison is false, is
        // refused too. Equal neighbours are allowed: 0.2, 0.5, 0.5, 1 passes, while 0.5, 0.4 fails
        // at 0.4 because previous is 0.5. An empty list passes.
        if (!(step >= previous && step <= 1)) {
            return "its progress steps are not fractions from 0 to 1 in increasing order";
        }
        previous = step;
    }
    return std::nullopt;
}

// The factory chooses the class of the record, and _parseFromBundle then fills it in, so a
// subclass gets the same parsing. The factory must not return null. A profile without a bundle
// path is parsed with a null bundle.
std::shared_ptr<WKApplicationInfo>
WKApplicationLibrary::_makeApplicationInfo(const ApplicationProfile& profile) const {
    std::shared_ptr<WKApplicationInfo> info = _applicationInfoFactory(profile);
    KS_CONDITION_ASSERT(info != nullptr);
    info->_parseFromBundle(
        profile, profile.bundlePath.empty()
                     ? nullptr
                     : SWBundle::bundleWithPathInfoDictionary(profile.bundlePath, profile.infoDictionary));
    return info;
}

// The placeholder is given the library's own queue, so its work can be serialised with the
// library's changes. The caller still has to list it and then start it.
std::shared_ptr<WKApplicationPlaceholder>
WKApplicationLibrary::_makePlaceholder(const PlaceholderProfile& profile) {
    return std::shared_ptr<WKApplicationPlaceholder>(
        new WKApplicationPlaceholder(profile, _queue, sharedFromThis<WKApplicationLibrary>()));
}

// The closure holds a strong reference, which keeps the library alive until the change has run. It
// is mutable so that the change can be moved onwards instead of copied.
void WKApplicationLibrary::_onQueue(Change change) {
    _queue->async([self = sharedFromThis<WKApplicationLibrary>(), change = std::move(change)]() mutable {
        self->_runOrHoldChange(std::move(change));
    });
}

// Must run on the queue: _holdingChanges and _heldChanges have no lock and rely on that. Changes
// are appended at the back and taken from the front, which keeps their order.
void WKApplicationLibrary::_runOrHoldChange(Change change) {
    if (_holdingChanges) {
        _heldChanges.push_back(std::move(change));
        return;
    }
    change(*this);
}

// Skips pre-install clients, so an observer that is also such a client hears nothing through this
// path, including news of placeholders and network usage. Call it without holding _mutex, because
// observers may query the library.
template <class Call> void WKApplicationLibrary::_notify(Call&& call) {
    auto self = sharedFromThis<WKApplicationLibrary>();
    _observers.enumerate([&](Observer& observer) {
        if (!dynamic_cast<WKApplicationLibraryPreInstallClient*>(&observer)) {
            call(observer, self);
        }
    });
}

// The clients are gathered before any is called, because the count must be complete first.
// Otherwise a client that completes immediately could bring it to zero while others are still
// untold. Each client has to call its completion, as later changes stay held until the last one
// does.
void WKApplicationLibrary::_notifyPreInstallClientsFirst(const ClientCall& tellClient, ObserverCall tellOthers) {
    auto self = sharedFromThis<WKApplicationLibrary>();
    std::vector<std::shared_ptr<WKApplicationLibraryPreInstallClient>> clients;
    _observers.enumerate([&](Observer& observer) {
        if (auto* client = dynamic_cast<WKApplicationLibraryPreInstallClient*>(&observer)) {
            // Builds a shared_ptr that points at the client interface but shares ownership with
            // the whole object, keeping the client alive through the calls below. The cast to a
            // reference throws if the observer is not an Object.
            clients.emplace_back(dynamic_cast<Object&>(observer).shared_from_this(), client);
        }
    });
    if (clients.empty()) {
        _notify(tellOthers);
        return;
    }
    // The last completion lets the others hear, on the queue, and then the
    // changes that came meanwhile run in their order.
    _holdingChanges = true;
    // Shared by all the completions, which outlive this call and may arrive on different threads.
    // With two clients, remaining starts at 2; the first completion lowers it to 1 and returns,
    // and the second reaches 0 and goes on.
    struct Pending {
        std::mutex mutex;
        std::size_t remaining;
    };
    auto pending = std::make_shared<Pending>();
    pending->remaining = clients.size();
    for (const auto& client : clients) {
        // One flag for each client, so a completion called twice counts once. Without it, one
        // client could use up the count of another that is still working.
        auto called = std::make_shared<std::atomic<bool>>(false);
        tellClient(*client, self, [self, pending, called, tellOthers] {
            if (called->exchange(true)) {
                return;
            }
            {
                std::lock_guard lock(pending->mutex);
                if (--pending->remaining > 0) {
                    return;
                }
            }
            // Queued even if the last completion came on the library's queue, so the other
            // observers are told only after the current change has returned.
            self->_queue->async([self, tellOthers] {
                self->_notify(tellOthers);
                self->_holdingChanges = false;
                // The flag is tested again on each round because a held change may itself involve
                // pre-install clients and start holding. With A, B and C held, if A does so, B and
                // C stay in the deque until A's clients are done.
                while (!self->_holdingChanges && !self->_heldChanges.empty()) {
                    // Moved out and popped before it runs, so that a change that starts holding
                    // again is not left at the front to run a second time.
                    Change next = std::move(self->_heldChanges.front());
                    self->_heldChanges.pop_front();
                    next(*self);
                }
            });
        });
    }
}

// A finished download also ends up here when its application was not installed before, so the
// checks cover both routes.
void WKApplicationLibrary::_installApplication(const ApplicationProfile& profile) {
    std::optional<std::string> refusal = _refusalForApplication(profile);
    if (!refusal && installedApplicationWithBundleIdentifier(profile.bundleIdentifier)) {
        refusal = "it is already installed";
    }
    if (refusal) {
        WKLogAppLibrary().error("Refusing to install %{public}@: %{public}@", profile.bundleIdentifier,
                                *refusal);
        return;
    }
    // Made before the lock is taken, since the factory is supplied from outside and might query
    // the library. The lock then covers only the append, and it is released before anyone is
    // notified.
    std::shared_ptr<WKApplicationInfo> info = _makeApplicationInfo(profile);
    {
        std::lock_guard lock(_mutex);
        _applications.push_back(info);
    }
    WKLogAppLibrary().info("Installed %{public}@", profile.bundleIdentifier);
    // The record is captured by value: the call for the other observers can run after this method
    // has returned.
    _notifyPreInstallClientsFirst(
        [info](WKApplicationLibraryPreInstallClient& client, const auto& self, auto completion) {
            client.applicationLibraryWillNotifyDidAddApplicationsCompletion(self, {info}, std::move(completion));
        },
        [info](Observer& observer, const auto& self) { observer.applicationLibraryDidAddApplications(self, {info}); });
}

void WKApplicationLibrary::_updateApplication(const ApplicationProfile& profile) {
    std::optional<std::string> refusal = _refusalForApplication(profile);
    std::shared_ptr<WKApplicationInfo> old =
        installedApplicationWithBundleIdentifier(profile.bundleIdentifier);
    if (!refusal && !old) {
        refusal = "it is not installed";
    }
    if (refusal) {
        WKLogAppLibrary().error("Refusing to update %{public}@: %{public}@", profile.bundleIdentifier,
                                *refusal);
        return;
    }
    std::shared_ptr<WKApplicationInfo> info = _makeApplicationInfo(profile);
    {
        // The new record takes the old one's place, so the order of the list is unchanged. The
        // search relies on `old` still being listed, which holds because installed applications
        // change only on this queue once the library is made.
        std::lock_guard lock(_mutex);
        *std::ranges::find(_applications, old) = info;
    }
    WKLogAppLibrary().info("Updated %{public}@", profile.bundleIdentifier);
    // Capturing `old` keeps the replaced record alive until the last observer has been told,
    // although the list no longer holds it.
    _notifyPreInstallClientsFirst(
        [old, info](WKApplicationLibraryPreInstallClient& client, const auto& self, auto completion) {
            client.applicationLibraryWillNotifyDidReplaceApplicationsWithApplicationsCompletion(self, {old}, {info},
                                                                                               std::move(completion));
        },
        [old, info](Observer& observer, const auto& self) {
            observer.applicationLibraryDidReplaceApplicationsWithApplications(self, {old}, {info});
        });
}

// The search and the erasure happen under one lock, and the lock is gone before the observers are
// told. Removability is not checked here; _uninstallApplication does that itself.
bool WKApplicationLibrary::_takeAwayApplication(const std::string& bundleIdentifier, Report report) {
    std::shared_ptr<WKApplicationInfo> taken;
    {
        std::lock_guard lock(_mutex);
        auto found = findByBundleIdentifier(_applications, bundleIdentifier);
        if (found == _applications.end()) {
            return false;
        }
        // Copied before the erasure, which invalidates the iterator and drops the list's own
        // reference.
        taken = *found;
        _applications.erase(found);
    }
    const bool removed = report == &Observer::applicationLibraryDidRemoveApplications;
    _notifyPreInstallClientsFirst(
        [taken, removed](WKApplicationLibraryPreInstallClient& client, const auto& self, auto completion) {
            if (removed) {
                client.applicationLibraryDidRemoveApplicationsCompletion(self, {taken}, std::move(completion));
            } else {
                client.applicationLibraryDidDemoteApplicationsCompletion(self, {taken}, std::move(completion));
            }
        },
        [taken, report](Observer& observer, const auto& self) { (observer.*report)(self, {taken}); });
    return true;
}

void WKApplicationLibrary::_uninstallApplication(const std::string& bundleIdentifier, bool userInitiated,
                                                 const UninstallCompletion& completion) {
    std::shared_ptr<WKApplicationInfo> info = installedApplicationWithBundleIdentifier(bundleIdentifier);
    std::optional<WKApplicationLibraryError> error;
    if (!info) {
        error = WKApplicationLibraryError{WKApplicationLibraryErrorCode::NotInstalled,
                                          "\"" + bundleIdentifier + "\" is not installed"};
    } else if (!info->isRemovable()) {
        error = WKApplicationLibraryError{WKApplicationLibraryErrorCode::NotRemovable,
                                          "\"" + bundleIdentifier + "\" cannot be uninstalled"};
    }
    if (error) {
        WKLogAppLibrary().error("Refusing to uninstall %{public}@: %{public}@", bundleIdentifier,
                                error->localizedDescription);
    } else {
        // The result needs no check: the application was found above, and no other change can run
        // on the serial queue in between.
        _takeAwayApplication(bundleIdentifier, &Observer::applicationLibraryDidRemoveApplications);
        WKLogAppLibrary().info("Uninstalled %{public}@ (user initiated: %{public}@)", bundleIdentifier,
                               userInitiated ? "YES" : "NO");
    }
    // Calling an empty std::function would throw, hence the test. On success the completion
    // receives nullopt.
    if (completion) {
        completion(error);
    }
}

// A repeated request for a listed download takes only the info dictionary from the new profile.
// Its progress steps and step interval are ignored, so the running download carries on as it was.
void WKApplicationLibrary::_addPlaceholder(const PlaceholderProfile& profile) {
    if (std::optional<std::string> refusal = _refusalForPlaceholder(profile)) {
        WKLogAppLibrary().error("Refusing the download of %{public}@: %{public}@", profile.bundleIdentifier,
                                *refusal);
        return;
    }
    std::shared_ptr<WKApplicationPlaceholder> placeholder =
        placeholderWithBundleIdentifier(profile.bundleIdentifier);
    const bool isNew = placeholder == nullptr;
    if (isNew) {
        placeholder = _makePlaceholder(profile);
        // The lock lasts to the end of this branch, so it is released before the observers are
        // called.
        std::lock_guard lock(_mutex);
        _placeholders.push_back(placeholder);
    } else {
        placeholder->_setInfoDictionary(profile.infoDictionary);
    }
    WKLogAppLibrary().info(isNew ? "Started the download of %{public}@"
                                 : "The download of %{public}@ was added again",
                           profile.bundleIdentifier);
    _notify([&](Observer& observer, const auto& self) {
        observer.applicationLibraryDidAddPlaceholders(self, {placeholder});
    });
    // A new download starts only after the observers have heard of it, so its progress cannot
    // precede its announcement. A repeated one is not started again.
    if (isNew) {
        placeholder->_start();
        _placeholderNetworkUsageMayHaveChanged();
    }
}

void WKApplicationLibrary::_placeholderDidFinishInstalling(
    const std::shared_ptr<WKApplicationPlaceholder>& placeholder) {
    // Doubles as a guard: a placeholder that has already left the list, for instance through
    // cancellation, installs nothing.
    if (!_removePlaceholder(*placeholder)) {
        return;
    }
    const std::string& bundleIdentifier = placeholder->bundleIdentifier();
    std::shared_ptr<WKApplicationInfo> installed = installedApplicationWithBundleIdentifier(bundleIdentifier);
    ApplicationProfile profile;
    // An update starts from the installed record's profile, so that everything except the info
    // dictionary carries over. A first installation has no such profile and gets just the
    // identifier and its container path.
    if (installed) {
        profile = installed->applicationProfile();
    } else {
        profile.bundleIdentifier = bundleIdentifier;
        profile.containerPath = ApplicationProfile::containerPathForBundleIdentifier(bundleIdentifier);
    }
    profile.infoDictionary = placeholder->infoDictionary();
    if (installed) {
        _updateApplication(profile);
    } else {
        _installApplication(profile);
    }
    _placeholderNetworkUsageMayHaveChanged();
}

void WKApplicationLibrary::_placeholderWasCancelled(
    const std::shared_ptr<WKApplicationPlaceholder>& placeholder) {
    // As with a finished download, only a placeholder still listed is reported, so a second
    // cancellation is silent.
    if (!_removePlaceholder(*placeholder)) {
        return;
    }
    _notify([&](Observer& observer, const auto& self) {
        observer.applicationLibraryDidCancelPlaceholders(self, {placeholder});
    });
    _placeholderNetworkUsageMayHaveChanged();
}

bool WKApplicationLibrary::_removePlaceholder(const WKApplicationPlaceholder& placeholder) {
    std::lock_guard lock(_mutex);
    // Compares addresses rather than identifiers. If a download is cancelled and the same
    // application is added again, a late report from the old placeholder does not remove the new
    // one.
    return std::erase_if(_placeholders, [&](const auto& known) { return known.get() == &placeholder; }) > 0;
}

// Reports only a real change of state. If two downloads use the network and one leaves, the answer
// stays true and nobody is told; when the last leaves, any_of over the empty list gives false and
// observers hear once.
void WKApplicationLibrary::_placeholderNetworkUsageMayHaveChanged() {
    bool usingNetwork;
    {
        std::lock_guard lock(_mutex);
        usingNetwork = std::ranges::any_of(
            _placeholders, [](const auto& placeholder) { return placeholder->_isUsingNetwork(); });
        if (usingNetwork == _usingNetwork) {
            return;
        }
        // Stored under the lock, while the notification below uses the local copy after the lock
        // is released, so observers can query the library.
        _usingNetwork = usingNetwork;
    }
    _notify([&](Observer& observer, const auto& self) {
        observer.applicationLibraryNetworkUsageDidChange(self, usingNetwork);
    });
}
