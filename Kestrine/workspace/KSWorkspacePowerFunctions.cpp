/*
 * Runs the workspace's power side from one main-thread state record: boot completion, sleep and
 * wake, idle-sleep prevention, the power-event records and the battery usage clocks. Noting boot
 * complete registers the power message handler, which then drives the sleep flags, the usage
 * clock, the sleep and wake history and the wake sound. Standby, unlike usage, runs on through
 * sleep. Both totals can be saved and loaded again, and a reset after a charge zeroes them and
 * leaves their clocks stopped until they are started again.
 */
#include "workspace/KSWorkspacePowerFunctions.h"

#include "sillwork/SWFormattedTime.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "kestrinefoundation/KSSoundDefaults.h"
#include "kestrinefoundation/KSUsageDefaults.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"

#include "audio/AudioPlayerController.h"
#include "audio/AudioPlayerItem.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "power/PowerAssertions.h"
#include "power/PowerSource.h"
#include "power/SystemPower.h"
#include "sillwork/SWDateFormatterCache.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kAssertionLevelOn = 255;
constexpr std::int64_t kSystemIdleSeconds = 3;
constexpr int kUsageLineReset = 1;
constexpr int kUsageLinePowerConnected = 2;
constexpr int kUsageLinePowerDisconnected = 3;
// In seconds; it holds back reset and power-connected lines after very short use, but not
// power-disconnected lines.
constexpr double kMinimumLoggedUsage = 60;

struct BootState {
    bool complete = false;
    bool goingToSleep = false;
    bool poweringOn = false;
    bool tracksPowerEvents = false;
    // This and the scheduled events stay unset until something is recorded, so their copy
    // functions answer a null value rather than an empty container.
    std::optional<std::vector<Value>> sleepWakeHistory;
    std::optional<Value::Dictionary> scheduledPowerEvents;
    int scheduledPowerEventsToken = 0;
    std::set<std::string> idleSleepReasons;
    std::uint32_t noIdleSleepAssertion = 0;
    // The identifier above means something only while this is true; it is what decides whether to
    // take or release the assertion.
    bool noIdleSleepAssertionHeld = false;
    // Clock starts are seconds since the reference date, 0 while stopped.
    double usageSeconds = 0;
    double usageClockStart = 0;
    double standbyClockStart = 0;
    // Standby seconds carried over from loaded defaults; the time since standbyClockStart is added
    // to it on each query.
    double standbyBase = 0;
    bool trackingUsage = false;
    bool chargedPartially = false;
    std::shared_ptr<AudioPlayerController> wakeSoundPlayer;
};

// The state is made on first use. Since the functions below reach it through here, the main-thread
// assertion covers them too.
BootState& bootState() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<BootState>::get([] { return std::make_shared<BootState>(); });
}

double now() {
    return Date::now().timeIntervalSinceReferenceDate();
}

// Time asleep does not count.
void updateUsageClock() {
    auto& state = bootState();
    // Moves the start forward as it adds, so no second is counted twice. With a start of 100,
    // going to sleep at 160 adds 60; waking at 400 sets the start to 400, and a query at 410 adds
    // 10, for 70 in all.
    if (state.trackingUsage && state.usageClockStart != 0 && !state.goingToSleep) {
        const double time = now();
        state.usageSeconds += time - state.usageClockStart;
        state.usageClockStart = time;
    }
}

// `held` reports whether the assertion was created; the returned identifier must not be released
// when it is false.
std::uint32_t takePowerAssertion(std::string_view type, std::string_view name, bool& held) {
    std::uint32_t identifier = 0;
    held = PowerAssertions::sharedInstance()->createWithProperties(
               Value{{"AssertType", Value(std::string(type))},
                     {"AssertLevel", Value(kAssertionLevelOn)},
                     {"AssertName", Value(std::string(name))}},
               identifier) == PowerAssertions::kSuccess;
    return identifier;
}

void recordSleepWakeEntry(std::string_view type) {
    auto& state = bootState();
    if (!state.tracksPowerEvents) {
        return;
    }
    auto& history = state.sleepWakeHistory ? *state.sleepWakeHistory : state.sleepWakeHistory.emplace();
    // At the limit the oldest entry makes room, so the history stays in time order and bounded.
    if (history.size() >= kKSWorkspaceSleepWakeHistoryLimit) {
        history.erase(history.begin());
    }
    Value entry{{"time", Value(SWDateFormatterCache::sharedInstance()->formatDateAsLongYMDHMSZWithDate(Date::now()))},
                {"type", Value(std::string(type))}};
    const std::string& reason = SystemPower::sharedInstance()->wakeReason();
    if (type == "Wake" && !reason.empty()) {
        entry.set("reason", Value(reason));
    }
    // Asking for the usage also brings its clock up to date. For a sleep entry the going-to-sleep
    // flag is already set, so this reads the total the handler has just settled.
    entry.set("usage", Value(KSWorkspaceUsageTime()));
    entry.set("standby", Value(KSWorkspaceStandbyTime()));
    history.push_back(std::move(entry));
}

