#pragma once

#include "ServicesTestSupport.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"

#include "kestrineservices/KSSReplyFrame.h"

#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"

#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>

// The simulated device with a foreground, a background and a system
// application, and one process of each other kind that sends requests.
namespace servicestest {

using Bytes = std::vector<std::uint8_t>;

enum class Caller { NeverAdmitted, ForegroundApplication, BackgroundApplication, SystemApplication,
                    NamedEntitlement, OtherEntitlement, Daemon, AdmittedIconStateClient };

inline const char* nameOf(Caller caller) {
    static const std::map<Caller, const char*> names{
        {Caller::NeverAdmitted, "real process never admitted"},
        {Caller::ForegroundApplication, "foreground application"},
        {Caller::BackgroundApplication, "background application"},
        {Caller::SystemApplication, "system application"},
        {Caller::NamedEntitlement, "holder of the named entitlement"},
        {Caller::OtherEntitlement, "holder of another entitlement"},
        {Caller::Daemon, "daemon"},
        {Caller::AdmittedIconStateClient, "real process admitted for the icon state"}};
    return names.at(caller);
}

inline const std::vector<Caller> kEveryCaller{Caller::NeverAdmitted,    Caller::ForegroundApplication,
                                       Caller::BackgroundApplication, Caller::SystemApplication,
                                       Caller::NamedEntitlement, Caller::OtherEntitlement,
                                       Caller::Daemon,           Caller::AdmittedIconStateClient};
// Every process the system knows: of the device, or admitted.
inline const std::vector<Caller> kEveryKnownCaller{Caller::ForegroundApplication, Caller::BackgroundApplication,
                                                   Caller::SystemApplication,     Caller::NamedEntitlement,
                                                   Caller::OtherEntitlement,      Caller::Daemon,
                                                   Caller::AdmittedIconStateClient};
// The icon-state requests ask the system-client authenticator for their
// entitlement, which a system client passes too.
inline const std::vector<Caller> kIconStateCallers{Caller::NamedEntitlement, Caller::Daemon,
                                            Caller::AdmittedIconStateClient};
inline const std::vector<Caller> kApplications{Caller::ForegroundApplication, Caller::BackgroundApplication,
                                        Caller::SystemApplication};

inline Bytes iconStateData(const Value& state) { return PropertyList::write(state, PropertyList::Format::Binary).bytes; }

class KSServicesCallerTests : public testing::Test {
protected:
    void SetUp() override {
        DeviceProfile device;
        ApplicationProfile maps = applicationProfile("com.example.maps");
        maps.infoDictionary.set("TKSupportedExternalAccessoryProtocols",
                               Value::array({Value("com.example.dock"), Value("com.example.radio")}));
        device.applications = {applicationProfile("com.example.notes"), maps,
                               applicationProfile("com.orvane.preferences", 1)};
        SimulatedDevice::sharedInstance()->setProfile(device);
        KSCacheMainScreenScale();
        WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
        _tokens[Caller::ForegroundApplication] = launch("com.example.notes", WKProcessVisibility::Foreground);
        _tokens[Caller::BackgroundApplication] = launch("com.example.maps", WKProcessVisibility::Background);
        _tokens[Caller::SystemApplication] = launch("com.orvane.preferences", WKProcessVisibility::Background);
        _tokens[Caller::NeverAdmitted] = neverAdmittedToken();
        _tokens[Caller::OtherEntitlement] = tool(7002, "com.example.icons", "com.orvane.kestrine.unrelated");
        _tokens[Caller::Daemon] = tool(7003, std::nullopt, "");
        // Admitted as the control channel admits a client: it holds the
        // icon-state entitlement and is nothing of the device.
        SWProcessTable::Process admitted;
        admitted.processName = "control client";
        admitted.entitlements = Value{{"com.orvane.kestrine.iconState", Value(true)}};
        _tokens[Caller::AdmittedIconStateClient] =
            SWAuditToken::tokenForPID(SWProcessTable::sharedInstance()->admitPeer({7004, 501, 20, 1}, admitted))
                ->auditToken();
        holdEntitlement("com.orvane.kestrine.unrelated");
    }

    // The token a port gives a real process that was never admitted: this
    // test program, at the other end of a connected socket.
    static SWAuditToken::Words neverAdmittedToken() {
        int sockets[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets), 0);
        const std::shared_ptr<SWAuditToken> token = SWAuditToken::tokenForPeerOfSocket(sockets[0]);
        ::close(sockets[0]);
        ::close(sockets[1]);
        return token->auditToken();
    }

    SWAuditToken::Words launch(const std::string& bundleIdentifier, WKProcessVisibility visibility) {
        const auto process =
            WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
                bundleIdentifier, nullptr);
        EXPECT_TRUE(process && process->launch()) << bundleIdentifier;
        RunLoop::runUntilIdle();
        const auto record =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                bundleIdentifier);
        record->lifecycle().setProcessState(
            std::make_shared<WKProcessState>(process->pid(), WKProcessTaskState::Running, visibility));
        return SWAuditToken::tokenForPID(process->pid())->auditToken();
    }

    static SWAuditToken::Words tool(pid_t pid, std::optional<std::string> bundleIdentifier,
                                    const std::string& entitlement) {
        SWProcessTable::Process process;
        process.bundleIdentifier = std::move(bundleIdentifier);
        process.processName = "tool";
        if (!entitlement.empty()) {
            process.entitlements = Value{{entitlement, Value(true)}};
        }
        SWProcessTable::sharedInstance()->addProcessWithPID(pid, process);
        return SWAuditToken::tokenForPID(pid)->auditToken();
    }

    // The holder of the named entitlement is a tool (no application, no
    // system client) holding exactly that one.
    void holdEntitlement(const std::string& entitlement) {
        _tokens[Caller::NamedEntitlement] = tool(7001, "com.example.holder", entitlement);
    }

    Bytes reply(Caller caller, std::string_view name, const std::vector<KSSMessageValue>& arguments) {
        return servicestest::serveRequest(_tokens.at(caller), name, arguments);
    }

    // A data reply is complex and carries no code: it answers success.
    static std::int32_t codeOf(const Bytes& answer) {
        if (KSSMessageHeader::read(answer)->isComplex()) {
            return KSSReplyFrame::decode(answer, {KSSMessageEncoding::Data}) ? KSSReturnSuccess : KSSReturnMalformed;
        }
        return KSSReplyFrame::decode(answer, {})->returnCode;
    }
    std::int32_t send(Caller caller, std::string_view name, const std::vector<KSSMessageValue>& arguments) {
        return codeOf(reply(caller, name, arguments));
    }

    static Value iconState() {
        return KSShellServices::current().homeScreen().iconController()->model()->exportState(true);
    }

    std::map<Caller, SWAuditToken::Words> _tokens;
};

} // namespace servicestest
