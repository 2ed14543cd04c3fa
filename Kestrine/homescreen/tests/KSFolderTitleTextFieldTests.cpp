/*
 * Checks a folder's title field, first by itself and then inside a floaty folder view. The field
 * tests drive two separate switches, permission to edit and the edit look, and read back the clear
 * button, background plate, text rectangle and text shadow that follow from them. The view tests
 * go through the folder view, which decides when editing may begin and what name a typed text
 * leaves behind. Timed changes complete only when the run loop is advanced, so a test advances it
 * before looking at what an animation's end does.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSFolderTitleTextField.h"

#include "homescreen/KSFloatyFolderView.h"
#include "icons/KSFolder.h"
#include "icons/tests/DeviceScreenTestSupport.h"

#include "kestrineuiservices/KSUILegibilityView.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "homescreen/KSFolderViewTestApi.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The name is given to the folder before the view is made, and the frame equals the 375 by 667
// screen. Tests reach the folder again through the returned view.
std::shared_ptr<KSFloatyFolderView> floatyFolderViewNamed(const std::string& name) {
    useDevice(1, {375, 667}, 2);
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(3, 9);
    folder->setDisplayName(name);
    auto view = KSFloatyFolderView::make(folder, TKInterfaceOrientation::Portrait, nullptr);
    view->setFrame({{0, 0}, {375, 667}});
    view->layoutIfNeeded();
    return view;
}

} // namespace

TEST(KSFolderTitleTextField, TheEditLookShowsTheClearButtonAndHidingItPutsTheButtonAwayAtTheEnd) {
    useDevice(1, {375, 667}, 2);
    const auto field = KSFolderTitleTextField::make(Rect::make(0, 0, 300, 40));
    field->setAllowsEditing(true);
    // Permission to edit alone changes nothing visible; the look has to be switched on separately.
    EXPECT_EQ(field->_backgroundView()->alpha(), 0.0);
    EXPECT_EQ(field->clearButtonMode(), TKTextFieldViewMode::Never);

    field->setShowsEditUIAnimated(true, true);
    EXPECT_TRUE(field->showingEditUI());
    EXPECT_EQ(field->clearButtonMode(), TKTextFieldViewMode::Always);
    EXPECT_FALSE(field->_clearButton()->isHidden());
    // Read before the run loop advances: the alphas hold their final values as soon as the
    // animation is started.
    EXPECT_EQ(field->_backgroundView()->alpha(), 1.0);
    EXPECT_EQ(field->_clearButton()->alpha(), 1.0);
    // Lets the showing animation finish first, so that its end cannot fall into the hiding checked
    // next.
    RunLoop::advance(KSFolderTitleTextField::kEditUIDuration);

    // Without animation the button still goes away only when the (empty) animation ends.
    field->setShowsEditUIAnimated(false, false);
    EXPECT_FALSE(field->showingEditUI());
    EXPECT_EQ(field->_backgroundView()->alpha(), 0.0);
    RunLoop::advance(0);
    EXPECT_EQ(field->clearButtonMode(), TKTextFieldViewMode::Never);
    EXPECT_TRUE(field->_clearButton()->isHidden());
}

TEST(KSFolderTitleTextField, AnEditableTitleStaysCentredBetweenTheClearButtonAndItsMirrorImage) {
    useDevice(1, {375, 667}, 2);
    const auto field = KSFolderTitleTextField::make(Rect::make(0, 0, 300, 40));
    const Rect bounds = field->bounds();
    field->setAllowsEditing(true);
    for (const bool rightToLeft : {false, true}) {
        field->setSemanticContentAttribute(rightToLeft ? TKSemanticContentAttribute::ForceRightToLeft
                                                       : TKSemanticContentAttribute::ForceLeftToRight);
        // With bounds 300 wide, the margin lies between the button and the right edge left to
        // right, and between the button and the left edge right to left.
        const Rect clear = field->clearButtonRectForBounds(bounds);
        if (rightToLeft) {
            EXPECT_EQ(clear.minX(), KSFolderTitleTextField::kClearButtonMargin);
        } else {
            EXPECT_EQ(clear.maxX(), 300 - KSFolderTitleTextField::kClearButtonMargin);
        }
        EXPECT_EQ(clear.midY(), 20);
        // The text rectangle must be the same with and without the edit look, or the title would
        // jump sideways when editing starts.
        for (const bool showing : {false, true}) {
            field->setShowsEditUIAnimated(showing, false);
            RunLoop::advance(0);
            const Rect text = field->textRectForBounds(bounds);
            EXPECT_EQ(rightToLeft ? text.minX() : text.maxX(), rightToLeft ? clear.maxX() : clear.minX())
                << rightToLeft << showing;
            // Centring means the side without a button gives up as much room as the side with it.
            // Left to right, a button starting at x = b leaves the text from 300 - b to b, whose
            // middle is 150.
            EXPECT_EQ(text.midX(), bounds.midX()) << rightToLeft << showing;
        }
    }
    // The clear button empties the text.
    field->setText("Games");
    field->_clearButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(field->text(), "");
}

TEST(KSFolderTitleTextField, TheClearButtonIsADiscWithAnXCutOutInTheTextColourAtHalfStrength) {
    useDevice(1, {375, 667}, 2);
    const auto field = KSFolderTitleTextField::make(Rect::make(0, 0, 300, 40));
    for (const std::int64_t style : {1, 2}) {
        const auto settings = std::make_shared<const TKLegibilitySettings>(style, nullptr);
        field->setLegibilitySettings(settings);
        // Holds on the second pass too, so new settings must replace the button's image view and
        // not add another on top.
        ASSERT_EQ(field->_clearButton()->subviews().size(), 1u);
        const auto* imageView = dynamic_cast<const TKImageView*>(field->_clearButton()->subviews()[0].get());
        ASSERT_NE(imageView, nullptr);
        const auto& image = imageView->image();
        ASSERT_NE(image, nullptr) << style;
        const auto& pixels = *image->pixelBuffer();
        const int middle = pixels.width() / 2;
        EXPECT_EQ(pixels.pixelAt(middle, middle).alpha, 0) << "the x is cut out, style " << style;
        EXPECT_EQ(pixels.pixelAt(0, 0).alpha, 0) << "outside the disc, style " << style;
        // Between the x and the rim the disc is solid.
        const TKPixel solid = pixels.pixelAt(middle, 2);
        EXPECT_NEAR(solid.alpha, 128, 1) << style;
        // Half of white is 255 * 0.5 = 127.5, so red matches alpha for the light style, while
        // black text leaves red at 0. The tolerance of 1 allows for rounding either way.
        EXPECT_NEAR(solid.red, style == 2 ? 0 : 128, 1) << "the text's colour, style " << style;
    }
}

TEST(KSFolderTitleTextField, WhileEditingTheBackgroundIsTheArtworkStretchedWithItsCornersAtTheirSize) {
    useDevice(1, {375, 667}, 2);
    const auto field = KSFolderTitleTextField::make(Rect::make(0, 0, 300, 56));
    field->setAllowsEditing(true);
    field->setShowsEditUIAnimated(true, false);
    field->layoutIfNeeded();
    const auto& background = field->_backgroundView();
    ASSERT_NE(background->image(), nullptr) << "the artwork ships";
    const Size artwork = background->image()->size();
    EXPECT_EQ(background->frame(), field->bounds());
    // The unit rectangle would mean that the whole image stretches, corners included.
    EXPECT_NE(background->layer()->contentsCenter(), Rect::make(0, 0, 1, 1)) << "only its middle stretches";

    const auto surface = TKRenderer::surfaceWithLayerScale(background->layer(), 2);
    // Takes points and reads the surface at 2 pixels a point: (150, 28) reads pixel (300, 56), and
    // (299.75, 55.75) reads (599, 111), the last pixel of a 600 by 112 surface.
    const auto alphaAt = [&](double x, double y) {
        return int(surface->pixelBuffer().pixelAt(int(x * 2), int(y * 2)).alpha);
    };
    const int plate = alphaAt(150, 28);
    // 0.3 * 255 is 76.5, so alphas from 75 to 78 pass. The edge samples below are compared with
    // this measured value exactly.
    EXPECT_NEAR(plate, 0.3 * 255, 2) << "a faint white plate";
    // The corners are round at the artwork's radius (half its side), however wide the field.
    const double radius = std::floor(artwork.width / 2);
    EXPECT_EQ(alphaAt(0.25, 0.25), 0);
    EXPECT_EQ(alphaAt(299.75, 55.75), 0);
    EXPECT_EQ(alphaAt(3, radius), plate) << "stretched whole, the corner would reach here";
    EXPECT_EQ(alphaAt(radius, 0.25), plate);
    // The mirror image of the sample at x = 3: pixel columns 6 and 593 are equally far from the
    // two ends.
    EXPECT_EQ(alphaAt(296.75, 28), plate);
}

TEST(KSFolderTitleTextField, OutsideEditingAShadowOfTheTextKeepsItLegible) {
    useDevice(1, {375, 667}, 2);
    const auto field = KSFolderTitleTextField::make(Rect::make(0, 0, 300, 40));
    field->setText("Games");
    const auto& shadow = field->legibilityView();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->image(), nullptr);
    EXPECT_EQ(shadow->frame(), field->_textLabel()->frame());
    EXPECT_EQ(shadow->alpha(), 1.0);
    const auto subviews = field->subviews();
    // Later subviews draw over earlier ones, so a smaller index means further down. A shadow
    // missing from the subviews would get the index past the end and fail the comparison.
    const auto position = [&](const std::shared_ptr<TKView>& view) {
        return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
    };
    EXPECT_LT(position(shadow), position(field->_textLabel())) << "the shadow lies below the text";

    field->setAllowsEditing(true);
    field->setShowsEditUIAnimated(true, false);
    EXPECT_EQ(shadow->alpha(), 0.0) << "the edit look replaces the shadow";
    // Keeps the picture itself, so the comparisons below are by identity: a redrawn picture counts
    // as new even if it looks the same.
    const auto beforeEdits = shadow->image();
    field->setText("Games and more");
    EXPECT_EQ(shadow->image(), beforeEdits) << "no new picture while editing";
    // Leaving the edit look has to redraw the shadow, because the text set meanwhile left the old
    // picture in place.
    field->setShowsEditUIAnimated(false, false);
    EXPECT_EQ(shadow->alpha(), 1.0);
    EXPECT_NE(shadow->image(), beforeEdits) << "the edited text's shadow";

    // With no room for the text the last picture stays.
    const auto shown = shadow->image();
    field->setFrame(Rect::make(0, 0, 0, 40));
    field->setText("Other");
    EXPECT_EQ(shadow->image(), shown);
}

TEST(KSFolderTitleTextField, TheTextAndItsShadowFollowTheLegibilitySettings) {
    useDevice(1, {375, 667}, 2);
    const auto field = KSFolderTitleTextField::make(Rect::make(0, 0, 300, 40));
    field->setText("Games");
    const auto& strengths =
        KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
    for (const std::int64_t style : {1, 2}) {
        const auto settings = std::make_shared<const TKLegibilitySettings>(style, nullptr);
        field->setLegibilitySettings(settings);
        // Colours are compared by value, but the settings on the next line must be the very same
        // object.
        EXPECT_TRUE(field->_textLabel()->textColor()->isEqual(*settings->primaryColor())) << style;
        EXPECT_EQ(field->legibilityView()->legibilitySettings(), settings) << style;
        EXPECT_DOUBLE_EQ(field->legibilityView()->strength(), strengths->folderTitleStrengthForStyle(style)) << style;
    }
}

TEST(KSFolderTitleTextField, ATitleStandsTallerThanItsTextByDeviceClass) {
    for (const auto& [deviceClass, extra] : {std::pair<std::int64_t, double>{1, 13}, {2, 15}}) {
        useDevice(deviceClass, deviceClass == 2 ? Size{768, 1024} : Size{375, 667}, 2);
        const auto field = KSFolderTitleTextField::make(Rect{});
        field->setFontSize(24);
        field->setText("Stuff");
        const Size fitted = field->sizeThatFits({300, 100});
        // The qualified call runs the plain text field's own measurement, so the difference is
        // exactly the height added by the device class: 13 points for class 1 and 15 for class 2.
        EXPECT_EQ(fitted.height, field->TKTextField::sizeThatFits({300, 100}).height + extra) << deviceClass;
        // Guards against a measured text height of nothing, which the equality alone would accept;
        // at font size 24 the least heights are 37 and 39.
        EXPECT_GE(fitted.height, 24 + extra) << deviceClass;
    }
}

TEST(KSFolderViewTitle, AFolderNameIsTrimmedOfSpacesAndAnEmptyOneKeepsTheOldName) {
    const auto view = floatyFolderViewNamed("Stuff");
    const auto& title = view->titleTextField();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Stuff");
    // Spaces and tabs are cut from both ends, and a name with nothing left counts as empty. Spaces
    // between words stay.
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"  Games  ", "Games"},
        {"\tWork\t", "Work"},
        {"   ", "Stuff"},
        {"", "Stuff"},
        {"News\n", "News\n"}, // new lines are kept
        {"Two words", "Two words"},
    };
    for (const auto& c : cases) {
        // Each case starts again from the same old name; otherwise the blank entry after "Work"
        // would fall back to "Work" and not to "Stuff".
        view->folder()->setDisplayName("Stuff");
        title->setText("Stuff");
        KSFolderViewTestApi::setFolderName(*view, c.typed);
        EXPECT_EQ(view->folder()->displayName().value_or(""), c.name) << '"' << c.typed << '"';
        // The title must show the name that was kept, not what was typed, so a refused blank entry
        // brings the old name back on screen.
        EXPECT_EQ(title->text(), c.name) << '"' << c.typed << '"';
    }
}

TEST(KSFolderViewTitle, TheTitleEditsOnlyInEditingModeAndShowsItsEditLookMeanwhile) {
    const auto view = floatyFolderViewNamed("Stuff");
    const auto& title = view->titleTextField();
    // The field permits editing even outside editing mode; it is the view's answer to the field
    // that holds it back.
    ASSERT_TRUE(title->allowsEditing());
    EXPECT_FALSE(view->textFieldShouldBeginEditing(*title));
    EXPECT_FALSE(title->showingEditUI());

    view->setEditingAnimated(true, false);
    EXPECT_TRUE(view->textFieldShouldBeginEditing(*title));
    EXPECT_TRUE(title->showingEditUI());

    // Leaving editing mode must undo both effects, the permission to begin and the edit look.
    view->setEditingAnimated(false, false);
    EXPECT_FALSE(view->textFieldShouldBeginEditing(*title));
    EXPECT_FALSE(title->showingEditUI());
}
