#pragma once

#include "welkin/WKSystemServiceFacility.h"
#include "welkin/WKTKApplicationServiceDelegate.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// What an application may ask the scene host about itself: its badge, its
// snapshots, when to wake it, to be sent to the background. The application
// is always the one that asks (the bundle identifier of the client's
// process); only processes the host runs as applications are heard.
//
// Protocol (messages of the facility registered as kIdentifier):
// - SetBadgeValue: "BadgeValue" (a number, a string, or absent to clear it).
// - GetBadgeValue: the reply holds "BadgeValue" (absent when there is none).
// - DeleteAllSnapshots, SuspendApplication: no payload.
// - SetNextWakeDate: "NextWakeDate" (a date, or absent for none).
// Only GetBadgeValue is answered. Requests reach the delegate on the main
// queue; without a delegate they are dropped, and GetBadgeValue is answered
// without a badge.
class WKTKApplicationService final : public WKSystemServiceFacility {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.welkin.application-service";
    static constexpr std::string_view kQueueLabel = "com.orvane.welkin.application-service";

    enum class MessageType : std::int64_t {
        SetBadgeValue = 0,
        GetBadgeValue = 1,
        DeleteAllSnapshots = 2,
        SetNextWakeDate = 3,
        SuspendApplication = 4,
    };
    static constexpr std::string_view kBadgeValueKey = "BadgeValue";
    static constexpr std::string_view kNextWakeDateKey = "NextWakeDate";

    static std::shared_ptr<WKTKApplicationService> sharedInstance();
    static std::shared_ptr<WKTKApplicationService> sharedInstanceIfExists();

    WKTKApplicationService();

    std::shared_ptr<WKTKApplicationServiceDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<WKTKApplicationServiceDelegate>& delegate);

protected:
    void
    noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                            std::int64_t type,
                                            const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    mutable std::mutex _mutex;
    std::weak_ptr<WKTKApplicationServiceDelegate> _delegate;
};
