/*
 * Checks the registry that maps an extension point's name to its handler. Registering makes the
 * registry an owner of the handler, lookup hands out a shared reference, and unregistering lets it
 * go. The registry outlives a single test, so each test unregisters the shared point name at its
 * end; otherwise the first-handler rule would refuse the next registration.
 */
#include "base/KSExtensionHandling.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RecordingHandler final : public KSExtensionHandling {
public:
    void launchExtensionWithBundleIDOptionsCompletion(const std::string& bundleIdentifier, const Value&,
                                                      Completion completion) override {
        launched = bundleIdentifier;
        // The completion may be null, as it is in the test below, so it is checked before the
        // call.
        if (completion) {
            completion(std::nullopt);
        }
    }
    std::string launched;
};

constexpr const char* kPoint = "com.example.extension-point";

TEST(KSExtensionHandlingTests, TheRegistryKeepsAHandlerNobodyElseHolds) {
    // Watches without owning; once the block below ends, the registry alone keeps the handler
    // alive.
    std::weak_ptr<RecordingHandler> watched;
    {
        const auto handler = std::make_shared<RecordingHandler>();
        watched = handler;
        EXPECT_TRUE(KSWorkspaceRegisterExtensionPointHandler(handler, kPoint));
    }
    {
        const auto found = KSWorkspaceExtensionPointHandler(kPoint);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found.get(), watched.lock().get());
        found->launchExtensionWithBundleIDOptionsCompletion("com.example.widget", Value(), nullptr);
        EXPECT_EQ(watched.lock()->launched, "com.example.widget");
    }

    KSWorkspaceUnregisterExtensionPointHandler(kPoint);
    EXPECT_EQ(KSWorkspaceExtensionPointHandler(kPoint), nullptr);
    EXPECT_TRUE(watched.expired()) << "let go once unregistered";
}

TEST(KSExtensionHandlingTests, TheFirstHandlerStaysAndBadRegistrationsAreRefused) {
    const auto first = std::make_shared<RecordingHandler>();
    EXPECT_FALSE(KSWorkspaceRegisterExtensionPointHandler(nullptr, kPoint));
    EXPECT_FALSE(KSWorkspaceRegisterExtensionPointHandler(first, ""));
    // The refused registrations must leave no entry behind, under the empty name or the real one.
    EXPECT_EQ(KSWorkspaceExtensionPointHandler(""), nullptr);
    EXPECT_EQ(KSWorkspaceExtensionPointHandler(kPoint), nullptr);

    EXPECT_TRUE(KSWorkspaceRegisterExtensionPointHandler(first, kPoint));
    // A second handler for a taken point is refused, not swapped in, and the lookup still answers
    // the first.
    EXPECT_FALSE(KSWorkspaceRegisterExtensionPointHandler(std::make_shared<RecordingHandler>(), kPoint));
    EXPECT_EQ(KSWorkspaceExtensionPointHandler(kPoint), first);
    KSWorkspaceUnregisterExtensionPointHandler(kPoint);
}

} // namespace
