#pragma once

#include <memory>
#include <vector>

class WKApplicationInfo;
class WKApplicationLibrary;
class WKApplicationPlaceholder;

// Told of the changes of the application library, on the library's own serial
// queue (never the main queue), one change at a time and in the order they
// happen; an observer that needs the main thread hops there itself. Held
// weakly; observers must be Objects. Every operation is optional.
class WKApplicationLibraryObserver {
public:
    using Applications = std::vector<std::shared_ptr<WKApplicationInfo>>;
    using Placeholders = std::vector<std::shared_ptr<WKApplicationPlaceholder>>;

    virtual ~WKApplicationLibraryObserver() = default;

    // Downloads began, or a download already known was added again.
    virtual void
    applicationLibraryDidAddPlaceholders(const std::shared_ptr<WKApplicationLibrary>& /*library*/,
                                         const Placeholders& /*placeholders*/) {}
    // Downloads were cancelled; their placeholders left the library.
    virtual void
    applicationLibraryDidCancelPlaceholders(const std::shared_ptr<WKApplicationLibrary>& /*library*/,
                                            const Placeholders& /*placeholders*/) {}
    // Applications were installed (a finished download's placeholder has left the library by then).
    virtual void
    applicationLibraryDidAddApplications(const std::shared_ptr<WKApplicationLibrary>& /*library*/,
                                         const Applications& /*applications*/) {}
    // New versions replaced installed ones: `applications` are the old records,
    // `newApplications` the new ones, in the same order.
    virtual void applicationLibraryDidReplaceApplicationsWithApplications(
        const std::shared_ptr<WKApplicationLibrary>& /*library*/, const Applications& /*applications*/,
        const Applications& /*newApplications*/) {}
    // Applications were removed from the system (uninstalled or taken away).
    virtual void
    applicationLibraryDidRemoveApplications(const std::shared_ptr<WKApplicationLibrary>& /*library*/,
                                            const Applications& /*applications*/) {}
    // Applications were demoted: no longer installed, their data kept.
    virtual void
    applicationLibraryDidDemoteApplications(const std::shared_ptr<WKApplicationLibrary>& /*library*/,
                                            const Applications& /*applications*/) {}
    // Whether some download now uses the network changed.
    virtual void
    applicationLibraryNetworkUsageDidChange(const std::shared_ptr<WKApplicationLibrary>& /*library*/,
                                            bool /*usingNetwork*/) {}
};
