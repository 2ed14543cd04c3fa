#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "graphics/TKBlendMode.h"
#include "toolkit/TKGestureRecognizer.h"

#include <memory>
#include <optional>
#include <string>

class TKColor;
class TKImage;
class TKLayer;
enum class TKViewControllerAppearState;

// Helpers the whole shell uses, and the process-wide values behind them.

// The start-up sequence calls this first. It runs the UI library's set-up on
// every call and, once per process: sets KSApp to the shared application
// object, caches the main screen's scale, follows the event server's
// proximity state (KSProximityIsActive, KSProximityDidChangeNotification), and
// takes SIGUSR1 and SIGUSR2 from their default action (ending the process),
// handing each delivery to KSApp's handleSignal on the main queue, never in
// signal context; without an application object a delivery is dropped.
// Main thread.
void KSCommonInitialize();

// The main screen's scale as cached by KSCommonInitialize. Reading it, or the
// helpers built on it, before then is a programming error.
double KSScreenScale();
// Whether KSCommonInitialize has cached the screen scale.
bool KSScreenScaleIsKnown();
Point KSScaledPoint(const Point& point);
Size KSScaledSize(const Size& size);
// "@2x" or "@3x" for scales above 1 up to 3 (rounded to the nearest whole
// scale), else "".
std::string KSScaleSuffixForScale(double scale);
// The main screen's bounds turned into the interface orientation (the
// bounding box of the turned rect; orientations that are not valid do not turn).
Rect KSMainScreenBoundsForOrientation(TKInterfaceOrientation orientation);
// The layer rasterizes, when it does, at the main screen's scale. An absent layer is left alone.
void KSSetShouldRasterizeLayer(const std::shared_ptr<TKLayer>& layer, bool shouldRasterize);

// The UI library's graphics quality (100 full, lower for reduced).
long KSGraphicsQuality();
// The status-bar style over the home screen.
long KSHomeScreenStatusBarStyle();
// The device's own screen pitch in pixels per inch (0 when the device does not say).
unsigned long KSMainScreenPitch();
// A pitch from the scale alone: 132 points per inch on a tablet, 163 on a phone.
unsigned long KSEstimatedMainScreenPitch();

// True while the proximity sensor reports an object near.
bool KSProximityIsActive();

// "<home>/Library/Kestrine", made (with its parents) on the first call. Any thread.
std::string KSLibraryDirectoryPath();

EdgeInsets KSEdgeInsetsNegate(const EdgeInsets& insets);
// The image stretching only its middle row and column of points. Absent in, absent out.
std::shared_ptr<TKImage> KSCenterStretchableImage(const std::shared_ptr<const TKImage>& image);
// `top` composed over `bottom` (an absent colour counts as transparent black).
// Only the normal blend mode is supported; another is a programming error.
// Two fully transparent colours compose to transparent black.
std::shared_ptr<const TKColor> KSComposedColor(const std::shared_ptr<const TKColor>& top,
                                               const std::shared_ptr<const TKColor>& bottom,
                                               TKBlendMode blendMode);

// Nil-safe comparisons: two absent values are equal, an absent and a present one never.
bool KSStringsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b);
bool KSObjectsEqual(const std::shared_ptr<const Object>& a, const std::shared_ptr<const Object>& b);
bool KSBoolEquals(bool a, bool b);
// The object as a T when it is one (or a subclass), else nullptr.
template <class T, class U> std::shared_ptr<T> KSSafeCast(const std::shared_ptr<U>& object) {
    return SafeCast<T>(object);
}

// A handler that always declines.
bool KSReturnNo();

// "Possible", "Began", "Changed", "Ended", "Cancelled", "Failed"; nothing for any other value.
std::optional<std::string> KSGestureRecognizerStateDescription(TKGestureRecognizerState state);

// "Disappeared", "Appearing", "Appeared", "Disappearing"; "[Invalid]" for any other value.
std::string KSAppearStateDescription(TKViewControllerAppearState state);
