/*
 * Draws status bars into pixel surfaces and checks the pixels, the redraw marks and the data a bar
 * ends up using. Data reaches a bar in one of two ways, by a post through the server that all
 * listening bars follow, or from a source given to that one bar; local overrides are then laid
 * over it. A test usually posts, builds a `Bar` over grey, renders it and compares chosen pixels
 * with the backing. The last post stays in force for bars made later, so tests that depend on
 * posted data post their own first.
 */
#include "toolkit/TKStatusBarView.h"

#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarData.h"
#include "toolkit/TKStatusBarOverrideData.h"
#include "toolkit/TKStatusBarServer.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKStatusBarWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kWidth = 320;
// Two pixels to the point: the sampling code below works in points and multiplies by this before
// it indexes the surface.
constexpr double kScale = 2;

// What the shell posts for a phone on a carrier and Wi-Fi, its battery at 60 %.
TKStatusBarData phoneData() {
    // Zeroed first, so items not listed are off and the text fields left alone are empty strings.
    TKStatusBarData data{};
    for (int item : {TKStatusBarView::kTimeItem, TKStatusBarView::kSignalStrengthItem,
                     TKStatusBarView::kServiceItem, TKStatusBarView::kDataNetworkItem,
                     TKStatusBarView::kBatteryItem, TKStatusBarView::kBatteryPercentItem}) {
        data.itemIsEnabled[item] = 1;
    }
    std::strcpy(data.timeString, "9:41");
    std::strcpy(data.serviceString, "Orvane");
    data.gsmSignalStrengthBars = 3;
    data.dataNetworkType = 5;
    data.wifiSignalStrengthBars = 2;
    data.batteryCapacity = 60;
    return data;
}

// The bar over a mid-grey backing, so that black and white items both show.
struct Bar {
    explicit Bar(bool showForeground, long style = TKStatusBarView::kDefaultStyle)
        : backing(std::make_shared<TKView>(Rect::make(0, 0, kWidth, TKStatusBar::kDefaultHeight))),
          bar(std::make_shared<TKStatusBarView>(backing->bounds(), showForeground)) {
        backing->setBackgroundColor(TKColor::withWhiteAlpha(0.5, 1));
        bar->requestStyle(style);
        backing->addSubview(bar);
    }
    // Draws the whole backing afresh at each call; the bar is its subview, so both are in the
    // picture.
    std::shared_ptr<TKPixelSurface> render() const {
        return TKRenderer::surfaceWithLayerScale(backing->layer(), kScale);
    }
    // Whether anything is drawn in the points from `minX` to `maxX` across the
    // bar (its top left corner is never drawn on).
    bool drawnBetween(double minX, double maxX) const {
        const auto surface = render();
        const TKPixel backing = surface->pixelBuffer().pixelAt(0, 0);
        for (int x = int(minX * kScale); x < int(maxX * kScale); ++x) {
            for (int y = 0; y < int(TKStatusBar::kDefaultHeight * kScale); ++y) {
                if (!(surface->pixelBuffer().pixelAt(x, y) == backing))
                    return true;
            }
        }
        return false;
    }
    // The battery's nub, at the bar's right end.
    TKPixel nub() const {
        // Samples a single pixel, at column (320 - 7) * 2 = 626 and row 20.
        return render()->pixelBuffer().pixelAt(int((kWidth - 7) * kScale), int(10 * kScale));
    }

    // The order of these two matters: members are initialised as declared, and `bar` takes its
    // frame from `backing`.
    std::shared_ptr<TKView> backing;
    std::shared_ptr<TKStatusBarView> bar;
};

} // namespace