// Made on the first wake with the sound on, dropped on a wake with it off.
void playWakeSoundIfWanted() {
    auto& state = bootState();
    if (!KSShellServices::current().base().localDefaults()->soundDefaults()->playSoundOnDeviceWake()) {
        state.wakeSoundPlayer.reset();
        return;
    }
    if (!state.wakeSoundPlayer) {
        const std::string path = KSWorkspaceWakeSoundPath();
        std::string error;
        const auto item = path.empty() ? nullptr : AudioPlayerItem::itemWithPath(path, &error);
        // An empty path ends here too. The player stays unset after a failure, so the next wake
        // with the sound on tries again.
        if (!item) {
            KSLogCommon().error("No wake sound at %{public}@: %{public}@", path, error);
            return;
        }
        state.wakeSoundPlayer = std::make_shared<AudioPlayerController>(std::vector{item});
    }
    state.wakeSoundPlayer->play();
}

// -1 stands for a property that the power source does not report as an integer.
int powerSourceProperty(std::string_view key) {
    const auto value = PowerSource::current()->status()[key].asInteger();
    return value ? static_cast<int>(*value) : -1;
}

void writeBatteryUsageLine(int code) {
    updateUsageClock();
    const double usage = bootState().usageSeconds;
    // With 45 seconds of usage a reset or a connection writes nothing, while a disconnection still
    // writes its line.
    if (code != kUsageLinePowerDisconnected && usage < kMinimumLoggedUsage) {
        return;
    }
    const double standby = KSWorkspaceStandbyTime();
    const std::string path = KSWorkspaceUsageLogPath();
    // There is no O_CREAT, so a log that does not exist is not made: the open fails and the line
    // is dropped with an error.
    const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (file < 0) {
        KSLogCommon().error("Failed to write usage to %{public}@", path);
        return;
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    // Without a main workspace the capacity is logged as 0. The cast below drops the fraction, so
    // 0.876 becomes 87.
    const float capacity = workspace ? workspace->providers().homeScreen->batteryCapacity() : 0.0F;
    const std::string line =
        fmt::format("{},{},{:f},{:f},{},{},{}\n", Date::now().description(), code, usage, standby,
                    static_cast<int>(capacity * 100), powerSourceProperty("OrvaneRawBatteryVoltage"),
                    powerSourceProperty("Amperage"));
    if (::write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        KSLogCommon().error("Failed to write usage to %{public}@: %{public}@", path, std::strerror(errno));
    }
    ::close(file);
}

} // namespace

void KSWorkspaceNoteSystemBootComplete() {
    // A repeated call must stop here, or the handler would be registered again and the assertion
    // for idle sleep taken twice.
    if (bootState().complete) {
        return;
    }
    const auto power = SystemPower::sharedInstance();
    power->setRootDomainProperty("System Boot Complete", Value(true));
    power->registerForSystemPower(KSWorkspaceHandleSystemPowerMessage);
    if (!KSShellServices::current().base().localDefaults()->powerDefaults()->disableIdleSleep()) {
        power->setRootDomainProperty("System Idle Seconds", Value(kSystemIdleSeconds));
        // Held for the life of the process.
        bool held = false;
        takePowerAssertion("EnableIdleSleep", "com.orvane.kestrine.enableidlesleep", held);
    }
    // Must come before `complete` is set, because a call without a reason raises afterwards. No
    // reason is stored for this hold, so it lasts only until a later call with `prevent` false
    // leaves the set of reasons empty.
    KSWorkspaceSetPreventIdleSleepForReason(true, std::nullopt);
    bootState().complete = true;
    WKLogWorkspace().info("[KSWorkspace] KSWorkspaceNoteSystemBootComplete");
}

bool KSWorkspaceIsSystemBootComplete() {
    return bootState().complete;
}

bool KSWorkspaceIsSystemGoingToSleep() {
    return bootState().goingToSleep;
}

bool KSWorkspaceIsSystemPoweringOn() {
    return bootState().poweringOn;
}

