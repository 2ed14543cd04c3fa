/*
 * Checks the requests that read and replace the home screen layout, hand out icon images and
 * report the grid's metrics. Requests go through the services server as an entitled process, and
 * the answers are compared with what the icon model and its delegate say directly. A layout
 * arrives as property list bytes and is held to limits on size, depth, node count and shape before
 * it reaches the model, so a refused one must leave the exported state as it was.
 */
#include "ServicesTestSupport.h"

#include "base/KSShellServices.h"
#include "services/KSIconStateRequests.h"

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "homescreen/KSHomeScreenIconModelDelegate.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconStateImport.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"

#include "welkin/WKApplicationLibrary.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/PropertyList.h"
#include "graphics/PNGCodec.h"

#include <gtest/gtest.h>

namespace {

using E = KSSMessageEncoding;
using Bytes = std::vector<std::uint8_t>;

Bytes data(const Value& state) { return PropertyList::write(state, PropertyList::Format::Binary).bytes; }

// Wraps one identifier in `depth` arrays: a depth of 2 gives [["com.example.notes"]].
Value nested(std::size_t depth) {
    Value value("com.example.notes");
    for (std::size_t level = 0; level < depth; ++level) {
        value = Value::array({value});
    }
    return value;
}

class KSIconStateRequestsTests : public testing::Test {
protected:
    // The device profile and the information factory are set before the application controller is
    // first asked for, so that it finds the three applications. The run loop then finishes what
    // start-up has queued.
    void SetUp() override {
        DeviceProfile device;
        device.applications = {servicestest::applicationProfile("com.example.notes"),
                               servicestest::applicationProfile("com.example.maps"),
                               servicestest::applicationProfile("com.example.mail")};
        SimulatedDevice::sharedInstance()->setProfile(device);
        WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
        KSShellServices::current().applications().applicationController();
        RunLoop::runUntilIdle();
        SWProcessTable::Process relay;
        relay.processName = "relay";
        // The layout requests ask for this entitlement; without it the replies would carry
        // refusals and the tests would say nothing about layouts.
        relay.entitlements = Value{{"com.orvane.kestrine.iconState", Value(true)}};
        SWProcessTable::sharedInstance()->addProcessWithPID(7100, relay);
        _token = SWAuditToken::tokenForPID(7100)->auditToken();
    }

    // `expected` lists the encodings of the values after the return code; pass none for a request
    // that answers with a code alone.
    std::optional<KSSReplyFrame::Decoded> send(std::string_view name, const std::vector<KSSMessageValue>& arguments,
                                               const std::vector<E>& expected) {
        return KSSReplyFrame::decode(servicestest::serveRequest(_token, name, arguments), expected);
    }

    // Returns the identifiers in the order the reply lists them. It reads the reply without
    // checking that it decoded, so it belongs after a layout request that is known to work.
    std::vector<std::string> flattened(bool pending) {
        const auto reply = send("_KSXXGetFlattenedIconState", {std::uint8_t(pending)}, {E::Data});
        std::vector<std::string> identifiers;
        const Value list = PropertyList::read(std::get<Bytes>(reply->values.at(0))).value;
        for (const Value& identifier : list.arrayValue()) {
            identifiers.push_back(identifier.stringValue());
        }
        return identifiers;
    }

