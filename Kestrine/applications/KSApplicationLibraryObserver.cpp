/*
 * Carries the application library's callbacks to observers on the main thread. Each callback posts
 * a block to the main queue. Placeholder and network reports tell their observers straight from
 * that block, while application changes go one step further and run as a named event on the
 * workspace event queue. The table of placeholders by bundle identifier joins the two paths: an
 * added placeholder is stored there, and a later install or update takes it out and reports it as
 * installed. Blocks and events hold the observer weakly, so they do nothing once it is gone.
 */
#include "applications/KSApplicationLibraryObserver.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <string>
#include <utility>

// Registration is a second step because addObserver takes a shared_ptr to the observer, and none
// exists while the constructor is still running. By then the table already holds the placeholders
// the library had at construction.
std::shared_ptr<KSApplicationLibraryObserver> KSApplicationLibraryObserver::create() {
    KS_ASSERT_MAIN_THREAD();
    auto observer = std::make_shared<KSApplicationLibraryObserver>(WKApplicationLibrary::sharedInstance());
    observer->_appLibrary->addObserver(observer);
    return observer;
}

std::shared_ptr<KSApplicationLibraryObserver> KSApplicationServices::applicationLibraryObserver() {
    return _made(_applicationLibraryObserver, &KSApplicationLibraryObserver::create);
}

std::shared_ptr<SWEventQueue> KSApplicationLibraryObserver::workspaceEventQueue() {
    return WKWorkspaceEventQueue::sharedInstance();
}

KSApplicationLibraryObserver::KSApplicationLibraryObserver(std::shared_ptr<WKApplicationLibrary> library)
    : _appLibrary(std::move(library)) {
    // Checks the member, not the parameter, which has been moved from by now.
    KS_PARAMETER_ASSERT(_appLibrary != nullptr);
    // The placeholder controller reads these when it is made; nobody is told.
    for (const auto& placeholder : _appLibrary->allPlaceholders()) {
        // Without a bundle identifier there is no key, so such a placeholder is left out. If two
        // share an identifier, the later one replaces the earlier.
        if (placeholder && !placeholder->bundleIdentifier().empty()) {
            _placeholdersByBundleID[placeholder->bundleIdentifier()] = placeholder;
        }
    }
}

void KSApplicationLibraryObserver::addPlaceholderLifecycleObserver(
    const std::shared_ptr<KSApplicationPlaceholderLifecycleObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _placeholderObservers.add(observer);
    }
}

void KSApplicationLibraryObserver::removePlaceholderLifecycleObserver(
    const KSApplicationPlaceholderLifecycleObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _placeholderObservers.remove(observer);
}

KSApplicationPlaceholderLifecycleObserver::Placeholders KSApplicationLibraryObserver::placeholders() const {
    KS_ASSERT_MAIN_THREAD();
    KSApplicationPlaceholderLifecycleObserver::Placeholders placeholders;
    // Copies the table into a new list, so a caller may add or cancel placeholders while walking
    // the result.
    for (const auto& [bundleIdentifier, placeholder] : _placeholdersByBundleID) {
        placeholders.push_back(placeholder);
    }
    return placeholders;
}

void KSApplicationLibraryObserver::notePlaceholderCancelled(const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    const auto found = _placeholdersByBundleID.find(bundleIdentifier);
    if (found == _placeholdersByBundleID.end()) {
        return;
    }
    // The braces copy the pointer into a list of its own. That copy keeps the placeholder alive
    // for the observers after its table entry is erased. This path runs at once, with no hop,
    // since the caller is already on the main thread.
    _placeholdersCancelled({found->second});
}

void KSApplicationLibraryObserver::_placeholdersAdded(const Placeholders& placeholders) {
    if (placeholders.empty()) {
        return;
    }
    // The table changes before the observers are told, so one that calls placeholders() from its
    // callback sees the new entries. The observers get the list as it came, including entries
    // skipped here.
    for (const auto& placeholder : placeholders) {
        if (placeholder && !placeholder->bundleIdentifier().empty()) {
            _placeholdersByBundleID[placeholder->bundleIdentifier()] = placeholder;
        }
    }
    _placeholderObservers.enumerate(
        [&](KSApplicationPlaceholderLifecycleObserver& observer) { observer.applicationPlaceholdersAdded(placeholders); });
}

void KSApplicationLibraryObserver::_placeholdersCancelled(const Placeholders& placeholders) {
    if (placeholders.empty()) {
        return;
    }
    for (const auto& placeholder : placeholders) {
        if (placeholder) {
            // Erases by identifier, not by object: whatever placeholder is stored under that
            // identifier goes. An identifier that is not in the table is no error, and the
            // observers are told all the same.
            _placeholdersByBundleID.erase(placeholder->bundleIdentifier());
        }
    }
    _placeholderObservers.enumerate([&](KSApplicationPlaceholderLifecycleObserver& observer) {
        observer.applicationPlaceholdersCancelled(placeholders);
    });
}

// Placeholder reports hop to the main queue like the others, so that they
// keep their place among the library's changes.
void KSApplicationLibraryObserver::applicationLibraryDidAddPlaceholders(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Placeholders& placeholders) {
    // The block captures a weak pointer and its own copy of the list, because the reference passed
    // in need not outlive this call.
    std::weak_ptr<KSApplicationLibraryObserver> weakSelf = sharedFromThis<KSApplicationLibraryObserver>();
    DispatchQueue::main()->async([weakSelf, placeholders] {
        if (const auto self = weakSelf.lock()) self->_placeholdersAdded(placeholders);
    });
}

