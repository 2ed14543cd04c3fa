#pragma once

#include "welkin/WKSystemServiceFacility.h"

#include <memory>
#include <string_view>

class KSApplicationServerRoadlinkDelegate;

// The service through which applications ask the shell for what concerns
// them. Made on first use (by the application object's system services);
// main thread.
class KSApplicationServer final : public WKSystemServiceFacility {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.kestrine.application-server";

    static std::shared_ptr<KSApplicationServer> sharedInstance();
    static std::shared_ptr<KSApplicationServer> sharedInstanceIfExists();

    KSApplicationServer();

    // Answers the requests about vehicles' car launchers; held weakly.
    std::shared_ptr<KSApplicationServerRoadlinkDelegate> roadlinkDelegate() const { return _roadlinkDelegate.lock(); }
    void setRoadlinkDelegate(const std::shared_ptr<KSApplicationServerRoadlinkDelegate>& delegate) {
        _roadlinkDelegate = delegate;
    }

protected:
    // The car launcher requests go to the car delegate. Without one, or with a
    // payload that is no dictionary, fetches get empty answers and changes
    // are ignored.
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                 std::int64_t type,
                                                 const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    std::weak_ptr<KSApplicationServerRoadlinkDelegate> _roadlinkDelegate;
};
