#include "ApplicationTestSupport.h"
#include "IconStateTestSupport.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSBookmark.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSFolder.h"
#include "toolkit/TKWebClip.h"

#include <gtest/gtest.h>

using namespace icontest;

TEST(KSIconStateArchiverTests, ModernizerRows) {
    const Value folder{{"listType", "folder"}, {"displayName", "Games"}, {"iconLists", Value::array({strings({"g"})})}};
    struct Row {
        const char* name;
        Value input;
        Value expected;
        bool defective;
    };
    const std::vector<Row> rows = {
        {"current form unchanged", rootArchive(Value::array({strings({"a", "b"})}), strings({"d"})),
         rootArchive(Value::array({strings({"a", "b"})}), strings({"d"})), false},
        {"empty later pages and extra keys dropped, first empty page kept",
         Value{{"iconLists", Value::array({strings({}), strings({}), strings({"a"})})}, {"extra", 1}},
         rootArchive(Value::array({strings({}), strings({"a"})})), false},
        {"icon matrix rows flattened, false dropped",
         Value{{"iconLists", Value::array({Value{{"iconMatrix", Value::array({strings({"a", "b"}),
                                                                              Value::array({false, "c"})})}}})}},
         rootArchive(Value::array({strings({"a", "b", "c"})})), false},
        {"rows as arrays, leaf dictionaries, numbers and dates dropped",
         rootArchive(Value::array({Value::array({Value::array({Value{{"displayIdentifier", "a"}}, 3}),
                                                 Value{{"other", "x"}}, Value(Date())})})),
         rootArchive(Value::array({strings({"a"})})), false},
        {"folders kept with their keys, legacy identifiers migrated",
         rootArchive(Value::array({Value::array({folder, "com.orvane.player-Audio"})}), strings({"com.orvane.gallery-Camera"})),
         rootArchive(Value::array({Value::array({folder, "com.orvane.Music"})}), strings({"com.orvane.camera"})), false},
        {"metadata kept", Value{{"iconLists", Value::array({strings({"a"})})}, {"metadata", Value{{"k", 1}}}},
         Value{{"iconLists", Value::array({strings({"a"})})}, {"buttonBar", strings({})}, {"metadata", Value{{"k", 1}}}},
         false},
        {"no dictionary at all", Value("garbage"), rootArchive(strings({})), true},
        {"no pages", Value{{"buttonBar", strings({"a"})}}, rootArchive(strings({}), strings({"a"})), true},
        {"pages of the wrong type", Value{{"iconLists", "a"}}, rootArchive(strings({})), true},
        {"a page of the wrong type", rootArchive(Value::array({7, strings({"a"})})),
         rootArchive(Value::array({strings({}), strings({"a"})})), true},
        {"a dock of the wrong type", Value{{"iconLists", Value::array({strings({"a"})})}, {"buttonBar", 5}},
         rootArchive(Value::array({strings({"a"})})), true},
    };
    for (const Row& row : rows) {
        bool defective = !row.defective;
        EXPECT_EQ(KSIconStateArchiver::modernizeRootArchive(row.input, &defective), row.expected) << row.name;
        EXPECT_EQ(defective, row.defective) << row.name;
    }
}

TEST(KSIconStateArchiverTests, FoldersNestedTooDeepAreDefects) {
    Value nested = strings({"a"});
    for (int level = 0; level < 4; ++level) {
        nested = Value::array({Value{{"listType", "folder"}, {"iconLists", Value::array({nested})}}});
    }
    bool defective = false;
    KSIconStateArchiver::modernizeRootArchive(rootArchive(Value::array({nested})), &defective);
    EXPECT_TRUE(defective);

    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a"});
    EXPECT_FALSE(fixture.read(rootArchive(Value::array({nested})))->isValid());
}

