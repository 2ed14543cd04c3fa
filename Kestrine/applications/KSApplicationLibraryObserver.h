#pragma once

#include "applications/KSApplicationLifecycleObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "welkin/WKApplicationLibraryObserver.h"

#include <map>
#include <memory>
#include <string>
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
// lifecycle observer is told. It keeps the install placeholders the library
// knows: an added or replaced application that had one reaches the
// placeholder observers as installed, not the application observers as new.
// Main thread only, apart from the library's callbacks.
class KSApplicationLibraryObserver final : public Object, public WKApplicationLibraryObserver {
public:
    // Made on first use, on the main thread, over the shared library.
    static std::shared_ptr<KSApplicationLibraryObserver> create();

    // The serial queue shared by the workspace's transactions and the
    // library's changes. Main thread only.
    static std::shared_ptr<SWEventQueue> workspaceEventQueue();

    // Use sharedInstance, which registers the observer with the library.
    explicit KSApplicationLibraryObserver(std::shared_ptr<WKApplicationLibrary> library);

    const std::shared_ptr<WKApplicationLibrary>& appLibrary() const { return _appLibrary; }

    // Held weakly (an Object); once each, in the order added. nullptr is ignored.
    void addApplicationLifecycleObserver(const std::shared_ptr<KSApplicationLifecycleObserver>& observer);
    void removeApplicationLifecycleObserver(const KSApplicationLifecycleObserver* observer);
    void addPlaceholderLifecycleObserver(const std::shared_ptr<KSApplicationPlaceholderLifecycleObserver>& observer);
    void removePlaceholderLifecycleObserver(const KSApplicationPlaceholderLifecycleObserver* observer);

    // The install placeholders the library knows now, in no defined order.
    KSApplicationPlaceholderLifecycleObserver::Placeholders placeholders() const;
    // A downloading icon's download was cancelled here: reported as the
    // library's cancellation of it; nothing for an unknown identifier.
    void notePlaceholderCancelled(const std::string& bundleIdentifier);

    // WKApplicationLibraryObserver, on the library's queue.
    void applicationLibraryDidAddPlaceholders(const std::shared_ptr<WKApplicationLibrary>& library,
                                              const Placeholders& placeholders) override;
    void applicationLibraryDidCancelPlaceholders(const std::shared_ptr<WKApplicationLibrary>& library,
                                                 const Placeholders& placeholders) override;
    void applicationLibraryNetworkUsageDidChange(const std::shared_ptr<WKApplicationLibrary>& library,
                                                 bool usingNetwork) override;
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

    // Queues the workspace event that tells the observers with `report`;
    // with `takesPlaceholders`, the applications that had a placeholder
    // leave the table and are reported as installed placeholders first.
    void _enqueueEvent(std::string_view name, Applications applications, Report report, bool takesPlaceholders);
    void _placeholdersAdded(const Placeholders& placeholders);
    void _placeholdersCancelled(const Placeholders& placeholders);

    const std::shared_ptr<WKApplicationLibrary> _appLibrary;
    ObserverList<KSApplicationLifecycleObserver> _applicationObservers;
    ObserverList<KSApplicationPlaceholderLifecycleObserver> _placeholderObservers;
    std::map<std::string, std::shared_ptr<WKApplicationPlaceholder>> _placeholdersByBundleID;
};
