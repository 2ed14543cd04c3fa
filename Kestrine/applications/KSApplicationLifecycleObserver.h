#pragma once

#include <memory>
#include <vector>

class WKApplicationInfo;
class WKApplicationPlaceholder;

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

// Told of the library's install placeholders (applications being downloaded
// or installed), on the main thread. Added and cancelled placeholders come as
// the library reports them; installed ones inside the workspace event of the
// applications they became, before the application observers hear of the
// others.
class KSApplicationPlaceholderLifecycleObserver {
public:
    using Placeholders = std::vector<std::shared_ptr<WKApplicationPlaceholder>>;

    virtual ~KSApplicationPlaceholderLifecycleObserver() = default;

    virtual void applicationPlaceholdersAdded(const Placeholders& placeholders) = 0;
    virtual void applicationPlaceholdersCancelled(const Placeholders& placeholders) = 0;
    virtual void applicationPlaceholdersInstalled(const Placeholders& placeholders) = 0;
    // Whether the placeholders now use the network.
    virtual void applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) = 0;
};
