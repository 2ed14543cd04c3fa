#include "ApplicationTestSupport.h"
#include "IconStateTestSupport.h"
#include "foundation/FileManager.h"
#include "harness/TestEnvironment.h"
#include "icons/KSDefaultIconModelStore.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

const Value kDefault = rootArchive(Value::array({strings({"a", "b"})}), strings({"d"}));

std::string stateFile(const char* name) {
    return FileManager::join(FileManager::join(FileManager::libraryDirectory(), "Kestrine"), name);
}

// A model on the home screen's files, as at boot: icons registered, then laid out.
std::unique_ptr<ModelFixture> boot(const std::vector<std::string>& installed, const Value& defaultState = kDefault) {
    auto fixture = std::make_unique<ModelFixture>(std::make_shared<KSDefaultIconModelStore>(), installed);
    fixture->dataSource->defaultState = defaultState;
    fixture->model->layout();
    return fixture;
}

void writeFile(const char* name, const std::string& bytes) {
    ASSERT_FALSE(FileManager::writeAtomically(stateFile(name), bytes));
}

} // namespace

TEST(KSIconModelTests, FirstBootWritesTheDesiredStateOnlyForMissingApplications) {
    boot({"a", "b", "d"});
    EXPECT_FALSE(FileManager::fileExists(stateFile("IconState.plist"))) << "the default, read clean, needs no save";
    EXPECT_FALSE(FileManager::fileExists(stateFile("DesiredIconState.plist")));

    const auto fixture = boot({"a", "d", "z"});
    EXPECT_TRUE(FileManager::fileExists(stateFile("DesiredIconState.plist"))) << "b is not installed yet";
    EXPECT_TRUE(fixture->model->hasDesiredIconState());
    EXPECT_EQ(layoutOf(*fixture->model), rootArchive(Value::array({strings({"a", "z"})}), strings({"d"})))
        << "a new icon goes after the default layout";
}

TEST(KSIconModelTests, InstallSaveAndRestartGiveTheSameLayout) {
    Value saved;
    {
        const auto fixture = boot({"a", "b", "d"});
        fixture->install({"n"});
        fixture->model->layout();
        fixture->model->saveIconStateIfNeeded();
        saved = layoutOf(*fixture->model);
        EXPECT_TRUE(FileManager::fileExists(stateFile("IconState.plist")));
    }
    EXPECT_EQ(layoutOf(*boot({"a", "b", "d", "n"})->model), saved);
}

TEST(KSIconModelTests, CorruptStatesAtBootNeverLoseTheLastGoodLayout) {
    const Value good = rootArchive(Value::array({strings({"b", "a"})}), strings({"d"}));
    const Value older = rootArchive(Value::array({strings({"a"}), strings({"b"})}), strings({"d"}));
    struct Row {
        const char* name;
        const char* desired; // content of "DesiredIconState.plist", none: no file
        bool damageCurrent;  // truncate "IconState.plist" (whose previous copy is `older`)
        Value expected;
    };
    const std::vector<Row> rows = {
        {"garbage desired state, good current state", "garbage", false, good},
        {"wrongly typed desired state", "<plist><array/></plist>", false, good},
        {"desired state of the wrong shape", "<plist><dict><key>iconLists</key><string>x</string></dict></plist>", false,
         good},
        {"truncated current state", nullptr, true, older},
        {"both damaged", "garbage", true, older},
    };
    for (const Row& row : rows) {
        FileManager::removeItem(FileManager::join(FileManager::libraryDirectory(), "Kestrine"));
        KSDefaultIconModelStore store;
        ASSERT_TRUE(store.saveCurrentIconStateError(older, nullptr));
        ASSERT_TRUE(store.saveCurrentIconStateError(good, nullptr));
        if (row.desired) {
            writeFile("DesiredIconState.plist", row.desired);
        }
        if (row.damageCurrent) {
            writeFile("IconState.plist", "bplist00\x01\x02");
        }
        const auto fixture = boot({"a", "b", "d"});
        EXPECT_EQ(layoutOf(*fixture->model), row.expected) << row.name;
        EXPECT_EQ(KSDefaultIconModelStore().loadCurrentIconState(nullptr), row.expected)
            << row.name << ": the layout laid out is still on disk";
    }
}

