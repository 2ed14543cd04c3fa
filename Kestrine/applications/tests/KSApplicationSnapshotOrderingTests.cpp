/*
 * Checks the comparators that rank an application's launch images, and the order in which they are
 * combined. Test images differ in one property and carry a label; order() sorts them with a
 * descriptor and gives back the labels, which are compared with the expected sequence. The last
 * test looks at the composed list instead, where an earlier descriptor decides and a later one
 * counts for images the earlier ones hold equal.
 */
#include "applications/KSApplication.h"

#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotSortDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Snapshot = std::shared_ptr<VGApplicationSnapshot>;

// Images labelled by their identifier, each given one property by `fill`.
Snapshot image(const std::string& label, const std::function<void(VGApplicationSnapshot&)>& fill) {
    auto snapshot = std::make_shared<VGApplicationSnapshot>(label, "scene", Date());
    fill(*snapshot);
    return snapshot;
}

// The labels, sorted by the descriptor; equal images keep their given order.
std::vector<std::string> order(const KSApplicationSnapshots::SnapshotSortDescriptor& descriptor,
                               std::vector<Snapshot> snapshots) {
    // A negative comparison puts a before b, and zero puts neither first, as the strict ordering
    // of std::stable_sort requires. Being stable, the sort leaves ties as given, so a tie can be
    // told apart from a preference.
    std::stable_sort(snapshots.begin(), snapshots.end(), [&](const Snapshot& a, const Snapshot& b) {
        return descriptor->compareSnapshots(*a, *b) < 0;
    });
    std::vector<std::string> labels;
    for (const Snapshot& snapshot : snapshots) {
        labels.push_back(snapshot->identifier());
    }
    return labels;
}

// The setters capture their value by copy, since the lambda is run later, when the argument of
// this function is gone.
auto named(std::optional<std::string> name) {
    return [name](VGApplicationSnapshot& s) { s.setName(name); };
}
auto scheme(std::optional<std::string> value) {
    return [value](VGApplicationSnapshot& s) { s.setScheme(value); };
}
auto oriented(std::int64_t orientation) {
    return [orientation](VGApplicationSnapshot& s) { s.setInterfaceOrientation(orientation); };
}
auto scaled(double scale) {
    return [scale](VGApplicationSnapshot& s) { s._setImage("image.png", scale, false); };
}
auto version(std::optional<std::string> value) {
    return [value](VGApplicationSnapshot& s) { s.setRequiredOSVersion(value); };
}

} // namespace

