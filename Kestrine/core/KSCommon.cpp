#include "core/KSCommon.h"

#include "core/KSLog.h"
#include "core/Kestrine.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchOnce.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/SignalSource.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "icons/KSIconImageFormat.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineuiservices/KSUICommon.h"
#include "rearward/RWSProximitySensor.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewController.h"
#include "welkin/WKSystemApp.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

constexpr double kUninitializedScreenScale = -1.0;

// The process-wide values. They live in a registry singleton so that each
// test starts from a process that has not been initialized.
struct KSCommonState {
    bool initialized = false;
    double screenScale = kUninitializedScreenScale;
    bool proximityIsActive = false;
    int proximityToken = 0;
    // Dropping a source ends its watch.
    std::vector<std::shared_ptr<SignalSource>> signalSources;

    DispatchOnce libraryDirectoryOnce;
    std::string libraryDirectoryPath;

    ~KSCommonState() {
        if (auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
            center->cancel(proximityToken);
        }
    }
};

std::shared_ptr<KSCommonState> commonState() {
    return SharedInstance<KSCommonState>::get([] { return std::make_shared<KSCommonState>(); });
}

void proximityStateChanged(const std::weak_ptr<KSCommonState>& weakState, int token) {
    auto state = weakState.lock();
    if (!state) {
        return;
    }
    const std::uint64_t proximityState = SystemNotificationCenter::sharedInstance()->getState(token);
    const bool near = proximityState != 0;
    KSLogCommon().info("Prox state changed: %@", near ? "TRUE" : "FALSE");
    state->proximityIsActive = near;
    NotificationCenter::defaultCenter()->post(std::string(KSProximityDidChangeNotification), nullptr,
                                              Value{{std::string(kKSNotificationKeyState), proximityState}});
}

void observeProximity(const std::shared_ptr<KSCommonState>& state) {
    std::weak_ptr<KSCommonState> weakState = state;
    state->proximityToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(kRWSHIDServicesProximityChangedNotification), DispatchQueue::main(),
        [weakState](int token) { proximityStateChanged(weakState, token); });
}

// The default action of both signals is to end the process; they are ignored
// instead, and the sources hand each delivery to the application object.
void watchSignals(KSCommonState& state) {
    for (int signalNumber : {SIGUSR1, SIGUSR2}) {
        std::signal(signalNumber, SIG_IGN);
        state.signalSources.push_back(SignalSource::withSignal(signalNumber, [](int delivered) {
            if (auto application = KSApp()) {
                application->handleSignal(delivered);
            }
        }));
    }
}

} // namespace

void KSCommonInitialize() {
    KS_ASSERT_MAIN_THREAD();
    KSUICommonInitialize();
    auto shared = commonState();
    KSCommonState& state = *shared;
    if (state.initialized) {
        return;
    }
    state.initialized = true;
    KSSetApp(std::dynamic_pointer_cast<Kestrine>(WKSystemApp::sharedApplication()));
    state.screenScale = TKScreen::mainScreen()->scale();
    observeProximity(shared);
    watchSignals(state);
}

bool KSScreenScaleIsKnown() { return commonState()->screenScale != kUninitializedScreenScale; }

double KSScreenScale() {
    const double scale = commonState()->screenScale;
    if (scale == kUninitializedScreenScale) {
        RaiseInternalInconsistencyIn("Reading screen scale static before it has been initialized",
                                     "KSScreenScale");
    }
    return scale;
}

Point KSScaledPoint(const Point& point) {
    const double scale = KSScreenScale();
    return {point.x * scale, point.y * scale};
}

Size KSScaledSize(const Size& size) {
    const double scale = KSScreenScale();
    return {size.width * scale, size.height * scale};
}

std::string KSScaleSuffixForScale(double scale) {
    if (scale > 1.0 && scale <= 3.0) {
        return fmt::format("@{}x", std::lround(scale));
    }
    return "";
}

Rect KSMainScreenBoundsForOrientation(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationTransform(orientation).applyToRect(TKScreen::mainScreen()->bounds());
}

void KSSetShouldRasterizeLayer(const std::shared_ptr<TKLayer>& layer, bool shouldRasterize) {
    const double scale = KSScreenScale();
    if (!layer) {
        return;
    }
    layer->setRasterizationScale(scale);
    layer->setShouldRasterize(shouldRasterize);
}