void KSWorkspaceSetPreventIdleSleepForReason(bool prevent, const std::optional<std::string>& reason) {
    auto& state = bootState();
    if (!reason && state.complete) {
        RaiseInternalInconsistencyIn("you must supply a preventIdleSleep reason",
                                     "KSWorkspaceSetPreventIdleSleepForReason");
    }
    if (reason) {
        if (prevent) {
            state.idleSleepReasons.insert(*reason);
        } else {
            state.idleSleepReasons.erase(*reason);
        }
    }
    // One assertion serves all reasons. With "a" and "b" both set, clearing "a" keeps it because
    // "b" remains, and clearing "b" then releases it. If taking it failed, the next call that
    // still wants it tries again.
    const bool wanted = prevent || !state.idleSleepReasons.empty();
    if (wanted && !state.noIdleSleepAssertionHeld) {
        state.noIdleSleepAssertion =
            takePowerAssertion("NoIdleSleepAssertion", "com.orvane.kestrine.idle", state.noIdleSleepAssertionHeld);
    } else if (!wanted && state.noIdleSleepAssertionHeld) {
        PowerAssertions::sharedInstance()->release(state.noIdleSleepAssertion);
        state.noIdleSleepAssertionHeld = false;
    }
}

void KSWorkspaceHandleSystemPowerMessage(std::uint32_t message, std::intptr_t notificationID) {
    auto& log = WKLogWorkspace();
    log.info("Got power notification %u", message);
    auto& state = bootState();
    switch (message) {
    case kSystemPowerMessageCanSystemSleep:
        log.info("Got kIOMessageCanSystemSleep");
        SystemPower::sharedInstance()->allowPowerChange(notificationID);
        break;
    case kSystemPowerMessageSystemWillSleep:
        log.info("Got kIOMessageSystemWillSleep");
        // The awake time must be added before goingToSleep is set, since the clock does not
        // advance while that flag is on.
        updateUsageClock();
        state.goingToSleep = true;
        state.poweringOn = false;
        recordSleepWakeEntry("Sleep");
        // The reply goes out before the notification is posted, so observers cannot hold the sleep
        // back by way of it.
        SystemPower::sharedInstance()->allowPowerChange(notificationID);
        NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceWillSleepNotification));
        break;
    case kSystemPowerMessageSystemWillNotSleep:
    case kSystemPowerMessageSystemHasPoweredOn:
        log.info(message == kSystemPowerMessageSystemWillNotSleep ? "Got kIOMessageSystemWillNotSleep"
                                                                  : "Got kIOMessageSystemHasPoweredOn");
        // The flag is cleared and a running clock restarted before the history entry is recorded.
        // That entry asks for the usage time, which would otherwise count the seconds since the
        // start set at sleep.
        state.goingToSleep = false;
        if (state.trackingUsage && state.usageClockStart != 0) {
            state.usageClockStart = now();
        }
        recordSleepWakeEntry("Wake");
        playWakeSoundIfWanted();
        NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidWakeFromSleepNotification));
        break;
    case kSystemPowerMessageSystemWillPowerOn:
        log.info("Got kIOMessageSystemWillPowerOn");
        state.poweringOn = true;
        break;
    default:
        break;
    }
}

std::string KSWorkspaceWakeSoundPath() {
    const std::optional<std::string> resources = ResourceDirectory::path();
    return resources ? FileManager::join(*resources, "Kestrine/InternalSettings.bundle/4_note_rising.aiff")
                     : std::string();
}

bool KSWorkspaceIsPlayingWakeSound() {
    const auto& player = bootState().wakeSoundPlayer;
    return player && player->isPlaying();
}

void KSWorkspaceSetTracksPowerEvents(bool tracks) {
    auto& state = bootState();
    // Stopping on no change keeps a single registration, and ensures the token is cancelled only
    // when there is one.
    if (tracks == state.tracksPowerEvents) {
        return;
    }
    state.tracksPowerEvents = tracks;
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    if (tracks) {
        state.scheduledPowerEventsToken =
            systemCenter->registerDispatch(std::string(kSystemPowerScheduledEventsChangedNotification),
                                           DispatchQueue::main(), [](int) { KSWorkspaceRecordScheduledPowerEvents(); });
    } else {
        // Turning tracking off discards what was recorded, so later copies are null until new
        // entries arrive.
        systemCenter->cancel(state.scheduledPowerEventsToken);
        state.scheduledPowerEvents.reset();
        state.sleepWakeHistory.reset();
    }
}

void KSWorkspaceRecordScheduledPowerEvents() {
    auto& state = bootState();
    const Value& events = SystemPower::sharedInstance()->copyScheduledPowerEvents();
    if (events.isNull()) {
        return;
    }
    auto& table = state.scheduledPowerEvents ? *state.scheduledPowerEvents : state.scheduledPowerEvents.emplace();
    for (std::size_t index = 0; index < events.count(); ++index) {
        const Value& event = events[index];
        // Events are grouped by their time, written with six decimals, so two events at the same
        // moment share one key and one list.
        const std::string key = fmt::format("{:f}", event["time"].dateValue().timeIntervalSinceReferenceDate());
        auto& listed = table[key];
        // The same schedule is read again on each change, so a scheduler already listed at this
        // time is not added twice. Entries are only added here; an event that leaves the schedule
        // stays in the table.
        const bool sameScheduler = std::any_of(listed.arrayValue().begin(), listed.arrayValue().end(),
                                               [&event](const Value& other) {
                                                   return other["scheduledby"] == event["scheduledby"];
                                               });
        if (!sameScheduler) {
            listed.append(event);
        }
    }
}