// Orientation masks use the bit 1 << orientation: 2 | 4 takes in orientations 1 and 2, 8 | 16
// takes in 3 and 4. For scales the exact one wins, then larger, then smaller: a request for 2
// gives 2x, 3x, 1x. For version 10.2, images without a version lead, then those not above it from
// the nearest down (10.0, 9.0), then newer ones from the nearest up (11.0, 12.0). Compared as
// text, 9.0 would land among the newer.
TEST(KSApplicationSnapshotOrdering, EachComparatorOrdersItsCases) {
    struct Case {
        const char* what;
        KSApplicationSnapshots::SnapshotSortDescriptor descriptor;
        // Given in an order other than the expected one, except for the two equal images, so that
        // a comparator that returned zero throughout would be caught.
        std::vector<Snapshot> given;
        std::vector<std::string> expected;
    } cases[] = {
        {"preferred names, then unnamed, then other names",
         KSApplicationSnapshots::snapshotSortDescriptorForNames({"Launch", "Default-foo"}),
         {image("other", named("Other")), image("unnamed", named(std::nullopt)),
          image("foo", named("Default-foo")), image("launch", named("Launch"))},
         {"launch", "foo", "unnamed", "other"}},
        {"two images of a name that is not preferred are the same",
         KSApplicationSnapshots::snapshotSortDescriptorForNames({"Launch"}),
         {image("first", named("Other")), image("second", named("Other"))},
         {"first", "second"}},
        {"no scheme requested: images without one first",
         KSApplicationSnapshots::snapshotSortDescriptorForScheme({}),
         {image("with", scheme("mail")), image("without", scheme(std::nullopt))},
         {"without", "with"}},
        {"a requested scheme first",
         KSApplicationSnapshots::snapshotSortDescriptorForScheme("mail"),
         {image("without", scheme(std::nullopt)), image("mail", scheme("mail"))},
         {"mail", "without"}},
        {"portrait pair: both portraits before landscape",
         KSApplicationSnapshots::snapshotSortDescriptorForInterfaceOrientationMask(2 | 4),
         {image("landscape", oriented(3)), image("portrait", oriented(1)), image("upsideDown", oriented(2))},
         {"portrait", "upsideDown", "landscape"}},
        {"landscape pair: landscape first, then portrait before upside down",
         KSApplicationSnapshots::snapshotSortDescriptorForInterfaceOrientationMask(8 | 16),
         {image("upsideDown", oriented(2)), image("portrait", oriented(1)), image("landscape", oriented(4))},
         {"landscape", "portrait", "upsideDown"}},
        {"scale 2",
         KSApplicationSnapshots::snapshotSortDescriptorForImageScale(2),
         {image("1x", scaled(1)), image("3x", scaled(3)), image("2x", scaled(2))},
         {"2x", "3x", "1x"}},
        {"scale 3",
         KSApplicationSnapshots::snapshotSortDescriptorForImageScale(3),
         {image("1x", scaled(1)), image("2x", scaled(2)), image("3x", scaled(3))},
         {"3x", "2x", "1x"}},
        {"scale 1",
         KSApplicationSnapshots::snapshotSortDescriptorForImageScale(1),
         {image("3x", scaled(3)), image("2x", scaled(2)), image("1x", scaled(1))},
         {"1x", "2x", "3x"}},
        {"version 10.2",
         KSApplicationSnapshots::snapshotSortDescriptorForRequiredOSVersion("10.2"),
         {image("12.0", version("12.0")), image("9.0", version("9.0")), image("11.0", version("11.0")),
          image("10.0", version("10.0")), image("any", version(std::nullopt))},
         {"any", "10.0", "9.0", "11.0", "12.0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(order(c.descriptor, c.given), c.expected) << c.what;
    }
}

TEST(KSApplicationSnapshotOrdering, StatusBarMatchesComeFirst) {
    auto hidden = std::make_shared<VGMutableStatusBarSettings>();
    hidden->setHidden(true);
    auto shown = std::make_shared<VGMutableStatusBarSettings>();
    auto withSettings = [](std::shared_ptr<VGMutableStatusBarSettings> settings) {
        return [settings](VGApplicationSnapshot& s) { s.setStatusBarSettings(settings); };
    };
    // Mask 1 brings the hidden bar forward and mask 2 the shown one. The image with the shown bar
    // is given first, so the mask 1 expectation needs a real swap. Settings left as they were made
    // count as not hidden.
    const std::vector<Snapshot> given = {image("shown", withSettings(shown)),
                                         image("hidden", withSettings(hidden))};
    EXPECT_EQ(order(KSApplicationSnapshots::snapshotSortDescriptorForStatusBarStateMask(1), given),
              (std::vector<std::string>{"hidden", "shown"}));
    EXPECT_EQ(order(KSApplicationSnapshots::snapshotSortDescriptorForStatusBarStateMask(2), given),
              (std::vector<std::string>{"shown", "hidden"}));
}

TEST(KSApplicationSnapshotOrdering, TheListIsInOrderOfPrecedence) {
    // The arguments go in the order of the function's name: names, no scheme, image scale 2,
    // status bar mask 2, orientation mask 6 (both portraits), version. Having no scheme to ask for
    // does not drop the scheme's descriptor from the list.
    const auto descriptors = KSApplicationSnapshots::
        snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
            {"Launch"}, std::nullopt, 2, 2, 6, "10.2");
    std::vector<VGApplicationSnapshotSortKey> keys;
    for (const auto& descriptor : descriptors) {
        keys.push_back(descriptor->key());
        // The direction is ascending throughout: what is preferred is expressed by the comparison,
        // not by reversing a descriptor.
        EXPECT_TRUE(descriptor->ascending());
    }
    using K = VGApplicationSnapshotSortKey;
    EXPECT_EQ(keys,
              (std::vector<K>{K::Name, K::Scheme, K::InterfaceOrientationMask, K::StatusBarSettings,
                              K::ContentTypeMask, K::ImageScale, K::CreationDate, K::RequiredOSVersion}));
}
