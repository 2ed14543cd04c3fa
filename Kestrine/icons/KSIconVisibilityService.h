#pragma once

#include "foundation/Notification.h"
#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

class KSIconModel;

// Posted system-wide, without a payload, each time the published set changes.
inline constexpr std::string_view KSIconVisibilityServiceDisplayIdentifiersChangedNotification =
    "com.orvane.kestrine.display-identifiers.changed";

// The identifiers visible on the home screen (application bundle identifiers
// and web-clip identifiers), kept current as the model and the installed
// applications change, for other processes to read. The set is computed on the
// main thread and published whole under a lock, so any thread may read it.
class KSIconVisibilityService final : public Object {
public:
    using IdentifierSet = std::set<std::string>;

    // Subscribes to the model's and the application registry's notifications
    // and schedules the first update.
    static std::shared_ptr<KSIconVisibilityService> withIconModel(std::shared_ptr<KSIconModel> iconModel);
    ~KSIconVisibilityService() override;

    // The published set; nullptr until the first update has run. Any thread.
    std::shared_ptr<const IdentifierSet> iconStateDisplayIdentifiers() const;

private:
    explicit KSIconVisibilityService(std::shared_ptr<KSIconModel> iconModel);
    void _update(const Notification* notification);

    std::shared_ptr<KSIconModel> _iconModel;
    mutable std::mutex _iconStateDisplayIdentifiersLock;
    std::shared_ptr<const IdentifierSet> _iconStateDisplayIdentifiers;

    // Schedules one update on the main queue for the notification (nullptr:
    // the first update, which takes the model's whole visible set). Any thread.
    void _visibleIdentifiersChanged(std::shared_ptr<const Notification> notification);
};