TEST(KSIconModelTests, ImportRefusesMalformedStatesAndKeepsThePreviousOne) {
    const auto fixture = boot({"a", "b", "d"});
    const Value before = layoutOf(*fixture->model);
    for (const Value& bad : {Value(Value::Array()), Value{{"iconLists", strings({})}}, Value::array({strings({})}),
                             Value::array({"x", strings({"a"})})}) {
        EXPECT_FALSE(fixture->model->importState(bad)) << bad.description();
    }
    EXPECT_FALSE(fixture->model->hasDesiredIconState());

    ASSERT_TRUE(fixture->model->importState(Value::array({Value::array({Value{{"displayIdentifier", "a"}}}),
                                                          Value::array({Value{{"displayIdentifier", "d"}}, "b"})})));
    fixture->model->layout();
    EXPECT_NE(layoutOf(*fixture->model), before);
    EXPECT_EQ(layoutOf(*fixture->model), rootArchive(Value::array({strings({"d", "b"})}), strings({"a"})));
    EXPECT_TRUE(FileManager::fileExists(stateFile("IconState.plist"))) << "an import is always saved";
}

TEST(KSIconModelTests, AFolderWhoseOnlyContentIsAFolderIsNotLeftEmptyOnTheHomeScreen) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b"});
    const Value inner{{"listType", "folder"}, {"displayName", "inner"}, {"iconLists", Value::array({strings({"a"})})}};
    const Value outer{{"listType", "folder"}, {"displayName", "outer"}, {"iconLists", Value::array({Value::array({inner})})}};
    fixture.dataSource->defaultState = rootArchive(Value::array({Value::array({outer, "b"})}));
    fixture.model->layout();
    const Value layout = layoutOf(*fixture.model);
    EXPECT_EQ(layout, rootArchive(Value::array({Value::array({"b", inner})})))
        << "the inner folder moves to the root and the emptied outer one goes";

    ModelFixture reader(std::make_shared<KSIconModelMemoryStore>(layout, Value()), {"a", "b"});
    reader.model->layout();
    EXPECT_EQ(layoutOf(*reader.model), layout) << "what is laid out reads back the same";
}

TEST(KSIconModelTests, ExportsBothSyncHostVariants) {
    const auto fixture = boot({"a", "b", "d"});
    const Value current = fixture->model->exportState(true);
    EXPECT_EQ(current[0][0]["displayIdentifier"], Value("d"));
    EXPECT_EQ(current[1].count(), 2u);
    const Value older = fixture->model->exportState(false);
    EXPECT_EQ(older[1][0].count(), 2u) << "rows of two columns";
    EXPECT_EQ(fixture->model->exportFlattenedStateIncludeMissingIcons(false, false), (std::vector<std::string>{"d", "a", "b"}));
}

TEST(KSIconModelTests, WithoutADefaultLayoutStartsFromAnEmptyRootFolder) {
    const auto fixture = boot({"a"}, Value());
    ASSERT_TRUE(fixture->model->rootFolder());
    EXPECT_EQ(KSIconStateArchiver::leafIdentifiersFromArchive(layoutOf(*fixture->model)), (std::vector<std::string>{"a"}));
}

TEST(KSIconModelTests, FirstPageIconsAndHiddenApplications) {
    auto fixture = std::make_unique<ModelFixture>(std::make_shared<KSIconModelMemoryStore>(),
                                                  std::vector<std::string>{"a", "b", "c", "d", "e", "f"});
    fixture->dataSource->defaultState = rootArchive(Value::array({strings({"a", "b", "c"}), strings({"d"})}));
    fixture->dataSource->firstPage = {"f"};
    fixture->model->layout();
    EXPECT_EQ(layoutOf(*fixture->model)["iconLists"][0], strings({"a", "b", "c", "f"}))
        << "a first-page icon lands on the first page, an ordinary one avoids it";
    EXPECT_EQ(layoutOf(*fixture->model)["iconLists"][1], strings({"d", "e"}));
}

namespace {

// A memory-stored model of real application icons, so that restrictions can hide them by bundle identifier.
struct RestrictedFixture {
    std::shared_ptr<KSIconModelMemoryStore> store = std::make_shared<KSIconModelMemoryStore>();
    std::vector<std::unique_ptr<ModelFixture>> models;

    RestrictedFixture() {
        useDevice({applicationProfile("a", "A"), applicationProfile("b", "B"), applicationProfile("c", "C"),
                   applicationProfile("d", "D")});
    }
    // A model as at boot, with `hidden` hidden before the first layout.
    KSIconModel& boot(std::set<std::string> hidden) {
        models.push_back(std::make_unique<ModelFixture>(store));
        KSIconModel& model = *models.back()->model;
        for (const char* identifier : {"a", "b", "c", "d"}) {
            model.addIconForApplication(registeredApplication(identifier));
        }
        models.back()->dataSource->defaultState = rootArchive(Value::array({strings({"a", "b", "c"})}), strings({"d"}));
        model.setVisibilityOfIconsWithVisibleTagsHiddenTags({}, std::move(hidden));
        model.layout();
        return model;
    }
};

} // namespace

