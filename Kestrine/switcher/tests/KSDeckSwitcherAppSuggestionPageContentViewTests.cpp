/*
 * Checks which picture and which lines of text a suggestion card shows, and how the card fades
 * into the application it suggests. The choice of picture and text goes through static functions
 * that need no card, so the first test feeds them suggestions directly. The later tests build
 * cards, lay them out and read back frames and subviews. A booted shell stands behind all of it,
 * since application names and the application controller are looked up there.
 */
#include "base/KSShellServices.h"
#include "switcher/KSDeckSwitcherAppSuggestionPageContentView.h"

#include "animations/KSZoomableCrossfadeView.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "scenes/KSAppView.h"
#include "scenes/KSDisplayItem.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "kith/KTHContacts.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// A suggestion whose answers are plain fields, so a test sets just the facts it cares about and
// can copy the whole object into a table or a shared pointer. Left alone, it names the maps
// application, has no device and answers false to the yes-or-no questions.
struct Suggestion final : KSBestAppSuggestion {
    std::string bundle = "com.orvane.maps";
    std::string device;
    std::string deviceType;
    // The flags are independent and nothing here keeps them consistent. A test that wants a
    // locally made prediction for headphones has to set prediction, local and headphones itself.
    bool prediction = false, local = false, location = false, roadlink = false, bluetooth = false, headphones = false,
         firstWake = false;

    std::string bundleIdentifier() const override { return bundle; }
    std::string originatingDeviceName() const override { return device; }
    std::string originatingDeviceType() const override { return deviceType; }
    bool isPrediction() const override { return prediction; }
    bool isLocallyGeneratedSuggestion() const override { return local; }
    bool isLocationBasedSuggestion() const override { return location; }
    bool isRoadlinkPrediction() const override { return roadlink; }
    bool isBluetoothPrediction() const override { return bluetooth; }
    bool isHeadphonesPrediction() const override { return headphones; }
    bool isFirstWakePrediction() const override { return firstWake; }
};

using Card = KSDeckSwitcherAppSuggestionPageContentView;

class KSDeckSwitcherAppSuggestionPageContentViewTests : public ::testing::Test {
protected:
    // A failed boot is a fatal failure in SetUp, so the test body is then skipped. Advancing the
    // run loop by 1.1 lets work that the boot scheduled within that time run before a test looks
    // at anything.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options()));
        RunLoop::advance(1.1);
    }
    KSTestShell shell;
};

} // namespace

