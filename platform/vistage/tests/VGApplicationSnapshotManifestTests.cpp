/*
 * Checks how snapshot records of an application are created, saved with a picture, found, deleted
 * and stored. Most tests take a manifest for a bundle identifier, create a snapshot in a group,
 * set its fields, then save it through a provider that supplies the picture. What was stored is
 * then read through a second manifest for the same identifier, usually sharing the first one's
 * image store, since the first still holds its own records in memory. Files are looked at after
 * waitUntilWritten, because pictures are written in the background. The remaining tests cover
 * predicates, orientation and version helpers, and launch compatibility.
 */
#include "vistage/VGApplicationLaunchCompatibilityInfo.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGInterfaceOrientation.h"
#include "vistage/VGVersion.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "simulator/DeviceProfile.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKSceneClientPicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hands the same ready-made image and the same context to whoever asks, so one provider can serve
// several saves in a test.
class ImageProvider final : public VGSnapshotDataProvider {
public:
    explicit ImageProvider(std::shared_ptr<TKImage> image) : _image(std::move(image)) {
        // The context exists by now, because its default member initializer runs before the
        // constructor body. The scale set here is the one a saved snapshot reports as its
        // imageScale.
        _context->setScale(2);
    }
    std::shared_ptr<VGSnapshotDataProviderContext> context() const override { return _context; }
    std::shared_ptr<TKImage> fetchImage() override { return _image; }

private:
    std::shared_ptr<TKImage> _image;
    std::shared_ptr<VGSnapshotDataProviderContext> _context =
        std::make_shared<VGSnapshotDataProviderContext>();
};

// Four by six pixels at scale 2, which is a picture of 2 by 3 points. Tests that check pixelWidth
// therefore expect 4, not 2.
std::shared_ptr<TKImage> smallImage() {
    auto pixels = std::make_shared<TKPixelBuffer>(4, 6);
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 2, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

} // namespace

// Two snapshots go into one group, and only the first has a name and content type 2. That
// difference lets the query by name and the deletion by type each pick exactly one of them.
TEST(VGApplicationSnapshotManifest, SavedSnapshotsSurviveAReopenAndDeleteByPredicate) {
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.mail");
    ASSERT_NE(manifest, nullptr);
    auto snapshot = manifest->createSnapshotWithGroupID("scene");
    snapshot->setName("Launch");
    snapshot->setContentType(2);
    ImageProvider provider(smallImage());
    ASSERT_TRUE(manifest->saveSnapshotWithDataProvider(snapshot, provider));
    auto other = manifest->createSnapshotWithGroupID("scene");
    ASSERT_TRUE(manifest->saveSnapshotWithDataProvider(other, provider));
    // Waits for the picture files, so that the later check for a missing file shows a deletion and
    // not a write that has yet to happen.
    manifest->imageStore()->waitUntilWritten();

    // A new manifest has to read its records back from storage. It is given the first one's image
    // store, so both work with the same pictures and pending writes.
    auto reopened =
        VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.mail", manifest->imageStore());
    auto named = VGApplicationSnapshotPredicate::predicate();
    named->setName("Launch");
    auto found = reopened->snapshotsForGroupIDMatchingPredicate("scene", named);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->isValid());
    EXPECT_DOUBLE_EQ(found[0]->imageScale(), 2);
    ASSERT_NE(found[0]->imageForInterfaceOrientation(1), nullptr);
    EXPECT_EQ(found[0]->imageForInterfaceOrientation(1)->pixelWidth(), 4);

    // A content type mask has one bit per type, at the position of the type's number: 4 is 1 << 2
    // and admits type 2. The first snapshot matches and the one left at its default type does not,
    // so the count is 1.
    EXPECT_EQ(reopened->deleteSnapshotsForGroupIDPredicateBuilder(
                  "scene", [](VGApplicationSnapshotPredicate& p) { p.setContentTypeMask(4); }),
              1u);
    EXPECT_FALSE(FileManager::fileExists(found[0]->imagePath()));
    // A third manifest shows that the deletion reached storage and not just the records held by
    // the one that deleted. A null predicate admits everything, so the one result is the unnamed
    // snapshot.
    EXPECT_EQ(
        VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.mail", manifest->imageStore())
            ->snapshotsForGroupIDMatchingPredicate("scene", nullptr)
            .size(),
        1u);
}

