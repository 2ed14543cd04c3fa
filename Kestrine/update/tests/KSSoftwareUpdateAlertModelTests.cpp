/*
 * Checks how the software update alert flow is stored, repaired and moved on by events.
 * KSSoftwareUpdateStatePersistence reads and writes one dictionary in the software update
 * defaults; KSSoftwareUpdateAlertModel works on top of it, corrects a flow that does not fit the
 * download it is given, and tells its delegate of later changes. Tests often write the dictionary
 * first and build the object afterwards, because the state is taken in at construction. A fresh
 * persistence object then shows what was really saved.
 */
#include "base/KSShellServices.h"
#include "update/KSSoftwareUpdateAlertModel.h"
#include "update/KSSoftwareUpdateStatePersistence.h"

#include "base/KSDefaults.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Value.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUDownload.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Flow = KSSoftwareUpdateInstallAlertFlow;
using Strategy = KSSoftwareUpdateRepopStrategy;

namespace {

std::shared_ptr<KSSoftwareUpdateDefaults> updateDefaults() {
    return KSShellServices::current().base().localDefaults()->softwareUpdateDefaults();
}

// Replaces the whole stored state with the flow alone, so the other fields load as their defaults.
// It has to run before the model under test is built.
void storeFlow(Flow flow) {
    updateDefaults()->setSoftwareUpdateState(
        Value{{"KSSoftwareUpdateAlertFlow", Value(static_cast<std::uint64_t>(flow))}});
}

// The tests vary just the automatic flag; it decides between the automatic and the manual flow.
std::shared_ptr<SUDownload> download(bool automatic) {
    return std::make_shared<SUDownload>("17.2 (21C62)", SUDownloadMetadata{automatic, 0}, true);
}

// Keeps the changes in the order they came, so a test can check both their number and their
// direction.
class RecordingDelegate final : public KSSoftwareUpdateAlertModelDelegate {
public:
    void alertModelAlertFlowDidChangeFromTo(KSSoftwareUpdateAlertModel&, Flow from, Flow to) override {
        changes.emplace_back(from, to);
    }
    std::vector<std::pair<Flow, Flow>> changes;
};

} // namespace

TEST(KSSoftwareUpdateStatePersistence, SavedStateComesBackInANewPersistence) {
    const Date fireDate = Date::withTimeIntervalSince1970(1798800000);
    {
        KSSoftwareUpdateStatePersistence persistence;
        persistence.setAlertFlow(Flow::InstallTonightWithCountdown);
        persistence.setNextAlertRepopStrategyWithNextAlertDate(Strategy::OneWeek, fireDate);
        persistence.setDownloadWasQueuedRemotely(true);
        persistence.setRemindMeLaterCount(3);
        // Nothing is read back through this object. It goes out of scope after saving, so the
        // values below can come only from the defaults.
        persistence.save();
    }
    KSSoftwareUpdateStatePersistence loaded;
    EXPECT_EQ(loaded.alertFlow(), Flow::InstallTonightWithCountdown);
    EXPECT_EQ(loaded.nextAlertDate(), fireDate);
    EXPECT_EQ(loaded.nextAlertRepopStrategy(), Strategy::OneWeek);
    EXPECT_TRUE(loaded.downloadWasQueuedRemotely());
    EXPECT_EQ(loaded.remindMeLaterCount(), 3);
    // The strategy is stored as a number, 5 for OneWeek, so renumbering the enum would change the
    // meaning of states already saved.
    EXPECT_EQ(updateDefaults()->softwareUpdateState()["KSSoftwareUpdateAlertRepopStrategy"], Value(5));
}

// Checked in both directions: save leaves out a date whose strategy is None, and load drops one
// that is in the dictionary beside strategy 0. The second half writes the dictionary by hand,
// because save would not produce it.
TEST(KSSoftwareUpdateStatePersistence, ADateWithoutAStrategyIsNeitherSavedNorLoaded) {
    KSSoftwareUpdateStatePersistence persistence;
    persistence.setNextAlertRepopStrategyWithNextAlertDate(Strategy::None, Date::withTimeIntervalSince1970(1798800000));
    persistence.save();
    EXPECT_FALSE(updateDefaults()->softwareUpdateState().contains("KSSoftwareUpdateAlertRepopDate"));

    updateDefaults()->setSoftwareUpdateState(Value{{"KSSoftwareUpdateAlertRepopDate", Value(Date::now())},
                                                   {"KSSoftwareUpdateAlertRepopStrategy", Value(0)}});
    KSSoftwareUpdateStatePersistence loaded;
    EXPECT_FALSE(loaded.nextAlertDate());
    EXPECT_EQ(loaded.nextAlertRepopStrategy(), Strategy::None);
}

