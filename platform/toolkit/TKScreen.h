#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Posted on the default notification centre, with the screen as object and no
// user info, once a screen has been removed from the screens.
inline constexpr std::string_view TKScreenDidDisconnectNotification = "TKScreenDidDisconnectNotification";
// Posted, with the screen as object, when a screen's display changes its mode.
inline constexpr std::string_view TKScreenModeDidChangeNotification = "TKScreenModeDidChangeNotification";

// The kind of device the interface is laid out for.
enum class TKUserInterfaceIdiom { Unspecified = -1, Phone = 0, Pad = 1 };

// A display the application's windows show on. Its coordinate space is fixed
// in portrait with the origin at the top left; windows sit in it.
//
// The screens are set up by the simulated device from its profile; until then
// the main screen is a 375 x 667 point phone screen at scale 2. The list is a
// singleton of the registry, so each test starts from that default. Changes
// are main-thread only.
class TKScreen final : public Object {
public:
    // The bounds' size in points (portrait), the native bounds' size in pixels
    // and `scale` pixels per point. Sizes must not be negative and the scale
    // must be positive and finite.
    TKScreen(const Size& size, const Size& nativeSize, double scale, TKUserInterfaceIdiom idiom);
    // A screen whose native bounds are its bounds times the scale.
    static std::shared_ptr<TKScreen> withSizeScaleIdiom(const Size& size, double scale,
                                                        TKUserInterfaceIdiom idiom);

    static std::shared_ptr<TKScreen> mainScreen();
    // The main screen first, then the others in the order they were added.
    static std::vector<std::shared_ptr<TKScreen>> screens();
    // Replaces the main screen (windows already on the old one stay there).
    static void setMainScreen(std::shared_ptr<TKScreen> screen);
    // Another screen (an external display); adding one already there does nothing.
    static void addScreen(std::shared_ptr<TKScreen> screen);
    // Removes a screen other than the main one, then posts
    // TKScreenDidDisconnectNotification; removing the main screen, or a screen
    // that is not there, is refused with a log line.
    static void removeScreen(const std::shared_ptr<TKScreen>& screen);

    Rect bounds() const { return {{0, 0}, _size}; }
    Rect nativeBounds() const { return {{0, 0}, _nativeSize}; }
    double scale() const { return _scale; }
    TKUserInterfaceIdiom userInterfaceIdiom() const { return _idiom; }

    // "<TKScreen: 0x...; bounds = {{0, 0}, {375, 667}}; scale = 2; idiom = phone>"
    std::string description() const override;

private:
    Size _size;
    Size _nativeSize;
    double _scale;
    TKUserInterfaceIdiom _idiom;
};
