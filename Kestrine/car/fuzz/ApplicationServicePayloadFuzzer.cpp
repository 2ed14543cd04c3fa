// Reads any bytes as one message to the application service: its type (the
// first byte; the car launcher's requests and others), the sender (the
// second: an application, a process that is none, or no process at all) and
// its payload (the rest, a property list), as vehicle settings send them.
//
// A sender that is no application changes no file and gets empty answers;
// no request writes a file outside the library folder whatever its vehicle
// identifier says; and a vehicle's launcher as fetched, set back as it is,
// is fetched again the same.

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSPlatformController.h"
#include "base/KSLibraryDirectory.h"
#include "base/KSShellServices.h"
#include "car/KSApplicationRoadlinkService.h"
#include "core/KSCommonInitialize.h"
#include "icons/KSIconStateArchiver.h"
#include "lock/KSUserAuthenticationController.h"
#include "services/KSApplicationServer.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/FuzzInput.h"
#include "kestrineservices/KSSApplicationRoadlinkService.h"
#include "kestrineservices/KSSApplicationService.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceFacility.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using Type = KSSApplicationRoadlinkServiceMessageType;

constexpr pid_t kStrangerPID = 4242;
// No process has this pid.
constexpr std::uint32_t kGonePID = 4343;
constexpr const char* kSettings = "com.example.vehiclesettings";

// An application that runs on the car's screen, plays through it, or neither.
ApplicationProfile application(const std::string& bundleIdentifier, const char* carCategory) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    Value info{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(bundleIdentifier)}};
    if (carCategory) {
        info.set(std::string(RLCarDeclarationInfoKey), Value{{"RLCarCategory", Value(carCategory)}});
    }
    profile.infoDictionary = std::move(info);
    profile.sdkVersion = "17.0";
    return profile;
}

void bootPhoneWithCarApplications() {
    DeviceProfile device;
    device.deviceClass = 1;
    device.screenSize = Size{375, 667};
    device.capabilities = Value{{std::string(KSPlatformController::kCarIntegrationCapability), Value(true)}};
    device.applications = {application("com.example.navigation", "screen"),
                           application("com.example.podcasts", "audio"), application(kSettings, nullptr)};
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    // Launchers load once the restrictions have been told.
    KSShellServices::current().applications().applicationController()->restrictionController()->beginPostingChanges();
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSCommonInitialize();
    KSShellServices::current().servers().applicationServer()->setRoadlinkDelegate(
        KSShellServices::current().car().applicationRoadlinkService());
    RunLoop::runUntilIdle();
}

std::shared_ptr<WKSystemServiceClient> settingsApplication() {
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(kSettings, nullptr);
    FuzzRequire(process != nullptr, "the settings application has no process");
    process->launch();
    RunLoop::advance(1);
    return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(process->pid()));
}

std::shared_ptr<WKSystemServiceClient> stranger() {
    SWProcessTable::Process process;
    process.processName = "stranger";
    process.bundleIdentifier = "com.example.stranger";
    SWProcessTable::sharedInstance()->addProcessWithPID(kStrangerPID, process);
    return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(kStrangerPID));
}

// Every file of the home, with its size and time.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files() {
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FileManager::homeDirectory(), error)) {
        if (entry.is_regular_file(error)) {
            found[entry.path().string()] = {entry.file_size(error), entry.last_write_time(error)};
        }
    }
    return found;
}

// Sends and runs the work it queues; the reply, for a request that gets one.
std::optional<Value> send(std::int64_t type, const Value& payload, const std::shared_ptr<WKSystemServiceClient>& client) {
    std::optional<Value> reply;
    WKSystemServiceFacility::sendMessageToServiceFromClient(KSApplicationServer::kIdentifier, type, payload, client,
                                                            [&reply](const Value& answer) { reply = answer; });
    RunLoop::runUntilIdle();
    return reply;
}

// A launcher as `fetched` for `payload`'s vehicle, set back as it is, is fetched again the same.
void checkFetchedLauncherSetsBackAsItIs(const Value& payload, const Value& fetched,
                                        const std::shared_ptr<WKSystemServiceClient>& client) {
    const std::string stateKey(kKSSApplicationRoadlinkServiceMessageKeyIconState);
    const Value& state = fetched[stateKey];
    if (!state.isDictionary()) {
        return;
    }
    Value change = payload;
    change.set(stateKey, state[KSIconStateArchiver::kKSRoadlinkIconOrderKey]);
    change.set(std::string(kKSSApplicationRoadlinkServiceClientMessageKeyHiddenIcons),
               state[KSIconStateArchiver::kKSRoadlinkHiddenIconKey]);
    send(static_cast<std::int64_t>(Type::SetIconState), change, client);
    const std::optional<Value> again = send(static_cast<std::int64_t>(Type::FetchIconState), payload, client);
    FuzzRequire(again && (*again)[stateKey] == state, "a launcher set back as it was fetched is fetched as another");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const FuzzInput input;
    bootPhoneWithCarApplications();
    // One type below the car launcher's reaches nobody; the one above them,
    // the white point's, is answered with style 0 while no white-point
    // service exists.
    const std::int64_t type = static_cast<std::int64_t>(data[0] % 6) - 1;
    const bool whitePoint =
        type == static_cast<std::int64_t>(KSSApplicationServiceMessageType::FetchWhitePointAdaptivityStyle);
    std::shared_ptr<WKSystemServiceClient> client;
    switch (data[1] % 3) {
    case 0:
        client = settingsApplication();
        break;
    case 1:
        client = stranger();
        break;
    default: {
        SWAuditToken::Words gone{};
        gone[SWAuditToken::kProcessIDWord] = kGonePID;
        client = std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenFromAuditToken(gone));
        break;
    }
    }
    const bool application = data[1] % 3 == 0;
    const Value payload = PropertyList::read(data + 2, size - 2).value;

    const auto before = files();
    const std::optional<Value> reply = send(type, payload, client);
    const auto after = files();
    const bool fetch = type == static_cast<std::int64_t>(Type::FetchIconState) ||
                       type == static_cast<std::int64_t>(Type::FetchApplication) || whitePoint;
    FuzzRequire(reply.has_value() == fetch, "a request is answered that awaits no answer, or the other way round");
    if (!application) {
        FuzzRequire(after == before, "a sender that is no application changed a file");
        const Value empty =
            whitePoint ? Value{{std::string(kKSSApplicationAmbrelServiceServerMessageKeyWhitePointAdaptivityStyle),
                                Value(0)}}
                       : Value(Value::Dictionary());
        FuzzRequire(!reply || *reply == empty, "a sender that is no application got an answer");
        return 0;
    }
    for (const auto& [path, stamp] : after) {
        const auto old = before.find(path);
        if (old == before.end() || old->second != stamp) {
            FuzzRequire(FileManager::deletingLastPathComponent(path) == KSLibraryDirectoryPath(),
                        "a request wrote a file outside the library folder");
        }
    }
    if (type == static_cast<std::int64_t>(Type::FetchIconState) && reply) {
        checkFetchedLauncherSetsBackAsItIs(payload, *reply, client);
    }
    return 0;
}
