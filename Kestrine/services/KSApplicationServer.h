#pragma once

#include "welkin/WKSystemServiceFacility.h"

#include <memory>
#include <string_view>

// The service through which applications ask the shell for what concerns
// them. Made on first use (by the application object's system services);
// main thread.
class KSApplicationServer final : public WKSystemServiceFacility {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.kestrine.application-server";

    static std::shared_ptr<KSApplicationServer> sharedInstance();
    static std::shared_ptr<KSApplicationServer> sharedInstanceIfExists();

    KSApplicationServer();
};
