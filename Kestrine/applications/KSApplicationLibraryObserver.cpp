#include "applications/KSApplicationLibraryObserver.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <string>
#include <utility>

std::shared_ptr<KSApplicationLibraryObserver> KSApplicationLibraryObserver::sharedInstance() {
    return SharedInstance<KSApplicationLibraryObserver>::get([] {
        KS_ASSERT_MAIN_THREAD();
        auto observer =
            std::make_shared<KSApplicationLibraryObserver>(WKApplicationLibrary::sharedInstance());
        observer->_appLibrary->addObserver(observer);
        return observer;
    });
}

std::shared_ptr<KSApplicationLibraryObserver> KSApplicationLibraryObserver::sharedInstanceIfExists() {
    return SharedInstance<KSApplicationLibraryObserver>::ifExists();
}

std::shared_ptr<SWEventQueue> KSApplicationLibraryObserver::workspaceEventQueue() {
    return WKWorkspaceEventQueue::sharedInstance();
}

KSApplicationLibraryObserver::KSApplicationLibraryObserver(std::shared_ptr<WKApplicationLibrary> library)
    : _appLibrary(std::move(library)) {
    KS_PARAMETER_ASSERT(_appLibrary != nullptr);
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
                  &KSApplicationLifecycleObserver::applicationsAdded);
}

void KSApplicationLibraryObserver::applicationLibraryDidReplaceApplicationsWithApplications(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& /*applications*/,
    const Applications& newApplications) {
    _enqueueEvent(KSApplicationsUpdatedEventName, newApplications,
                  &KSApplicationLifecycleObserver::applicationsModified);
}

void KSApplicationLibraryObserver::applicationLibraryDidRemoveApplications(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications) {
    _enqueueEvent(KSApplicationsRemovedEventName, applications,
                  &KSApplicationLifecycleObserver::applicationsRemoved);
}

void KSApplicationLibraryObserver::applicationLibraryDidDemoteApplications(
    const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& applications) {
    _enqueueEvent(KSApplicationsDemotedEventName, applications,
                  &KSApplicationLifecycleObserver::applicationsDemoted);
}

// The hop to the main queue does not wait: the main thread may itself be
// waiting for the library (an uninstall finishing before the shell exits),
// and the main queue keeps the changes in the library's order all the same.
void KSApplicationLibraryObserver::_enqueueEvent(std::string_view name, Applications applications,
                                                 Report report) {
    std::weak_ptr<KSApplicationLibraryObserver> weakSelf = sharedFromThis<KSApplicationLibraryObserver>();
    DispatchQueue::main()->async(
        [weakSelf, name = std::string(name), applications = std::move(applications), report] {
            if (!weakSelf.lock()) {
                return;
            }
            workspaceEventQueue()->executeOrAppendEvent(
                SWEventQueueEvent::eventWithNameHandler(name, [weakSelf, applications, report] {
                    const auto self = weakSelf.lock();
                    if (self && !applications.empty()) {
                        self->_applicationObservers.enumerate([&](KSApplicationLifecycleObserver& observer) {
                            (observer.*report)(applications);
                        });
                    }
                }));
        });
}
