/*
 * Builds the page that picks one status bar override and sets its two switches, turning a table of
 * bits and names into the lists the choice row takes.
 */
#include "settings/KSStatusBarStyleOverridesSettings.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

#include <string>
#include <utility>
#include <vector>

std::shared_ptr<KWSModule> KSStatusBarStyleOverridesSettings::settingsControllerModule() {
    // Each value is a single bit and is stored as it stands, so the numbers can't be replaced by
    // positions: after 2048 the table jumps to 65536.
    static const std::pair<std::int32_t, const char*> kOverrides[] = {
        {1, "In Call"},
        {2, "In Workout"},
        {4, "Recording"},
        {8, "Tethering"},
        {16, "In Video Conference"},
        {32, "Screen Sharing"},
        {64, "Navigation (Teal)"},
        {128, "Navigation (Blue)"},
        {256, "Assistant Eyes Free"},
        {512, "Video Out"},
        {1024, "Hearing Aid Recording"},
        {2048, "Background Location"},
        {65536, "Emergency SOS"},
    };
    // Filled in step from the table, so that value and title at one position belong together; 4,
    // for instance, is third in both lists, with "Recording".
    std::vector<Value> values;
    std::vector<std::string> titles;
    for (const auto& [value, title] : kOverrides) {
        values.emplace_back(value);
        titles.emplace_back(title);
    }
    return KWSModule::moduleWithTitleContents(
        "Status Bar Style Overrides",
        {KWSModule::sectionWithRows({
            KWSChoiceRow::rowWithTitleValueKeyPath("Style Override", "styleOverride")
                ->possibleValuesTitles(std::move(values), std::move(titles)),
            KWSSwitchRow::rowWithTitleValueKeyPath("Exclusive", "exclusive"),
            KWSSwitchRow::rowWithTitleValueKeyPath("Shows When Foreground", "showsWhenForeground"),
        })});
}