TEST(KSIconStateArchiverTests, DefectTable) {
    const Value folderOfMissing{{"listType", "folder"}, {"iconLists", Value::array({strings({"missing"})})}};
    struct Row {
        const char* name;
        Value archive;
        bool valid;
        bool dirty;
    };
    const std::vector<Row> rows = {
        {"clean", rootArchive(Value::array({strings({"a", "b"})}), strings({"c"})), true, false},
        {"not a dictionary", Value::array({strings({"a"})}), false, false},
        {"no pages", Value{{"buttonBar", strings({})}}, false, false},
        {"pages not an array", Value{{"iconLists", "x"}, {"buttonBar", strings({})}}, false, false},
        {"a page not an array", rootArchive(Value::array({"x", strings({"a"})})), false, false},
        {"no dock", Value{{"iconLists", Value::array({strings({"a"})})}}, false, false},
        {"dock not an array", Value{{"iconLists", Value::array({strings({"a"})})}, {"buttonBar", 3}}, false, false},
        {"unknown identifier", rootArchive(Value::array({strings({"a", "missing"})})), true, true},
        {"identifier twice", rootArchive(Value::array({strings({"a", "a"})})), true, true},
        {"cell of unknown type", rootArchive(Value::array({Value::array({"a", 4})})), true, true},
        {"folder of unresolvable icons", rootArchive(Value::array({Value::array({"a", folderOfMissing})})), true, true},
        {"more pages than allowed", rootArchive(Value::array({strings({"a"}), strings({"b"}), strings({"c"}), strings({"d"})})),
         true, false},
        {"dock beyond its capacity", rootArchive(Value::array({strings({})}), strings({"a", "b", "c", "d", "e"})), true,
         false},
        {"a plain folder at the top", Value{{"listType", "folder"}, {"iconLists", Value::array({strings({"a"})})}},
         true, false},
    };
    for (const Row& row : rows) {
        ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b", "c", "d", "e"});
        const auto result = fixture.read(row.archive);
        EXPECT_EQ(result->isValid(), row.valid) << row.name;
        EXPECT_EQ(result->isDirty(), row.dirty) << row.name;
    }
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a"});
    EXPECT_EQ(fixture.read(Value{{"listType", "folder"}, {"iconLists", Value::array({strings({"a"})})}})->rootFolder(),
              nullptr)
        << "a plain folder is no root folder";
}

TEST(KSIconStateArchiverTests, WritesWhatItReadsWithFoldersDockAndOverflow) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b", "c", "d", "e", "f", "g", "h", "p"});
    const Value folder{{"listType", "folder"}, {"displayName", "Games"}, {"iconLists", Value::array({strings({"g", "h"})})}};
    const auto result = fixture.read(rootArchive(Value::array({Value::array({"a", "b", "c", "d", "e", folder}),
                                                               strings({"f"})}),
                                                 strings({"p"})));
    ASSERT_TRUE(result->isValid());
    EXPECT_FALSE(result->isDirty());
    ASSERT_TRUE(result->rootFolder());
    EXPECT_EQ(result->rootFolder()->listCount(), 3u) << "the page's overflow became a page of its own";

    // Written back through a model whose root folder is the one read.
    fixture.model->importDesiredIconState(rootArchive(Value::array({Value::array({"a", "b", "c", "d", "e", folder}),
                                                                    strings({"f"})}),
                                                      strings({"p"})));
    fixture.model->layout();
    EXPECT_EQ(layoutOf(*fixture.model),
              rootArchive(Value::array({strings({"a", "b", "c", "d"}), Value::array({"e", folder}), strings({"f"})}),
                          strings({"p"})));
}

TEST(KSIconStateArchiverTests, LeafIdentifiersAndIndexPaths) {
    const Value folder{{"listType", "folder"}, {"iconLists", Value::array({strings({"x", "y"})})}};
    const Value archive = rootArchive(Value::array({Value::array({"a", folder}), strings({"b", "d"})}), strings({"d", "e"}));
    EXPECT_EQ(KSIconStateArchiver::leafIdentifiersFromArchive(archive),
              (std::vector<std::string>{"d", "e", "a", "x", "y", "b"}));
    EXPECT_EQ(KSIconStateArchiver::indexPathForLeafIdentifierInArchive("d", archive), (KSIndexPath{1, 1}))
        << "pages before the dock";
    EXPECT_EQ(KSIconStateArchiver::indexPathForLeafIdentifierInArchive("e", archive), (KSIndexPath{10000, 1}));
    EXPECT_EQ(KSIconStateArchiver::indexPathForLeafIdentifierInArchive("y", archive), (KSIndexPath{0, 1, 0, 1}));
    EXPECT_EQ(KSIconStateArchiver::indexPathForLeafIdentifierInArchive("z", archive), std::nullopt);
}

