#include "ControlSession.h"
#include "ProgramRun.h"
#include "RunningKestrine.h"
#include "VirtualDesktop.h"

#include "harness/TestEnvironment.h"

#include "graphics/PNGCodec.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// Room for the phone's display at its own scale, 750 x 1334 pixels, and the car display's beside it.
constexpr int kDesktopWidth = 2400;
constexpr int kDesktopHeight = 1400;
constexpr double kWindowSeconds = 120;
constexpr const char* kMainWindowTitle = "Kestrine Handra: ";
constexpr const char* kCarWindowTitle = "Kestrine car-1: ";

std::string kestrineErrors() {
    auto bytes = FileManager::readFile(FileManager::join(TestEnvironment::home(), "kestrine-stderr.txt"),
                                       StoredFileKind::Other);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

std::string bodyOf(const std::optional<ControlSession::Reply>& reply) {
    std::string text;
    for (const std::string& line : reply ? reply->body : std::vector<std::string>{}) {
        text += line + "\n";
    }
    return text + (reply ? reply->status : "(no reply)");
}

// The centre of the icon's frame in the dump of the icons, in points.
std::optional<std::pair<double, double>> iconCentre(const ControlSession::Reply& icons,
                                                    const std::string& bundleIdentifier) {
    for (const std::string& line : icons.body) {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        const std::size_t frame = line.find(" frame ");
        if (line.starts_with(bundleIdentifier + " ") && frame != std::string::npos &&
            std::sscanf(line.c_str() + frame, " frame {{%lf, %lf}, {%lf, %lf}}", &x, &y, &width, &height) ==
                4) {
            return std::pair{x + width / 2, y + height / 2};
        }
    }
    return std::nullopt;
}

bool isForeground(const std::optional<ControlSession::Reply>& processes,
                  const std::string& bundleIdentifier) {
    for (const std::string& line : processes ? processes->body : std::vector<std::string>{}) {
        if (line.find(" " + bundleIdentifier + " ") != std::string::npos && line.ends_with(" foreground")) {
            return true;
        }
    }
    return false;
}

// Takes the display's screenshot and compares it with what its window shows,
// pixel for pixel; the window's pixels are kept as "<name>-window.png" in the
// test's home to look at.
void expectWindowShowsScreenshot(VirtualDesktop& desktop, const VirtualDesktop::WindowFound& window,
                                 ControlSession& control, const std::string& name,
                                 const std::string& display) {
    const std::string shot = FileManager::join(TestEnvironment::home(), name + ".png");
    const std::optional<ControlSession::Reply> reply =
        control.send("screenshot " + shot + " --display " + display);
    ASSERT_TRUE(reply && reply->isOk()) << bodyOf(reply);
    const auto bytes = FileManager::readFile(shot, StoredFileKind::Other);
    ASSERT_TRUE(bytes);
    auto decoded = PNGCodec::decode(*bytes);
    ASSERT_TRUE(std::holds_alternative<PNGCodec::DecodedImage>(decoded));
    const TKPixelBuffer& expected = std::get<PNGCodec::DecodedImage>(decoded).pixels;

    const std::vector<std::uint32_t> shown = desktop.pixels(window);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height));
    TKPixelBuffer seen(window.width, window.height);
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const std::uint32_t pixel = shown[static_cast<std::size_t>(y) * window.width + x];
            seen.setPixelAt(x, y,
                            {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel), 255});
        }
    }
    if (auto encoded = PNGCodec::encode(seen, false); std::holds_alternative<PNGCodec::Bytes>(encoded)) {
        FileManager::writeAtomically(FileManager::join(TestEnvironment::home(), name + "-window.png"),
                                     std::get<PNGCodec::Bytes>(encoded));
    }
    ASSERT_EQ(window.width, expected.width());
    ASSERT_EQ(window.height, expected.height());
    long differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const TKPixel want = expected.pixelAt(x, y);
            const TKPixel got = seen.pixelAt(x, y);
            differing += want.red != got.red || want.green != got.green || want.blue != got.blue;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the " << name << " window differ from its screenshot";
}

class WindowTests : public ::testing::Test {
protected:
    // The device has been set up: it starts on its lock screen, which a
    // press of the home button opens on the home screen.
    void SetUp() override {
        ASSERT_FALSE(desktop.failure()) << *desktop.failure();
        ::setenv("DISPLAY", desktop.displayName().c_str(), 1);
        ASSERT_TRUE(markKestrineHomeSetUp());
    }

    VirtualDesktop desktop{kDesktopWidth, kDesktopHeight};
};

} // namespace

