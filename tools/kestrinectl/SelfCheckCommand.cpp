/*
 * Runs a fixed table of checks against the real platform classes, under a home folder that is
 * either given or made for the run. The home is set before the first check, and the checks then
 * run one after another in table order. They share process-wide singletons, and one of them resets
 * the registry, so a check fetches the singletons it uses for itself. A check fails by returning
 * false or by throwing; either way it gets its line and counts towards the exit code.
 */
#include "SelfCheckCommand.h"

#include "Command.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/FileManager.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct Check {
    const char* name;
    std::function<bool()> passes;
};

// Mixes strings, nested arrays and dictionaries, an integer, a real and a date. The folder takes
// the 24 names before it is pushed onto the page itself, so the outer page ends with 25 items and
// the inner one with 24.
Value sampleLayout() {
    Value::Array page;
    for (int i = 0; i < 24; ++i) {
        page.emplace_back("com.orvane.sample" + std::to_string(i));
    }
    Value folder{
        {"displayName", "Utilities"}, {"iconLists", Value::array({Value(page)})}, {"listType", "folder"}};
    page.push_back(folder);
    return Value{{"iconLists", Value::array({Value(page)})},
                 {"buttonBar", Value::array({"com.orvane.mobilephone", "com.orvane.mobilemail"})},
                 {"metadata", Value{{"version", 2}, {"scale", 2.0}, {"written", Date::now()}}}};
}

bool propertyListsRoundTrip() {
    Value layout = sampleLayout();
    for (auto format : {PropertyList::Format::Binary, PropertyList::Format::XML}) {
        auto written = PropertyList::write(layout, format);
        if (!written) {
            return false;
        }
        auto read = PropertyList::read(written.bytes);
        // The value read back must equal the one written, and writing it again must give the same
        // bytes.
        if (!read || !(read.value == layout) ||
            PropertyList::write(read.value, format).bytes != written.bytes) {
            return false;
        }
    }
    return true;
}

bool preferencesSurviveARestart() {
    UserDefaults::forDomain("com.orvane.kestrine.selfcheck")->setObjectForKey(Value(42), "answer");
    // Dropping the singletons stands in for a restart: the next forDomain call has to find 42
    // without the object that set it.
    SingletonRegistry::resetAll();
    return UserDefaults::forDomain("com.orvane.kestrine.selfcheck")->integerForKey("answer") == 42;
}

bool notificationsAreDelivered() {
    // Posted once between adding and removing the observer, so the count must be exactly 1: a
    // double delivery fails as much as none.
    int delivered = 0;
    auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSSelfCheckNotification", nullptr, nullptr, [&](const Notification&) { ++delivered; });
    NotificationCenter::defaultCenter()->post("KSSelfCheckNotification");
    NotificationCenter::defaultCenter()->removeObserver(token);

    auto& system = *SystemNotificationCenter::sharedInstance();
    int systemToken = system.registerCheck("com.orvane.kestrine.selfcheck");
    system.setState("com.orvane.kestrine.selfcheck", 7);
    system.post("com.orvane.kestrine.selfcheck");
    bool stateSeen = system.getState(systemToken) == 7;
    system.cancel(systemToken);
    return delivered == 1 && stateSeen;
}

bool logLinesFormat() {
    return LogFormat::format("%{public}@ result: %d of %.2f %s", {"home", 3, 0.5, "done"}) ==
           "home result: 3 of 0.50 done";
}

bool runLoopAndQueuesRunOnTheRealClock() {
    std::atomic<int> backgroundWork{0};
    auto group = std::make_shared<DispatchGroup>();
    for (int i = 0; i < 8; ++i) {
        // Entered before the block is queued, so all eight are counted by the time notify is
        // called; entering inside the block could let the notification run with work still
        // pending.
        group->enter();
        DispatchQueue::global()->async([&, group] {
            ++backgroundWork;
            group->leave();
        });
    }
    bool timerFired = false;
    bool mainQueueRan = false;
    group->notify(DispatchQueue::main(), [&] { mainQueueRan = true; });
    // The timer ends the loop after about 0.02 s. The 5 s limit below makes a timer that never
    // fires a failed check and not a hang.
    auto timer = RunLoopTimer::withTimeInterval(0.02, false, [&](RunLoopTimer&) {
        timerFired = true;
        RunLoop::main().stop();
    });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    RunLoop::main().runUntil(Date::now().dateByAddingTimeInterval(5));
    return timerFired && mainQueueRan && backgroundWork == 8;
}

} // namespace

int SelfCheckCommand::run(const std::vector<std::string>& arguments) {
    std::string home;
    if (arguments.size() == 2 && arguments[0] == "--home") {
        home = arguments[1];
    } else if (!arguments.empty()) {
        std::fprintf(stderr, "usage: kestrinectl %.*s\n", static_cast<int>(kUsage.size()), kUsage.data());
        return kExitUsage;
    } else {
        std::string pattern = FileManager::join(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp",
                                                "kestrine-selfcheck-XXXXXX");
        // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
        if (!::mkdtemp(pattern.data())) {
            std::perror("kestrinectl selfcheck: cannot make a temporary home");
            return kExitFailure;
        }
        home = pattern;
    }
    FileManager::setHomeDirectory(home);

    const Check checks[] = {
        {"property lists round-trip, binary and XML", propertyListsRoundTrip},
        {"a preference survives a restart", preferencesSurviveARestart},
        {"in-process and system-wide notifications are delivered", notificationsAreDelivered},
        {"log format strings render", logLinesFormat},
        {"run loop, timers and queues run on the real clock", runLoopAndQueuesRunOnTheRealClock},
    };
    int passed = 0;
    int failed = 0;
    for (const auto& check : checks) {
        bool ok = false;
        // An exception leaves ok false, so it counts as a failure and the remaining checks still
        // run.
        try {
            ok = check.passes();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "  %s: %s\n", check.name, e.what());
        }
        std::printf("%-60s %s\n", check.name, ok ? "ok" : "FAILED");
        ok ? ++passed : ++failed;
    }
    // Only the folder made above is deleted; one given with --home stays.
    if (arguments.empty()) {
        FileManager::removeItem(home);
    }
    std::printf("platform self-check: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : kExitFailure;
}
