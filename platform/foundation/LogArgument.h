#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// One argument of a format string, type-erased so that a logger or a formatter
// can take any mix of the C++ types a message needs. It is made implicitly:
//
//   logger.info("%@ moved to page %d", icon, page);
//
// Integers keep their signedness and width (so "%x" of -1 as an int is
// "ffffffff"); booleans are integers; enumerations are their integer value;
// strings are copied; an absent object, value or C string is null.
class LogArgument {
public:
    enum class Kind { Null, Integer, Real, String, Pointer, Object, Value };

    struct Integer {
        std::uint64_t bits; // the value, sign-extended to 64 bits when signed
        bool isSigned;
        std::uint8_t size; // bytes of the original type
    };

    LogArgument(std::nullptr_t) {}

    template <std::integral T>
    LogArgument(T value)
        : _storage(Integer{static_cast<std::uint64_t>(value), std::is_signed_v<T>, sizeof(T)}) {}

    template <class T>
    requires std::is_enum_v<T> LogArgument(T value)
        : LogArgument(static_cast<std::underlying_type_t<T>>(value)) {}

    template <std::floating_point T> LogArgument(T value) : _storage(static_cast<double>(value)) {}

    LogArgument(const char* string) {
        if (string) {
            _storage = std::string(string);
        }
    }
    LogArgument(std::string string) : _storage(std::move(string)) {}
    LogArgument(std::string_view string) : _storage(std::string(string)) {}

    // Any other data pointer prints as an address ("%p").
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char> && (std::is_object_v<T> || std::is_void_v<T>))
        LogArgument(T* pointer) {
        if (pointer) {
            _storage = static_cast<const void*>(pointer);
        }
    }

    template <class T>
    requires std::derived_from<std::remove_cv_t<T>, ::Object> LogArgument(const std::shared_ptr<T>& object) {
        if (object) {
            _storage = std::shared_ptr<const ::Object>(object);
        }
    }

    LogArgument(const ::Value& value) {
        if (!value.isNull()) {
            _storage = value;
        }
    }

    Kind kind() const { return static_cast<Kind>(_storage.index()); }

    // Each accessor requires the matching kind.
    const Integer& integer() const { return std::get<Integer>(_storage); }
    double real() const { return std::get<double>(_storage); }
    const std::string& string() const { return std::get<std::string>(_storage); }
    const void* pointer() const { return std::get<const void*>(_storage); }
    const std::shared_ptr<const ::Object>& object() const {
        return std::get<std::shared_ptr<const ::Object>>(_storage);
    }
    const ::Value& value() const { return std::get<::Value>(_storage); }

private:
    // In the order of Kind.
    std::variant<std::monostate, Integer, double, std::string, const void*, std::shared_ptr<const ::Object>,
                 ::Value>
        _storage;
};
