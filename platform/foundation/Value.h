#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A property-list value: null, boolean, integer, real, string, data, date,
// array, dictionary with string keys, or archive reference (an archive's
// reference to one of its objects, by number), plus, in process only, a
// reference to an object (user-info dictionaries). Booleans, integers, reals
// and archive references stay distinct.
//
// Values copy cheaply: arrays, dictionaries, strings and data are shared and
// copied on write. A value read from a file may hold one subtree in many
// places; comparing and hashing visit each shared subtree once.
class Value {
public:
    enum class Type {
        Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary, Object, ArchiveReference
    };

    struct ArchiveReference {
        std::uint64_t value;
        bool operator==(const ArchiveReference&) const = default;
    };

    using Bytes = std::vector<std::uint8_t>;
    using Array = std::vector<Value>;
    // Keys in byte order, so that a dictionary always writes the same way.
    using Dictionary = std::map<std::string, Value, std::less<>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : _storage(b) {}
    Value(int i) : _storage(Integer{i, false}) {}
    Value(long i) : _storage(Integer{static_cast<std::int64_t>(i), false}) {}
    Value(long long i) : _storage(Integer{static_cast<std::int64_t>(i), false}) {}
    Value(unsigned int i) : _storage(Integer{static_cast<std::int64_t>(i), false}) {}
    // Unsigned 64-bit integers above INT64_MAX keep their value (stored as unsigned).
    Value(unsigned long i);
    Value(unsigned long long i);
    Value(double d) : _storage(d) {}
    Value(float d) : _storage(static_cast<double>(d)) {}
    Value(const char* s);
    Value(std::string s);
    Value(std::string_view s) : Value(std::string(s)) {}
    Value(Bytes data);
    Value(::Date date) : _storage(date) {}
    Value(Array array);
    Value(Dictionary dictionary);
    Value(std::initializer_list<std::pair<const std::string, Value>> dictionary);
    Value(std::shared_ptr<::Object> object);
    Value(ArchiveReference reference) : _storage(reference) {}
    // No silent pointer-to-bool conversions.
    template <class T>
    Value(const T*) = delete;

    static Value array(std::initializer_list<Value> items) { return Value(Array(items)); }
    static Value data(const void* bytes, std::size_t length);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    // Integer or real.
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }
    bool isArchiveReference() const { return type() == Type::ArchiveReference; }
    // An integer stored as an unsigned 64-bit value above INT64_MAX.
    bool isUnsignedInteger() const;

    // Typed reads: the value when it has that type (numbers convert between
    // integer, real and boolean), else `fallback`. They never fail.
    bool boolValue(bool fallback = false) const;
    std::int64_t integerValue(std::int64_t fallback = 0) const;
    std::uint64_t unsignedIntegerValue(std::uint64_t fallback = 0) const;
    double doubleValue(double fallback = 0) const;
    // The string, or `fallback` when the value is not a string.
    const std::string& stringValue() const;
    std::string stringValue(std::string_view fallback) const;
    const Bytes& dataValue() const;
    ::Date dateValue(::Date fallback = ::Date()) const;
    // The archive reference's number; a reference is no number, so nothing else reads as one.
    std::uint64_t archiveReferenceValue(std::uint64_t fallback = 0) const;
    const Array& arrayValue() const;
    const Dictionary& dictionaryValue() const;
    std::shared_ptr<::Object> objectValue() const;
    template <class T>
    std::shared_ptr<T> objectValueAs() const {
        return std::dynamic_pointer_cast<T>(objectValue());
    }

    // Optional reads: empty when the type differs.
    std::optional<bool> asBool() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asDouble() const;
    std::optional<std::string> asString() const;

    // Dictionary and array access. On any other type, reads answer null and
    // count() answers 0. Reading never changes the value, on a const or a
    // mutable value alike; changes go through set(), remove() and append().
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    bool contains(std::string_view key) const;
    std::size_t count() const;

    // Mutation (copy on write). A null value becomes an empty dictionary or
    // array on first use; any other type asserts.
    void set(const std::string& key, Value value);
    void remove(std::string_view key);
    void append(Value value);
    Array& mutableArray();
    Dictionary& mutableDictionary();

    // Value equality: same type and same contents; an object reference
    // compares by the object's isEqual.
    bool operator==(const Value& other) const;
    std::size_t hash() const;

    // A readable, stable rendering (strings quoted where needed, dictionaries
    // by key, data in hex, dates in ISO form, objects by their description).
    std::string description() const;

    static const Value& null();

private:
    // One comparison or hash of a value, remembering the shared subtrees it has done.
    class Walk;

    struct Integer {
        std::int64_t value;
        bool isUnsigned; // value holds the bits of a uint64 above INT64_MAX
    };
    using SharedString = std::shared_ptr<std::string>;
    using SharedBytes = std::shared_ptr<Bytes>;
    using SharedArray = std::shared_ptr<Array>;
    using SharedDictionary = std::shared_ptr<Dictionary>;
    using SharedObject = std::shared_ptr<::Object>;

    std::variant<std::monostate, bool, Integer, double, SharedString, SharedBytes, ::Date, SharedArray,
                 SharedDictionary, SharedObject, ArchiveReference>
        _storage;
};

template <>
struct std::hash<Value> {
    std::size_t operator()(const Value& value) const { return value.hash(); }
};
