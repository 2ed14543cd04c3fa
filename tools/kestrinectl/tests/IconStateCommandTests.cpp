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

// `lists` with pages of made-up identifiers added after them, so that they
// come to exactly `size` bytes as a binary property list.
Value::Array paddedState(Value::Array lists, std::size_t size) {
    constexpr std::size_t kPerPage = 24;
    constexpr std::size_t kIdentifierLength = 1000;
    const auto written = [&lists] { return PropertyList::write(Value(lists), PropertyList::Format::Binary).bytes.size(); };
    // Short of the size by a little, whatever each identifier costs beyond its characters.
    const std::size_t count = (size - written()) / (kIdentifierLength + 16);
    Value::Array page;
    for (std::size_t index = 0; index < count; ++index) {
        std::string identifier = "com.example.padding" + std::to_string(index) + ".";
        identifier.resize(kIdentifierLength, 'x');
        page.emplace_back(identifier);
        if (page.size() == kPerPage) {
            lists.emplace_back(std::exchange(page, {}));
        }
    }
    page.emplace_back("com.example.padding.last");
    lists.emplace_back(std::move(page));
    // The last identifier takes up what is left.
    for (std::size_t now = written(); now != size; now = written()) {
        Value::Array last = lists.back().arrayValue();
        std::string identifier = last.back().stringValue();
        identifier.resize(identifier.size() + size - now, 'x');
        last.back() = Value(identifier);
        lists.back() = Value(std::move(last));
    }
    return lists;
}

TEST_F(IconStateCommandTests, AStateOfTheLargestSizeTheShellTakesIsDelivered) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;
    const Value::Array state = paddedState(PropertyList::read(before.output).value.arrayValue(), 1024 * 1024);

    const ProgramRun set = control("icon-state set " + quoted(file("large.plist", Value(state))));
    EXPECT_EQ(set.status, 0) << set.errors;
    EXPECT_EQ(control("icon-state get").status, 0);
}

TEST_F(IconStateCommandTests, ARequestThatCannotBeSentIsReportedAsSuch) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;
    const Value::Array state = paddedState(PropertyList::read(before.output).value.arrayValue(), 9 * 1024 * 1024);

    const ProgramRun set = control("icon-state set " + quoted(file("huge.plist", Value(state))));
    EXPECT_EQ(set.status, 1);
    EXPECT_TRUE(set.errors.starts_with("kestrinectl: could not send the request: Message too long")) << set.errors;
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
