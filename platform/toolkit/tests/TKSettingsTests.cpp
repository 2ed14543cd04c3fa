/*
 * Checks a tree of settings objects that can be read, written, archived, copied and watched by key
 * or by dotted key path. The classes defined here form that tree: a root holds a zoom branch and a
 * fade animation, and the zoom branch holds a second animation of the same class. Googletest makes
 * a new fixture for each test, and SetUp builds a tree with its defaults while the log is being
 * captured. Tests then change values and compare the tree, the captured log and what a recorder
 * heard. The list of defaults runs outlives a single test, so it has to be cleared before an exact
 * comparison, as does the log when messages are counted.
 */
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "foundation/PropertyList.h"
#include "toolkit/TKSettings.h"
#include "toolkit/TKSettingsSubclass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Googletest calls this to show a Value in a failed comparison. It stays outside the unnamed
// namespace below because googletest finds it through the namespace of its argument.
static void PrintTo(const Value& value, std::ostream* out) {
    *out << value.description();
}

namespace {

// The objects whose setDefaultValues ran, in order.
std::vector<const TKSettings*>& defaultsRun() {
    // Lives as long as the process, so entries from an earlier test remain until SetUp clears
    // them. The pointers own nothing and may dangle; compare them but do not dereference them.
    static std::vector<const TKSettings*> run;
    return run;
}

// The gap between the numbers matters: Bold reads back by key as 2, so a setting that stored the
// position of the enumerator would be noticed.
enum class TestStyle : std::int64_t { Plain = 0, Bold = 2 };

// Also the base of TestAnimationSettings. It does not add itself to defaultsRun, otherwise an
// animation would appear there twice for one run of its defaults.
class TestCurveSettings : public TKSettingsSubclass<TestCurveSettings> {
public:
    Setting<std::uint64_t> curve{this, "curve"};
    Setting<Point> controlPoint1{this, "controlPoint1"};

    void setDefaultValues() override {
        curve = 0;
        controlPoint1 = Point{0.25, 0.1};
    }
};

// The second template argument is the class to derive from, so curve and controlPoint1 come along
// as keys. An archive of this class has six entries: two inherited and four of its own.
class TestAnimationSettings : public TKSettingsSubclass<TestAnimationSettings, TestCurveSettings> {
public:
    Setting<std::int64_t> animationType{this, "animationType"};
    Setting<double> duration{this, "duration"};
    Setting<double> epsilon{this, "epsilon"}; // not assigned by the defaults
    Setting<double> speed{this, "speed"};

    // The defaults assign speed as well, so compare this with a count taken at the start of a test
    // and not with zero.
    int speedChanges = 0;

    void setDefaultValues() override {
        // The override replaces the base version, so without this call controlPoint1 would never
        // get its default of 0.25, 0.1.
        TestCurveSettings::setDefaultValues();
        defaultsRun().push_back(this);
        duration = 0.3;
        speed = 1.0;
    }

protected:
    void valueDidChangeForKey(const std::string& key) override {
        if (key == "speed") {
            ++speedChanges;
        }
    }
};

class TestZoomSettings : public TKSettingsSubclass<TestZoomSettings> {
public:
    Setting<bool> enabled{this, "enabled"};
    Setting<std::string> title{this, "title"};
    Setting<TestStyle> style{this, "style"};
    Setting<float> alpha{this, "alpha"};
    Child<TestAnimationSettings> zoom{this, "zoom"};

    void setDefaultValues() override {
        defaultsRun().push_back(this);
        enabled = true;
        title = "Zoom";
        style = TestStyle::Bold;
        alpha = 0.5f;
        // Works because the child's defaults have already run: 0.3 is stored first and 0.5
        // replaces it. In the opposite order the child would end at 0.3.
        zoom()->duration = 0.5; // over the child's own default
    }
};

// Has the same animation class at two depths, so one instance shows a default overridden by its
// parent (zoom, 0.5) and the other an untouched one (fade, 0.3).
class TestRootSettings : public TKSettingsSubclass<TestRootSettings> {
public:
    Child<TestZoomSettings> zoomSettings{this, "zoomSettings"};
    Child<TestAnimationSettings> fade{this, "fade"};
    // Takes values of differing kinds, such as text or a nested dictionary, and reads as null
    // until something is assigned.
    Setting<Value> extra{this, "extra"};
    Setting<int> count{this, "count"};