// A stored dictionary with one unusable field, and the name its test gets.
struct DamagedStateCase {
    const char* name;
    Value state;
};

class KSSoftwareUpdateStatePersistenceDamagedTest : public ::testing::TestWithParam<DamagedStateCase> {};

// Each damaged field falls back to its default alone; the others still load.
TEST_P(KSSoftwareUpdateStatePersistenceDamagedTest, AWrongFieldIsIgnoredAndTheRestLoads) {
    Value state = GetParam().state;
    // A good field is added beside the damaged one; reading 2 back shows that loading did not stop
    // at the damage.
    state.set("KSSoftwareUpdateStateAlertRemindMeLaterCount", Value(2));
    updateDefaults()->setSoftwareUpdateState(state);
    KSSoftwareUpdateStatePersistence loaded;
    EXPECT_EQ(loaded.alertFlow(), Flow::None);
    EXPECT_FALSE(loaded.nextAlertDate());
    EXPECT_FALSE(loaded.downloadWasQueuedRemotely());
    EXPECT_EQ(loaded.remindMeLaterCount(), 2);
}

// Values outside the enum on either side are refused, and strings are not converted, not even "3"
// or "YES". The date row carries a strategy other than None, so it is the date itself that is
// rejected and not the pairing.
INSTANTIATE_TEST_SUITE_P(
    States, KSSoftwareUpdateStatePersistenceDamagedTest,
    ::testing::Values(
        DamagedStateCase{"FlowOutOfRange", Value{{"KSSoftwareUpdateAlertFlow", Value(7)}}},
        DamagedStateCase{"NegativeFlow", Value{{"KSSoftwareUpdateAlertFlow", Value(-1)}}},
        DamagedStateCase{"FlowAsString", Value{{"KSSoftwareUpdateAlertFlow", Value("3")}}},
        DamagedStateCase{"DateAsString",
                         Value{{"KSSoftwareUpdateAlertRepopDate", Value("tomorrow")},
                               {"KSSoftwareUpdateAlertRepopStrategy", Value(1)}}},
        DamagedStateCase{"QueuedAsString", Value{{"KSSoftwareUpdateDownloadWasQueuedRemotely", Value("YES")}}}),
    [](const ::testing::TestParamInfo<DamagedStateCase>& info) { return std::string(info.param.name); });

// Here the state as a whole has the wrong type, so no field can be read and the count also falls
// back to 0.
TEST(KSSoftwareUpdateStatePersistence, AStateThatIsNotADictionaryLoadsDefaults) {
    updateDefaults()->setSoftwareUpdateState(Value("garbage"));
    KSSoftwareUpdateStatePersistence loaded;
    EXPECT_EQ(loaded.alertFlow(), Flow::None);
    EXPECT_EQ(loaded.remindMeLaterCount(), 0);
}

// A flow makes no sense with no download, so the model falls back to None and saves that. The
// delegate is attached after construction and is told nothing; the log is where the reset can be
// seen.
TEST(KSSoftwareUpdateAlertModel, WithoutADownloadAStoredFlowIsResetAndSavedSilently) {
    storeFlow(Flow::ManualUserDownload);
    auto model = std::make_shared<KSSoftwareUpdateAlertModel>();
    auto delegate = std::make_shared<RecordingDelegate>();
    model->setDelegate(delegate);
    EXPECT_EQ(model->alertFlow(), Flow::None);
    EXPECT_EQ(KSSoftwareUpdateStatePersistence().alertFlow(), Flow::None);
    EXPECT_TRUE(delegate->changes.empty());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[Persistence] Install alert flow changed to: None for reason: Bad persistence state detected; no SU "
        "download detected and had previous alert flow: \"ManualUserDownload\" -- resetting to None."));
}

// The stored state, the facts about the download, and the flow the model should have once it is
// built.
struct RepairCase {
    Flow stored;
    bool automatic;
    bool queuedRemotely;
    bool scheduledOperation;
    Flow expected;
};

class KSSoftwareUpdateAlertModelRepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(KSSoftwareUpdateAlertModelRepairTest, ADownloadWithNoFlowGetsItsInitialFlow) {
    const RepairCase& c = GetParam();
    Value state{{"KSSoftwareUpdateAlertFlow", Value(static_cast<std::uint64_t>(c.stored))},
                {"KSSoftwareUpdateDownloadWasQueuedRemotely", Value(c.queuedRemotely)}};
    updateDefaults()->setSoftwareUpdateState(state);
    // A null operation stands for no scheduled install.
    auto operation = c.scheduledOperation ? std::make_shared<SUAutoInstallOperation>(SUAutoInstallForecast{}, true)
                                          : nullptr;
    KSSoftwareUpdateAlertModel model(download(c.automatic), operation);
    EXPECT_EQ(model.alertFlow(), c.expected);
    // The repaired flow must be in the defaults as well, not just in the model.
    EXPECT_EQ(KSSoftwareUpdateStatePersistence().alertFlow(), c.expected);
}

// With no stored flow, a scheduled operation gives InstallTonightWithCountdown, an automatic or
// remotely queued download gives AutoDownloadNotify, and anything else ManualUserDownload. The
// last row has a flow already, which is kept although the download is automatic and an operation
// exists.
INSTANTIATE_TEST_SUITE_P(Downloads, KSSoftwareUpdateAlertModelRepairTest,
                         ::testing::Values(RepairCase{Flow::None, true, false, false, Flow::AutoDownloadNotify},
                                           RepairCase{Flow::None, false, true, false, Flow::AutoDownloadNotify},
                                           RepairCase{Flow::None, false, false, false, Flow::ManualUserDownload},
                                           RepairCase{Flow::None, false, false, true,
                                                      Flow::InstallTonightWithCountdown},
                                           RepairCase{Flow::InstallWithoutCountdown, true, false, true,
                                                      Flow::InstallWithoutCountdown}));

struct TransitionCase {
    const char* name;
    Flow from;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*event)(KSSoftwareUpdateAlertModel&);
    Flow to;
};

class KSSoftwareUpdateAlertModelTransitionTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(KSSoftwareUpdateAlertModelTransitionTest, EventsMoveTheFlowAndTellTheDelegateOfChanges) {
    const TransitionCase& c = GetParam();
    storeFlow(c.from);
    // The stored flow is never None in these rows and a download is present, so construction
    // repairs nothing and the event starts from c.from.
    auto model = std::make_shared<KSSoftwareUpdateAlertModel>(download(false), nullptr);
    auto delegate = std::make_shared<RecordingDelegate>();
    model->setDelegate(delegate);
    c.event(*model);
    EXPECT_EQ(model->alertFlow(), c.to);
    EXPECT_EQ(KSSoftwareUpdateStatePersistence().alertFlow(), c.to);
    // An event that leaves the flow where it was must not reach the delegate, so the expected list
    // is empty; otherwise it holds the one pair.
    const std::vector<std::pair<Flow, Flow>> expected =
        c.from == c.to ? std::vector<std::pair<Flow, Flow>>{} : std::vector<std::pair<Flow, Flow>>{{c.from, c.to}};
    EXPECT_EQ(delegate->changes, expected);
}

