/*
 * Exercises the map that pairs icons with views: it hands out one mapped view per icon, recycles
 * views by class and draws label images ahead of need. The fixture builds an icon model with a
 * memory store, creates a map on that model and then lays the model out, which is what makes the
 * map warm its labels. TestMapDelegate answers the map's questions from fields, so a test must set
 * those before the call that reads them. Tests that need other pages or deferred labels invalidate
 * the first map and build another before the next layout.
 */
#include "icons/KSIconViewMap.h"

#include "DeviceScreenTestSupport.h"
#include "IconStateTestSupport.h"
#include "harness/TestEnvironment.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconLabelImage.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconModelMemoryStore.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "icons/KSPlaceholderIcon.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <optional>

using namespace icontest;

namespace {

// Adds no behaviour. It exists as a separate type, so that views made for folder icons cannot
// stand in for plain ones.
class FolderIconTestView final : public KSIconView {};

// Overrides nothing; tests compare its address to see that the map passes its view delegate on.
class TestViewDelegate final : public KSIconViewDelegate {};

// Folder icons get views of their own class; a view map keeps up to four
// recycled views of each class.
class TestMapDelegate final : public KSIconViewMapDelegate {
public:
    // The choice depends on the kind of icon and not on the location, so plain icons share one
    // pool of recycled views wherever they are shown.
    KSViewClass iconViewClassForIconLocation(const KSIcon& icon, KSIconLocation) override {
        return icon.isFolderIcon() ? KSViewClass::of<FolderIconTestView>() : KSViewClass::of<KSIconView>();
    }
    KSIconLocation viewMapLocationForIcon(KSIconViewMap&, const KSIcon&) override { return location; }
    std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap&, std::type_index) override { return 4; }
    std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap&) override { return nullptr; }
    // Counts calls, so a test can tell how often the map offered a view for configuration.
    void viewMapConfigureIconView(KSIconViewMap&, KSIconView&) override { ++configured; }

    std::vector<KSViewClass> viewMapShouldPrepareViewsOfClasses(KSIconViewMap&) override {
        // An unset toPrepare names no class. The count below dereferences the optional without a
        // test, so it may be asked for only after a class was named here.
        if (!toPrepare) return {};
        return {KSViewClass::of<KSIconView>()};
    }
    std::size_t viewMapNumberOfViewsToPrepareOfClass(KSIconViewMap&, std::type_index) override { return *toPrepare; }

    KSIconLocation location = KSIconLocation::HomeScreen;
    int configured = 0;
    // How many plain icon views to have ready after a reload; none asked when unset.
    std::optional<std::size_t> toPrepare;
};

class KSIconViewMapTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The device comes first because the map is created with the main screen, whose size and
        // scale are set here.
        useDevice(1, {375, 667}, 2);
        fixture = std::make_unique<ModelFixture>(std::make_shared<KSIconModelMemoryStore>(),
                                                 std::vector<std::string>{"a", "b", "c"});
        fixture->dataSource->defaultState = rootArchive(Value::array({strings({"a", "b", "c"})}));
        map = KSIconViewMap::withIconModelScreenDelegateViewDelegate(fixture->model, TKScreen::mainScreen(),
                                                                     mapDelegate, viewDelegate);
        ASSERT_NE(map, nullptr);
        // Laying out comes last: the default state must be in place for the icons to be arranged,
        // and the map must exist to see the layout and draw its labels ahead.
        fixture->model->layout();
    }

    std::shared_ptr<KSIcon> icon(const std::string& identifier) const {
        // Looks in whichever model the fixture holds now, so after a test replaces the fixture,
        // "a" means the new model's icon.
        return fixture->model->leafIconForIdentifier(identifier);
    }

    std::unique_ptr<ModelFixture> fixture;
    std::shared_ptr<TestMapDelegate> mapDelegate = std::make_shared<TestMapDelegate>();
    std::shared_ptr<TestViewDelegate> viewDelegate = std::make_shared<TestViewDelegate>();
    // Members are destroyed in reverse order, so this reference to the map is dropped before those
    // to the delegates and the model fixture.
    std::shared_ptr<KSIconViewMap> map;
};

} // namespace