TEST_F(KSDeckSwitcherAppSuggestionPageContentViewTests, ThePictureAndTheLinesSayWhyTheApplicationIsSuggested) {
    // One row of the table. An empty top means that the card should have no reason line at all,
    // which is different from an empty string.
    struct Case {
        const char* name;
        Suggestion suggestion;
        const char* image;
        std::optional<std::string> top;
    };
    Suggestion headphones;
    headphones.prediction = headphones.local = headphones.headphones = true;
    Suggestion plain;
    plain.prediction = plain.local = true;
    // This one leaves prediction and local false, so its device is where the suggestion comes from
    // and the line reads "From Ann's player". The suggestion called named below also has a device
    // but sets both flags, and its line reads "Ann's speaker connected" instead.
    Suggestion mediaPlayer;
    mediaPlayer.device = "Ann's player";
    mediaPlayer.deviceType = "com.orvane.tunara.6";
    Suggestion unknownDevice;
    unknownDevice.device = "Desk";
    unknownDevice.deviceType = "com.example.toaster";
    Suggestion place;
    place.location = place.local = true;
    Suggestion car;
    car.prediction = car.local = car.roadlink = true;
    Suggestion named;
    named.prediction = named.local = true;
    named.device = "Ann's speaker";
    // Being locally generated gives no reason by itself: with neither a prediction nor a place the
    // line is absent, though a picture is still chosen.
    Suggestion neither;
    neither.local = true;
    const Case cases[] = {
        {"headphones", headphones, "Aux75-switcher", "Headphones connected"},
        {"a plain prediction", plain, "Bluetooth75-switcher", "Device connected"},
        {"from a media player", mediaPlayer, "Handra75-switcher", "From Ann's player"},
        {"from a device of no known type", unknownDevice, "Bluetooth75-switcher", "From Desk"},
        {"a place", place, "Location75-switcher", "Location"},
        {"the car", car, "Roadlink75-switcher", "Car connected"},
        {"a named device connected", named, "Bluetooth75-switcher", "Ann's speaker connected"},
        {"none of those", neither, "Bluetooth75-switcher", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Card::imageNameForSuggestion(c.suggestion), c.image);
        const auto top = Card::topStringForSuggestion(c.suggestion);
        // The location row is checked just for having a line, not for its wording. Testing c.top
        // first matters, because the last row holds no string to look into.
        if (c.top && c.top->starts_with("Location")) {
            EXPECT_TRUE(top.has_value());
        } else {
            EXPECT_EQ(top, c.top);
        }
    }
    // The bottom line is the application's name; the assistant's own name when it is not installed; else none.
    EXPECT_EQ(Card::bottomStringForSuggestion(plain), "Maps");
    // The wording of the assistant's name is left open; the check is that a name is found for this
    // identifier, where the unknown identifier below gets none.
    Suggestion assistant;
    assistant.bundle = KSBestAppSuggestion::kVeskaBundleIdentifier;
    EXPECT_TRUE(Card::bottomStringForSuggestion(assistant).has_value());
    Suggestion missing;
    missing.bundle = "com.example.missing";
    EXPECT_EQ(Card::bottomStringForSuggestion(missing), std::nullopt);
    // The first wake greets without a name when the owner has no card of their own.
    KTHContactStore::sharedInstance()->setMeContact(nullptr);
    // These are the flags of the plain prediction plus firstWake, so the changed picture shows
    // that the first wake takes precedence over the ordinary connected-device case.
    Suggestion wake;
    wake.prediction = wake.local = wake.firstWake = true;
    EXPECT_EQ(Card::imageNameForSuggestion(wake), "Wake75-switcher");
    ASSERT_TRUE(Card::topStringForSuggestion(wake).has_value());
    // The absence of a comma serves as the sign that no name was joined to the greeting. The
    // assertion before it guards the dereference.
    EXPECT_EQ(Card::topStringForSuggestion(wake)->find(','), std::string::npos);
}