Value KSWorkspaceCopyScheduledPowerEvents() {
    const auto& table = bootState().scheduledPowerEvents;
    return table ? Value(*table) : Value();
}

Value KSWorkspaceCopySleepWakeHistory() {
    const auto& history = bootState().sleepWakeHistory;
    return history ? Value(*history) : Value();
}

void KSWorkspaceLoadUsageDefaults() {
    const auto defaults = KSShellServices::current().base().localDefaults()->usageDefaults();
    const auto standby = defaults->standbyTime();
    const auto usage = defaults->batteryUsageTime();
    // Both totals must be stored; with only one of them the state and the defaults are left as
    // they are.
    if (!standby || !usage) {
        return;
    }
    auto& state = bootState();
    state.chargedPartially = defaults->hasChargedPartially();
    state.usageSeconds = *usage;
    // Both clocks start from the same instant, so the time between saving and loading is not
    // counted. With 600 of usage and 3600 of standby stored, a minute awake after loading gives
    // 660 and 3660.
    state.usageClockStart = state.standbyClockStart = now();
    state.standbyBase = *standby;
    state.trackingUsage = true;
    // Clearing the stored totals once they are taken over keeps a later load from counting them
    // again unless they are saved anew.
    defaults->clearUsageDefaults();
}

void KSWorkspaceSaveUsageDefaults() {
    updateUsageClock();
    const auto& state = bootState();
    // With no usage yet, or with standby stopped, nothing is written and any stored values stay.
    if (state.usageSeconds <= 0 || state.standbyClockStart == 0) {
        return;
    }
    const auto defaults = KSShellServices::current().base().localDefaults()->usageDefaults();
    defaults->setStandbyTime(KSWorkspaceStandbyTime());
    defaults->setBatteryUsageTime(state.usageSeconds);
    defaults->setHasChargedPartially(state.chargedPartially);
    defaults->synchronizeDefaults();
}

void KSWorkspaceResetUsageAfterCharge() {
    // The line must be written first, as it reports the usage and standby totals that are zeroed
    // below.
    writeBatteryUsageLine(kUsageLineReset);
    auto& state = bootState();
    state.usageSeconds = 0;
    state.usageClockStart = 0;
    state.standbyClockStart = 0;
    state.standbyBase = 0;
    // Tracking is on but both clocks are stopped, so the totals stay at 0 until
    // KSWorkspaceStartUsageClocks runs.
    state.trackingUsage = true;
    state.chargedPartially = false;
}

void KSWorkspaceLogUsageForPowerSourceChange(bool externalPowerConnected) {
    writeBatteryUsageLine(externalPowerConnected ? kUsageLinePowerConnected : kUsageLinePowerDisconnected);
}

std::string KSWorkspaceUsageLogPath() {
    return FileManager::join(FileManager::libraryDirectory(), "Logs/OrvaneSupport/general.log");
}

void KSWorkspaceStartUsageClocks() {
    auto& state = bootState();
    // Tracking is turned on by a load that found both totals or by a reset; before that the clocks
    // cannot start.
    if (!state.trackingUsage) {
        return;
    }
    const double time = now();
    for (double* start : {&state.usageClockStart, &state.standbyClockStart}) {
        // Only a stopped clock takes the new time, so calling this again while the clocks run
        // loses nothing.
        if (*start == 0) {
            *start = time;
        }
    }
}

double KSWorkspaceUsageTime() {
    updateUsageClock();
    return bootState().usageSeconds;
}

std::optional<std::string> KSWorkspaceFormattedUsageTime() {
    const double usage = KSWorkspaceUsageTime();
    return usage > 0 ? std::optional<std::string>(SWFormattedTimeFromSeconds(usage)) : std::nullopt;
}

double KSWorkspaceStandbyTime() {
    const auto& state = bootState();
    // Worked out on each query without changing the state: a base of 3600 and a start of 1000 give
    // 3900 at time 1300. A stopped clock answers 0.
    return state.standbyClockStart != 0 ? state.standbyBase + (now() - state.standbyClockStart) : 0;
}

bool KSWorkspaceIsTrackingUsage() {
    return bootState().trackingUsage;
}

bool KSWorkspaceHasChargedPartially() {
    return bootState().chargedPartially;
}

void KSWorkspaceSetHasChargedPartially(bool charged) {
    bootState().chargedPartially = charged;
}
