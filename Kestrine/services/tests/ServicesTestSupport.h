#pragma once

#include "base/KSShellServices.h"
#include "services/KSServicesRequestTable.h"
#include "services/KSServicesServer.h"

#include "kestrineservices/KSSMessageHeader.h"
#include "kestrineservices/KSSMessageTrailer.h"
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"

#include "simulator/DeviceProfile.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace servicestest {

// An installed application of the simulated device: 1 system, 2 user.
inline ApplicationProfile applicationProfile(const std::string& bundleIdentifier, int type = 2) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = type;
    profile.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(bundleIdentifier)}};
    return profile;
}

// The reply to the request `name` from the process of `auditToken`, served
// by its port's table as the port serves it: on the test's main thread, or
// on a serial queue for the background-app and icon-generation ports.
inline std::vector<std::uint8_t> serveRequest(const KSSMessageTrailer::AuditToken& auditToken, std::string_view name,
                                              const std::vector<KSSMessageValue>& arguments) {
    const KSSRequestCatalogue::Entry* entry = KSSRequestCatalogue::entryForName(name);
    const std::vector<std::uint8_t> datagram = *KSSRequestFrame::encode(entry->layout, arguments);
    const std::size_t size = KSSMessageHeader::read(datagram)->size;
    const std::vector<std::uint8_t> trailer = KSSMessageTrailer::make(auditToken, 0);
    const auto server = KSShellServices::current().servers().servicesServer();
    const std::int32_t id = entry->layout.messageID();
    const auto& table = id < KSSServicesFirstMessageID            ? server->watchdogTable()
                        : id < KSSBackgroundAppServicesFirstMessageID ? server->servicesTable()
                        : id < KSSIconGenerationFirstMessageID        ? server->backgroundAppServicesTable()
                                                                      : server->iconGenerationTable();
    std::vector<std::uint8_t> reply;
    auto serve = [&] {
        reply = table->dispatch(std::span(datagram).first(size), trailer, std::span(datagram).subspan(size));
    };
    if (id < KSSBackgroundAppServicesFirstMessageID) {
        serve();
    } else {
        DispatchQueue::serial("request")->async(serve);
        RunLoop::runUntilIdle();
    }
    return reply;
}

} // namespace servicestest
