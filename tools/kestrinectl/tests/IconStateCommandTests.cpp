#include "ProgramRun.h"
#include "RunningKestrine.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

class IconStateCommandTests : public ::testing::Test {
protected:
    void SetUp() override {
        kestrine = std::make_unique<RunningKestrine>(
            std::vector<std::string>{"--virtual-time", "--home", kestrineHome()});
        ASSERT_TRUE(kestrine->waitUntilReady());
        ASSERT_EQ(control("advance 5").status, 0);
    }

    static std::string file(const std::string& name, const Value& contents) {
        const std::string path = FileManager::join(TestEnvironment::home(), name);
        EXPECT_FALSE(PropertyList::writeFile(contents, path, PropertyList::Format::XML));
        return path;
    }

    std::unique_ptr<RunningKestrine> kestrine;
};

std::size_t positionOf(const std::string& text, const std::string& word) {
    return text.find("<string>" + word + "</string>");
}

} // namespace

TEST_F(IconStateCommandTests, TheIconStateIsReadAndSetThroughTheServicesPort) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;
    const auto read = PropertyList::read(before.output);
    ASSERT_TRUE(read) << before.output;
    ASSERT_LT(positionOf(before.output, "com.orvane.mobilephone"), positionOf(before.output, "com.orvane.messages"));

    // The dock is the first list: its first two icons change places.
    Value::Array lists = read.value.arrayValue();
    ASSERT_FALSE(lists.empty());
    Value::Array dock = lists[0].arrayValue();
    ASSERT_GE(dock.size(), 2U);
    std::swap(dock[0], dock[1]);
    lists[0] = Value(std::move(dock));
    const ProgramRun set = control("icon-state set " + quoted(file("swapped.plist", Value(std::move(lists)))));
    ASSERT_EQ(set.status, 0) << set.errors;

    const ProgramRun after = control("icon-state get");
    ASSERT_EQ(after.status, 0) << after.errors;
    EXPECT_LT(positionOf(after.output, "com.orvane.messages"), positionOf(after.output, "com.orvane.mobilephone"))
        << after.output;
}

TEST_F(IconStateCommandTests, AStateOfTheWrongShapeIsRefusedAndNothingChanges) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;

    const ProgramRun refused = control("icon-state set " + quoted(file("wrong.plist", Value("not a state"))));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("refused _KSXXSetIconState with code 5"), std::string::npos) << refused.errors;

    const std::string notAList = FileManager::join(TestEnvironment::home(), "garbage.plist");
    ASSERT_EQ(FileManager::writeAtomically(notAList, std::string("garbage")), std::nullopt);
    const ProgramRun unreadable = control("icon-state set " + quoted(notAList));
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.errors.find("cannot read"), std::string::npos) << unreadable.errors;

    EXPECT_EQ(control("icon-state get").output, before.output);
}

TEST(IconStateCommandUsageTests, BadCommandLinesAreExplained) {
    for (const char* arguments : {"icon-state", "icon-state get extra", "icon-state set", "icon-state put x"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = runKestrinectl(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("usage: kestrinectl"), std::string::npos) << run.errors;
    }
}
