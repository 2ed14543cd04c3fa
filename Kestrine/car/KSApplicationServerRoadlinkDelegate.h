/*
 * Declares the interface through which requests about a vehicle's car launcher are answered: two
 * fetches that report through a completion and two changes that report nothing back. Each request
 * carries the asking client and the vehicle identifier, so an implementation can check both before
 * it acts.
 */
#pragma once

#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSApplicationServer;
class TKImage;
class WKSystemServiceClient;

// Who answers the application service's requests about a vehicle's car
// launcher. Called on the application server's queue; each answer may come
// later, from any thread.
class KSApplicationServerRoadlinkDelegate {
public:
    using Client = std::shared_ptr<WKSystemServiceClient>;
    // The car form of the layout, or nothing.
    using IconOrderCompletion = std::function<void(const Value& iconState)>;
    using ApplicationCompletion = std::function<void(const std::optional<std::string>& displayName,
                                                     std::shared_ptr<const TKImage> image)>;

    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~KSApplicationServerRoadlinkDelegate() = default;

    virtual void applicationServerClientFetchIconOrderForVehicleIdWithCompletion(
        KSApplicationServer& server, const Client& client, const std::string& vehicleId,
        IconOrderCompletion completion) = 0;
    // Both lists arrive as untyped values, so the implementation has to check their shape itself.
    // With no completion, the caller is not told whether the change was taken.
    virtual void applicationServerClientSetIconOrderHiddenIconsForVehicleId(KSApplicationServer& server,
                                                                            const Client& client,
                                                                            const Value& iconOrder,
                                                                            const Value& hiddenIcons,
                                                                            const std::string& vehicleId) = 0;
    virtual void applicationServerClientResetAppIdentifierOrderForVehicleId(KSApplicationServer& server,
                                                                            const Client& client,
                                                                            const std::string& vehicleId) = 0;
    // The name and the image are separate answers, and either may be absent.
    virtual void applicationServerClientFetchApplicationForBundleIdentifierInVehicleWithCompletion(
        KSApplicationServer& server, const Client& client, const std::string& bundleIdentifier,
        const std::string& vehicleId, ApplicationCompletion completion) = 0;
};
