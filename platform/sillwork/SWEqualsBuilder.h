#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

// Compares a record with another object field by field. The other object must
// be a T (or derive from T), else the two are unequal; each append compares
// one field of the receiver with its counterpart in the other object, given
// by a member pointer or a function of `const T&`, and the first difference
// settles the answer: later counterparts are not even asked.
//
//   return SWEqualsBuilder<KSAppStatusBarSettings>(&object)
//       .appendDoubleCounterpart(alpha(), &KSAppStatusBarSettings::alpha)
//       .appendUnsignedIntegerCounterpart(style(), &KSAppStatusBarSettings::style)
//       .appendObjectCounterpart(legibilitySettings(), &KSAppStatusBarSettings::legibilitySettings)
//       .isEqual();
//
// Taking the expected class from the caller, not from the receiver's dynamic
// class, keeps the answer symmetric between a record and its mutable
// subclass. Doubles compare exactly, so that equality agrees with the hash;
// objects compare with isEqual (two absent objects are equal), other values
// with ==.
template <class T>
class SWEqualsBuilder {
public:
    explicit SWEqualsBuilder(const Object* other) : _other(dynamic_cast<const T*>(other)), _isEqual(_other != nullptr) {}
    explicit SWEqualsBuilder(const Object& other) : SWEqualsBuilder(&other) {}
    static SWEqualsBuilder builderWithObject(const Object* other) { return SWEqualsBuilder(other); }

    template <class Counterpart>
    SWEqualsBuilder& appendBoolCounterpart(bool value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<bool>());
    }
    template <class Counterpart>
    SWEqualsBuilder& appendIntegerCounterpart(std::int64_t value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<std::int64_t>());
    }
    template <class Counterpart>
    SWEqualsBuilder& appendUnsignedIntegerCounterpart(std::uint64_t value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<std::uint64_t>());
    }
    template <class Counterpart>
    SWEqualsBuilder& appendDoubleCounterpart(double value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<double>());
    }
    template <class Counterpart>
    SWEqualsBuilder& appendStringCounterpart(std::string_view value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<std::string_view>());
    }
    template <class Counterpart>
    SWEqualsBuilder& appendPointCounterpart(const Point& value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<Point>());
    }
    template <class Counterpart>
    SWEqualsBuilder& appendSizeCounterpart(const Size& value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<Size>());
    }
    template <class Counterpart>
    SWEqualsBuilder& appendRectCounterpart(const Rect& value, Counterpart&& counterpart) {
        return compare(value, counterpart, std::equal_to<Rect>());
    }
    // An object held by a shared pointer (compared with isEqual), or a value
    // that compares with == (a Value, an optional record).
    template <class Field, class Counterpart>
    SWEqualsBuilder& appendObjectCounterpart(const Field& value, Counterpart&& counterpart) {
        return compare(value, counterpart, [](const auto& a, const auto& b) {
            if constexpr (requires { a.get(); b.get(); }) {
                return ObjectsEqual(a.get(), b.get());
            } else {
                return a == b;
            }
        });
    }

    bool isEqual() const { return _isEqual; }

private:
    template <class Field, class Counterpart, class Equal>
    SWEqualsBuilder& compare(const Field& value, Counterpart& counterpart, Equal equal) {
        if (_isEqual) {
            _isEqual = equal(value, std::invoke(counterpart, *_other));
        }
        return *this;
    }

    const T* _other;
    bool _isEqual;
};
