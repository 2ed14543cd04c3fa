#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(KSSRequestCatalogueTests, IdsAreOrderedAndUniqueAndEveryPortHasItsRequests) {
    std::set<std::string_view> names;
    std::int32_t previous = 0;
    std::size_t services = 0;
    for (const KSSRequestCatalogue::Entry& entry : KSSRequestCatalogue::entries()) {
        EXPECT_GT(entry.layout.messageID(), previous) << entry.name;
        previous = entry.layout.messageID();
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(KSSRequestCatalogue::entryForName(entry.name), &entry);
        EXPECT_EQ(KSSRequestCatalogue::entryForMessageID(entry.layout.messageID()), &entry);
        services += previous >= 2000000 && previous <= 2000108;
    }
    // 2000007 was never assigned.
    EXPECT_EQ(services, 108u);
    EXPECT_EQ(KSSRequestCatalogue::entryForMessageID(2000007), nullptr);
    EXPECT_EQ(KSSRequestCatalogue::entryForName("_KSXXNoSuchRequest"), nullptr);
}

// The request sizes the shell demands, with every string empty of
// characters (a string then takes its two words and one padded NUL word).
TEST(KSSRequestCatalogueTests, LayoutsGiveTheRequestSizesOfThePorts) {
    const std::vector<std::pair<std::string_view, std::size_t>> cases{
        {"_KSXXFrontmostApplicationDisplayIdentifier", 24},
        {"_KSXXApplicationDisplayIdentifiers", 40},
        {"_KSXXWorkspaceCarStatusBarChange", 64},
        {"_KSXXEnableLockScreenBundle", 68},
        {"_KSXXSynchronizeDrawing", 40},
        {"_KSXXRetiredRoutineD", 56},
        {"_KSXXRegisterRemoteView", 56},
        {"_KSXXAppSwitcherServiceRegister", 64},
        {"_KSXXGetHomeScreenIconMetrics", 24},
        {"_KSXXSetIconState", 56},
        {"_KSXXFlashScreen", 44},
        {"_KSXXActivateAssistantWithContext", 60},
        {"_KSXXDeactivateAssistant", 60},
        {"_KSXXPresentRemoteAlert", 80},
        {"_KSXXSetWallpaperImageForLocations", 112},
        {"_KSXXSetWallpaperImageSurfaceForLocations", 104},
        {"_KSXXSetWallpaperAsset", 60},
        {"_KSXXAddBiometricAssertion", 60},
        {"_KSXXGetIconPNGData", 44},
    };
    for (const auto& [name, size] : cases) {
        const KSSRequestCatalogue::Entry* entry = KSSRequestCatalogue::entryForName(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->layout.fixedSize(), size) << name;
    }
}

} // namespace