TEST(KSIconModelTests, IconsHiddenByRestrictionsKeepTheirPlacesInTheSavedState) {
    RestrictedFixture fixture;
    KSIconModel& restricted = fixture.boot({"b"});
    EXPECT_EQ(layoutOf(restricted)["iconLists"][0], strings({"a", "c"}));
    EXPECT_FALSE(restricted.hasDesiredIconState());
    EXPECT_EQ(fixture.store->currentState()["iconLists"][0], strings({"a", "b", "c"}))
        << "the hidden icon's cell stays where it was";

    KSIconModel& lifted = fixture.boot({});
    EXPECT_EQ(layoutOf(lifted)["iconLists"][0], strings({"a", "b", "c"})) << "the restriction lifted, b is back in place";

    // Hidden while running: the controller takes the icon off its page and saves.
    const std::shared_ptr<KSLeafIcon> b = lifted.leafIconForIdentifier("b");
    lifted.setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {"b"});
    lifted.rootFolder()->removeIconAtIndexPath(*lifted.rootFolder()->indexPathForIcon(*b));
    lifted.saveIconStateIfNeeded();
    EXPECT_EQ(fixture.store->currentState()["iconLists"][0], strings({"a", "b", "c"}));
    lifted.setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {});
    bool designated = false;
    EXPECT_EQ(lifted.indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(b, &designated, nullptr),
              (KSIndexPath{0, 1}));
    EXPECT_TRUE(designated);
}

TEST(KSIconModelTests, WithAlphabeticalSortingNewIconsLandAtTheirSortedPlace) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b", "c", "e"});
    fixture.dataSource->defaultState = rootArchive(Value::array({strings({"e", "c", "a"})}));
    fixture.model->setSortsIconsAlphabetically(true);
    fixture.model->layout();
    EXPECT_EQ(layoutOf(*fixture.model)["iconLists"][0], strings({"a", "b", "c", "e"}));

    fixture.model->rootFolder()->removeIconAtIndexPath({0, 3});
    struct Case {
        const char* name;
        KSIndexPath expected;
    };
    for (const Case& row : {Case{"d", {0, 3}}, Case{"bb", {0, 2}}, Case{"0", {0, 0}}, Case{"z", {0, 3}}}) {
        bool designated = true;
        EXPECT_EQ(fixture.model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(app(row.name),
                                                                                                      &designated, nullptr),
                  row.expected)
            << row.name;
        EXPECT_FALSE(designated) << row.name;
    }
}

TEST(KSIconModelTests, PendingExportsForecastTheDesiredStateWithoutTouchingTheLiveOne) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b", "c"});
    fixture.dataSource->defaultState = rootArchive(Value::array({strings({"c"})}));
    fixture.model->layout();
    for (const bool variant : {false, true}) {
        EXPECT_EQ(fixture.model->exportPendingStateIncludeMissingIcons(variant, true),
                  fixture.model->exportState(variant))
            << "without a desired state the pending export is the live one";
    }

    const Value imported = Value::array({Value::array({}), Value::array({Value{{"displayIdentifier", "b"}},
                                                                         Value{{"displayIdentifier", "x"}}})});
    ASSERT_TRUE(fixture.model->importState(imported));
    const Value live = layoutOf(*fixture.model);
    // c, which the import leaves out, goes back to its place in the default layout.
    EXPECT_EQ(fixture.model->exportFlattenedStateIncludeMissingIcons(true, true),
              (std::vector<std::string>{"c", "b", "x", "a"}));
    EXPECT_EQ(fixture.model->exportFlattenedStateIncludeMissingIcons(true, false),
              (std::vector<std::string>{"c", "b", "a"}))
        << "without its missing icons the forecast leaves x out";
    EXPECT_EQ(fixture.model->exportFlattenedStateIncludeMissingIcons(false, true),
              (std::vector<std::string>{"c", "a", "b"}));
    const Value pending = fixture.model->exportPendingStateIncludeMissingIcons(true, true);
    EXPECT_EQ(pending[1][2], (Value{{"displayIdentifier", "x"}, {"bundleIdentifier", "x"}}))
        << "a missing application is exported as pending";
    EXPECT_EQ(layoutOf(*fixture.model), live);
    EXPECT_EQ(fixture.model->leafIcons().size(), 3u);
    EXPECT_TRUE(fixture.model->hasDesiredIconState());
}