// Two groups with types 0 and 2 in each make four snapshots. A deletion that names no group has to
// reach both, and has to leave the type it was not asked for.
TEST(VGApplicationSnapshotManifest, DeletingByPredicateInEveryGroupKeepsWhatItDoesNotAdmit) {
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.notes");
    ASSERT_NE(manifest, nullptr);
    ImageProvider provider(smallImage());
    for (const char* group : {"main", "second"}) {
        for (const std::int64_t type : {0, 2}) {
            auto snapshot = manifest->createSnapshotWithGroupID(group);
            snapshot->setContentType(type);
            ASSERT_TRUE(manifest->saveSnapshotWithDataProvider(snapshot, provider));
        }
    }
    // Mask 1 is 1 << 0 and admits type 0 alone. That is one snapshot in each group, and the
    // returned count adds up both groups.
    EXPECT_EQ(manifest->deleteSnapshotsUsingPredicateBuilder(
                  [](VGApplicationSnapshotPredicate& p) { p.setContentTypeMask(1); }),
              2u);
    const auto reopened =
        VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.notes", manifest->imageStore());
    for (const char* group : {"main", "second"}) {
        const auto left = reopened->snapshotsForGroupIDMatchingPredicate(group, nullptr);
        ASSERT_EQ(left.size(), 1u) << group;
        EXPECT_EQ(left[0]->contentType(), 2) << group;
    }
}

// Replaces one snapshot by another inside a transaction and looks at the stored records at three
// moments: within it, in its completion and after a later change outside it. Storage must go from
// the old snapshot straight to the new one, with no state in between that holds both or neither.
TEST(VGApplicationSnapshotManifest, WhatAnAccessTransactionChangesIsStoredTogetherWhenItEnds) {
    const std::string bundle = "com.orvane.test.maps";
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier(bundle);
    ASSERT_NE(manifest, nullptr);
    ImageProvider provider(smallImage());
    auto old = manifest->createSnapshotWithGroupID("scene");
    ASSERT_TRUE(manifest->saveSnapshotWithDataProvider(old, provider));
    // Opens a fresh manifest on each call, so the identifiers come from storage. Asking `manifest`
    // itself would show its pending changes and prove nothing about what was written.
    const auto storedIdentifiers = [&] {
        std::vector<std::string> identifiers;
        for (const auto& snapshot :
             VGApplicationSnapshotManifest::withBundleIdentifier(bundle, manifest->imageStore())
                 ->snapshotsForGroupIDMatchingPredicate("scene", nullptr)) {
            identifiers.push_back(snapshot->identifier());
        }
        return identifiers;
    };
    auto replacement = manifest->createSnapshotWithGroupID("scene");
    std::vector<std::string> storedWithin;
    std::vector<std::string> storedAtCompletion;
    // The results are copied into variables outside the blocks and compared afterwards. An ASSERT
    // inside a lambda leaves only that lambda, so a failed save in the inner block would not end
    // the test by itself.
    manifest->beginSnapshotAccessTransactionCompletion(
        [&] {
            // A transaction within the transaction writes nothing either.
            manifest->beginSnapshotAccessTransactionCompletion(
                [&] { ASSERT_TRUE(manifest->saveSnapshotWithDataProvider(replacement, provider)); }, nullptr);
            EXPECT_EQ(manifest->deleteSnapshots({old}), 1u);
            storedWithin = storedIdentifiers();
        },
        [&] { storedAtCompletion = storedIdentifiers(); });
    // The replacement was saved and the old snapshot deleted by the time this was read, yet
    // storage still listed the old one alone. The inner transaction's end did not write either.
    EXPECT_EQ(storedWithin, std::vector<std::string>{old->identifier()});
    // The completion runs after the write, so a caller can rely on storage being up to date there.
    EXPECT_EQ(storedAtCompletion, std::vector<std::string>{replacement->identifier()});
    // Outside a transaction each change is stored at once.
    EXPECT_EQ(manifest->deleteSnapshots({replacement}), 1u);
    EXPECT_TRUE(storedIdentifiers().empty());
}

// The identifier becomes a folder name. An empty one or "." would mean the parent folder itself,
// ".." the folder above, and "a/b" a folder nested deeper, so each is answered with null.
TEST(VGApplicationSnapshotManifest, RefusesIdentifiersThatLeaveTheSnapshotsFolder) {
    for (const char* identifier : {"", "..", "a/b", "."}) {
        EXPECT_EQ(VGApplicationSnapshotManifest::withBundleIdentifier(identifier), nullptr) << identifier;
    }
}