TEST_F(KSIconViewMapTests, AMapNeedsADelegate) {
    auto& logs = TestEnvironment::logs();
    // Creation without a map delegate gives null rather than throwing, and leaves a log message as
    // the trace of the reason.
    EXPECT_EQ(KSIconViewMap::withIconModelScreenDelegateViewDelegate(fixture->model, TKScreen::mainScreen(), nullptr,
                                                                     viewDelegate),
              nullptr);
    EXPECT_TRUE(logs.containsMessage("No delegate specified for an KSIconViewMap."));
}

TEST_F(KSIconViewMapTests, EachIconHasOneMappedViewMadeReadyForIt) {
    // Set before the view is asked for, since the map gives the view its location while making it
    // ready. The fixture's default is the home screen, so seeing the dock proves the delegate was
    // asked.
    mapDelegate->location = KSIconLocation::Dock;
    const auto view = map->iconViewForIcon(icon("a"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->icon(), icon("a"));
    EXPECT_EQ(view->location(), KSIconLocation::Dock);
    EXPECT_EQ(view->delegate(), viewDelegate);
    EXPECT_EQ(mapDelegate->configured, 1);
    EXPECT_EQ(map->iconViewForIcon(icon("a")), view) << "asked again, the same view";
    EXPECT_EQ(map->mappedIconViewForIcon(icon("a")), view);

    // An extra view is a second one for the same icon. Looking the icon up afterwards must still
    // give the first view, so the extra one has not taken its place.
    const auto extra = map->extraIconViewForIcon(icon("a"));
    ASSERT_NE(extra, nullptr);
    EXPECT_NE(extra, view);
    EXPECT_EQ(map->mappedIconViewForIcon(icon("a")), view) << "an extra view is not mapped";
}

TEST_F(KSIconViewMapTests, PlaceholdersAndMissingIconsGetNoView) {
    const std::shared_ptr<KSIcon> placeholder = KSPlaceholderIcon::emptyPlaceholder();
    EXPECT_EQ(map->iconViewForIcon(placeholder), nullptr);
    EXPECT_EQ(map->mappedIconViewForIcon(placeholder), nullptr);
    EXPECT_EQ(map->extraIconViewForIcon(placeholder), nullptr);
    // A missing icon is answered like a placeholder, with null, so callers must be ready for no
    // view.
    EXPECT_EQ(map->iconViewForIcon(nullptr), nullptr);
}

TEST_F(KSIconViewMapTests, ARecycledViewIsHandedOutForTheNextIcon) {
    // Keeping this pointer holds the view alive, so an equal address later means the same object
    // and not a new one at a reused address.
    const auto view = map->iconViewForIcon(icon("a"));
    map->recycleViewForIcon(icon("a"));
    EXPECT_EQ(map->mappedIconViewForIcon(icon("a")), nullptr);
    // The view is emptied when it is recycled, not when it is next handed out, so it no longer
    // refers to the old icon while it waits.
    EXPECT_EQ(view->icon(), nullptr) << "prepared for reuse";

    const auto reused = map->iconViewForIcon(icon("b"));
    EXPECT_EQ(reused, view);
    EXPECT_EQ(reused->icon(), icon("b"));
}

TEST_F(KSIconViewMapTests, AReplacementTakesTheViewOnlyWhenItsClassFits) {
    const auto view = map->iconViewForIcon(icon("a"));
    const auto folderIcon = KSFolderIcon::withFolder(KSFolder::withMaxListCountMaxIconCountInLists(1, 4));

    // The mapped view is a KSIconView and a folder icon asks for a FolderIconTestView, so nothing
    // changes: the old icon keeps its view and the folder icon gets none.
    map->tryToReplaceIconWithIcon(icon("a"), folderIcon);
    EXPECT_EQ(map->mappedIconViewForIcon(icon("a")), view) << "a folder icon needs a view of another class";
    EXPECT_EQ(map->mappedIconViewForIcon(folderIcon), nullptr);

    // Another plain icon asks for the same class, so the view itself moves over: the old icon
    // loses its mapping, and the view now shows the new icon.
    const auto replacement = app("a2");
    map->tryToReplaceIconWithIcon(icon("a"), replacement);
    EXPECT_EQ(map->mappedIconViewForIcon(icon("a")), nullptr);
    EXPECT_EQ(map->mappedIconViewForIcon(replacement), view);
    EXPECT_EQ(view->icon(), replacement);
}

TEST_F(KSIconViewMapTests, LabelsAreDrawnAheadOfNeedAndGivenBackWithTheIcon) {
    // Held here because the icon leaves the model below, and the checks after the removal still
    // need it as a key.
    const auto b = icon("b");
    const auto label = map->cachedLabelImageForIcon(b);
    ASSERT_NE(label, nullptr) << "the layout warmed every icon of the root folder up";
    map->iconViewForIcon(b);

    fixture->model->removeIcon(b);
    EXPECT_EQ(map->mappedIconViewForIcon(b), nullptr);
    EXPECT_EQ(map->cachedLabelImageForIcon(b), nullptr);
    EXPECT_EQ(map->cachedLegibilityImageForIconStyle(b, 1), nullptr);
    EXPECT_NE(map->cachedLabelImageForIcon(icon("a")), nullptr) << "the others keep theirs";
}

TEST_F(KSIconViewMapTests, OnlyTheDockAndTheFirstPageAndItsNeighbourHaveLabelsDrawnAhead) {
    // The old map is shut down before its model is replaced, so it does not go on serving icons of
    // a model the fixture has dropped.
    map->invalidate();
    fixture = std::make_unique<ModelFixture>(std::make_shared<KSIconModelMemoryStore>(),
                                             std::vector<std::string>{"a", "b", "c", "d", "e"});
    // Three pages, holding a, b, and c with d, and a dock holding e. Labels are drawn ahead for
    // the dock, the first page and the one next to it: e, a and b. The third page's c and d have
    // to wait.
    fixture->dataSource->defaultState =
        rootArchive(Value::array({strings({"a"}), strings({"b"}), strings({"c", "d"})}), strings({"e"}));
    map = KSIconViewMap::withIconModelScreenDelegateViewDelegate(fixture->model, TKScreen::mainScreen(), mapDelegate,
                                                                 viewDelegate);
    ASSERT_NE(map, nullptr);
    fixture->model->layout();
    for (const char* shown : {"a", "b", "e"}) {
        EXPECT_NE(map->cachedLabelImageForIcon(icon(shown)), nullptr) << shown;
    }
    for (const char* later : {"c", "d"}) {
        EXPECT_EQ(map->cachedLabelImageForIcon(icon(later)), nullptr) << later;
    }

    // A page scrolled to later makes its views, and they show their labels.
    const auto later = icon("d");
    const auto view = map->iconViewForIcon(later);
    ASSERT_NE(view, nullptr);
    // Layout is what builds the label here, as the map had none ready for this icon.
    view->layoutIfNeeded();
    ASSERT_NE(view->label().labelView(), nullptr);
    EXPECT_FALSE(view->label().labelView()->isHidden());

    // Its icon is followed like the others: removing it lets its view go.
    fixture->model->removeIcon(later);
    EXPECT_EQ(map->mappedIconViewForIcon(later), nullptr);
}

TEST_F(KSIconViewMapTests, NewLegibilityReachesTheMappedViewsAndAnEqualOneChangesNothing) {
    const auto view = map->iconViewForIcon(icon("a"));
    const auto initial = map->legibilitySettings();
    // A different object with the same style 1 and no colour. The map compares by value and keeps
    // its first object, so an equal setting causes no relabelling.
    map->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_EQ(map->legibilitySettings(), initial) << "equal settings are not taken";

    const auto light = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    map->setLegibilitySettings(light);
    EXPECT_EQ(map->legibilitySettings(), light);
    // The view was mapped before the change, so the new settings must be pushed to it and not
    // merely used for later views.
    EXPECT_EQ(view->legibilitySettings(), light);
}

TEST_F(KSIconViewMapTests, DeferredLabelsWaitForAnyViewsFirstPaintAndTakeTheLegibilityGivenMeanwhile) {
    // The fixture's map has already drawn labels in SetUp, so deferral needs a new map, and it
    // must be switched on before the layout that would draw them.
    map->invalidate();
    map = KSIconViewMap::withIconModelScreenDelegateViewDelegate(fixture->model, TKScreen::mainScreen(), mapDelegate,
                                                                 viewDelegate);
    ASSERT_NE(map, nullptr);
    map->setDefersLabelsUntilPainted(true);
    fixture->model->layout();
    const auto a = map->iconViewForIcon(icon("a"));
    const auto b = map->iconViewForIcon(icon("b"));
    ASSERT_TRUE(a && b);
    for (const auto& view : {a, b}) {
        // The views get a size and a layout while labels are still held back, so the label made
        // later has a place to go and can be checked for a real width.
        view->setFrame(Rect::make(0, 0, 60, 74));
        view->layoutIfNeeded();
    }
    EXPECT_EQ(a->label().labelView(), nullptr);
    EXPECT_EQ(map->cachedLabelImageForIcon(icon("c")), nullptr) << "nothing is drawn ahead of need either";
    const auto light = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    map->setLegibilitySettings(light);

    // Rendering a's layer counts as the first paint. It ends the wait for the whole map: b, which
    // was not painted itself, gets its label too, with the settings that arrived in between.
    ASSERT_NE(TKRenderer::surfaceWithLayerScale(a->layer(), 1), nullptr);
    EXPECT_FALSE(map->defersLabelsUntilPainted());
    ASSERT_NE(a->label().labelView(), nullptr);
    ASSERT_NE(b->label().labelView(), nullptr) << "every view makes its label with the first paint";
    EXPECT_GT(b->label().labelView()->frame().width(), 0) << "in its place";
    EXPECT_EQ(b->legibilitySettings(), light);
    EXPECT_NE(map->cachedLabelImageForIcon(icon("c")), nullptr) << "the map draws those it owed";
    const auto later = map->iconViewForIcon(icon("c"));
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->label().defersLabelUntilPainted()) << "views made after the first paint do not wait";
}

