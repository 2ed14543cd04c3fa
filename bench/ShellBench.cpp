// The booted shell as its user sees it: a frame of the home screen at every
// layout, the `screenshot` command, the lock screen lit with nothing due, and
// a tap on an icon to the live application and home again.
//
// The shell is booted once per run of ks_bench (BenchShell), on the device of
// its --device and --applications options: bench/run runs the phone with its
// own applications, the phone with 100 (a full first page of 24 icons) and
// the tablet.

#include "BenchShell.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"

#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/FileManager.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

double processSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The page faults of the calling thread so far: each is a page of memory
// touched for the first time since the allocator took it from the system.
long threadPageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The orientation of each layout's argument.
constexpr const char* kOrientations[] = {"portrait", "landscape-left"};

// Runs `frames` with the home screen shown in the orientation of the
// argument, its first picture already drawn, and turns it upright again.
void withHomeScreenTurned(benchmark::State& state, const std::function<void(const std::shared_ptr<TKScreen>&)>& frames) {
    BenchShell& shell = BenchShell::shared();
    shell.showHomeScreen();
    shell.mustRun(std::string("rotate ") + kOrientations[state.range(0)]);
    shell.mustRun("advance 1");
    const std::shared_ptr<TKScreen> screen = BenchShell::mainScreen();
    TKRenderer::surfaceWithScreenScale(screen, screen->scale());
    frames(screen);
    shell.mustRun("rotate portrait");
    shell.mustRun("advance 1");
}

// A frame of the home screen at rest, a minute after the last (the virtual
// clock's minute is not timed): the status bar's time changes, and the hands
// of a live clock icon where the page shows one.
void BM_HomeScreenFrame(benchmark::State& state) {
    withHomeScreenTurned(state, [&](const std::shared_ptr<TKScreen>& screen) {
        for (auto _ : state) {
            state.PauseTiming();
            RunLoop::advance(60);
            state.ResumeTiming();
            benchmark::DoNotOptimize(TKRenderer::surfaceWithScreenScale(screen, screen->scale()));
        }
    });
}

// A frame of a scroll between pages: the pages move by one step of a finger
// swiping across a page in 18 frames (0.3 s), forth and back; the step and
// what the shell does with it (one turn of the main run loop) are not timed.
void BM_HomeScreenScrollFrame(benchmark::State& state) {
    withHomeScreenTurned(state, [&](const std::shared_ptr<TKScreen>& screen) {
        const std::shared_ptr<TKScrollView> pages = KSShellServices::current()
                                                        .homeScreen().iconController()
                                                        ->_rootFolderController()
                                                        ->rootFolderView()
                                                        ->scrollView();
        const Point rest = pages->contentOffset();
        const double step = pages->bounds().width() / 18;
        bool forth = true;
        for (auto _ : state) {
            state.PauseTiming();
            pages->setContentOffset({rest.x + (forth ? step : 0), rest.y});
            forth = !forth;
            RunLoop::advance(1.0 / 60);
            state.ResumeTiming();
            benchmark::DoNotOptimize(TKRenderer::surfaceWithScreenScale(screen, screen->scale()));
        }
        pages->setContentOffset(rest);
    });
}

void BM_ScreenshotCommand(benchmark::State& state) {
    BenchShell& shell = BenchShell::shared();
    shell.showHomeScreen();
    const std::string path = FileManager::join(shell.home(), "bench-screenshot.png");
    for (auto _ : state) {
        shell.mustRun("screenshot " + path);
    }
    FileManager::removeItem(path);
}

// A simulated minute with the lock screen lit and nothing else to do: the
// turns of the main run loop (each wake-up is at least one turn, which ends
// before the loop waits again) and the CPU the shell spends in that minute.
void BM_IdleLockScreenMinute(benchmark::State& state) {
    BenchShell& shell = BenchShell::shared();
    shell.showHomeScreen();
    shell.mustRun("press lock");
    shell.mustRun("advance 2");
    // A press of home lights the lock screen, which stays lit: the auto-lock is set aside.
    shell.mustRun("press home");
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(true, "ks_bench");
    // What the wake and the lock set going (fades, deferred saves, the last
    // announcements) ends within the first minute; then nothing is due.
    shell.mustRun("advance 60");
    // Each advance of the virtual clock begins with one turn of its own (what the
    // driver changed is committed); the device's own wake-ups are the turns after it.
    long turns = 0;
    bool driversTurn = false;
    const auto observer = std::make_shared<RunLoopObserver>(
        RunLoopActivity::Entry | RunLoopActivity::BeforeWaiting, true, std::numeric_limits<long>::min(),
        [&turns, &driversTurn](RunLoopObserver&, RunLoopActivities activity) {
            if (activity & RunLoopActivity::Entry) {
                driversTurn = true;
            } else if (driversTurn) {
                driversTurn = false;
            } else {
                ++turns;
            }
        });
    RunLoop::main().addObserverForMode(observer, RunLoopMode::Common);
    long minutes = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double start = processSeconds();
        RunLoop::advance(60);
        cpu += processSeconds() - start;
        ++minutes;
    }
    observer->invalidate();
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(false, "ks_bench");
    state.counters["turns_per_s"] = benchmark::Counter(double(turns) / double(minutes * 60));
    state.counters["cpu_ms_per_s"] = benchmark::Counter(cpu * 1000 / double(minutes * 60));
}

// A tap on an icon, the application live for a second, the home button and
// the home screen again: the CPU of one cycle (the clock is virtual, so the
// time measured is the work done).
void BM_TapIconLiveApplicationHome(benchmark::State& state) {
    BenchShell& shell = BenchShell::shared();
    shell.showHomeScreen();
    const std::vector<std::string> taps = shell.applicationIconTaps();
    if (taps.empty()) {
        state.SkipWithError("no application icon on the home screen");
        return;
    }
    const double processStart = processSeconds();
    const long faultsStart = threadPageFaults();
    for (auto _ : state) {
        shell.launchAndGoHome(taps.front());
    }
    // With what the main thread hands to other threads (the snapshots' files).
    state.counters["process_cpu_ms"] =
        benchmark::Counter((processSeconds() - processStart) * 1000 / double(state.iterations()));
    // The main thread's alone: they move little with the machine's load.
    state.counters["page_faults"] =
        benchmark::Counter(double(threadPageFaults() - faultsStart) / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_HomeScreenFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScreenScrollFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleLockScreenMinute)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapIconLiveApplicationHome)->Unit(benchmark::kMillisecond);
