#pragma once

#include "welkin/WKSystemServiceFacility.h"

#include <memory>
#include <string_view>

// The service through which other processes show alerts hosted by the
// shell. Made on first use (by the application object's system services);
// main thread.
class KSRemoteAlertServer final : public WKSystemServiceFacility {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.kestrine.remote-alert-server";

    static std::shared_ptr<KSRemoteAlertServer> sharedInstance();
    static std::shared_ptr<KSRemoteAlertServer> sharedInstanceIfExists();

    KSRemoteAlertServer();
};
