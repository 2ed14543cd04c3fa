#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

// How a settings property of type T is read and written as a Value, for
// key-value access and archives. decode() answers nothing when the value does
// not fit the type, so a wrong type is refused rather than guessed at.
//
// Numbers convert among themselves the way a number typed into an editing row
// or read from an older archive expects: booleans and integers and reals are
// all numbers, a real stored into an integer is truncated, and an integer out
// of a narrower type's range is clamped to it. A point is an array [x, y],
// a rectangle an array [x, y, width, height].
// Other types have no coding, so declaring a property of one does not compile.
template <class T> struct TKSettingsValueCoding;

template <> struct TKSettingsValueCoding<bool> {
    static Value encode(bool value) { return Value(value); }
    static std::optional<bool> decode(const Value& value) {
        if (value.isBoolean() || value.isNumber()) {
            return value.boolValue();
        }
        return std::nullopt;
    }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct TKSettingsValueCoding<T> {
    static Value encode(T value) {
        if constexpr (std::is_signed_v<T>) {
            return Value(static_cast<long long>(value));
        } else {
            return Value(static_cast<unsigned long long>(value));
        }
    }
    static std::optional<T> decode(const Value& value) {
        if (!(value.isBoolean() || value.isNumber()) || std::isnan(value.doubleValue())) {
            return std::nullopt;
        }
        if constexpr (std::is_signed_v<T>) {
            return static_cast<T>(std::clamp<std::int64_t>(
                value.integerValue(), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else {
            return static_cast<T>(
                std::min<std::uint64_t>(value.unsignedIntegerValue(), std::numeric_limits<T>::max()));
        }
    }
};

// Enumerations are stored as their integer values.
template <class T>
requires std::is_enum_v<T>
struct TKSettingsValueCoding<T> {
    using Integer = TKSettingsValueCoding<std::underlying_type_t<T>>;
    static Value encode(T value) { return Integer::encode(static_cast<std::underlying_type_t<T>>(value)); }
    static std::optional<T> decode(const Value& value) {
        auto integer = Integer::decode(value);
        return integer ? std::optional<T>(static_cast<T>(*integer)) : std::nullopt;
    }
};

template <std::floating_point T> struct TKSettingsValueCoding<T> {
    static Value encode(T value) { return Value(static_cast<double>(value)); }
    static std::optional<T> decode(const Value& value) {
        if (value.isBoolean() || value.isNumber()) {
            return static_cast<T>(value.doubleValue());
        }
        return std::nullopt;
    }
};

template <> struct TKSettingsValueCoding<std::string> {
    static Value encode(const std::string& value) { return Value(value); }
    static std::optional<std::string> decode(const Value& value) { return value.asString(); }
};

// A Value property takes any value as it is.
template <> struct TKSettingsValueCoding<Value> {
    static Value encode(const Value& value) { return value; }
    static std::optional<Value> decode(const Value& value) { return value; }
};

template <> struct TKSettingsValueCoding<Point> {
    static Value encode(const Point& point) { return Value::array({point.x, point.y}); }
    static std::optional<Point> decode(const Value& value) {
        if (!value.isArray() || value.count() != 2 || !value[0].isNumber() || !value[1].isNumber()) {
            return std::nullopt;
        }
        return Point{value[0].doubleValue(), value[1].doubleValue()};
    }
};

template <> struct TKSettingsValueCoding<Rect> {
    static Value encode(const Rect& rect) {
        return Value::array({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
    }
    static std::optional<Rect> decode(const Value& value) {
        if (!value.isArray() || value.count() != 4) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (!value[i].isNumber()) {
                return std::nullopt;
            }
        }
        return Rect::make(value[0].doubleValue(), value[1].doubleValue(), value[2].doubleValue(),
                          value[3].doubleValue());
    }
};