TEST(VGApplicationSnapshotManifest, ACorruptManifestIsKeptAsideAndStartsEmpty) {
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.notes");
    // Nothing has been saved through this manifest, so the test makes the folder itself before it
    // puts a broken file in it.
    FileManager::createDirectory(manifest->containerPath());
    const std::string path = FileManager::join(manifest->containerPath(), "manifest.plist");
    FileManager::writeAtomically(path, std::string("not a property list"));
    auto reopened =
        VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.notes", manifest->imageStore());
    EXPECT_TRUE(reopened->snapshotsForGroupIDMatchingPredicate("scene", nullptr).empty());
    // The unreadable file must be gone from its usual path, which leaves that path free for the
    // next manifest to be stored.
    EXPECT_FALSE(FileManager::fileExists(path));
}

TEST(VGApplicationSnapshot, ExpiredSnapshotIsInvalidOnTheVirtualClock) {
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.mail");
    auto snapshot = manifest->createSnapshotWithGroupID("scene");
    snapshot->setExpirationDate(Date::now().dateByAddingTimeInterval(10));
    ImageProvider provider(smallImage());
    ASSERT_TRUE(manifest->saveSnapshotWithDataProvider(snapshot, provider));
    EXPECT_TRUE(snapshot->isValid());
    // Moves the clock by exactly the ten seconds set above, with no margin. The snapshot is
    // therefore already invalid at its expiration date, not just after it.
    RunLoop::advance(10);
    EXPECT_FALSE(snapshot->isValid());
}

// One snapshot is held against predicates that each set a single criterion, so a wrong answer
// points at that criterion. An unset criterion admits anything, which is why the first case
// passes.
TEST(VGApplicationSnapshotPredicate, AdmitsByEachCriterion) {
    VGApplicationSnapshot snapshot("id", "scene", Date::now());
    snapshot.setContentType(2);
    snapshot.setReferenceSize({320, 568});
    snapshot.setRequiredOSVersion("10.0");
    // A hidden status bar answers to bit 0 of the state mask and a normal one to bit 1. Mask 1
    // therefore admits this snapshot and mask 2 does not.
    auto hidden = std::make_shared<VGMutableStatusBarSettings>();
    hidden->setHidden(true);
    snapshot.setStatusBarSettings(hidden);
    // The version rows read from the predicate's side, which names the running system. A snapshot
    // that requires 10.0 is admitted for 10.2 and refused for 9.3. The name row fails because the
    // snapshot has no name.
    struct Case {
        const char* what;
        std::function<void(VGApplicationSnapshotPredicate&)> build;
        bool admits;
    } cases[] = {
        {"nothing set", [](auto&) {}, true},
        {"content type 2 admitted", [](auto& p) { p.setContentTypeMask(4); }, true},
        {"only scene snapshots", [](auto& p) { p.setContentTypeMask(1); }, false},
        {"hidden status bar admitted", [](auto& p) { p.setStatusBarStateMask(1); }, true},
        {"normal status bar only", [](auto& p) { p.setStatusBarStateMask(2); }, false},
        {"same size",
         [](auto& p) {
             p.setReferenceSize({320, 568});
         },
         true},
        {"other size",
         [](auto& p) {
             p.setReferenceSize({375, 667});
         },
         false},
        {"newer system", [](auto& p) { p.setRequiredOSVersion("10.2"); }, true},
        {"older system", [](auto& p) { p.setRequiredOSVersion("9.3"); }, false},
        {"other name", [](auto& p) { p.setName("Launch"); }, false},
    };
    for (const Case& c : cases) {
        // A fresh predicate for each case keeps one row's criterion from leaking into the next.
        VGApplicationSnapshotPredicate predicate;
        c.build(predicate);
        EXPECT_EQ(predicate.evaluateWithSnapshot(snapshot), c.admits) << c.what;
    }
}

// An unknown orientation name gives 0, which is none of the orientations. Versions compare digit
// runs as numbers: 9 is below 10 although "9" sorts after "1" as text, "02" equals "2", and a
// version with a further part is above its own prefix.
TEST(VGHelpers, OrientationsAndVersions) {
    EXPECT_EQ(VGInterfaceOrientationForString("Portrait"), 1);
    EXPECT_EQ(VGInterfaceOrientationForString("PortraitUpsideDown"), 2);
    EXPECT_EQ(VGInterfaceOrientationForString("LandscapeLeft"), 4);
    EXPECT_EQ(VGInterfaceOrientationForString("Sideways"), 0);
    // The mask has one bit per orientation number, and either member of a pair gives both bits.
    // Portrait is 1 and 2, so 2 + 4 = 6; landscape is 3 and 4, so 8 + 16 = 24.
    EXPECT_EQ(VGInterfaceOrientationMaskForInterfaceOrientationPair(2), 6u);
    EXPECT_EQ(VGInterfaceOrientationMaskForInterfaceOrientationPair(4), 24u);
    EXPECT_LT(VGCompareVersions("9.3", "10.2"), 0);
    EXPECT_LT(VGCompareVersions("10.9", "10.10"), 0);
    EXPECT_EQ(VGCompareVersions("10.02", "10.2"), 0);
    EXPECT_GT(VGCompareVersions("10.2.1", "10.2"), 0);
}