long KSGraphicsQuality() {
    return KSUIGraphicsQuality();
}

long KSHomeScreenStatusBarStyle() {
    constexpr long kHomeScreenStatusBarStyle = 303;
    return kHomeScreenStatusBarStyle;
}

unsigned long KSMainScreenPitch() {
    return DeviceInfo::capabilityAnswer("main-screen-pitch").unsignedIntegerValue();
}

unsigned long KSEstimatedMainScreenPitch() {
    constexpr double kTabletPointsPerInch = 132.0;
    constexpr double kPhonePointsPerInch = 163.0;
    const double pointsPerInch = KSDeviceIsTablet() ? kTabletPointsPerInch : kPhonePointsPerInch;
    return static_cast<unsigned long>(KSScreenScale() * pointsPerInch);
}

bool KSProximityIsActive() {
    return commonState()->proximityIsActive;
}

std::string KSLibraryDirectoryPath() {
    auto state = commonState();
    state->libraryDirectoryOnce.perform([&] {
        state->libraryDirectoryPath = FileManager::join(FileManager::libraryDirectory(), "Kestrine");
        // A folder that cannot be made shows itself when its files are written.
        FileManager::createDirectory(state->libraryDirectoryPath);
    });
    return state->libraryDirectoryPath;
}

EdgeInsets KSEdgeInsetsNegate(const EdgeInsets& insets) {
    return {-insets.top, -insets.left, -insets.bottom, -insets.right};
}

std::shared_ptr<TKImage> KSCenterStretchableImage(const std::shared_ptr<const TKImage>& image) {
    if (!image) {
        return nullptr;
    }
    // An image under a point on a side (one pixel at scale 2) would get
    // negative caps there; it stretches whole instead.
    auto cap = [](double side) {
        return std::max(0.0f, std::floor((static_cast<float>(side) - 1.0f) / 2.0f));
    };
    const Size size = image->size();
    const float vertical = cap(size.height);
    const float horizontal = cap(size.width);
    return image->resizableImageWithCapInsets({vertical, horizontal, vertical, horizontal});
}

std::shared_ptr<const TKColor> KSComposedColor(const std::shared_ptr<const TKColor>& top,
                                               const std::shared_ptr<const TKColor>& bottom,
                                               TKBlendMode blendMode) {
    if (blendMode != TKBlendMode::Normal) {
        RaiseInternalInconsistencyIn(
            fmt::format("KSComposedColor does not support blend mode {}. But you can add it!",
                        static_cast<int>(blendMode)),
            "KSComposedColor");
    }
    const auto clear = TKColor::clearColor();
    // Clear over clear (both alphas 0) comes out as transparent black rather
    // than a division by zero.
    return (top ? *top : *clear).colorByCompositingOverColor(bottom ? *bottom : *clear);
}

bool KSStringsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a == b;
}

bool KSObjectsEqual(const std::shared_ptr<const Object>& a, const std::shared_ptr<const Object>& b) {
    return ObjectsEqual(a, b);
}

bool KSBoolEquals(bool a, bool b) {
    return a == b;
}

bool KSReturnNo() {
    return false;
}

std::optional<std::string> KSGestureRecognizerStateDescription(TKGestureRecognizerState state) {
    switch (state) {
    case TKGestureRecognizerState::Possible:
        return "Possible";
    case TKGestureRecognizerState::Began:
        return "Began";
    case TKGestureRecognizerState::Changed:
        return "Changed";
    case TKGestureRecognizerState::Ended:
        return "Ended";
    case TKGestureRecognizerState::Cancelled:
        return "Cancelled";
    case TKGestureRecognizerState::Failed:
        return "Failed";
    }
    return std::nullopt;
}

std::string KSAppearStateDescription(TKViewControllerAppearState state) {
    switch (state) {
    case TKViewControllerAppearState::Disappeared:
        return "Disappeared";
    case TKViewControllerAppearState::Appearing:
        return "Appearing";
    case TKViewControllerAppearState::Appeared:
        return "Appeared";
    case TKViewControllerAppearState::Disappearing:
        return "Disappearing";
    }
    return "[Invalid]";
}
