#pragma once

#include "applications/KSApplicationLifecycleObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "welkin/WKApplicationLibraryObserver.h"

#include <memory>
#include <string_view>

class SWEventQueue;
class WKApplicationLibrary;

// Names of the workspace events that carry the library's changes.
inline constexpr std::string_view KSApplicationsAddedEventName = "Applications Added";
inline constexpr std::string_view KSApplicationsUpdatedEventName = "Applications Updated";
inline constexpr std::string_view KSApplicationsRemovedEventName = "Applications Removed";
inline constexpr std::string_view KSApplicationsDemotedEventName = "Applications Demoted";

// Where the shell hears the scene host's application library. Each change to
// the installed applications (added, replaced by a new version, removed,
// demoted) moves from the library's queue to the main queue and becomes a
// named event on the workspace event queue; when the event runs, every
// lifecycle observer is told. Main thread only, apart from the library's
// callbacks.
class KSApplicationLibraryObserver final : public Object, public WKApplicationLibraryObserver {
public:
    // Made on first use, on the main thread, over the shared library.
    static std::shared_ptr<KSApplicationLibraryObserver> sharedInstance();
    static std::shared_ptr<KSApplicationLibraryObserver> sharedInstanceIfExists();

    // The serial queue shared by the workspace's transactions and the
    // library's changes. Main thread only.
    static std::shared_ptr<SWEventQueue> workspaceEventQueue();

    // Use sharedInstance, which registers the observer with the library.
    explicit KSApplicationLibraryObserver(std::shared_ptr<WKApplicationLibrary> library);

    const std::shared_ptr<WKApplicationLibrary>& appLibrary() const { return _appLibrary; }

    // Held weakly (an Object); once each, in the order added. nullptr is ignored.
    void addApplicationLifecycleObserver(const std::shared_ptr<KSApplicationLifecycleObserver>& observer);
    void removeApplicationLifecycleObserver(const KSApplicationLifecycleObserver* observer);

    // WKApplicationLibraryObserver, on the library's queue.
    void applicationLibraryDidAddApplications(const std::shared_ptr<WKApplicationLibrary>& library,
                                              const Applications& applications) override;
    void applicationLibraryDidReplaceApplicationsWithApplications(
        const std::shared_ptr<WKApplicationLibrary>& library, const Applications& applications,
        const Applications& newApplications) override;
    void applicationLibraryDidRemoveApplications(const std::shared_ptr<WKApplicationLibrary>& library,
                                                 const Applications& applications) override;
    void applicationLibraryDidDemoteApplications(const std::shared_ptr<WKApplicationLibrary>& library,
                                                 const Applications& applications) override;

private:
    using Report =
        void (KSApplicationLifecycleObserver::*)(const KSApplicationLifecycleObserver::Applications&);

    // Queues the workspace event that tells the observers with `report`.
    void _enqueueEvent(std::string_view name, Applications applications, Report report);

    const std::shared_ptr<WKApplicationLibrary> _appLibrary;
    ObserverList<KSApplicationLifecycleObserver> _applicationObservers;
};