    void setDefaultValues() override {
        defaultsRun().push_back(this);
        count = 3;
    }
};

// Shares some keys with TestAnimationSettings, one of them with another type.
class TestOtherSettings : public TKSettingsSubclass<TestOtherSettings> {
public:
    // Text here but a double in TestAnimationSettings, so copying it across has to be refused.
    // Below, curve differs only in being signed, which converts, and unrelated has no counterpart
    // there.
    Setting<std::string> duration{this, "duration"};
    Setting<double> speed{this, "speed"};
    Setting<std::int64_t> curve{this, "curve"};
    Setting<bool> unrelated{this, "unrelated"};
};

// Derives without TKSettingsSubclass, so it has no copy of its own class.
class TestForgetfulSettings : public TestCurveSettings {};

using Heard = std::vector<std::pair<const TKSettings*, std::string>>;

// Implements both observer interfaces, so a single object can listen for keys on one settings
// object and for key paths on another, with the two kinds kept in separate lists.
class Recorder : public TKSettingsKeyObserver, public TKSettingsKeyPathObserver {
public:
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override {
        // Keeps a bare address for comparison. Storing the shared pointer would keep the settings
        // alive and defeat the test that drops the tree during a notification.
        keys.emplace_back(settings.get(), key);
        // The entry is recorded before the callback runs, so a callback can look at the last entry
        // to learn what changed. Calling an empty std::function would throw, hence the check.
        if (onChange) {
            onChange();
        }
    }
    void settingsChangedValueForKeyPath(const std::shared_ptr<TKSettings>& settings,
                                        const std::string& keyPath) override {
        keyPaths.emplace_back(settings.get(), keyPath);
        if (onChange) {
            onChange();
        }
    }

    Heard keys;
    Heard keyPaths;
    std::function<void()> onChange;
};

struct TKSettingsTests : testing::Test {
    void SetUp() override {
        // Cleared before the tree is built, so that the list then holds just the four objects of
        // this test's tree. Capture also starts first, so that log lines from building the tree
        // are included.
        defaultsRun().clear();
        logs = LogCapture::begin();
        root = TestRootSettings::withDefaultValues();
    }
    void TearDown() override { LogCapture::end(); }

    // Goes through root on each call, so it must not be used once a test has reset root. Such a
    // test holds its own shared pointer to the child.
    TestAnimationSettings& zoom() const { return *root->zoomSettings()->zoom(); }
    std::string archivePath() const { return *TKSettings::archivePathForName("RootSettings"); }