void KSApplicationLibraryObserver::applicationLibraryDidCancelPlaceholders(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Placeholders& placeholders) {
    std::weak_ptr<KSApplicationLibraryObserver> weakSelf = sharedFromThis<KSApplicationLibraryObserver>();
    DispatchQueue::main()->async([weakSelf, placeholders] {
        if (const auto self = weakSelf.lock()) self->_placeholdersCancelled(placeholders);
    });
}

void KSApplicationLibraryObserver::applicationLibraryNetworkUsageDidChange(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, bool usingNetwork) {
    std::weak_ptr<KSApplicationLibraryObserver> weakSelf = sharedFromThis<KSApplicationLibraryObserver>();
    DispatchQueue::main()->async([weakSelf, usingNetwork] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Network use is passed on as a plain flag; the table is neither read nor changed.
        self->_placeholderObservers.enumerate([&](KSApplicationPlaceholderLifecycleObserver& observer) {
            observer.applicationPlaceholdersNetworkUsageChanged(usingNetwork);
        });
    });
}

void KSApplicationLibraryObserver::addApplicationLifecycleObserver(
    const std::shared_ptr<KSApplicationLifecycleObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _applicationObservers.add(observer);
    }
}

void KSApplicationLibraryObserver::removeApplicationLifecycleObserver(
    const KSApplicationLifecycleObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _applicationObservers.remove(observer);
}

void KSApplicationLibraryObserver::applicationLibraryDidAddApplications(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications) {
    _enqueueEvent(KSApplicationsAddedEventName, applications,
                  &KSApplicationLifecycleObserver::applicationsAdded, true);
}

void KSApplicationLibraryObserver::applicationLibraryDidReplaceApplicationsWithApplications(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& /*applications*/,
    const Applications& newApplications) {
    // Only the new versions are passed on. With `true` they are matched against the table, so an
    // update that had a placeholder is reported as installed and not as modified.
    _enqueueEvent(KSApplicationsUpdatedEventName, newApplications,
                  &KSApplicationLifecycleObserver::applicationsModified, true);
}

void KSApplicationLibraryObserver::applicationLibraryDidRemoveApplications(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications) {
    // With `false` the table is left alone: removing an application does not drop a placeholder
    // stored under the same identifier.
    _enqueueEvent(KSApplicationsRemovedEventName, applications,
                  &KSApplicationLifecycleObserver::applicationsRemoved, false);
}

void KSApplicationLibraryObserver::applicationLibraryDidDemoteApplications(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications) {
    _enqueueEvent(KSApplicationsDemotedEventName, applications,
                  &KSApplicationLifecycleObserver::applicationsDemoted, false);
}

// The hop to the main queue does not wait: the main thread may itself be
// waiting for the library (an uninstall finishing before the shell exits),
// and the main queue keeps the changes in the library's order all the same.
void KSApplicationLibraryObserver::_enqueueEvent(std::string_view name, Applications applications,
                                                 Report report, bool takesPlaceholders) {
    std::weak_ptr<KSApplicationLibraryObserver> weakSelf = sharedFromThis<KSApplicationLibraryObserver>();
    // The name is copied into a string because a string_view does not own its characters and the
    // block runs later. The table is read inside the block, on the main queue, and never on the
    // library's queue.
    DispatchQueue::main()->async([weakSelf, name = std::string(name), applications = std::move(applications), report,
                                  takesPlaceholders] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        Applications newApplications;
        KSApplicationPlaceholderLifecycleObserver::Placeholders installed;
        for (const auto& application : applications) {
            // end() stands for "no placeholder" and also covers a null application and events that
            // do not take placeholders. Example: A and B are added and only A has a placeholder;
            // A's placeholder goes to `installed` and B to `newApplications`.
            const auto found = takesPlaceholders && application
                                   ? self->_placeholdersByBundleID.find(application->bundleIdentifier())
                                   : self->_placeholdersByBundleID.end();
            if (found != self->_placeholdersByBundleID.end()) {
                // The pointer is copied out before the erase, which makes `found` invalid. The
                // entry leaves the table now and not when the event runs, so placeholders() stops
                // listing it while the event still waits. A second entry with the same identifier
                // would then count as new.
                installed.push_back(found->second);
                self->_placeholdersByBundleID.erase(found);
            } else {
                newApplications.push_back(application);
            }
        }
        // The event may wait behind others in the queue, so it takes the weak pointer again and
        // not `self`, which would keep the observer alive until then.
        workspaceEventQueue()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
            name, [weakSelf, newApplications = std::move(newApplications), installed = std::move(installed), report] {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                // Either list may be empty, and its observers are then not called. When both have
                // entries, the placeholder observers hear first.
                if (!installed.empty()) {
                    self->_placeholderObservers.enumerate([&](KSApplicationPlaceholderLifecycleObserver& observer) {
                        observer.applicationPlaceholdersInstalled(installed);
                    });
                }
                if (!newApplications.empty()) {
                    self->_applicationObservers.enumerate(
                        [&](KSApplicationLifecycleObserver& observer) { (observer.*report)(newApplications); });
                }
            }));
    });
}
