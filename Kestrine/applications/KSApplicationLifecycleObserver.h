#pragma once

#include <memory>
#include <vector>

class WKApplicationInfo;

// Told of changes to the set of installed applications, on the main thread,
// inside the workspace event that carries each change ("Applications Added",
// "Applications Updated", "Applications Removed", "Applications Demoted"), so
// that no change lands in the middle of a running transaction. Each call gets
// the library's information records, never an empty list.
class KSApplicationLifecycleObserver {
public:
    using Applications = std::vector<std::shared_ptr<WKApplicationInfo>>;

    virtual ~KSApplicationLifecycleObserver() = default;

    virtual void applicationsAdded(const Applications& applications) = 0;
    // New versions of installed applications: the new records.
    virtual void applicationsModified(const Applications& applications) = 0;
    virtual void applicationsRemoved(const Applications& applications) = 0;
    // No longer installed; their data is kept.
    virtual void applicationsDemoted(const Applications& applications) = 0;
};