TEST(TKStatusBarViewTests, DrawsTheItemsOfTheLastPostAndDrawsAgainAtEachPost) {
    // Posted before the bar exists, so this also covers a new bar picking up the last post rather
    // than waiting for the next.
    TKStatusBarServer::postStatusBarData(phoneData(), 0);
    const Bar bar(true, 303);
    const auto surface = bar.render();
    ASSERT_TRUE(surface);
    const TKGoldenImage::Comparison comparison = TKGoldenImage::compareWithGoldenFile(
        surface->pixelBuffer(), FileManager::join(TestEnvironment::sourceDirectory(),
                                                  "platform/toolkit/tests/golden/status-bar-view.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
    // Rendering has to clear the mark, otherwise the check after the next post would pass without
    // that post doing anything.
    EXPECT_FALSE(bar.bar->needsDisplay());

    TKStatusBarData empty{};
    TKStatusBarServer::postStatusBarData(empty, 0);
    EXPECT_TRUE(bar.bar->needsDisplay()) << "a post marks the bar";
    // A pixel close to the corner, where no item is drawn, gives the backing's colour as rendered.
    const TKPixel grey = bar.render()->pixelBuffer().pixelAt(1, 1);
    EXPECT_EQ(bar.nub(), grey) << "no items are on: only the backing shows";
}

TEST(TKStatusBarViewTests, ItsStyleColoursTheItemsAndWithoutTheForegroundItDrawsNone) {
    TKStatusBarServer::postStatusBarData(phoneData(), 0);
    struct Case {
        const char* name;
        bool showForeground;
        long style;
        std::uint8_t nubRed;
    };
    // Red alone tells the three outcomes apart: 0 for black items, 255 for white ones and about
    // 128 for the bare grey. The tolerance of 1 below allows for 0.5 * 255 = 127.5 being rounded
    // either way.
    for (const Case& c : std::vector<Case>{{"default style", true, TKStatusBarView::kDefaultStyle, 0},
                                           {"a light style", true, 303, 255},
                                           {"no foreground", false, 303, 128}}) {
        SCOPED_TRACE(c.name);
        const Bar bar(c.showForeground, c.style);
        EXPECT_NEAR(bar.nub().red, c.nubRed, 1);
    }
    // A colour given to the bar wins over its style's.
    const Bar coloured(true, TKStatusBarView::kDefaultStyle);
    coloured.bar->setForegroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    EXPECT_EQ(coloured.nub().red, 255);
    EXPECT_EQ(coloured.nub().green, 0);
    // The same colour again (an equal one) leaves the drawing as it is; another draws anew.
    coloured.bar->setForegroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    EXPECT_FALSE(coloured.bar->needsDisplay());
    // Null takes the given colour back, and the style's own black returns, as the red of 0 shows.
    coloured.bar->setForegroundColor(nullptr);
    EXPECT_TRUE(coloured.bar->needsDisplay());
    EXPECT_EQ(coloured.nub().red, 0);
    const Bar bar(true);
    // An empty size is passed in, so the answer comes from the bar's own width and the height of
    // its style; a double-height style changes the height alone.
    EXPECT_EQ(bar.bar->sizeThatFits({}), (Size{kWidth, TKStatusBar::kDefaultHeight}));
    bar.bar->requestStyle(TKStatusBar::kFirstDoubleHeightStyle);
    EXPECT_EQ(bar.bar->sizeThatFits({}), (Size{kWidth, TKStatusBar::kDoubleHeight}));
    EXPECT_FALSE(bar.bar->isUserInteractionEnabled());
}

TEST(TKStatusBarViewTests, ItsItemsCastTheShadowOfTheBackgroundsLegibilityStyle) {
    TKStatusBarServer::postStatusBarData(phoneData(), 0);
    // Just past the battery's nub, where only the shadow reaches.
    const auto pastTheNub = [](const Bar& bar) {
        return bar.render()->pixelBuffer().pixelAt(int((kWidth - 5.5) * kScale), int(10 * kScale)).red;
    };
    const Bar plain(true);
    // The baseline is this same pixel on a bar without a shadow, not the corner, so that anything
    // else drawn there cancels out. It is kept as an int because the shade below can be negative.
    const int grey = pastTheNub(plain);
    struct Case {
        const char* name;
        std::int64_t legibilityStyle;
        int sign;
    };
    // `sign` is the direction the pixel must move: -1 for a darker shadow, 1 for a lighter one and
    // 0 for none. A style the bar does not know, such as 7, is still stored and read back, but
    // casts nothing.
    for (const Case& c : std::vector<Case>{{"over a dark background", 1, -1},
                                           {"over a light background", 2, 1},
                                           {"the default", 0, 0},
                                           {"an unknown style", 7, 0}}) {
        SCOPED_TRACE(c.name);
        const Bar bar(true);
        bar.bar->setLegibilityStyle(c.legibilityStyle);
        EXPECT_EQ(bar.bar->legibilityStyle(), c.legibilityStyle);
        const int shade = pastTheNub(bar) - grey;
        if (c.sign == 0) {
            EXPECT_EQ(shade, 0);
        } else {
            // Multiplying by the sign lets one comparison serve both directions: a shade of -10
            // with sign -1 counts as 10. The margin of 4 keeps a mere rounding difference from
            // passing as a shadow.
            EXPECT_GT(shade * c.sign, 4) << "shade " << shade;
        }
    }
    // The style taken back takes the shadow with it.
    const Bar bar(true);
    bar.bar->setLegibilityStyle(1);
    bar.bar->setLegibilityStyle(0);
    EXPECT_EQ(pastTheNub(bar), grey);
}

TEST(TKStatusBarViewTests, TheApplicationsBarIsDrawnInItsWindowAsItIsSet) {
    TKStatusBarServer::postStatusBarData(phoneData(), 0);
    // This is the application's one bar, which the test did not create, so what is set on it here
    // stays set after the test.
    TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    const auto& window = statusBar.statusBarWindow();
    const auto& view = statusBar.statusBarView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), window);
    EXPECT_FALSE(window->isHidden()) << "the window shows while it holds the bar";
    EXPECT_TRUE(view->showsForegroundView());

    // Each setting is made on the bar object and then read from its view, with no run loop turn in
    // between, so it has to be handed on within the call.
    statusBar.setAlpha(0.5);
    statusBar.setStyle(303, 0);
    statusBar.setForegroundColor(TKColor::whiteColor(), false);
    statusBar.setLegibilityStyle(1);
    EXPECT_EQ(view->legibilityStyle(), 1);
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_EQ(view->requestedStyle(), 303);
    EXPECT_NEAR(view->foregroundColor()->white(), 1, 1e-6);
    EXPECT_EQ(*statusBar.styleRequest(), TKStatusBarStyleRequest(303, false, 1, TKColor::whiteColor()))
        << "the bar's request is what it was asked to look like";
    // Hidden and alpha are separate states: hiding must not be done by setting the alpha to 0, or
    // showing the bar again could not bring back the 0.5.
    statusBar.setHidden(true);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(statusBar.alpha(), 0.5) << "hiding keeps the alpha";
    statusBar.setHidden(false);
    EXPECT_FALSE(view->isHidden());
}