TEST(KSIconStateArchiverTests, SyncHostFormBothVariants) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b", "c", "d", "e"});
    const Value folder{{"listType", "folder"}, {"displayName", "F"}, {"defaultDisplayName", "KEY"},
                       {"iconLists", Value::array({strings({"e", "gone"})})}};
    const Value archive = rootArchive(Value::array({Value::array({"a", "b", "c", folder}), strings({})}), strings({"d"}));
    auto leaf = [](const char* identifier) { return Value{{"displayName", identifier}, {"displayIdentifier", identifier}}; };

    const Value current =
        KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(archive, false, false, *fixture.model);
    const Value exportedFolder{{"listType", "folder"}, {"displayName", "F"}, {"iconLists", Value::array({Value::array({leaf("e")})})}};
    EXPECT_EQ(current, Value::array({Value::array({leaf("d")}), Value::array({leaf("a"), leaf("b"), leaf("c"), exportedFolder}),
                                     Value::array({})}));

    const Value older =
        KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(archive, true, false, *fixture.model);
    EXPECT_EQ(older, Value::array({Value::array({Value::array({leaf("d"), false})}),
                                   Value::array({Value::array({leaf("a"), leaf("b")}), Value::array({leaf("c"), false})}),
                                   Value::array({})}));

    const Value pending = KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(
        rootArchive(Value::array({strings({"gone"})})), false, true, *fixture.model);
    EXPECT_EQ(pending[1][0], (Value{{"displayIdentifier", "gone"}, {"bundleIdentifier", "gone"}}));

    // Both variants read back to the same layout of leaves.
    for (const Value& representation : {current, older}) {
        const Value back = KSIconStateArchiver::modernizeRootArchive(KSIconStateArchiver::rootArchiveFromTunevaleRepresentation(representation));
        EXPECT_EQ(back["buttonBar"], strings({"d"}));
        EXPECT_EQ(KSIconStateArchiver::leafIdentifiersFromArchive(back["iconLists"][0]).front(), "a");
    }
}

TEST(KSIconStateArchiverTests, CarFormBothWays) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a", "b", "c"});
    fixture.model->importDesiredIconState(rootArchive(Value::array({strings({"a"}), strings({}), strings({"b", "c"})})));
    fixture.model->layout();
    // A downloading icon without identifiers and an icon without a bundle write nothing.
    fixture.model->rootFolder()->listAtIndex(0)->addIcon(std::make_shared<KSLeafIcon>("nobundle", std::nullopt));

    const Value car = KSIconStateArchiver::driveKitRepresentationFromRootArchiveIconSource(Value(), *fixture.model, 2, 4, {"h"});
    EXPECT_EQ(car[KSIconStateArchiver::kKSRoadlinkIconOrderKey], Value::array({strings({"a"}), strings({"b", "c"})}));
    EXPECT_EQ(car[KSIconStateArchiver::kKSRoadlinkMaxRowsKey].integerValue(), 2);
    EXPECT_EQ(car[KSIconStateArchiver::kKSRoadlinkMaxColumnsKey].integerValue(), 4);
    EXPECT_EQ(car[KSIconStateArchiver::kKSRoadlinkHiddenIconKey], strings({"h"}));

    EXPECT_EQ(KSIconStateArchiver::rootArchiveFromDrivekitRepresentationIconSource(car, *fixture.model),
              rootArchive(Value::array({strings({"a"}), strings({"b", "c"})})));
    EXPECT_EQ(KSIconStateArchiver::rootArchiveFromDrivekitRepresentationIconSource(Value(), *fixture.model),
              rootArchive(Value::array({})));
}

TEST(KSIconStateArchiverTests, WebApplicationIdentifiersBecomeWebClipIdentifiers) {
    const Value modern = KSIconStateArchiver::modernizeRootArchive(
        rootArchive(Value::array({strings({"com.orvane.webapp-CLIP1", "com.orvane.webapp-", "com.orvane.webappX"})}),
                    strings({"com.orvane.webapp-CLIP2"})));
    EXPECT_EQ(modern, rootArchive(Value::array({strings({"CLIP1", "com.orvane.webapp-", "com.orvane.webappX"})}),
                                  strings({"CLIP2"})))
        << "only an identifier longer than the prefix names a web clip";
}

TEST(KSIconStateArchiverTests, AWebApplicationWithoutItsClipKeepsItsPlaceAcrossASaveAndARead) {
    const Value saved = rootArchive(Value::array({strings({"com.orvane.webapp-CLIP1", "a", "b"})}));
    const auto store = std::make_shared<KSIconModelMemoryStore>(saved, Value());
    ModelFixture fixture(store, {"a", "b", "com.orvane.webapp-CLIP1"});
    fixture.model->layout();
    EXPECT_EQ(layoutOf(*fixture.model), saved) << "the web application was not moved to the end";
    EXPECT_EQ(store->currentState(), saved);
}