// Putting the update off leads to InstallWithoutCountdown from the manual and the tonight flow,
// but AutoDownloadNotify stays. A cancelled or expired operation moves AutoDownloadNotify too. A
// new download starts over with the flow for its kind.
INSTANTIATE_TEST_SUITE_P(
    Events, KSSoftwareUpdateAlertModelTransitionTest,
    ::testing::Values(
        TransitionCase{"DownloadedManually", Flow::InstallWithoutCountdown,
                       [](KSSoftwareUpdateAlertModel& m) { m.didDownloadUpdate(download(false)); },
                       Flow::ManualUserDownload},
        TransitionCase{"DownloadedAutomatically", Flow::ManualUserDownload,
                       [](KSSoftwareUpdateAlertModel& m) { m.didDownloadUpdate(download(true)); },
                       Flow::AutoDownloadNotify},
        TransitionCase{"InstallTonight", Flow::ManualUserDownload,
                       [](KSSoftwareUpdateAlertModel& m) { m.willInstallWithType(KSSoftwareUpdateInstallType::Tonight); },
                       Flow::InstallTonightWithCountdown},
        TransitionCase{"InstallNow", Flow::AutoDownloadNotify,
                       [](KSSoftwareUpdateAlertModel& m) { m.willInstallWithType(KSSoftwareUpdateInstallType::Now); },
                       Flow::InstallWithoutCountdown},
        TransitionCase{"RemindLaterFromManual", Flow::ManualUserDownload,
                       [](KSSoftwareUpdateAlertModel& m) { m.userSelectedRemindMeLater(); },
                       Flow::InstallWithoutCountdown},
        TransitionCase{"RemindLaterFromTonight", Flow::InstallTonightWithCountdown,
                       [](KSSoftwareUpdateAlertModel& m) { m.userSelectedRemindMeLater(); },
                       Flow::InstallWithoutCountdown},
        TransitionCase{"RemindLaterKeepsAutoDownload", Flow::AutoDownloadNotify,
                       [](KSSoftwareUpdateAlertModel& m) { m.userSelectedRemindMeLater(); }, Flow::AutoDownloadNotify},
        TransitionCase{"OperationCancelledFromTonight", Flow::InstallTonightWithCountdown,
                       [](KSSoftwareUpdateAlertModel& m) { m.autoInstallOperationWasCancelledOrExpired(); },
                       Flow::InstallWithoutCountdown},
        TransitionCase{"OperationExpiredFromAutoDownload", Flow::AutoDownloadNotify,
                       [](KSSoftwareUpdateAlertModel& m) { m.autoInstallOperationWasCancelledOrExpired(); },
                       Flow::InstallWithoutCountdown},
        TransitionCase{"Reset", Flow::InstallTonightWithCountdown, [](KSSoftwareUpdateAlertModel& m) { m.reset(); },
                       Flow::None}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

// The count is separate from the flow: two postponements leave the flow alone but must still be
// counted and saved.
TEST(KSSoftwareUpdateAlertModel, RemindMeLaterCountsEvenWhenTheFlowStays) {
    storeFlow(Flow::AutoDownloadNotify);
    KSSoftwareUpdateAlertModel model(download(true), nullptr);
    model.userSelectedRemindMeLater();
    model.userSelectedRemindMeLater();
    EXPECT_EQ(model.alertFlow(), Flow::AutoDownloadNotify);
    EXPECT_EQ(model.remindMeLaterCount(), 2);
    EXPECT_EQ(KSSoftwareUpdateStatePersistence().remindMeLaterCount(), 2);
}

// Two calls that do not fit the state throw: postponing when there is no download, and reporting a
// cancelled operation while the flow is ManualUserDownload. The second flow is stored after the
// first model is built, which would otherwise reset it to None.
TEST(KSSoftwareUpdateAlertModel, ProgrammingErrorsAssert) {
    KSSoftwareUpdateAlertModel none;
    EXPECT_THROW(none.userSelectedRemindMeLater(), InternalInconsistencyException);
    storeFlow(Flow::ManualUserDownload);
    KSSoftwareUpdateAlertModel manual(download(false), nullptr);
    EXPECT_THROW(manual.autoInstallOperationWasCancelledOrExpired(), InternalInconsistencyException);
}

TEST(KSSoftwareUpdateAlertModel, ResetClearsEverythingStored) {
    storeFlow(Flow::ManualUserDownload);
    KSSoftwareUpdateAlertModel model(download(false), nullptr);
    // Every field gets a value other than its default first, so the checks after reset() cannot
    // pass on untouched fields.
    model.setDownloadWasQueuedRemotely(true);
    model.setInstallAlertRepopStrategyWithFireDate(Strategy::Default, Date::now().dateByAddingTimeInterval(3600));
    model.userSelectedRemindMeLater();
    model.reset();
    EXPECT_FALSE(model.updateToInstall());
    // Loaded after reset(), so it shows the saved state; the model has dropped its download as
    // well.
    KSSoftwareUpdateStatePersistence stored;
    EXPECT_EQ(stored.alertFlow(), Flow::None);
    EXPECT_FALSE(stored.nextAlertDate());
    EXPECT_EQ(stored.nextAlertRepopStrategy(), Strategy::None);
    EXPECT_FALSE(stored.downloadWasQueuedRemotely());
    EXPECT_EQ(stored.remindMeLaterCount(), 0);
}

// The first call saves and the log is then cleared, so a record of saving could only come from the
// repeated call with the same strategy and date. The date must still be stored afterwards, and no
// download is needed for that.
TEST(KSSoftwareUpdateAlertModel, ANextAlertIsSavedOnlyWhenItChanges) {
    KSSoftwareUpdateAlertModel model;
    const Date fireDate = Date::now().dateByAddingTimeInterval(600);
    model.setInstallAlertRepopStrategyWithFireDate(Strategy::OneMinute, fireDate);
    TestEnvironment::logs().clear();
    model.setInstallAlertRepopStrategyWithFireDate(Strategy::OneMinute, fireDate);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("[Persistence]").empty());
    EXPECT_EQ(KSSoftwareUpdateStatePersistence().nextAlertDate(), fireDate);
}
