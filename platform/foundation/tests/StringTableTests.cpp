/*
 * Writes string tables into language folders under the test home, loads them through StringTable
 * and checks which language was chosen and what its lookups answer. The fixture starts a log
 * capture before each test and ends it afterwards, so tests can also check what was reported about
 * tables that were skipped or refused. Files must be written before load is called, because the
 * choice depends on what is on disk.
 */
#include "foundation/FileManager.h"
#include "foundation/Locale.h"
#include "foundation/LogCapture.h"
#include "foundation/StringTable.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct StringTableTests : testing::Test {
    void SetUp() override { capture = LogCapture::begin(); }
    void TearDown() override { LogCapture::end(); }

    std::shared_ptr<CaptureLogSink> capture;
    std::string folder = FileManager::join(TestEnvironment::home(), "Strings");

    // Writes <folder>/<language>.lproj/<table>.strings as an XML property list.
    void writeTable(const std::string& language, const std::string& table,
                    const std::map<std::string, std::string>& strings) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, value] : strings) {
            // Keys and values go in without XML escaping, so they must not contain characters such
            // as & or <.
            text += "\t<key>" + key + "</key>\n\t<string>" + value + "</string>\n";
        }
        text += "</dict>\n</plist>\n";
        writeFile(language, table, text);
    }
    void writeFile(const std::string& language, const std::string& table, const std::string& contents) {
        const std::string path =
            FileManager::join(FileManager::join(folder, language + ".lproj"), table + ".strings");
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // carries on.
        ASSERT_EQ(FileManager::writeAtomically(path, contents), std::nullopt);
    }
};

} // namespace

TEST_F(StringTableTests, ChoosesTheFirstPreferredLanguageThatHasTheTable) {
    for (const std::string language : {"de", "en", "Base", "pt_BR", "zh-Hans"}) {
        // The text names its own folder, so a lookup shows which file was really read.
        writeTable(language, "Localizable", {{"HELLO", "hello in " + language}});
    }
    writeTable("fr", "Other", {{"HELLO", "bonjour"}});

    struct Case {
        std::vector<std::string> preferredLanguages;
        std::string localization;
    };
    // In the second case fr has a folder but only the table Other, and de-AT has no folder, so its
    // parent de wins before en is reached. pt-BR matches a folder spelled with an underscore, and
    // zh-Hans-CN drops its region. With no match or no preferences, en is taken although Base
    // exists too.
    const std::vector<Case> cases = {
        {{"de", "en"}, "de"}, {{"fr", "de-AT", "en"}, "de"}, // fr has no such table; de-AT finds de
        {{"pt-BR"}, "pt_BR"}, {{"zh-Hans-CN"}, "zh-Hans"},   {{"ja", "ko"}, "en"}, {{}, "en"},
    };
    for (const Case& c : cases) {
        const StringTable table = StringTable::load(folder, "Localizable", c.preferredLanguages);
        EXPECT_EQ(table.localization(), c.localization) << testing::PrintToString(c.preferredLanguages);
        EXPECT_EQ(table.localizedStringForKeyValue("HELLO"), "hello in " + c.localization);
    }
}

TEST_F(StringTableTests, FallsBackToBaseWithoutEnglish) {
    // No en table may be present here, as it would be chosen ahead of Base.
    writeTable("Base", "Localizable", {{"HELLO", "hello"}});
    EXPECT_EQ(StringTable::load(folder, "Localizable", {"ja"}).localization(), "Base");
}

TEST_F(StringTableTests, UsesTheUsersPreferredLanguages) {
    writeTable("en", "Localizable", {{"HELLO", "hello"}});
    writeTable("de", "Localizable", {{"HELLO", "hallo"}});
    EXPECT_EQ(StringTable::load(folder, "Localizable").localizedStringForKeyValue("HELLO"), "hello");
    // The first load came before this change and the second comes after it, so the preferences
    // must be read at each load, not remembered from the first.
    Locale::setPreferredLanguages({"de-DE", "en"});
    EXPECT_EQ(StringTable::load(folder, "Localizable").localizedStringForKeyValue("HELLO"), "hallo");
}

TEST_F(StringTableTests, MissingKeyAnswersTheDefaultOrTheKey) {
    writeTable("en", "Localizable", {{"HELLO", "hello"}});
    const StringTable table = StringTable::load(folder, "Localizable", {"en"});
    EXPECT_EQ(table.localizedStringForKeyValue("GOODBYE"), "GOODBYE");
    // The default is used only when the key is missing; the next line shows that a stored string
    // wins over it.
    EXPECT_EQ(table.localizedStringForKeyValue("GOODBYE", "Goodbye"), "Goodbye");
    EXPECT_EQ(table.localizedStringForKeyValue("HELLO", "Hi"), "hello");

    const StringTable missing = StringTable::load(folder, "Nonexistent", {"en"});
    // When no language has the table, load still returns a usable object: its localization is
    // empty and lookups answer the key.
    EXPECT_EQ(missing.localization(), "");
    EXPECT_EQ(missing.localizedStringForKeyValue("HELLO"), "HELLO");
}

TEST_F(StringTableTests, UnreadableTableIsPassedOver) {
    writeFile("de", "Localizable", "<plist><dict><key>HELLO</key>");
    // This one is a complete property list, but its root is an array, so it fails later than the
    // truncated de file and logs a different message.
    writeFile("fr", "Localizable", "<plist version=\"1.0\"><array><string>x</string></array></plist>");
    writeTable("en", "Localizable", {{"HELLO", "hello"}});
    // en is not among the preferences, so it is reached only as the fallback after both listed
    // tables fail.
    const StringTable table = StringTable::load(folder, "Localizable", {"de", "fr"});
    EXPECT_EQ(table.localization(), "en");
    EXPECT_EQ(table.localizedStringForKeyValue("HELLO"), "hello");
    // Records come in the order the languages were tried, de and then fr.
    const auto skipped = capture->recordsInCategory("com.orvane.foundation", "StringTable");
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_TRUE(skipped[0].message.starts_with("Skipping unreadable string table: " + folder + "/de.lproj/"));
    EXPECT_EQ(skipped[1].message,
              "Skipping string table " + folder + "/fr.lproj/Localizable.strings: not a dictionary");
}

TEST_F(StringTableTests, NamesThatLeaveTheFolderAreRefused) {
    writeTable("en", "Localizable", {{"HELLO", "hello"}});
    EXPECT_EQ(StringTable::load(FileManager::join(folder, "en.lproj"), "../en.lproj/Localizable", {"en"})
                  .localization(),
              "");
    EXPECT_TRUE(
        capture->containsMessage(LogLevel::Error, "Refusing string table name ../en.lproj/Localizable"));
    // From this folder the entry would lead back to the same en table, so the file alone proves
    // nothing. The plain name en shows that the entry was passed over and the fallback used.
    EXPECT_EQ(StringTable::load(folder, "Localizable", {"../Strings/en"}).localization(), "en");
}
