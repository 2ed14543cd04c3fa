/*
 * Shows one window with a title, the product name and a coloured tile for each installed
 * application up to a limit, and logs the keys that reach the application. The class has to be
 * registered before a test boots it by name. Launching builds the window after the base class has
 * done its part. Keys come in by two routes, plain key events and physical button events, and both
 * end in the same log line, which tests can search for.
 */
#include "StandInApplication.h"

#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"

#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKClassRegistry.h"

#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKWindow.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"

#include "sillwork/SWPlatform.h"

#include "foundation/Logger.h"

#include <cstdint>
#include <mutex>

namespace {

constexpr double kTileSide = 60;
constexpr double kTileGap = 24;
constexpr int kColumns = 4;
// Twenty-four tiles in four columns make six rows, the last of which ends at 160 + 5 * 84 + 60 =
// 640.
constexpr int kMostTiles = 24;
constexpr double kTilesTop = 160;

// A colour of its own for each bundle identifier, the same in every run.
std::shared_ptr<const TKColor> colourForBundleIdentifier(std::string_view identifier) {
    // This is the 32-bit FNV-1a hash, written out because std::hash does not promise the same
    // value from one run to the next.
    std::uint32_t hash = 2166136261u;
    for (char c : identifier) {
        // Without the cast, a negative char would be sign-extended and change the upper bits, so
        // the colour would depend on whether the platform's char is signed.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    const auto channel = [hash](int shift) {
        // Maps a byte to the range 0.3 to 0.9, so no tile is fully black or white: 0 gives 0.3, 51
        // gives 0.42 and 255 gives 0.9.
        return 0.3 + 0.6 * static_cast<double>((hash >> shift) & 0xff) / 255.0;
    };
    return TKColor::withRedGreenBlueAlpha(channel(0), channel(8), channel(16), 1);
}

std::shared_ptr<TKLabel> labelWithTextFrameSize(const std::string& text, const Rect& frame,
                                                double pointSize) {
    auto label = std::make_shared<TKLabel>(frame);
    label->setText(text);
    label->setFont(TKFont::boldSystemFontOfSize(pointSize));
    label->setTextColor(TKColor::whiteColor());
    label->setTextAlignment(TKTextAlignment::Center);
    return label;
}

void logKey(const std::shared_ptr<const RWSHIDEvent>& event) {
    // An event that names no display adds nothing, so its line ends after the source.
    const std::string display =
        event->displayIdentifier().empty() ? std::string() : " on display " + event->displayIdentifier();
    WKLogSystemApp().log(
        "The stand-in application got the key page 0x%x usage 0x%x %{public}@ from source %d%{public}@",
        event->usagePage(), event->usage(), event->isDown() ? "down" : "up", event->source(), display);
}

} // namespace

void StandInApplication::registerClass() {
    static std::once_flag once;
    // The fixture calls this before every test, and only the first call in the process registers
    // the class.
    std::call_once(once, [] {
        WKClassRegistry::programRegistry().registerApplicationClassNamed<StandInApplication>(
            std::string(kClassName));
    });
}

void StandInApplication::applicationDidFinishLaunching(const std::shared_ptr<WKSystemApp>& application) {
    WKSystemApp::applicationDidFinishLaunching(application);
    _window = std::make_shared<TKWindow>();
    _window->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.10, 0.14, 0.22, 1));
    const double width = _window->bounds().size.width;
    _window->addSubview(labelWithTextFrameSize("Kestrine", {{0, 60}, {width, 40}}, 30));
    _window->addSubview(labelWithTextFrameSize(SWPlatform::sharedInstance()->localizedProductName(),
                                               {{0, 104}, {width, 24}}, 16));

    // There is one gap fewer than there are columns: 4 * 60 + 3 * 24 = 312. In a window 375 wide
    // that leaves a margin of 31.5 on each side.
    const double rowWidth = kColumns * kTileSide + (kColumns - 1) * kTileGap;
    const double left = (width - rowWidth) / 2;
    int index = 0;
    for (const auto& info : WKApplicationLibrary::sharedInstance()->allInstalledApplications()) {
        if (index == kMostTiles) {
            break;
        }
        // Tiles fill a row from the left before starting the next: index 5 falls in row 1, column
        // 1, at left + 84 and 160 + 84 = 244.
        const int row = index / kColumns;
        const int column = index % kColumns;
        auto tile = std::make_shared<TKView>(
            Rect{{left + column * (kTileSide + kTileGap), kTilesTop + row * (kTileSide + kTileGap)},
                 {kTileSide, kTileSide}});
        tile->setBackgroundColor(colourForBundleIdentifier(info->bundleIdentifier()));
        tile->layer()->setCornerRadius(14);
        _window->addSubview(tile);
        // Raised only after a tile is added, so after the loop it is also the number of tiles
        // shown, which the log line reports.
        ++index;
    }
    _window->makeKeyAndVisible();
    WKLogSystemApp().log("The stand-in application shows its window with %d application tiles", index);
}

void StandInApplication::_handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    // The base class is not called, so this route ends with the log line.
    logKey(event);
}

bool StandInApplication::_handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) {
    // An event with no key event behind it is not logged, but it still goes to the base class,
    // whose answer is returned in either case.
    if (std::shared_ptr<const RWSHIDEvent> key = RWSHIDEventForPhysicalButtonEvent(event)) {
        logKey(key);
    }
    return WKSystemApp::_handlePhysicalButtonEvent(event);
}
