#pragma once

#include <cstdint>
#include <memory>

class TKImage;
class TKPixelSurface;
class TKScreen;
class TKWindow;

// Bits of the conversion options of KSCreateImageFromPixelSurface.
inline constexpr std::uint32_t KSImageConversionOptionOpaque = 1;

// The name of the device capability that says whether the hardware pixel
// scaler is there; a device that answers false scales on the processor.
inline constexpr const char* KSHardwarePixelTransferCapability = "hardware-pixel-transfer";

// A new surface of the source's pixel size times `factor`, each side
// truncated to whole pixels; nullptr without a source, for a factor of 0 or
// less, or for a size no surface can have. Scales on the hardware scaler
// first and draws on the processor when that cannot be set up (logged).
std::shared_ptr<TKPixelSurface> KSCreateScaledPixelSurface(const std::shared_ptr<TKPixelSurface>& source,
                                                           double factor);

// The surface's pixels as an image: `scale` of 0 or less means the screen's
// (the main screen's without one), `factor` of 0 or less means 1, and a
// factor other than 1 scales a copy first. The image shows the surface's
// own pixels (or its scaled copy's) and keeps it alive: for a surface that
// nothing draws into again (a snapshot's, a capture's). nullptr without a
// surface or when scaling fails.
std::shared_ptr<TKImage> KSCreateImageFromPixelSurface(const std::shared_ptr<TKPixelSurface>& surface,
                                                       const TKScreen* screen, std::uint32_t options,
                                                       double scale, double factor);

// What the screen shows at or below a window, within the window's frame and
// at the main screen's scale: the visible windows of its screen, back to
// front, whose level is not above the window's, the window itself left out
// unless `includeWindow`. Without a window, the whole main screen. nullptr
// when no picture of that size can be made.
std::shared_ptr<TKImage> KSCreateSnapshotImageForWindow(const std::shared_ptr<TKWindow>& window,
                                                        bool includeWindow);
// The whole main screen as an image.
std::shared_ptr<TKImage> KSCreateScreenSnapshotImage();