// A variant is a second picture attached to a saved snapshot under its own identifier. It shares
// the snapshot's name but has a file of its own, and it goes away when its snapshot is deleted.
TEST(VGApplicationSnapshotManifest, VariantsAreKeptWithTheirSnapshotAndGoWithIt) {
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.variants");
    auto snapshot = manifest->createSnapshotWithGroupID("scene");
    snapshot->setName("Launch");
    ImageProvider provider(smallImage());
    EXPECT_FALSE(manifest->saveSnapshotVariantWithIdentifierDataProvider(snapshot, "downscaled", provider))
        << "a snapshot must be saved before it has variants";
    ASSERT_TRUE(manifest->saveSnapshotWithDataProvider(snapshot, provider));
    // These would be empty, climb out of the folder or name a nested path, the same kinds of name
    // that are refused for a bundle identifier.
    for (const std::string bad : {"", "..", "a/b"}) {
        EXPECT_FALSE(manifest->saveSnapshotVariantWithIdentifierDataProvider(snapshot, bad, provider)) << bad;
    }
    ASSERT_TRUE(manifest->saveSnapshotVariantWithIdentifierDataProvider(snapshot, "downscaled", provider));
    manifest->imageStore()->waitUntilWritten();

    auto reopened = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.variants",
                                                                        manifest->imageStore());
    auto found = reopened->snapshotsForGroupIDMatchingPredicate("scene", nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->variantWithIdentifier("other"), nullptr);
    // Holding the variant by shared pointer keeps the object usable after its snapshot is deleted,
    // so its path and validity can still be asked.
    std::shared_ptr<VGApplicationSnapshot> variant = found[0]->variantWithIdentifier("downscaled");
    ASSERT_NE(variant, nullptr);
    EXPECT_TRUE(variant->isValid());
    EXPECT_EQ(variant->name(), "Launch");
    EXPECT_NE(variant->imagePath(), found[0]->imagePath());
    EXPECT_EQ(variant->variantID(), "downscaled") << "a variant read back knows what it is";
    EXPECT_EQ(found[0]->variantID(), std::nullopt);

    // Without a builder the predicate stays empty, so the whole group is deleted.
    reopened->deleteSnapshotsForGroupIDPredicateBuilder("scene", nullptr);
    EXPECT_FALSE(FileManager::fileExists(variant->imagePath()));
    EXPECT_FALSE(variant->isValid());
}