    SWAuditToken::Words _token{};
};

TEST_F(KSIconStateRequestsTests, TheMetricsAreTheHomeScreensGrids) {
    // The metrics take no token: no trailer is needed.
    const KSSRequestCatalogue::Entry* entry = KSSRequestCatalogue::entryForName("_KSXXGetHomeScreenIconMetrics");
    const Bytes reply = KSShellServices::current().servers().servicesServer()->servicesTable()->dispatch(
        *KSSRequestFrame::encode(entry->layout, {}), {}, {});
    // The code-only replies in these tests take 36 bytes. Four doubles add 32 and seven 32-bit
    // integers add 28, which makes 96.
    EXPECT_EQ(reply.size(), 96u);
    const auto metrics = KSSReplyFrame::decode(
        reply, {E::Double, E::Double, E::Double, E::Double, E::Int32, E::Int32, E::Int32, E::Int32, E::Int32,
                E::Int32, E::Int32});
    ASSERT_TRUE(metrics);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    // The values come by position, four doubles first, so index 4 is the first integer: the rows
    // of a root list in orientation 1. Index 6 is the dock's limit.
    EXPECT_EQ(std::get<std::int32_t>(metrics->values[4]),
              std::int32_t(controller->iconModelDelegate().maxRowCountForListInRootFolderWithInterfaceOrientation(1)));
    EXPECT_EQ(std::get<std::int32_t>(metrics->values[6]), std::int32_t(controller->iconModelDelegate().maxIconCountForDock()));
    EXPECT_GE(std::get<std::int32_t>(metrics->values[7]), 15);
    EXPECT_EQ(metrics->values[7], metrics->values[10]);
}

TEST_F(KSIconStateRequestsTests, AnImportedLayoutIsLaidOutAndTheFlatStatesFollowIt) {
    const Value layout = Value::array({Value::array({Value("com.example.mail")}),
                                       Value::array({Value("com.example.maps"), Value("com.example.notes")})});
    ASSERT_EQ(send("_KSXXSetIconState", {data(layout)}, {})->returnCode, KSSReturnSuccess);
    // The flat state runs through the lists in the order they were sent: mail from the first, then
    // maps and notes from the second.
    EXPECT_EQ(flattened(false), (std::vector<std::string>{"com.example.mail", "com.example.maps", "com.example.notes"}));
    EXPECT_EQ(flattened(true), flattened(false));

    const auto state = send("_KSXXGetIconState", {std::uint8_t(1)}, {E::Data});
    ASSERT_TRUE(state);
    // Compares with the model's own export, so the reply has to carry the live state and not an
    // echo of the bytes sent.
    EXPECT_EQ(PropertyList::read(std::get<Bytes>(state->values.at(0))).value,
              KSShellServices::current().homeScreen().iconController()->model()->exportState(true));
}

TEST_F(KSIconStateRequestsTests, IconStateFromAnotherProcessIsBoundedAndShapedBeforeItIsImported) {
    Value::Array many;
    // The bound is inclusive, so the array holds one node more than the limit before its enclosing
    // lists are counted.
    for (std::size_t i = 0; i <= KSMaximumImportedIconStateNodeCount; ++i) {
        many.emplace_back("com.example.notes");
    }
    struct Case {
        const char* name;
        Bytes bytes;
        bool accepted;
    };
    // Each refused case breaks one rule by a small step: one byte over the size, or one array
    // added around a value already nested to the full depth. The accepted layout has an empty list
    // and a `false` among the identifiers, so neither is an error.
    const std::vector<Case> cases{
        {"a layout", data(Value::array({Value::array({}), Value::array({Value("com.example.maps"), Value(false)})})),
         true},
        {"not a property list", Bytes{'n', 'o', 'p', 'e'}, false},
        {"larger than allowed", Bytes(KSMaximumImportedIconStateSize + 1, 0), false},
        {"nested too deep", data(Value::array({nested(KSMaximumImportedIconStateDepth)})), false},
        {"too many nodes", data(Value::array({Value(std::move(many))})), false},
        {"a dictionary", data(Value{{"iconLists", Value::array({})}}), false},
        {"a list that is no list", data(Value::array({Value("com.example.maps")})), false},
        {"a date in a list", data(Value::array({Value::array({Value(Date())})})), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(KSIconStateFromImportedData(c.bytes, &error).has_value(), c.accepted) << c.name;
        // The error text and the result exclude each other: a refusal must say why, and a success
        // must leave the text empty.
        EXPECT_EQ(error.empty(), c.accepted) << c.name << ": " << error;
    }

    // Taken before the refused requests and compared after all of them, so a partial import by one
    // would show at the end.
    const Value before = KSShellServices::current().homeScreen().iconController()->model()->exportState(true);
    for (const Case& c : cases) {
        // The accepted layout is left out here because it would change the very state being
        // compared.
        if (!c.accepted) {
            EXPECT_EQ(send("_KSXXSetIconState", {c.bytes}, {})->returnCode, KSSReturnRefused) << c.name;
        }
    }
    EXPECT_EQ(KSShellServices::current().homeScreen().iconController()->model()->exportState(true), before);
}

TEST_F(KSIconStateRequestsTests, IconImagesComeAsPNGDataAndAnUnknownIdentifierHasNone) {
    const auto image = send("_KSXXGetIconPNGData", {std::string("com.example.notes"), std::uint8_t(0)}, {E::Data});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->returnCode, KSSReturnSuccess);
    EXPECT_TRUE(PNGCodec::isPNGData(std::get<Bytes>(image->values.at(0))));

    // An unknown identifier is refused outright, not answered with success and empty data.
    EXPECT_EQ(send("_KSXXGetIconPNGData", {std::string("com.example.nothing"), std::uint8_t(0)}, {})->returnCode,
              KSSReturnRefused);
}

} // namespace