// A bar standing on its side (the car's strip) draws the data its owner gives
// it, item under item from the top, and nothing across the rest of the strip.
TEST(TKStatusBarViewTests, ABarOnItsSideStacksTheItemsOfItsOwnSource) {
    // For a bar on its side this "height" is the strip's thickness, so it becomes the width of the
    // frame below.
    const double strip = TKStatusBar::heightForStyleOrientation(400, TKInterfaceOrientation::Portrait);
    EXPECT_EQ(strip, 44);
    const auto backing = std::make_shared<TKView>(Rect::make(0, 0, strip, 480));
    backing->setBackgroundColor(TKColor::withWhiteAlpha(0.5, 1));
    const auto bar = std::make_shared<TKStatusBarView>(backing->bounds(), true);
    bar->requestStyle(400);
    // With its own source the bar does not depend on what earlier tests left posted.
    bar->setDataSource([] { return phoneData(); });
    backing->addSubview(bar);
    // The surface is held in a variable for as long as `pixels` is used, since that reference may
    // point into it.
    const std::shared_ptr<TKPixelSurface> surface = TKRenderer::surfaceWithLayerScale(backing->layer(), kScale);
    const TKPixelBuffer& pixels = surface->pixelBuffer();
    const auto grey = pixels.pixelAt(0, 0);
    // Tells whether a band from `top` to `bottom` holds anything across the strip's whole width; 6
    // to 26 points are pixel rows 12 to 51.
    const auto rowDrawn = [&](double top, double bottom) {
        for (int y = int(top * kScale); y < int(bottom * kScale); ++y) {
            for (int x = 0; x < int(strip * kScale); ++x) {
                if (!(pixels.pixelAt(x, y) == grey)) {
                    return true;
                }
            }
        }
        return false;
    };
    // Time, signal, data network and battery: four lines of 20 points from 6.
    EXPECT_TRUE(rowDrawn(6, 26)) << "the time";
    EXPECT_TRUE(rowDrawn(26, 46)) << "the signal";
    EXPECT_TRUE(rowDrawn(46, 66)) << "the Wi-Fi bars";
    EXPECT_TRUE(rowDrawn(66, 86)) << "the battery";
    // Four lines end at 6 + 4 * 20 = 86. The carrier's name and the percentage are on in
    // `phoneData` too, but get no lines of their own here.
    EXPECT_FALSE(rowDrawn(90, 480)) << "nothing below the items";
    EXPECT_TRUE(bar->homeButtonFrame().isEmpty()) << "no button without a handler";
    EXPECT_FALSE(bar->isUserInteractionEnabled());

    // With a handler the strip shows its home button at its foot and takes touches.
    bar->setButtonHandler([](std::int64_t, std::int64_t) {});
    const Rect home = bar->homeButtonFrame();
    // The button is centred across the strip, 6 + 32 + 6 = 44, and its lower edge at 438 + 32 =
    // 470 leaves 10 points to the foot.
    EXPECT_EQ(home, Rect::make(6, 438, 32, 32));
    EXPECT_TRUE(bar->isUserInteractionEnabled());
    const std::shared_ptr<TKPixelSurface> withButton = TKRenderer::surfaceWithLayerScale(backing->layer(), kScale);
    const TKPixelBuffer& buttonPixels = withButton->pixelBuffer();
    // One point below the top edge, in the middle of the width, the outline is hit whatever is
    // drawn inside the button. The strip is rendered again for this because the first surface was
    // made before the handler was set.
    EXPECT_FALSE(buttonPixels.pixelAt(int(home.midX() * kScale), int((home.minY() + 1) * kScale)) == grey)
        << "the button's outline";

    // A bar across the screen has none.
    const auto across = std::make_shared<TKStatusBarView>(Rect::make(0, 0, 480, 20), true);
    across->setButtonHandler([](std::int64_t, std::int64_t) {});
    EXPECT_TRUE(across->homeButtonFrame().isEmpty());
}

