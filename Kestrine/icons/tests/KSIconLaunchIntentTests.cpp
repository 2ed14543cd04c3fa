/*
 * Checks what a tap on different kinds of icon would launch. A table pairs a function that makes
 * an icon with the intent expected from it, or with nothing where the icon has nothing to open.
 * The simulated device must be set up first, because application icons are made from its
 * registered records and the web clip rows expect its system applications as their targets.
 */
#include "applications/KSLaunchIntent.h"

#include "ApplicationTestSupport.h"
#include "IconTestSupport.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSBookmark.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSFolderIcon.h"
#include "toolkit/TKWebClip.h"

#include <gtest/gtest.h>

#include <functional>

using namespace icontest;

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kBrowser = "com.orvane.Roamer";
constexpr const char* kContainer = "com.orvane.webapp-A1";

// The full-screen flag decides which application opens the clip: without it the expected bundle is
// the browser, with it the container. The leaf identifier stays the clip's own in both cases.
std::shared_ptr<KSBookmarkIcon> clipIcon(const std::string& identifier, bool fullScreen) {
    TKWebClip::Description description;
    description.identifier = identifier;
    description.fullScreen = fullScreen;
    return KSBookmarkIcon::withBookmark(
        KSBookmark::bookmarkWithWebClip(std::make_shared<TKWebClip>(std::move(description))));
}

} // namespace

// Each kind of icon says what a tap on it opens: the icon adds where the tap
// came from and itself to what its source opens.
TEST(KSIconLaunchIntentTests, ATapLaunchesWhatTheIconsSourceOpens) {
    useDevice({applicationProfile(kNotes, "Notes"), applicationProfile(kBrowser, "Roamer", WKApplicationType::System),
               applicationProfile(kContainer, "Web A", WKApplicationType::System)});
    struct Case {
        const char* icon;
        std::function<std::shared_ptr<KSIcon>()> make;
        // An empty optional means that the icon must answer a null intent, not an intent with
        // blank fields.
        std::optional<KSLaunchIntent> expected;
    };
    const Case cases[] = {
        {"an application's icon", [] { return KSApplicationIcon::withApplication(registeredApplication(kNotes)); },
         KSLaunchIntent{.bundleIdentifier = kNotes, .leafIdentifier = kNotes}},
        {"a leaf icon fed by an application",
         [] {
             // Built by hand from a bare leaf icon and a data source, this must give the same
             // intent as the application icon above, which shows that the intent comes from the
             // source and not from the icon's class.
             auto icon = std::make_shared<KSLeafIcon>(kNotes, kNotes);
             icon->addIconDataSource(registeredApplication(kNotes));
             return icon;
         },
         KSLaunchIntent{.bundleIdentifier = kNotes, .leafIdentifier = kNotes}},
        {"a web clip", [] { return clipIcon("abc", false); },
         KSLaunchIntent{.bundleIdentifier = kBrowser, .leafIdentifier = "abc", .url = "webapp:abc"}},
        {"a full-screen web clip", [] { return clipIcon("def", true); },
         KSLaunchIntent{.bundleIdentifier = kContainer, .leafIdentifier = "def", .url = "webapp:def"}},
        {"a web clip without an identifier", [] { return clipIcon("", false); }, std::nullopt},
        {"a leaf icon without a source", [] { return std::make_shared<KSLeafIcon>(kNotes, kNotes); }, std::nullopt},
        {"a folder's icon",
         [] { return KSFolderIcon::withFolder(KSFolder::withMaxListCountMaxIconCountInLists(3, 12)); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const auto intent = c.make()->launchIntentFromSource(KSLaunchSource::HomeScreen);
        // Presence is compared first and stops the test on a mismatch, so the expected value is
        // not dereferenced below when it is empty.
        ASSERT_EQ(intent != nullptr, c.expected.has_value());
        if (intent) {
            EXPECT_EQ(*intent, *c.expected);
        }
    }
    // Checked after the loop, when the ordinary web clip has already named this application as its
    // target.
    EXPECT_EQ(registeredApplication(kBrowser)->copyActivationSettings(), nullptr)
        << "asking writes nothing onto the records";
}
