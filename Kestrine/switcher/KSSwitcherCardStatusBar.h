#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>

class KSApplication;
class KSFakeStatusBarView;

// The status bar a switcher card draws over an application's picture or
// live view, so that the card turns into the running application seamlessly.
namespace KSSwitcherCardStatusBar {

// How long the bar takes to fade in or out.
inline constexpr double kFadeDuration = 0.25;

// A bar in the application's effective style, drawing its items when
// `drawsItems` (over a picture that carries the application's own bar it only
// keeps the bar's place); none while the switcher is simplified without status
// bars or the application's bar is hidden in its current orientation, nor,
// when `allowDoubleHeight` is false, for a double-height style.
std::shared_ptr<KSFakeStatusBarView> makeForApplication(const KSApplication& application, bool allowDoubleHeight,
                                                        bool drawsItems);
// The bar's frame at the top of `base`: as high as its style is in
// `orientation`, and above `base` for an application with the legacy bar.
Rect frameInRect(const KSFakeStatusBarView& bar, const KSApplication& application, const Rect& base,
                 TKInterfaceOrientation orientation);
// Fades the bar to `alpha` over `duration`, or sets it at once for 0.
void setAlpha(const std::shared_ptr<KSFakeStatusBarView>& bar, double alpha, double duration);

} // namespace KSSwitcherCardStatusBar
