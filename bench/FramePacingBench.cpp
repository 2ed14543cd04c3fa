// Motion at the display's rate: each motion of the shell a person sees most
// (a scroll of the home screen's pages, a launch and the zoom home, the
// switcher, a folder, the notification and control centres, a banner, the
// cover's unlock, the tablet's rotation) driven with the program's control
// commands, the main screen drawn as the device's window draws it
// (DisplayFrames at the display's rate: after each turn that committed layer
// changes, and once a 60 Hz frame while animations run, on the virtual
// clock), and the CPU of the main thread since the frame before charged to
// each frame drawn. Each motion runs for as many rounds as ks_bench's
// --motion-rounds (3 unless given), its iterations,
// what sets it up and takes it back not measured, and reports its frames:
// how many, their median, 95th percentile and worst, and the share of them
// over 8.3 ms (120 Hz) and 16.7 ms (60 Hz).
//
// bench/run runs them on the phone and on the tablet, with a single
// repetition: every round's frames are counted together.

#include "BenchShell.h"

#include "window/DisplayFrames.h"

#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

double mainThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Draws the main screen whenever the window would, from the end of each turn
// of the main run loop, and while recording keeps the CPU each frame took.
class FrameRecorder {
public:
    FrameRecorder() : _frames(DisplayFrames::Pace::DisplayRate) {
        _observer = std::make_shared<RunLoopObserver>(RunLoopActivity::BeforeWaiting, true,
                                                      DisplayFrames::kObserverOrder,
                                                      [this](RunLoopObserver&, RunLoopActivities) { _turnDidEnd(); });
        RunLoop::main().addObserverForMode(_observer, RunLoopMode::Common);
    }
    ~FrameRecorder() { _observer->invalidate(); }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Runs `motion`, keeping the frames drawn while it runs.
    void record(const std::function<void()>& motion) {
        _recording = true;
        _lastFrame = mainThreadSeconds();
        motion();
        _recording = false;
    }
    const std::vector<double>& frameSeconds() const { return _frameSeconds; }

private:
    void _turnDidEnd() {
        if (!_frames.takeFrame()) {
            return;
        }
        const std::shared_ptr<TKScreen> screen = BenchShell::mainScreen();
        benchmark::DoNotOptimize(TKRenderer::surfaceWithScreenScale(screen, screen->scale()));
        if (_recording) {
            const double now = mainThreadSeconds();
            _frameSeconds.push_back(now - _lastFrame);
            _lastFrame = now;
        }
    }

    DisplayFrames _frames;
    std::shared_ptr<RunLoopObserver> _observer;
    bool _recording = false;
    double _lastFrame = 0;
    std::vector<double> _frameSeconds;
};

// Points of the main screen, in portrait, as fractions of its size.
struct ScreenPoints {
    double width;
    double height;

    std::string at(double x, double y) const {
        return std::to_string(std::round(x * width)) + " " + std::to_string(std::round(y * height));
    }
    std::string swipe(double x1, double y1, double x2, double y2, const std::string& options = "") const {
        return "swipe " + at(x1, y1) + " " + at(x2, y2) + (options.empty() ? "" : " " + options);
    }
};

std::string touch(const BenchIcon& icon) {
    return "touch " + std::to_string(icon.x) + " " + std::to_string(icon.y);
}

// What a motion drives, found on the home screen before its first round.
struct Scene {
    ScreenPoints points;
    BenchIcon application;
    std::optional<BenchIcon> folder;
};

// A motion: what comes before each round and after it (not measured), and
// the motion itself.
struct Motion {
    const char* name;
    // The other applications a round's switcher shows, launched once before the first round.
    bool needsRecentApplications = false;
    bool needsFolder = false;
    bool tabletOnly = false;
    std::vector<std::string> (*before)(const Scene&);
    std::vector<std::string> (*motion)(const Scene&);
    std::vector<std::string> (*after)(const Scene&);
};

std::vector<std::string> nothing(const Scene&) {
    return {};
}

std::vector<std::string> intoApplication(const Scene& scene) {
    return {touch(scene.application), "advance 2"};
}

std::vector<std::string> intoSwitcher(const Scene& scene) {
    return {touch(scene.application), "advance 2", "press home --clicks 2", "advance 2"};
}

// From the switcher (or an application) to the home screen.
std::vector<std::string> outOfSwitcher(const Scene&) {
    return {"press home", "advance 2", "press home", "advance 2"};
}

std::vector<std::string> homeAgain(const Scene&) {
    return {"press home", "advance 2"};
}