// Local overrides replace, for one bar alone, the items and fields they flag;
// the rest keeps following the live data, and each record replaces the last.
TEST(TKStatusBarViewTests, LocalOverridesReplaceWhatTheyFlagAndTheRestStaysLive) {
    TKStatusBarServer::postStatusBarData(phoneData(), 0);
    const Bar bar(true);
    // A second bar on the same posts, left without overrides, to show that they do not spread.
    const Bar live(true);
    const TKPixel grey = bar.render()->pixelBuffer().pixelAt(1, 1);
    // The middle of the bar, where the time stands.
    const auto timeDrawn = [&](const Bar& b) {
        const auto surface = b.render();
        for (int x = int((kWidth / 2 - 10) * kScale); x < int((kWidth / 2 + 10) * kScale); ++x) {
            for (int y = int(4 * kScale); y < int(16 * kScale); ++y) {
                if (!(surface->pixelBuffer().pixelAt(x, y) == grey)) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(timeDrawn(bar));

    TKStatusBarOverrideData overrides;
    // Overriding an item sets both the flag and the value, so an item can be forced off as well as
    // on.
    overrides.overrideItem(TKStatusBarView::kTimeItem, false);
    // `kItemCount` is a count and not an item, so this puts an index beyond the items into the
    // record; the overrides around it must work all the same.
    overrides.overrideItem(TKStatusBarData::kItemCount, true);
    overrides.values.batteryCapacity = 100;
    overrides.setOverridesField(TKStatusBarOverrideData::Field::BatteryCapacity, true);
    // Left without its flag on purpose: the live 3 has to win over this 0.
    overrides.values.gsmSignalStrengthBars = 0;
    std::strcpy(overrides.values.breadcrumbTitle, "Mail");
    overrides.setOverridesField(TKStatusBarOverrideData::Field::BreadcrumbTitle, true);
    bar.bar->setLocalDataOverrides(overrides);
    EXPECT_TRUE(bar.bar->needsDisplay());
    TKStatusBarData shown = bar.bar->currentData();
    EXPECT_EQ(shown.itemIsEnabled[TKStatusBarView::kTimeItem], 0);
    EXPECT_EQ(shown.itemIsEnabled[TKStatusBarView::kBatteryItem], 1) << "not flagged: live";
    EXPECT_EQ(shown.batteryCapacity, 100);
    EXPECT_STREQ(shown.breadcrumbTitle, "Mail");
    EXPECT_EQ(shown.gsmSignalStrengthBars, 3) << "a value without its flag is not used";
    EXPECT_STREQ(shown.serviceString, "Orvane");
    EXPECT_FALSE(timeDrawn(bar));
    EXPECT_TRUE(timeDrawn(live)) << "the other bars keep the live data";

    TKStatusBarData later = phoneData();
    // One changed field is overridden and one is not. The signal goes from 3 to 1 and must show,
    // while the battery goes from 60 to 20 and must stay hidden behind the overriding 100.
    later.gsmSignalStrengthBars = 1;
    later.batteryCapacity = 20;
    TKStatusBarServer::postStatusBarData(later, 0);
    shown = bar.bar->currentData();
    EXPECT_EQ(shown.gsmSignalStrengthBars, 1) << "what is not overridden follows each post";
    EXPECT_EQ(shown.batteryCapacity, 100);

    TKStatusBarOverrideData titleOnly;
    std::strcpy(titleOnly.values.breadcrumbSecondaryTitle, "Notes");
    titleOnly.setOverridesField(TKStatusBarOverrideData::Field::BreadcrumbSecondaryTitle, true);
    // Setting a record replaces the whole of the former one instead of merging with it, so the
    // time and the battery go back to the live data although this record does not mention them.
    bar.bar->setLocalDataOverrides(titleOnly);
    shown = bar.bar->currentData();
    EXPECT_EQ(shown.batteryCapacity, 20) << "a new record drops the old one";
    EXPECT_STREQ(shown.breadcrumbTitle, "");
    EXPECT_STREQ(shown.breadcrumbSecondaryTitle, "Notes");
    EXPECT_TRUE(timeDrawn(bar));

    bar.bar->clearLocalDataOverrides();
    EXPECT_TRUE(bar.bar->localDataOverrides().isEmpty());
    shown = bar.bar->currentData();
    // Comparing the whole struct catches a leftover in any field, including those no check above
    // looks at.
    EXPECT_EQ(std::memcmp(&shown, &later, sizeof later), 0);
}

TEST(TKStatusBarViewTests, TheCentreItemsAloneOrEverythingButTheTimeShow) {
    TKStatusBarServer::postStatusBarData(phoneData(), 0);
    const Bar bar(true);
    const TKPixel grey = bar.render()->pixelBuffer().pixelAt(1, 1);
    // Whether anything is drawn in the middle of the bar, where the time is.
    const auto timeDrawn = [&] {
        const auto surface = bar.render();
        for (int x = int((kWidth / 2 - 20) * kScale); x < int((kWidth / 2 + 20) * kScale); ++x) {
            for (int y = 0; y < int(TKStatusBar::kDefaultHeight * kScale); ++y) {
                if (!(surface->pixelBuffer().pixelAt(x, y) == grey))
                    return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(timeDrawn());

    bar.bar->setShowsOnlyCenterItems(true);
    EXPECT_TRUE(bar.bar->needsDisplay());
    EXPECT_EQ(bar.nub(), grey) << "the battery is not a centre item";
    EXPECT_TRUE(timeDrawn());

    // The restriction to centre items has to go first, or the battery looked for below would be
    // missing for that reason.
    bar.bar->setShowsOnlyCenterItems(false);
    // With a duration of 0 the time is gone in the very next rendering, while the other items
    // stay.
    bar.bar->crossfadeTime(false, 0);
    EXPECT_FALSE(bar.bar->isTimeVisible());
    EXPECT_FALSE(timeDrawn());
    EXPECT_NE(bar.nub(), grey);
    bar.bar->crossfadeTime(true, 0.3);
    // Rendered straight after a 0.3 fade was started, without moving the clock: the time must
    // already count as drawn.
    EXPECT_TRUE(timeDrawn());
}

// Airplane mode shows a plane where the cellular items stood, and the
// rotation lock its glyph just left of the battery, each only while its item
// is on.
TEST(TKStatusBarViewTests, AirplaneModeAndTheRotationLockShowTheirGlyphs) {
    const Bar bar(true);
    // The plane stands at the left edge; the lock left of the battery and its percentage.
    const double planeMinX = 6, planeMaxX = 18;
    // Gives 320 - 6 - 26 - 5 - 5 = 278, and the window searched runs from 238 to 278. It is wider
    // than a glyph, so it finds the lock without depending on its exact place.
    const double lockMaxX = kWidth - 6 - 26 - 5 - 5;
    const double lockMinX = lockMaxX - 40;
    const struct {
        bool airplaneMode;
        bool rotationLock;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // The same bar lives through all four combinations, so a glyph also has to vanish when its
    // item goes off between the second and third case.
    for (const auto& c : cases) {
        // The battery is the one other item switched on. The time, the signal and the percentage
        // stay off, so nothing else can fill the places searched.
        TKStatusBarData data{};
        data.itemIsEnabled[TKStatusBarView::kBatteryItem] = 1;
        data.batteryCapacity = 60;
        data.itemIsEnabled[TKStatusBarView::kAirplaneModeItem] = c.airplaneMode;
        data.itemIsEnabled[TKStatusBarView::kRotationLockItem] = c.rotationLock;
        TKStatusBarServer::postStatusBarData(data, 0);
        EXPECT_EQ(bar.drawnBetween(planeMinX, planeMaxX), c.airplaneMode) << c.airplaneMode << c.rotationLock;
        EXPECT_EQ(bar.drawnBetween(lockMinX, lockMaxX), c.rotationLock) << c.airplaneMode << c.rotationLock;
    }
}

// A silent ringer shows its bell just left of the battery, or left of the
// rotation lock's glyph while that shows too.
TEST(TKStatusBarViewTests, ASilentRingerShowsItsBellBesideTheRotationLock) {
    const Bar bar(true);
    // The glyphs' places from the battery inwards: 12 points each, 5 apart.
    const double innerMaxX = kWidth - 6 - 26 - 5;
    const double outerMaxX = innerMaxX - 12 - 5;
    const struct {
        bool silent;
        bool rotationLock;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        TKStatusBarData data{};
        data.itemIsEnabled[TKStatusBarView::kBatteryItem] = 1;
        data.batteryCapacity = 60;
        data.itemIsEnabled[TKStatusBarView::kSilentItem] = c.silent;
        data.itemIsEnabled[TKStatusBarView::kRotationLockItem] = c.rotationLock;
        TKStatusBarServer::postStatusBarData(data, 0);
        // The inner place is taken as soon as either glyph shows, the outer one only when both do.
        // With the ringer alone the bell sits at 271 to 283; with the lock on as well, the lock
        // has that place and the bell moves out to 254 to 266.
        EXPECT_EQ(bar.drawnBetween(innerMaxX - 12, innerMaxX), c.silent || c.rotationLock)
            << c.silent << c.rotationLock;
        EXPECT_EQ(bar.drawnBetween(outerMaxX - 12, outerMaxX), c.silent && c.rotationLock)
            << c.silent << c.rotationLock;
    }
}

// A bar keeps its lines of text from one drawing to the next: drawn again
// after a change of its text or its colour it draws what a new bar draws.
TEST(TKStatusBarViewTests, ABarDrawnAgainAfterItsTextOrColourChangesDrawsWhatANewBarDraws) {
    TKStatusBarServer::postStatusBarData(phoneData(), 0);
    const Bar kept(true, 303);
    // The first rendering matters for more than comparison: it makes the kept bar lay out its
    // text, so that the cases below find lines that may be out of date.
    const auto first = kept.render();
    struct Case {
        const char* name;
        std::function<void(TKStatusBarData&)> change;
        long style;
    };
    // Each case changes one thing from `phoneData`, but the kept bar passes through them in turn.
    // At the carrier's case, for instance, the time must also go back from 10:08 to 9:41. The
    // unchanged case comes last, so the bar has to find its way back to the first picture after
    // all the others.
    const std::vector<Case> cases{
        {"the time", [](TKStatusBarData& data) { std::strcpy(data.timeString, "10:08"); }, 303},
        {"the carrier", [](TKStatusBarData& data) { std::strcpy(data.serviceString, "Kestrel"); }, 303},
        {"the battery's percentage", [](TKStatusBarData& data) { data.batteryCapacity = 7; }, 303},
        {"the colour", [](TKStatusBarData&) {}, TKStatusBarView::kDefaultStyle},
        {"all as it was", [](TKStatusBarData&) {}, 303},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TKStatusBarData data = phoneData();
        testCase.change(data);
        TKStatusBarServer::postStatusBarData(data, 0);
        kept.bar->requestStyle(testCase.style);
        // Made after the post and in the same style, this bar has nothing kept from before, so its
        // picture is the reference.
        const Bar fresh(true, testCase.style);
        const auto drawn = kept.render();
        EXPECT_TRUE(drawn->pixelBuffer() == fresh.render()->pixelBuffer());
        // Guards the comparison above against proving nothing: a change that left the picture as
        // it was would make both bars agree trivially. So every case must differ from the first
        // picture, except the last, which must equal it.
        EXPECT_EQ(drawn->pixelBuffer() == first->pixelBuffer(), std::string(testCase.name) == "all as it was");
    }
}
