// Notifications as they pile up: the cost of one post when many are already
// listed, and the resident memory once a notification centre of 500 has been
// shown.
//
// The lists keep what is posted for as long as the process runs (each
// benchmark leaves the count it reached), so bench/run runs these in
// processes of their own, apart from the others.

#include "BenchShell.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"

#include "tidings/TDBulletinServer.h"

#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include "dispatch/RunLoop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The bulletins posted so far, oldest first.
std::vector<std::string>& posted() {
    static std::vector<std::string> identifiers;
    return identifiers;
}

// Posts one notification as `kestrinectl post bulletin` does; its identifier
// joins posted().
void postBulletin(BenchShell& shell) {
    const std::string line = "post bulletin com.orvane.messages \"Ann Lee " + std::to_string(posted().size()) +
                             "\" \"See you at noon\"";
    const ControlReply reply = shell.run(line);
    char identifier[128] = {};
    if (!reply.isOk() || std::sscanf(reply.text().c_str(), "posted bulletin %127s", identifier) != 1) {
        std::fprintf(stderr, "ks_bench: %s: %s\n", line.c_str(), reply.wireText().c_str());
        std::_Exit(1);
    }
    posted().emplace_back(identifier);
}

double residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

// Posts or withdraws until `count` notifications are listed.
void listNotifications(BenchShell& shell, std::size_t count) {
    while (posted().size() < count) {
        postBulletin(shell);
    }
    while (posted().size() > count) {
        TDBulletinServer::sharedInstance()->withdrawBulletinWithID(posted().back());
        posted().pop_back();
    }
    shell.mustRun("advance 1");
}

// The post of one notification on the lit lock screen while as many as the
// argument less one are listed (each iteration's post is withdrawn again, not
// timed): the command, from its line to its reply, as the program runs it.
void BM_PostNotification(benchmark::State& state) {
    BenchShell& shell = BenchShell::shared();
    shell.mustRun("press lock");
    shell.mustRun("advance 2");
    // A press of home lights the lock screen, which stays lit: the auto-lock is set aside.
    shell.mustRun("press home");
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(true, "ks_bench");
    const auto listed = static_cast<std::size_t>(state.range(0) - 1);
    listNotifications(shell, listed);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        postBulletin(shell);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        listNotifications(shell, listed);
    }
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(false, "ks_bench");
}
BENCHMARK(BM_PostNotification)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime();

// The notification centre pulled down on the home screen over 500
// notifications and drawn: the resident memory of the process then.
void BM_NotificationCentreOf500(benchmark::State& state) {
    BenchShell& shell = BenchShell::shared();
    listNotifications(shell, 500);
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    const auto middle = std::to_string(screen->bounds().midX());
    double shown = 0;
    for (auto _ : state) {
        shell.mustRun("press home");
        shell.mustRun("advance 2");
        shell.mustRun("press home");
        shell.mustRun("advance 2");
        shell.mustRun("swipe " + middle + " 1 " + middle + " 400 --duration 0.3");
        shell.mustRun("advance 3");
        benchmark::DoNotOptimize(TKRenderer::surfaceWithScreenScale(screen, screen->scale()));
        shown = residentBytes();
        shell.mustRun("press home");
        shell.mustRun("advance 2");
    }
    state.counters["rss_MB"] = benchmark::Counter(shown / 1e6);
}
BENCHMARK(BM_NotificationCentreOf500)->Iterations(1);

} // namespace
