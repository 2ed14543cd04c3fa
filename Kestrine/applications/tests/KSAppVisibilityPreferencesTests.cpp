/*
 * Checks how an application's stored icon visibility and the default given at construction
 * combine. The helper writes the preference file directly, past the object under test, which takes
 * up the stored value when constructed and again on update().
 */
#include "applications/KSAppVisibilityPreferences.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kBundleID = "com.example.hideaway";

// What the application does from its own process: writes its domain's file.
void storeFromTheApplication(const Value& visibility) {
    // Starts from an empty dictionary, so each call replaces the whole domain.
    Value domain(Value::Dictionary{});
    domain.set(std::string(KSAppVisibilityPreferences::kIconVisibilityKey), visibility);
    const std::string path =
        FileManager::join(FileManager::preferencesDirectory(), std::string(kBundleID) + ".plist");
    ASSERT_EQ(FileManager::createDirectory(FileManager::preferencesDirectory()), std::nullopt);
    ASSERT_EQ(PropertyList::writeFile(domain, path, PropertyList::Format::Binary), std::nullopt);
}

TEST(KSAppVisibilityPreferencesTests, TheStoredPreferenceWinsOverTheDefaultAfterAnUpdate) {
    KSAppVisibilityPreferences preferences(false, kBundleID);
    EXPECT_FALSE(preferences.defaultVisible());
    EXPECT_FALSE(preferences.currentlyVisible());
    // update() answers whether the visible value changed; nothing is stored yet, so it did not.
    EXPECT_FALSE(preferences.update());

    storeFromTheApplication(true);
    // The file already says true, but the object keeps its earlier answer until update().
    EXPECT_FALSE(preferences.currentlyVisible());
    EXPECT_TRUE(preferences.update());
    EXPECT_TRUE(preferences.currentlyVisible());
    EXPECT_FALSE(preferences.update());

    // A value that is not a boolean is no preference.
    storeFromTheApplication("yes");
    // Counts as a change, because the value falls back from the stored true to the default false.
    EXPECT_TRUE(preferences.update());
    EXPECT_FALSE(preferences.currentlyVisible());
}

TEST(KSAppVisibilityPreferencesTests, StartsFromWhatIsStored) {
    storeFromTheApplication(false);
    KSAppVisibilityPreferences preferences(true, kBundleID);
    EXPECT_TRUE(preferences.defaultVisible());
    EXPECT_FALSE(preferences.currentlyVisible());
    // Drops the closing ">" of the base description so that the object's own fields fit in before
    // it.
    EXPECT_EQ(preferences.description(),
              preferences.Object::description().substr(0, preferences.Object::description().size() - 1) +
                  ", bundle=com.example.hideaway default=1 current=0>");
}

} // namespace