// A fetch request that carries a launch can create the picture it finds missing. The test follows
// one request through four fetches: refused by its predicate, generated, served again from what is
// stored, and generated anew for another orientation.
TEST(VGApplicationSnapshotManifest, AGenerationContextMakesOneLaunchImagePerLaunch) {
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.generated");
    auto launch = std::make_shared<VGLaunchStateRequest>();
    launch->setGroupID("scene");
    launch->setReferenceSize(Size{20, 30});
    launch->setStatusBarState(0);
    launch->setInterfaceOrientation(2);
    launch->setURLSchemeName("maps");
    auto request = VGApplicationSnapshotFetchRequest::fetchRequest();
    request->setGenerationContext(
        std::make_shared<VGApplicationSnapshotGenerationContext>(nullptr, launch, 2.0));
    auto onlyBundleImages = VGApplicationSnapshotPredicate::predicate();
    // Mask 4 admits type 2, while a generated image has type 1 and would need bit 1 << 1 = 2. The
    // result could not be admitted, so none is made.
    onlyBundleImages->setContentTypeMask(4);
    request->setPredicate(onlyBundleImages);
    EXPECT_TRUE(manifest->snapshotsForGroupIDFetchRequest("scene", request).empty())
        << "nothing is generated for a query that does not admit generated images";

    request->setPredicate(VGApplicationSnapshotPredicate::predicate());
    auto generated = manifest->snapshotsForGroupIDFetchRequest("scene", request);
    ASSERT_EQ(generated.size(), 1u);
    EXPECT_EQ(generated[0]->contentType(), 1);
    EXPECT_TRUE(generated[0]->isValid());
    EXPECT_EQ(generated[0]->referenceSize(), Size(20, 30));
    EXPECT_EQ(generated[0]->interfaceOrientation(), 2);
    EXPECT_EQ(generated[0]->scheme(), "maps");
    EXPECT_EQ(generated[0]->contentFrame(), Rect::make(0, 0, 20, 30)) << "the content fills the picture";
    ASSERT_NE(generated[0]->statusBarSettings(), nullptr);
    EXPECT_TRUE(generated[0]->statusBarSettings()->isHidden());
    // Comparing vectors of shared pointers compares addresses. Equality here means the very same
    // snapshot object came back, not a second one with equal fields.
    EXPECT_EQ(manifest->snapshotsForGroupIDFetchRequest("scene", request), generated)
        << "the stored picture serves the same launch again";
    manifest->imageStore()->waitUntilWritten();
    const auto picture = TKImage::imageWithContentsOfFile(generated[0]->imagePath(), StoredFileKind::Picture);
    ASSERT_NE(picture, nullptr);
    // A point well inside the picture, which is 20 by 30 points at scale 2, so the sample does not
    // depend on how its edges are drawn.
    const TKPixel pixel = picture->pixelBuffer()->pixelAt(10, 15);
    const auto ground = WKSceneClientPicture::colorForBundleIdentifier("com.orvane.test.generated");
    // Turns a colour component from 0 to 1 into a byte by rounding: 0.5 gives 127.5 and so 128.
    // Truncating would give 127 and could miss the drawn pixel by one.
    const auto byte = [](double component) {
        return static_cast<std::uint8_t>(std::lround(component * 255));
    };
    EXPECT_EQ(pixel, (TKPixel{byte(ground->red()), byte(ground->green()), byte(ground->blue()), 255}))
        << "a launch grows into the application's own ground, not a white plate";

    // The request's context refers to this same launch object, so the change reaches the next
    // fetch. The open predicate admits the earlier picture as well, hence two results and not one.
    launch->setInterfaceOrientation(3);
    EXPECT_EQ(manifest->snapshotsForGroupIDFetchRequest("scene", request).size(), 2u)
        << "a landscape launch gets its own picture";
}

TEST(VGApplicationSnapshot, TheContentFillsThePictureUnlessTheRecordPlacesIt) {
    // A record that does not place its content (a scene snapshot, a generated
    // launch image) is drawn over the whole picture, never into an empty frame.
    VGApplicationSnapshot snapshot("identifier", "scene", Clock::current().now());
    snapshot.setReferenceSize(Size{375, 667});
    EXPECT_EQ(snapshot.contentFrame(), Rect::make(0, 0, 375, 667));
    snapshot.setContentFrame(Rect::make(0, 20, 375, 647));
    EXPECT_EQ(snapshot.contentFrame(), Rect::make(0, 20, 375, 647));
    // The placed frame has to survive being turned into a dictionary and back. Otherwise a reread
    // snapshot would fall back to filling the whole 375 by 667.
    const auto reread = VGApplicationSnapshot::withDictionary(snapshot.dictionaryRepresentation());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->contentFrame(), Rect::make(0, 20, 375, 647));
}

// The rows cover a name with an extension, a name without one, a value that is not a string and a
// missing key. The last two give no launch interface, but the compatibility info itself still
// exists.
TEST(VGApplicationLaunchCompatibilityInfo, TheDefaultLaunchInterfaceIsTheDeclaredFileWithoutExtension) {
    struct Case {
        Value info;
        std::optional<std::string> identifier;
    };
    const std::vector<Case> cases{
        {Value{{"TKLaunchStoryboardName", "LaunchScreen.storyboard"}}, "LaunchScreen"},
        {Value{{"TKLaunchStoryboardName", "Launch"}}, "Launch"},
        {Value{{"TKLaunchStoryboardName", 4}}, std::nullopt},
        {Value(Value::Dictionary{}), std::nullopt},
    };
    for (const Case& c : cases) {
        ApplicationProfile profile;
        profile.bundleIdentifier = "com.orvane.test.compat";
        profile.infoDictionary = c.info;
        auto info = VGApplicationLaunchCompatibilityInfo::compatibilityInfoForAppInfo(
            std::make_shared<const WKApplicationInfo>(profile));
        ASSERT_NE(info, nullptr);
        // Both sides are made optional strings, so a missing interface compares equal to the
        // nullopt in the table and is not dereferenced.
        EXPECT_EQ(info->defaultLaunchInterface() ? std::optional(info->defaultLaunchInterface()->identifier)
                                                 : std::nullopt,
                  c.identifier);
    }
    EXPECT_EQ(VGApplicationLaunchCompatibilityInfo::compatibilityInfoForAppInfo(nullptr), nullptr);
}