// The card is 300 by 500, so its middle is at (150, 250). The picture's foot is expected at 252.5,
// and the two lines hang below it, measured from baseline to baseline rather than from frame to
// frame.
TEST_F(KSDeckSwitcherAppSuggestionPageContentViewTests, TheLinesStandUnderThePictureJustBelowTheMiddle) {
    Suggestion headphones;
    headphones.prediction = headphones.local = headphones.headphones = true;
    const auto item = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypePellisApp, "com.orvane.maps");
    const auto card = Card::withFrameDisplayItemSuggestedApp(Rect::make(0, 0, 300, 500), item,
                                                             std::make_shared<Suggestion>(headphones));
    // Frames are meaningful only after this pass, since the run loop is not advanced here to do
    // the layout.
    card->layoutIfNeeded();
    ASSERT_NE(card->topLabel(), nullptr);
    ASSERT_NE(card->bottomLabel(), nullptr);
    EXPECT_EQ(card->topLabel()->text(), "Headphones connected");
    EXPECT_EQ(card->bottomLabel()->text(), "Maps");
    EXPECT_NEAR(card->imageView()->frame().maxY(), 252.5, 0.5);
    EXPECT_NEAR(card->imageView()->frame().midX(), 150, 0.5);
    // The headphones' picture, tinted, in a frame a third larger than itself.
    const auto image = card->imageView()->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->renderingMode(), TKImageRenderingMode::AlwaysTemplate);
    // Dividing by 0.75 enlarges the frame: an image side of 60 points would get a frame side of
    // 80.
    EXPECT_EQ(card->imageView()->frame().size, (Size{image->size().width / 0.75, image->size().height / 0.75}));
    const auto& font = *card->topLabel()->font();
    // A label's top plus the font's ascender is its first baseline. It should be 40 points under
    // the picture's foot, so at about 292.5 on this card.
    EXPECT_NEAR(card->topLabel()->frame().minY() + font.ascender(), card->imageView()->frame().maxY() + 40, 0.5);
    EXPECT_NEAR(card->topLabel()->frame().midX(), 150, 0.5);
    // The top label's foot plus the descender is taken as that line's baseline, and the second
    // baseline follows 32 points further down. The top label's font is used to measure both lines.
    EXPECT_NEAR(card->bottomLabel()->frame().minY() + font.ascender(),
                card->topLabel()->frame().maxY() + font.descender() + 32, 0.5);
    // A suggestion without a reason line has only the name.
    Suggestion neither;
    neither.local = true;
    const auto plain =
        Card::withFrameDisplayItemSuggestedApp(Rect::make(0, 0, 300, 500), item, std::make_shared<Suggestion>(neither));
    // The label is not created at all when there is no reason, so code that uses topLabel has to
    // allow for null.
    EXPECT_EQ(plain->topLabel(), nullptr);
    EXPECT_NE(plain->bottomLabel(), nullptr);
    // Dismissing into another card leaves this one as it is.
    plain->viewDismissing(KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, "com.orvane.clock"),
                          false, 0, nullptr);
    // The clock's display item differs from the card's own maps item, so no crossfade view is
    // made.
    EXPECT_EQ(plain->zoomUpCrossfadeView(), nullptr);
}

// Dismissing with the card's own item and an activation request builds an application view inside
// a crossfade view. The test follows that pair from the call, through the end of the fade, to
// invalidation.
TEST_F(KSDeckSwitcherAppSuggestionPageContentViewTests, DismissingIntoTheCardCrossfadesIntoTheApplication) {
    Suggestion plain;
    plain.prediction = plain.local = true;
    const auto item = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypePellisApp, "com.orvane.maps");
    const auto card =
        Card::withFrameDisplayItemSuggestedApp(Rect::make(0, 0, 375, 667), item, std::make_shared<Suggestion>(plain));
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    ASSERT_NE(maps, nullptr);
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    // The card gets the application through this request, so it must be for the same application
    // as the card's item.
    const auto request = workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(maps), 0);
    ASSERT_NE(request, nullptr);
    card->viewDismissing(item, false, 0, request);
    ASSERT_NE(card->zoomUpAppView(), nullptr);
    EXPECT_EQ(card->zoomUpAppView()->application(), maps);
    EXPECT_EQ(card->zoomUpAppView()->displayMode(), KSAppViewDisplayMode::StaticContent);
    ASSERT_NE(card->zoomUpCrossfadeView(), nullptr);
    EXPECT_EQ(card->zoomUpCrossfadeView()->superview(), card);
    // This is read before the run loop moves, so the flag tells which side the fade is heading
    // for, not that it has finished.
    EXPECT_TRUE(card->zoomUpCrossfadeView()->isCrossfaded());
    RunLoop::advance(1);
    // The application stays on the card once the fade is done.
    ASSERT_NE(card->zoomUpAppView()->superview(), nullptr);
    // The application view sits two levels down: its parent is an intermediate view, and that
    // view's parent is the card.
    EXPECT_EQ(card->zoomUpAppView()->superview()->superview(), card);
    // Invalidating the card has to reach the application view it made, which the card still holds
    // afterwards.
    card->invalidate();
    EXPECT_TRUE(card->zoomUpAppView()->isInvalidated());
}