const Motion kMotions[] = {
    {"home-page-scroll", false, false, false, nothing,
     [](const Scene& s) -> std::vector<std::string> {
         return {s.points.swipe(0.8, 0.5, 0.2, 0.5, "--duration 0.3"), "advance 1",
                 s.points.swipe(0.2, 0.5, 0.8, 0.5, "--duration 0.3"), "advance 1"};
     },
     nothing},
    {"launch-zoom", false, false, false, nothing,
     [](const Scene& s) -> std::vector<std::string> { return {touch(s.application), "advance 1"}; },
     [](const Scene&) -> std::vector<std::string> { return {"advance 1", "press home", "advance 2"}; }},
    {"zoom-home", false, false, false, intoApplication,
     [](const Scene&) -> std::vector<std::string> { return {"press home", "advance 1"}; },
     [](const Scene&) -> std::vector<std::string> { return {"advance 1"}; }},
    {"switcher-open", true, false, false, intoApplication,
     [](const Scene&) -> std::vector<std::string> { return {"press home --clicks 2", "advance 1.5"}; },
     outOfSwitcher},
    {"switcher-swipe", true, false, false, intoSwitcher,
     [](const Scene& s) -> std::vector<std::string> {
         return {s.points.swipe(0.27, 0.5, 0.8, 0.5, "--duration 0.5"), "advance 1.5",
                 s.points.swipe(0.8, 0.5, 0.27, 0.5, "--duration 0.5"), "advance 1.5"};
     },
     outOfSwitcher},
    {"folder-open", false, true, false, nothing,
     [](const Scene& s) -> std::vector<std::string> { return {touch(*s.folder), "advance 1"}; },
     [](const Scene& s) -> std::vector<std::string> { return {"touch " + s.points.at(0.5, 0.9), "advance 2"}; }},
    {"notification-centre-pull-down", false, false, false, nothing,
     [](const Scene& s) -> std::vector<std::string> {
         return {"swipe " + s.points.at(0.5, 0) + " " + s.points.at(0.5, 0.9), "advance 1"};
     },
     homeAgain},
    {"cover-unlock", false, false, false,
     [](const Scene&) -> std::vector<std::string> { return {"press lock", "advance 2", "press home", "advance 2"}; },
     [](const Scene&) -> std::vector<std::string> { return {"press home", "advance 1.5"}; }, nothing},
    {"control-centre", false, false, false, nothing,
     [](const Scene& s) -> std::vector<std::string> {
         return {"swipe " + s.points.at(0.5, 1) + " " + s.points.at(0.5, 0.3) + " --duration 0.4", "advance 1"};
     },
     homeAgain},
    {"banner", false, false, false, nothing,
     [](const Scene&) -> std::vector<std::string> {
         return {"post bulletin com.orvane.messages Bench \"A banner of the bench\"", "advance 8"};
     },
     nothing},
    {"tablet-rotation", false, false, true, nothing,
     [](const Scene&) -> std::vector<std::string> {
         return {"rotate landscape-left", "advance 1.5", "rotate portrait", "advance 1.5"};
     },
     nothing},
};

void runAll(BenchShell& shell, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        shell.mustRun(line);
    }
}

double percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = std::size_t(std::ceil(fraction * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void BM_Motion(benchmark::State& state, const Motion& motion) {
    BenchShell& shell = BenchShell::shared();
    const std::shared_ptr<TKScreen> screen = BenchShell::mainScreen();
    shell.showHomeScreen();
    const std::vector<BenchIcon> icons = shell.icons();
    std::vector<BenchIcon> applications;
    std::optional<BenchIcon> folder;
    for (const BenchIcon& icon : icons) {
        if (icon.identifier == "folder") {
            folder = folder ? folder : icon;
        } else if (icon.identifier.rfind("com.", 0) == 0) {
            applications.push_back(icon);
        }
    }
    if (applications.size() < 3 || (motion.needsFolder && !folder)) {
        state.SkipWithError("the home screen has not the icons the motion needs");
        return;
    }
    const Scene scene{{screen->bounds().width(), screen->bounds().height()}, applications[0], folder};
    FrameRecorder recorder;
    if (motion.needsRecentApplications) {
        for (std::size_t index = 1; index < 3; ++index) {
            runAll(shell, {touch(applications[index]), "advance 2", "press home", "advance 2"});
        }
    }
    for (auto _ : state) {
        runAll(shell, motion.before(scene));
        recorder.record([&] { runAll(shell, motion.motion(scene)); });
        runAll(shell, motion.after(scene));
    }
    std::vector<double> frames = recorder.frameSeconds();
    if (frames.empty()) {
        state.SkipWithError("no frame was drawn");
        return;
    }
    std::ranges::sort(frames);
    const auto shareOver = [&](double seconds) {
        return double(std::ranges::count_if(frames, [&](double frame) { return frame > seconds; })) /
               double(frames.size());
    };
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = percentile(frames, 0.5) * 1e3;
    state.counters["p95_ms"] = percentile(frames, 0.95) * 1e3;
    state.counters["worst_ms"] = frames.back() * 1e3;
    state.counters["over_8_3"] = shareOver(1.0 / 120);
    state.counters["over_16_7"] = shareOver(1.0 / 60);
}

} // namespace

void BenchRegisterMotions(int rounds) {
    for (const Motion& motion : kMotions) {
        if (motion.tabletOnly && BenchDevice::current().device != "tablet") {
            continue;
        }
        benchmark::RegisterBenchmark((std::string("BM_Motion/") + motion.name).c_str(),
                                     [&motion](benchmark::State& state) { BM_Motion(state, motion); })
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
    }
}
