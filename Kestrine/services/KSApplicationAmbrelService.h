#pragma once

#include "services/KSApplicationServerDelegates.h"

#include "foundation/Object.h"

#include <memory>

// Tells applications the white-point adaptivity style the main display
// follows; any other display, and a client that is no application, hears 0.
// Made at start-up.
class KSApplicationAmbrelService final : public Object, public KSApplicationServerAmbrelDelegate {
public:
    static std::shared_ptr<KSApplicationAmbrelService> create();

    void applicationServerClientFetchWhitePointAdaptivityStyleForDisplayIdWithCompletion(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        std::uint32_t displayId, std::function<void(std::int64_t style)> completion) override;
};
