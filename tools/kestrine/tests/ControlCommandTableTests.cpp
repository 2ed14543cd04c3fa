/*
 * Checks that the command catalog, which describes the syntax, agrees with the handler table and
 * with the names and limits of the services behind it. A mismatch shows up here when only one side
 * gains a name or changes a limit.
 */
#include "ControlCommandTable.h"

#include "kestrine/protocol/ControlCommandCatalog.h"

#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSHIDButton.h"
#include "rearward/RWSHIDEventServer.h"

#include "simulator/SimulatedPowerSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const ControlParameter& positionalNamed(const std::string& command, const std::string& name) {
    // `command` has to be one the catalog knows; an unknown `name` ends in the exception below,
    // which fails the calling test.
    for (const ControlParameter& parameter : ControlCommandCatalog::find(command)->positionals) {
        if (parameter.name == name) {
            return parameter;
        }
    }
    throw std::logic_error(command + " has no " + name);
}

} // namespace

TEST(ControlCommandTableTests, EveryCommandOfTheLanguageHasOneHandler) {
    std::vector<std::string> catalog;
    for (const ControlCommandSyntax& syntax : ControlCommandCatalog::all()) {
        catalog.push_back(syntax.name);
    }
    std::vector<std::string> handled = ControlCommandTable::standard().names();
    std::sort(catalog.begin(), catalog.end());
    std::sort(handled.begin(), handled.end());
    EXPECT_EQ(handled, catalog);
    // Sorting has put equal names side by side, so this finds a name that stands twice in both
    // lists, which the comparison above would let through.
    EXPECT_EQ(std::adjacent_find(handled.begin(), handled.end()), handled.end());
}

TEST(ControlCommandTableTests, TheLanguagesNamesAreTheEventServers) {
    for (const std::string& name : positionalNamed("press", "BUTTON").choices) {
        SCOPED_TRACE(name);
        std::optional<RWSHIDButton> button = RWSHIDButtonFromName(name);
        ASSERT_TRUE(button);
        EXPECT_EQ(RWSHIDButtonName(*button), name);
    }
    EXPECT_EQ(positionalNamed("rotate", "ORIENTATION").choices.size(), 6u);
    EXPECT_EQ(ControlCommandCatalog::find("press")->optionNamed("--clicks")->maximum,
              RWSHIDEventServer::kMaximumClickCount);
    EXPECT_EQ(positionalNamed("battery", "PERCENT").maximum, SimulatedPowerSource::kMaximumBatteryLevel);
}