TEST(KSIconStateArchiverTests, DefaultFolderNamesComeFromTheFolderNamingTable) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a"});
    const Value folder{{"listType", "folder"}, {"displayName", "Stored"}, {"defaultDisplayName", "FOLDER_UTILITIES"},
                       {"iconLists", Value::array({strings({"a"})})}};
    const auto result = fixture.read(rootArchive(Value::array({Value::array({folder})})));
    ASSERT_TRUE(result->rootFolder());
    const std::shared_ptr<KSFolder> read = result->rootFolder()->listAtIndex(0)->icons().front()->folder();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->displayName().value_or(""), "Utilities");
    EXPECT_EQ(read->defaultDisplayName().value_or(""), "FOLDER_UTILITIES");

    const Value unknown{{"listType", "folder"}, {"defaultDisplayName", "NO_SUCH_KEY"}, {"iconLists", Value::array({strings({"a"})})}};
    const auto fallback = fixture.read(rootArchive(Value::array({Value::array({unknown})})));
    EXPECT_EQ(fallback->rootFolder()->listAtIndex(0)->icons().front()->folder()->displayName().value_or(""), "NO_SUCH_KEY")
        << "a key the table lacks shows itself";
}

TEST(KSIconStateArchiverTests, AMasqueradeCellLeavesItsShownMemberToBeThrownOutCleanly) {
    std::vector<ApplicationProfile> group;
    for (const char* member : {"com.example.one", "com.example.two"}) {
        group.push_back(applicationProfile(member, member, WKApplicationType::System));
        group.back().infoDictionary.set("KSIconMasqueradeIdentifier", "com.example.group");
    }
    useDevice(group);
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>(), {"a"});
    for (const char* member : {"com.example.one", "com.example.two"}) {
        const std::shared_ptr<KSApplication> application = registeredApplication(member);
        ASSERT_TRUE(application);
        fixture.model->addIcon(KSApplicationIcon::withApplication(application));
    }
    fixture.model->setLeafIdentifiersForMasqueradeIdentifier({{"com.example.group", {"com.example.one", "com.example.two"}}});
    ASSERT_TRUE(fixture.model->prioritizedMasqueradeIconForIdentifier("com.example.group"));
    const std::string shown = *fixture.model->prioritizedMasqueradeIconForIdentifier("com.example.group")->leafIdentifier();

    const auto result = fixture.read(rootArchive(Value::array({strings({"com.example.group", "a"})}), strings({shown.c_str()})));
    ASSERT_TRUE(result->isValid());
    EXPECT_FALSE(result->isDirty()) << "the shown member named again is no defect";
    EXPECT_EQ(result->rootFolder()->listAtIndex(0)->numberOfIcons(), 2u);
    EXPECT_EQ(result->rootFolder()->dock()->numberOfIcons(), 0u);

    const auto twice = fixture.read(rootArchive(Value::array({strings({"com.example.group", "com.example.group"})})));
    EXPECT_TRUE(twice->isDirty()) << "the masquerade itself placed twice still is";
}

TEST(KSIconStateArchiverTests, SyncHostLeavesCarryVersionsModificationDatesAndClipPaths) {
    const std::string bundle =
        writeBundle("Maps.app", Value{{"BundleIdentifier", "com.example.maps"}, {"BundleVersion", "4.2"}});
    ApplicationProfile maps = applicationProfile("com.example.maps", "Maps", WKApplicationType::User, bundle);
    maps.infoDictionary.set("BundleVersion", "4.2");
    useDevice({maps, applicationProfile("com.example.bare", "Bare")});
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>());
    for (const char* identifier : {"com.example.maps", "com.example.bare"}) {
        fixture.model->addIcon(KSApplicationIcon::withApplication(registeredApplication(identifier)));
    }
    TKWebClip::Description description;
    description.identifier = "CLIP";
    description.title = "News";
    description.pageURL = "https://news.example/front/page.html?edition=3#top";
    description.iconImage = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<TKPixelBuffer>(8, 8), 1, TKImageOrientation::Up, TKImageAlphaInfo::None);
    const auto clip = std::make_shared<TKWebClip>(std::move(description));
    ASSERT_EQ(clip->writeToDisk(), std::nullopt);
    fixture.model->addIcon(KSBookmarkIcon::withBookmark(KSBookmark::bookmarkWithWebClip(clip)));

    const Value representation = KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(
        rootArchive(Value::array({strings({"com.example.maps", "com.example.bare", "CLIP"})})), false, false,
        *fixture.model);
    const Value& page = representation[1];
    ASSERT_EQ(page.count(), 3u);
    EXPECT_EQ(page[0]["bundleVersion"], Value("4.2"));
    EXPECT_EQ(page[0]["iconModDate"], Value(*FileManager::modificationDate(bundle)));
    EXPECT_FALSE(page[1].contains("bundleVersion"));
    EXPECT_FALSE(page[1].contains("iconModDate")) << "an application without a bundle has no time";
    EXPECT_EQ(page[2]["webClipURL"], Value("/front/page.html"));
    EXPECT_EQ(page[2]["iconModDate"], Value(*FileManager::modificationDate(clip->iconImagePath())));
    EXPECT_FALSE(page[2].contains("bundleIdentifier"));
}