    std::shared_ptr<CaptureLogSink> logs;
    std::shared_ptr<TestRootSettings> root;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

TEST_F(TKSettingsTests, DefaultsRunChildrenFirstAndLetParentsOverrideChildren) {
    // Deepest first: zoom, its parent zoomSettings, then fade, and root last. The two children of
    // root run in the order they are declared.
    const std::vector<const TKSettings*> expected{&zoom(), root->zoomSettings().get(), root->fade().get(),
                                                  root.get()};
    EXPECT_EQ(defaultsRun(), expected);
    EXPECT_EQ(zoom().duration(), 0.5);
    EXPECT_EQ(root->fade()->duration(), 0.3);
    EXPECT_EQ(zoom().controlPoint1(), (Point{0.25, 0.1}));
    EXPECT_EQ(zoom().epsilon(), 0.0);
    EXPECT_EQ(root->zoomSettings()->style(), TestStyle::Bold);
}

TEST_F(TKSettingsTests, RestoringDefaultsRunsThemAgainInPlaceAndKeepsWhatTheyDoNotAssign) {
    // Held to prove that restoring writes into the existing child and does not put a new object in
    // its place.
    const std::shared_ptr<TestAnimationSettings> kept = root->zoomSettings()->zoom();
    zoom().duration = 9.0;
    zoom().epsilon = 0.01;
    root->zoomSettings()->title = "Changed";
    // SetUp already filled the list once; without clearing, it would hold eight entries and not
    // four.
    defaultsRun().clear();

    root->restoreDefaultValues();

    EXPECT_EQ(root->zoomSettings()->zoom(), kept);
    EXPECT_EQ(zoom().duration(), 0.5);
    EXPECT_EQ(root->zoomSettings()->title(), "Zoom");
    // No defaults assign epsilon, so restoring leaves 0.01 alone; it does not reset it to zero.
    EXPECT_EQ(zoom().epsilon(), 0.01);
    const std::vector<const TKSettings*> expected{&zoom(), root->zoomSettings().get(), root->fade().get(),
                                                  root.get()};
    EXPECT_EQ(defaultsRun(), expected);
}

TEST_F(TKSettingsTests, ReadsEveryKindOfValueByKeyPath) {
    // Shows the form each type takes when read by key: an enum as its number, a point as an array
    // of two numbers, an unset value as null. The float default 0.5 has an exact binary form, so
    // it equals the double 0.5.
    const std::vector<std::pair<std::string, Value>> cases{
        {"count", Value(3)},
        {"extra", Value()},
        {"zoomSettings.enabled", Value(true)},
        {"zoomSettings.title", Value("Zoom")},
        {"zoomSettings.style", Value(2)},
        {"zoomSettings.alpha", Value(0.5)},
        {"zoomSettings.zoom.duration", Value(0.5)},
        {"zoomSettings.zoom.curve", Value(0)},
        {"zoomSettings.zoom.controlPoint1", Value::array({0.25, 0.1})},
        {"fade.duration", Value(0.3)},
    };
    for (const auto& [keyPath, expected] : cases) {
        EXPECT_EQ(root->valueForKeyPath(keyPath), expected) << keyPath;
    }
    EXPECT_EQ(root->valueForKey("zoomSettings").objectValue(), root->zoomSettings());
    EXPECT_EQ(root->valueForKeyPath("zoomSettings.zoom").objectValue(), root->zoomSettings()->zoom());
    // Reading extra gives null without a log line, unlike reading an unknown key, which also gives
    // null but logs an error.
    EXPECT_TRUE(logs->records().empty());
}

TEST_F(TKSettingsTests, SetsThroughKeyPathsConvertingNumbers) {
    // The rows run against the same tree, in order. For count, 4.9 becomes 4, so fractions are cut
    // off and not rounded, and 1e12 is held at the largest int instead of overflowing.
    const struct {
        std::string keyPath;
        Value given;
        Value stored;
    } cases[] = {
        {"zoomSettings.zoom.duration", Value(2), Value(2.0)},
        {"count", Value(4.9), Value(4)},
        {"count", Value(1e12), Value(std::numeric_limits<int>::max())},
        {"zoomSettings.enabled", Value(0), Value(false)},
        {"zoomSettings.style", Value(0), Value(0)},
        {"zoomSettings.alpha", Value(true), Value(1.0)},
        {"zoomSettings.zoom.curve", Value(393216), Value(393216)},
        {"zoomSettings.zoom.controlPoint1", Value::array({1, 2.5}), Value::array({1.0, 2.5})},
        {"extra", Value{{"any", Value::array({1, "two"})}}, Value{{"any", Value::array({1, "two"})}}},
    };
    for (const auto& [keyPath, given, stored] : cases) {
        EXPECT_TRUE(root->setValueForKeyPath(given, keyPath)) << keyPath;
        EXPECT_EQ(root->valueForKeyPath(keyPath), stored) << keyPath;
    }
    EXPECT_EQ(root->zoomSettings()->style(), TestStyle::Plain);
    EXPECT_EQ(zoom().controlPoint1(), (Point{1, 2.5}));
}

TEST_F(TKSettingsTests, RefusesUnknownKeysWrongTypesAndReplacingChildrenWithALogLine) {
    const Value before = root->archiveDictionary();
    // Besides unknown keys and wrong types, the rows cover an empty path, an empty step between
    // two dots, a path that continues past a plain setting, a NaN for an integer and a point with
    // three numbers. The last row tries to replace a child as a whole, which is refused even for a
    // dictionary.
    const std::vector<std::pair<std::string, Value>> cases{
        {"nothing", Value(1)},
        {"", Value(1)},
        {"zoomSettings.nothing", Value(1)},
        {"nothing.duration", Value(1)},
        {"zoomSettings..enabled", Value(true)},
        {"zoomSettings.enabled.more", Value(true)},
        {"zoomSettings.zoom.duration", Value("fast")},
        {"zoomSettings.title", Value(5)},
        {"zoomSettings.enabled", Value()},
        {"count", Value(std::nan(""))},
        {"zoomSettings.zoom.controlPoint1", Value::array({1, 2, 3})},
        {"zoomSettings.zoom.controlPoint1", Value::array({"a", "b"})},
        {"zoomSettings", Value(Value::Dictionary{})},
    };
    for (const auto& [keyPath, value] : cases) {
        // Cleared for each row, so the count of one below belongs to that row alone.
        logs->clear();
        EXPECT_FALSE(root->setValueForKeyPath(value, keyPath)) << keyPath;
        EXPECT_EQ(logs->records().size(), 1u) << keyPath;
    }
    EXPECT_EQ(root->archiveDictionary(), before);

    // The loop wrote to some of the same bad paths, so its messages must go before the ones from
    // reading are looked for.
    logs->clear();
    EXPECT_TRUE(root->valueForKeyPath("zoomSettings.nothing").isNull());
    EXPECT_TRUE(root->valueForKeyPath("nothing.duration").isNull());
    EXPECT_TRUE(logs->containsMessage(LogLevel::Error, "TestZoomSettings has no setting \"nothing\""));
    // When a step before the last one fails, the object where the walk stopped reports it,
    // together with the full path.
    EXPECT_TRUE(logs->containsMessage(
        LogLevel::Error,
        "TestRootSettings has no child settings \"nothing\" on the key path \"nothing.duration\""));
}

TEST_F(TKSettingsTests, ArchivesNestChildrenUnderTheirKeys) {
    root->extra = Value("note");
    const Value archive = root->archiveDictionary();

    EXPECT_EQ(archive.count(), 4u);
    EXPECT_EQ(archive["count"], Value(3));
    EXPECT_EQ(archive["extra"], Value("note"));
    EXPECT_EQ(archive["zoomSettings"]["title"], Value("Zoom"));
    EXPECT_EQ(archive["zoomSettings"]["zoom"]["duration"], Value(0.5));
    EXPECT_EQ(archive["zoomSettings"]["zoom"]["controlPoint1"], Value::array({0.25, 0.1}));
    // Includes epsilon, although nothing has been assigned to it.
    EXPECT_EQ(archive["fade"].count(), 6u);
    EXPECT_TRUE(PropertyList::write(archive, PropertyList::Format::XML)) << "an archive is a property list";
}

TEST_F(TKSettingsTests, AnArchiveFileRestoresTheSameValuesInPlace) {
    // Each value differs from its default, so a match after loading cannot come from the defaults.
    zoom().duration = 1.25;
    zoom().controlPoint1 = Point{0.5, -1};
    zoom().curve = 393216;
    root->zoomSettings()->title = "Archived";
    root->zoomSettings()->enabled = false;
    root->extra = Value{{"list", Value::array({1, 2})}};
    root->count = -7;
    ASSERT_TRUE(root->archiveToFileError("RootSettings"));
    EXPECT_TRUE(FileManager::fileExists(
        FileManager::join(FileManager::libraryDirectory(), "Settings/RootSettings.plist")));

    std::string error;
    std::shared_ptr<TestRootSettings> loaded =
        TestRootSettings::settingsFromArchiveFileError("RootSettings", &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->archiveDictionary(), root->archiveDictionary());
    EXPECT_EQ(loaded->zoomSettings()->zoom()->controlPoint1(), (Point{0.5, -1}));

    // The other way to load: into a tree that already exists. A holder of one of its children
    // keeps the same object and sees the archived values in it.
    auto live = TestRootSettings::withDefaultValues();
    const std::shared_ptr<TestAnimationSettings> kept = live->zoomSettings()->zoom();
    ASSERT_TRUE(live->restoreFromArchiveFileError("RootSettings", &error)) << error;
    EXPECT_EQ(live->zoomSettings()->zoom(), kept);
    EXPECT_EQ(kept->duration(), 1.25);
    EXPECT_EQ(live->archiveDictionary(), root->archiveDictionary());
}

TEST_F(TKSettingsTests, RestoringIgnoresUnknownKeysAndSkipsWrongTypes) {
    // Mixes good and bad entries at several levels. A bad one is skipped alone: title refuses 5
    // while its neighbour enabled is stored, and zoom keeps its values because text is given where
    // a dictionary is needed.
    const Value archive{
        {"count", Value(9)},
        {"retired", Value(1)},
        {"zoomSettings", Value{{"title", Value(5)}, {"enabled", Value(false)}, {"zoom", Value("flat")}}},
        {"fade", Value{{"duration", Value(2.0)}}},
    };
    // Skipped entries still count as success. The result is false further down, where the archive
    // itself is an array, and then nothing changes.
    EXPECT_TRUE(root->restoreFromArchiveDictionary(archive));

    EXPECT_EQ(root->count(), 9);
    EXPECT_FALSE(root->zoomSettings()->enabled());
    EXPECT_EQ(root->zoomSettings()->title(), "Zoom");
    EXPECT_EQ(zoom().duration(), 0.5);
    EXPECT_EQ(root->fade()->duration(), 2.0);
    EXPECT_TRUE(logs->containsMessage(
        LogLevel::Info, "Ignoring \"retired\" in an archive of TestRootSettings: there is no such setting"));
    EXPECT_TRUE(logs->containsMessage(LogLevel::Error, "TestZoomSettings: \"title\" does not take 5"));
    EXPECT_FALSE(logs->recordsContaining("child settings \"zoom\"").empty());

    EXPECT_FALSE(root->restoreFromArchiveDictionary(Value::array({1})));
    EXPECT_EQ(root->count(), 9);
}

TEST_F(TKSettingsTests, MissingCorruptAndMisnamedArchivesGiveNoSettings) {
    std::string error;
    EXPECT_EQ(TestRootSettings::settingsFromArchiveFileError("RootSettings", &error), nullptr);
    EXPECT_EQ(error, "there is no settings archive named \"RootSettings\"");
    EXPECT_TRUE(logs->records().empty()) << "a first start without an archive is not reported";

    // The second one begins like a binary property list, so a matching header alone must not let a
    // file through.
    const std::vector<std::string> corrupt{"not a property list", std::string("bplist00\xff\x01", 10)};
    for (const std::string& bytes : corrupt) {
        // The result is true on failure, so ASSERT_FALSE here means that the file was written.
        ASSERT_FALSE(FileManager::writeAtomically(archivePath(), bytes));
        EXPECT_FALSE(root->restoreFromArchiveFileError("RootSettings", &error));
        // A file that cannot be read is moved away, so the next start finds no archive at that
        // path. The moved files are numbered, so the second does not overwrite the first.
        EXPECT_FALSE(FileManager::fileExists(archivePath()));
    }
    EXPECT_TRUE(FileManager::fileExists(archivePath() + ".corrupt-1"));
    EXPECT_TRUE(FileManager::fileExists(archivePath() + ".corrupt-2"));
    EXPECT_EQ(logs->recordsContaining("is unreadable").size(), 2u);

    // A well-formed property list whose top level is an array: it can be read, but it is refused
    // because settings need a dictionary.
    ASSERT_FALSE(PropertyList::writeFile(Value::array({1, 2}), archivePath(), PropertyList::Format::Binary));
    EXPECT_EQ(TestRootSettings::settingsFromArchiveFileError("RootSettings", &error), nullptr);
    EXPECT_NE(error.find("not a dictionary"), std::string::npos) << error;
    EXPECT_EQ(root->count(), 3);

    // The length 13 counts Root, the zero byte and Settings (4 + 1 + 8). Without it the string
    // would end at the zero byte and become the acceptable name Root.
    for (const std::string& name :
         std::vector<std::string>{"", "../RootSettings", std::string("Root\0Settings", 13)}) {
        EXPECT_FALSE(root->archiveToFileError(name, &error)) << name;
        EXPECT_EQ(TestRootSettings::settingsFromArchiveFileError(name, &error), nullptr) << name;
    }
}

TEST_F(TKSettingsTests, CopiesAreDeepAndOfTheSameClass) {
    zoom().duration = 4.0;
    root->zoomSettings()->title = "Original";
    root->addKeyPathObserver(recorder);

    std::shared_ptr<TestRootSettings> copy = root->copy();
    EXPECT_EQ(copy->archiveDictionary(), root->archiveDictionary());
    EXPECT_NE(copy->zoomSettings(), root->zoomSettings());
    EXPECT_NE(copy->zoomSettings()->zoom(), root->zoomSettings()->zoom());

    // Changes the deepest object of the copy, where a shallow copy would still share it with the
    // original.
    copy->zoomSettings()->zoom()->duration = 8.0;
    EXPECT_EQ(zoom().duration(), 4.0);
    EXPECT_TRUE(recorder->keyPaths.empty()) << "observers stay with the original";

    // Copied through a pointer to the base class, so the class of the result must come from the
    // object and not from the type of the pointer.
    const std::shared_ptr<TKSettings> base = root->fade();
    std::shared_ptr<TKSettings> baseCopy = base->copy();
    EXPECT_NE(std::dynamic_pointer_cast<TestAnimationSettings>(baseCopy), nullptr);

    // The copy it inherits belongs to TestCurveSettings and would lose the derived class, so the
    // call throws.
    EXPECT_THROW(std::make_shared<TestForgetfulSettings>()->copy(), InternalInconsistencyException);
}

TEST_F(TKSettingsTests, SetValuesFromModelCopiesTheKeysBothHave) {
    auto other = std::make_shared<TestOtherSettings>();
    other->duration = "long";
    other->speed = 2.5;
    other->curve = 65536;
    other->unrelated = true;

    // Keys are matched by name and each value is converted to the receiving type. Here speed and
    // curve are taken, duration refuses text and keeps 0.5, and unrelated is passed over.
    zoom().setValuesFromModel(other);
    EXPECT_EQ(zoom().speed(), 2.5);
    EXPECT_EQ(zoom().curve(), 65536u);
    EXPECT_EQ(zoom().duration(), 0.5);
    EXPECT_TRUE(logs->containsMessage(
        LogLevel::Error, "TestAnimationSettings: \"duration\" does not take long (from TestOtherSettings)"));

    auto model = TestRootSettings::withDefaultValues();
    model->zoomSettings()->zoom()->duration = 6.0;
    model->count = 12;
    // Children are matched by key too and filled in place, so root keeps its own child objects.
    const std::shared_ptr<TestZoomSettings> kept = root->zoomSettings();
    root->setValuesFromModel(model);
    EXPECT_EQ(root->archiveDictionary(), model->archiveDictionary());
    EXPECT_EQ(root->zoomSettings(), kept);

    // A null model is accepted and changes nothing, so count stays at 12.
    root->setValuesFromModel(nullptr);
    EXPECT_EQ(root->count(), 12);
}

TEST_F(TKSettingsTests, ObserversHearEachChangeOnce) {
    auto rootKeys = std::make_shared<Recorder>();
    auto zoomSettingsPaths = std::make_shared<Recorder>();
    zoom().addKeyObserver(recorder);
    root->addKeyPathObserver(recorder);
    root->addKeyObserver(rootKeys);
    root->zoomSettings()->addKeyPathObserver(zoomSettingsPaths);

    // Four writes give two changes: 0.5 to 0.7, then 0.7 to 0.8. Storing an equal value tells
    // nobody, whether it is assigned directly or set by key path.
    zoom().duration = 0.7;
    zoom().duration = 0.7;
    EXPECT_TRUE(root->setValueForKeyPath(Value(0.8), "zoomSettings.zoom.duration"));
    EXPECT_TRUE(root->setValueForKeyPath(Value(0.8), "zoomSettings.zoom.duration"));
    root->count = 5;

    const TKSettings* zoomObject = &zoom();
    EXPECT_EQ(recorder->keys, (Heard{{zoomObject, "duration"}, {zoomObject, "duration"}}));
    EXPECT_EQ(recorder->keyPaths, (Heard{{root.get(), "zoomSettings.zoom.duration"},
                                         {root.get(), "zoomSettings.zoom.duration"},
                                         {root.get(), "count"}}));
    // A key path starts at the object being observed, so the same change is zoom.duration here and
    // zoomSettings.zoom.duration at the root.
    EXPECT_EQ(zoomSettingsPaths->keyPaths, (Heard{{root->zoomSettings().get(), "zoom.duration"},
                                                  {root->zoomSettings().get(), "zoom.duration"}}));
    EXPECT_EQ(rootKeys->keys, (Heard{{root.get(), "count"}}))
        << "a key observer hears only its object's own keys";
}

TEST_F(TKSettingsTests, BulkChangesTellEachValueThatEndsUpDifferentOnceAfterAllAreStored) {
    zoom().addKeyObserver(recorder);
    root->addKeyObserver(recorder);
    root->addKeyPathObserver(recorder);

    // The parent's defaults set the child's duration back after the child's set it to 0.3.
    root->restoreDefaultValues();
    // On the way duration goes from 0.5 to 0.3 and back to 0.5. Observers are told by comparing
    // the values before and after, so they hear nothing.
    EXPECT_TRUE(recorder->keys.empty());
    EXPECT_TRUE(recorder->keyPaths.empty());

    zoom().duration = 0.9;
    root->count = 8;
    *recorder = Recorder();
    // Assigning a fresh Recorder empties its lists and callback but keeps the same object, so it
    // stays registered. The starting 0 differs from the expected 0.5, so the check fails if count
    // is never heard.
    double durationWhenCountHeard = 0;
    recorder->onChange = [&] {
        if (!recorder->keys.empty() && recorder->keys.back().second == "count") {
            durationWhenCountHeard = zoom().duration();
        }
    };
    root->restoreDefaultValues();
    EXPECT_EQ(recorder->keys, (Heard{{&zoom(), "duration"}, {root.get(), "count"}}));
    EXPECT_EQ(recorder->keyPaths, (Heard{{root.get(), "zoomSettings.zoom.duration"}, {root.get(), "count"}}));
    EXPECT_EQ(durationWhenCountHeard, 0.5);

    *recorder = Recorder();
    // The count of 3 in the archive equals the current value and stays silent; only speed, going
    // from 1.0 to 3.0, is told.
    EXPECT_TRUE(root->restoreFromArchiveDictionary(
        Value{{"count", Value(3)}, {"fade", Value{{"speed", Value(3.0)}}}}));
    EXPECT_EQ(recorder->keyPaths, (Heard{{root.get(), "fade.speed"}}));
}

TEST_F(TKSettingsTests, ObserversThatGoAwayOrAreRemovedHearNothing) {
    auto gone = std::make_shared<Recorder>();
    zoom().addKeyObserver(gone);
    zoom().addKeyObserver(recorder);
    root->addKeyPathObserver(gone);
    // Destroyed without being removed first. The change below has to pass over it and still reach
    // the recorder that was added after it.
    gone.reset();

    zoom().duration = 1.0;
    EXPECT_EQ(recorder->keys.size(), 1u);

    zoom().removeKeyObserver(recorder.get());
    zoom().duration = 2.0;
    EXPECT_EQ(recorder->keys.size(), 1u);
}

TEST_F(TKSettingsTests, AnObserverMayLetGoOfTheTreeWhileBeingTold) {
    const std::shared_ptr<TestAnimationSettings> child = root->zoomSettings()->zoom();
    child->addKeyObserver(recorder);
    root->addKeyPathObserver(recorder);
    // Drops the test's only pointer to the root in the middle of a notification. The callback runs
    // for the key and again for the key path, and the second reset does nothing.
    recorder->onChange = [&] { root.reset(); };

    child->duration = 1.0;
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(recorder->keyPaths.size(), 1u) << "the tree lives until everyone was told";

    // With the root gone there is no one left to report a key path, while observers on the child
    // itself are still told.
    child->duration = 2.0;
    EXPECT_EQ(recorder->keys.size(), 2u) << "a child that outlives its parent goes on";
    EXPECT_EQ(recorder->keyPaths.size(), 1u);
}

TEST_F(TKSettingsTests, ValueDidChangeForKeyRunsForEveryStoredChange) {
    const int start = zoom().speedChanges;
    zoom().speed = 2.0;
    zoom().speed = 2.0;
    EXPECT_TRUE(zoom().setValueForKey(Value(3), "speed"));
    zoom().restoreDefaultValues();
    // Three changes: 1.0 to 2.0, 2.0 to 3.0 by key, and 3.0 back to 1.0 by the defaults. The
    // repeated 2.0 does not count.
    EXPECT_EQ(zoom().speedChanges - start, 3);

    // Restoring through the root reaches the hook of an object two levels down, so the count goes
    // up by one more.
    EXPECT_TRUE(root->restoreFromArchiveDictionary(
        Value{{"zoomSettings", Value{{"zoom", Value{{"speed", Value(4)}}}}}}));
    EXPECT_EQ(zoom().speedChanges - start, 4);
}
