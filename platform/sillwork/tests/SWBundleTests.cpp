#include "sillwork/SWBundle.h"

#include "foundation/FileManager.h"
#include "foundation/Locale.h"
#include "foundation/LogCapture.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SWBundleTests : testing::Test {
    std::string path = FileManager::join(TestEnvironment::home(), "Clock.app");

    void write(const std::string& relativePath, const Value& value) {
        ASSERT_EQ(PropertyList::writeFile(value, FileManager::join(path, relativePath), PropertyList::Format::XML),
                  std::nullopt);
    }
};

TEST_F(SWBundleTests, ReadsTheInfoDictionary) {
    write("Info.plist", Value{{"BundleIdentifier", "com.orvane.clock"}, {"BundleDisplayName", "Clock"}});
    auto bundle = SWBundle::bundleWithPath(path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->bundlePath(), path);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.orvane.clock");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("BundleDisplayName"), Value("Clock"));
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("Missing").isNull());
    EXPECT_NE(bundle->description().find("identifier = com.orvane.clock"), std::string::npos);
}

TEST_F(SWBundleTests, AMissingOrCorruptInfoDictionaryReadsAsEmpty) {
    EXPECT_EQ(SWBundle::bundleWithPath(path), nullptr);
    ASSERT_EQ(FileManager::createDirectory(path), std::nullopt);
    auto bare = SWBundle::bundleWithPath(path);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->infoDictionary().isDictionary());
    EXPECT_FALSE(bare->bundleIdentifier());

    auto capture = LogCapture::begin();
    std::string info = FileManager::join(path, "Info.plist");
    ASSERT_EQ(FileManager::writeAtomically(info, std::string("bplist00 broken")), std::nullopt);
    auto corrupt = SWBundle::bundleWithPath(path);
    EXPECT_EQ(corrupt->infoDictionary().count(), 0u);
    EXPECT_EQ(capture->recordsContaining("Ignoring unreadable info dictionary").size(), 1u);
    EXPECT_TRUE(FileManager::fileExists(info));
    LogCapture::end();
}

TEST_F(SWBundleTests, FindsResourcesInsideTheBundleOnly) {
    write("Info.plist", Value::Dictionary());
    ASSERT_EQ(FileManager::writeAtomically(FileManager::join(path, "Default@2x.png"), std::string("png")),
              std::nullopt);
    auto bundle = SWBundle::bundleWithPath(path);
    EXPECT_EQ(bundle->pathForResourceOfType("Default@2x", "png"), FileManager::join(path, "Default@2x.png"));
    EXPECT_EQ(bundle->pathForResourceOfType("Default@2x.png", ""), FileManager::join(path, "Default@2x.png"));
    EXPECT_FALSE(bundle->pathForResourceOfType("Default", "png"));

    auto capture = LogCapture::begin();
    EXPECT_FALSE(bundle->pathForResourceOfType("../Clock.app/Info", "plist"));
    EXPECT_FALSE(bundle->pathForResourceOfType("..", ""));
    EXPECT_FALSE(bundle->pathForResourceOfType("Info", "plist/../x"));
    EXPECT_EQ(capture->recordsContaining("Refusing resource name").size(), 3u);
    LogCapture::end();
}

TEST_F(SWBundleTests, LocalizesFromTheStringTablesOfThePreferredLanguage) {
    write("Info.plist", Value::Dictionary());
    write("en.lproj/Localizable.strings", Value{{"RESET_COMPLETE", "Reset complete"}});
    write("de.lproj/Localizable.strings", Value{{"RESET_COMPLETE", "Zurückgesetzt"}});
    write("en.lproj/Kestrine.strings", Value{{"ALARM_SNOOZING", "Snoozing"}});
    auto bundle = SWBundle::bundleWithPath(path);

    EXPECT_EQ(bundle->localizedStringForKeyValueTable("RESET_COMPLETE", {}, {}), "Reset complete");
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("ALARM_SNOOZING", {}, "Kestrine"), "Snoozing");
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("MISSING", "fallback", {}), "fallback");
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("MISSING", {}, {}), "MISSING");

    Locale::setPreferredLanguages({"de-AT"});
    EXPECT_EQ(bundle->localizedStringForKeyValueTable("RESET_COMPLETE", {}, {}), "Zurückgesetzt");
}

} // namespace
