#include "settings/KSAnimationCurveSettings.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSEditStringRow.h"
#include "knobworks/KWSModule.h"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace {

std::string keyPathBelow(const std::optional<std::string>& keyPath, const std::string& key) {
    return keyPath ? *keyPath + "." + key : key;
}

// The text field of a control point: shows the point as "{x, y}" and takes
// only a text of that form.
std::shared_ptr<KWSRow> controlPointRow(std::string title, const std::string& pointKeyPath,
                                        const std::string& curveKeyPath) {
    return KWSEditStringRow::rowWithTitleValueKeyPath(std::move(title), pointKeyPath)
        ->conditionFormat("%K == %d", {Value(curveKeyPath), Value(KSAnimationCurveSettings::kCurveCustom)})
        ->valueValidator([](const Value& value, const std::shared_ptr<TKSettings>&) -> std::optional<Value> {
            std::optional<Point> point = KSAnimationCurveSettings::pointFromString(value.stringValue(""));
            if (!point) {
                return std::nullopt;
            }
            return Value::array({point->x, point->y});
        })
        ->valueFormatter([](const Value& value, const std::shared_ptr<TKSettings>&) {
            std::optional<Point> point = TKSettingsValueCoding<Point>::decode(value);
            return point ? Value(KSAnimationCurveSettings::stringFromPoint(*point)) : value;
        });
}

// Reads one finite number from `text` at `position`, leading blanks allowed.
std::optional<double> readNumber(const std::string& text, std::size_t& position) {
    const char* start = text.c_str() + position;
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    if (end == start || !std::isfinite(number)) {
        return std::nullopt;
    }
    position += static_cast<std::size_t>(end - start);
    return number;
}

void skipBlanks(const std::string& text, std::size_t& position) {
    while (position < text.size() && text[position] == ' ') {
        ++position;
    }
}

// Skips blanks, then takes `expected`; false when it is not there.
bool readCharacter(const std::string& text, std::size_t& position, char expected) {
    skipBlanks(text, position);
    if (position >= text.size() || text[position] != expected) {
        return false;
    }
    ++position;
    return true;
}

} // namespace

void KSAnimationCurveSettings::setDefaultValues() {
    curve = kCurveEaseInOut;
    controlPoint1 = Point{0, 0};
    controlPoint2 = Point{0, 0};
}

std::optional<SWTimingFunction> KSAnimationCurveSettings::timingFunction() const {
    switch (curve()) {
    case kCurveEaseInOut:
        return SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut);
    case kCurveEaseIn:
        return SWTimingFunction::functionWithName(SWTimingFunctionName::EaseIn);
    case kCurveEaseOut:
        return SWTimingFunction::functionWithName(SWTimingFunctionName::EaseOut);
    case kCurveLinear:
        return SWTimingFunction::functionWithName(SWTimingFunctionName::Linear);
    case kCurveCustom:
        return SWTimingFunction::functionWithControlPoints(controlPoint1(), controlPoint2());
    default:
        return std::nullopt;
    }
}

std::vector<std::shared_ptr<KWSRow>>
KSAnimationCurveSettings::_rowsRelativeToKeyPath(const std::optional<std::string>& keyPath) {
    const std::string curveKeyPath = keyPathBelow(keyPath, "curve");
    return {
        KWSChoiceRow::rowWithTitleValueKeyPath("Curve", curveKeyPath)
            ->possibleValuesTitles({Value(kCurveEaseInOut), Value(kCurveEaseIn), Value(kCurveEaseOut),
                                    Value(kCurveLinear), Value(kCurveCustom)},
                                   {"Ease In/Out", "Ease In", "Ease Out", "Linear", "Custom"}),
        controlPointRow("Control Point 1", keyPathBelow(keyPath, "controlPoint1"), curveKeyPath),
        controlPointRow("Control Point 2", keyPathBelow(keyPath, "controlPoint2"), curveKeyPath),
    };
}

std::shared_ptr<KWSModule> KSAnimationCurveSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Animation Curve", {KWSModule::sectionWithRows(_rowsRelativeToKeyPath(std::nullopt))});
}

std::string KSAnimationCurveSettings::stringFromPoint(const Point& point) {
    return fmt::format("{{{:g}, {:g}}}", point.x, point.y);
}

namespace {

// Reads "{x, y}" from `text` at `position`, blanks allowed around its parts.
std::optional<Point> readPoint(const std::string& text, std::size_t& position) {
    if (!readCharacter(text, position, '{')) {
        return std::nullopt;
    }
    const std::optional<double> x = readNumber(text, position);
    if (!x || !readCharacter(text, position, ',')) {
        return std::nullopt;
    }
    const std::optional<double> y = readNumber(text, position);
    if (!y || !readCharacter(text, position, '}')) {
        return std::nullopt;
    }
    return Point{*x, *y};
}

bool atEnd(const std::string& text, std::size_t& position) {
    skipBlanks(text, position);
    return position == text.size();
}

} // namespace

std::optional<Point> KSAnimationCurveSettings::pointFromString(const std::string& text) {
    std::size_t position = 0;
    const std::optional<Point> point = readPoint(text, position);
    return point && atEnd(text, position) ? point : std::nullopt;
}

std::string KSAnimationCurveSettings::stringFromRect(const Rect& rect) {
    return fmt::format("{{{}, {}}}", stringFromPoint(rect.origin), stringFromPoint({rect.size.width, rect.size.height}));
}

std::optional<Rect> KSAnimationCurveSettings::rectFromString(const std::string& text) {
    std::size_t position = 0;
    if (!readCharacter(text, position, '{')) {
        return std::nullopt;
    }
    const std::optional<Point> origin = readPoint(text, position);
    if (!origin || !readCharacter(text, position, ',')) {
        return std::nullopt;
    }
    const std::optional<Point> size = readPoint(text, position);
    if (!size || !readCharacter(text, position, '}') || !atEnd(text, position)) {
        return std::nullopt;
    }
    return Rect::make(origin->x, origin->y, size->x, size->y);
}
