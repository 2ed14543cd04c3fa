#pragma once

#include "settings/KSUISettingsSubclass.h"

#include "graphics/Geometry.h"
#include "sillwork/SWTimingFunction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KWSRow;

// The timing curve of a tunable animation: one of the named curves, or a
// custom cubic Bézier curve through two control points. Its defaults do not
// follow prototyping changes (KSUISettings).
class KSAnimationCurveSettings : public KSUISettingsSubclass<KSAnimationCurveSettings, KSUISettings> {
public:
    // The values of `curve`; any other value means no timing function.
    static constexpr std::uint64_t kCurveEaseInOut = 0;
    static constexpr std::uint64_t kCurveEaseIn = 0x10000;
    static constexpr std::uint64_t kCurveEaseOut = 0x20000;
    static constexpr std::uint64_t kCurveLinear = 0x30000;
    static constexpr std::uint64_t kCurveCustom = 0x60000;

    Setting<std::uint64_t> curve{this, "curve"};
    // The control points of the custom curve.
    Setting<Point> controlPoint1{this, "controlPoint1"};
    Setting<Point> controlPoint2{this, "controlPoint2"};

    void setDefaultValues() override;

    // The timing function `curve` names; nothing for a value that names none.
    std::optional<SWTimingFunction> timingFunction() const;

    // "Animation Curve": the curve rows in one untitled section.
    static std::shared_ptr<KWSModule> settingsControllerModule();

    // A point in the toolkit's string form, "{x, y}", and back; nothing for a
    // text that is not one.
    static std::string stringFromPoint(const Point& point);
    static std::optional<Point> pointFromString(const std::string& text);
    // A rectangle in the toolkit's string form, "{{x, y}, {width, height}}",
    // and back (none for any other text).
    static std::string stringFromRect(const Rect& rect);
    static std::optional<Rect> rectFromString(const std::string& text);

protected:
    // The rows that edit the curve ("Curve", "Control Point 1", "Control Point
    // 2"), bound below `keyPath` when one is given, so that the module of a
    // class holding curve settings as a child can show them.
    static std::vector<std::shared_ptr<KWSRow>>
    _rowsRelativeToKeyPath(const std::optional<std::string>& keyPath);

    friend class KSAnimationCurveSettingsTestApi;
};