TEST_F(KSIconViewMapTests, AnInvalidatedMapLetsEveryViewGo) {
    ASSERT_NE(map->iconViewForIcon(icon("a")), nullptr);
    map->invalidate();
    EXPECT_EQ(map->mappedIconViewForIcon(icon("a")), nullptr);
    EXPECT_EQ(map->cachedLabelImageForIcon(icon("b")), nullptr);
    // The view that was mapped is let go rather than moved to the pool, so the count for its class
    // is 0.
    EXPECT_EQ(map->recycledViewCountOfClass(typeid(KSIconView)), 0u) << "nothing is kept after invalidation";
}

// After a reload the map has views ready for what its screens show: it
// keeps recycled views only up to what the mapped views leave wanting
// (none when the mapped ones alone are as many as wanted, all when they
// are more) and makes the rest.
TEST_F(KSIconViewMapTests, AReloadKeepsOrMakesRecycledViewsUpToWhatTheMappedViewsLeaveWanting) {
    struct Case {
        std::size_t wanted;
        std::size_t recycledAfter;
    };
    // Two views stay mapped and one is recycled. With 1 wanted the mapped views are already more,
    // and the recycled one stays. With 2 it is dropped, with 3 it is kept as 3 - 2 = 1, and with 5
    // two more are made to reach 5 - 2 = 3.
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 0}, {3, 1}, {5, 3}}) {
        for (const char* id : {"a", "b", "c"}) map->iconViewForIcon(icon(id));
        map->recycleViewForIcon(icon("c"));
        ASSERT_EQ(map->recycledViewCountOfClass(typeid(KSIconView)), 1u);
        mapDelegate->toPrepare = c.wanted;
        fixture->model->layout();
        // The expected counts assume two mapped views, so the row stops here if the layout has let
        // either of them go.
        ASSERT_TRUE(map->mappedIconViewForIcon(icon("a")) && map->mappedIconViewForIcon(icon("b")))
            << "two views stay mapped";
        EXPECT_EQ(map->recycledViewCountOfClass(typeid(KSIconView)), c.recycledAfter) << c.wanted << " wanted";
        // Clears the request and empties the map, so that the next row starts from no views and
        // again finds one recycled view after its setup.
        mapDelegate->toPrepare.reset();
        map->recycleAndPurgeAll();
    }
}
