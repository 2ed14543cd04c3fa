#pragma once

#include "car/KSApplicationServerRoadlinkDelegate.h"

#include "foundation/Object.h"

#include <memory>
#include <string>

class KSCorvidIconController;

// Answers vehicle settings (another process) about the car launcher of each
// vehicle the phone knows: its icon order and hidden icons, a reset, and an
// application's name and picture as the car shows them. The connected car's
// launcher is used when it is the vehicle asked about (a change shows at
// once); for any other vehicle a launcher is made for the one request and
// only that vehicle's files change. Callers must pass the application-client
// check; refused fetches are answered empty at once, refused changes do
// nothing. The work runs on the main queue.
class KSApplicationRoadlinkService final : public Object, public KSApplicationServerRoadlinkDelegate {
public:
    // Made once; the shell sets it as the application server's car delegate
    // when it starts its system services.
    static std::shared_ptr<KSApplicationRoadlinkService> create();

    void applicationServerClientFetchIconOrderForVehicleIdWithCompletion(
        KSApplicationServer& server, const Client& client, const std::string& vehicleId,
        IconOrderCompletion completion) override;
    void applicationServerClientSetIconOrderHiddenIconsForVehicleId(KSApplicationServer& server,
                                                                    const Client& client,
                                                                    const Value& iconOrder,
                                                                    const Value& hiddenIcons,
                                                                    const std::string& vehicleId) override;
    void applicationServerClientResetAppIdentifierOrderForVehicleId(KSApplicationServer& server,
                                                                    const Client& client,
                                                                    const std::string& vehicleId) override;
    void applicationServerClientFetchApplicationForBundleIdentifierInVehicleWithCompletion(
        KSApplicationServer& server, const Client& client, const std::string& bundleIdentifier,
        const std::string& vehicleId, ApplicationCompletion completion) override;

private:
    // A launcher made for one request is done with; the connected car's stays.
    static void _releaseIconController(const std::shared_ptr<KSCorvidIconController>& launcher);
    // Runs `work` on the main queue when the client passes, else `refused` at once.
    static void _authenticateClientThen(const Client& client, std::function<void()> work,
                                        std::function<void()> refused = nullptr);

    // Main thread: the connected car's launcher when it is that vehicle's,
    // else a new one for the vehicle.
    std::shared_ptr<KSCorvidIconController> _iconControllerForVehicleId(const std::string& vehicleId) const;
};