TEST_F(WindowTests, TheWindowShowsTheDisplaysAndItsClicksAreTouches) {
    RunningKestrine kestrine({"--virtual-time", "--window", "--home", kestrineHome()});
    ASSERT_TRUE(kestrine.waitUntilReady()) << kestrineErrors();
    ControlSession control(kestrineHome());
    ASSERT_TRUE(control.isConnected());
    const std::optional<VirtualDesktop::WindowFound> window =
        desktop.waitForWindow(kMainWindowTitle, kWindowSeconds);
    ASSERT_TRUE(window) << kestrineErrors();
    // Sharp: a pixel of the desktop for each of the display's.
    EXPECT_EQ(window->width, 750);
    EXPECT_EQ(window->height, 1334);

    ASSERT_TRUE(control.send("press home")->isOk());
    ASSERT_TRUE(control.send("advance 2")->isOk());
    const std::optional<ControlSession::Reply> icons = control.send("dump icons");
    ASSERT_TRUE(icons);
    const auto centre = iconCentre(*icons, "com.orvane.vidlink");
    ASSERT_TRUE(centre) << bodyOf(icons);
    desktop.click(*window, static_cast<int>(centre->first * 2), static_cast<int>(centre->second * 2));
    // The click reaches the program as the desktop passes it on; the clock then plays the launch.
    bool launched = false;
    for (int step = 0; step < 20 && !launched; ++step) {
        ASSERT_TRUE(control.send("advance 0.5"));
        launched = isForeground(control.send("dump processes"), "com.orvane.vidlink");
    }
    EXPECT_TRUE(launched) << bodyOf(control.send("dump processes"));
    expectWindowShowsScreenshot(desktop, *window, control, "main", "main");

    // The car display has a window of its own while it is attached.
    ASSERT_TRUE(control.send("attach car")->isOk());
    ASSERT_TRUE(control.send("advance 1")->isOk());
    const std::optional<VirtualDesktop::WindowFound> car =
        desktop.waitForWindow(kCarWindowTitle, kWindowSeconds);
    ASSERT_TRUE(car) << kestrineErrors();
    EXPECT_EQ(car->width, 800);
    EXPECT_EQ(car->height, 480);
    expectWindowShowsScreenshot(desktop, *car, control, "car", "car");
    ASSERT_TRUE(control.send("detach car")->isOk());
    EXPECT_TRUE(desktop.waitUntilNoWindow(kCarWindowTitle, kWindowSeconds));
    EXPECT_TRUE(desktop.waitForWindow(kMainWindowTitle, 0));
}

TEST_F(WindowTests, OnTheRealClockTheWindowWorksBesideTheControlChannelAndClosingItEndsTheProgram) {
    RunningKestrine kestrine({"--window", "--home", kestrineHome()});
    ASSERT_TRUE(kestrine.waitUntilReady()) << kestrineErrors();
    ControlSession control(kestrineHome());
    ASSERT_TRUE(control.isConnected());
    const std::optional<VirtualDesktop::WindowFound> window =
        desktop.waitForWindow(kMainWindowTitle, kWindowSeconds);
    ASSERT_TRUE(window) << kestrineErrors();

    // On a loaded machine the real clock runs on while the shell is busy: a
    // press of the home button may last long enough to bring up the
    // assistant, or only wake the screen, which the idle timer may have
    // turned off; another press then goes on towards the home screen. The
    // click is tried each time the icons have settled.
    bool launched = false;
    for (int attempt = 0; attempt < 5 && !launched; ++attempt) {
        ASSERT_TRUE(control.send("press home")->isOk());
        // The home screen comes in from the lock screen as the clock runs:
        // its icons show while they still move, and take touches once they
        // have settled, the same frame for a second of asking.
        std::optional<std::pair<double, double>> centre;
        int unmoved = 0;
        for (int tries = 0; tries < 300 && unmoved < 10; ++tries) {
            const std::optional<ControlSession::Reply> icons = control.send("dump icons");
            ASSERT_TRUE(icons);
            const std::optional<std::pair<double, double>> now = iconCentre(*icons, "com.orvane.vidlink");
            unmoved = now && now == centre ? unmoved + 1 : 0;
            centre = now;
            desktop.waitForEvents(0.1);
        }
        ASSERT_TRUE(centre && unmoved >= 10);
        desktop.click(*window, static_cast<int>(centre->first * 2), static_cast<int>(centre->second * 2));
        for (int tries = 0; tries < 100 && !launched; ++tries) {
            launched = isForeground(control.send("dump processes"), "com.orvane.vidlink");
            desktop.waitForEvents(0.1);
        }
    }
    EXPECT_TRUE(launched) << bodyOf(control.send("dump processes")) << "\n"
                          << bodyOf(control.send("dump logs 80"));

    // Closing the window ends the program as SIGTERM does: the supervisor with the shell.
    desktop.askToClose(*window);
    const std::optional<int> status = kestrine.waitForExit(kWindowSeconds);
    ASSERT_TRUE(status) << "the program still runs";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
}
