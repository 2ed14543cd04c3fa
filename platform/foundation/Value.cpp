#include "foundation/Value.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SmallBlockPool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr std::uint64_t kInt64Maximum = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
// 2^63 and 2^64 as doubles: the first values past the int64 and uint64 ranges.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

// NaN equals NaN, so that a value always equals itself (and can be a hash key).
bool realsEqual(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::size_t realHash(double d) {
    if (std::isnan(d)) {
        return 0x7ff8;
    }
    // +0 and -0 are equal, so they hash alike.
    return std::hash<double>{}(d == 0 ? 0.0 : d);
}

std::size_t combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T> void makeUnique(std::shared_ptr<T>& shared) {
    if (shared.use_count() != 1) {
        shared = SmallBlockPool::makeShared<T>(*shared);
    }
}

// A string is written bare when it cannot be mistaken for another type or
// break the layout: letters, digits and a few punctuation marks, not starting
// like a number and not a keyword.
bool needsQuotes(std::string_view s) {
    if (s.empty() || s == "true" || s == "false" || s == "null" || s == "nan" || s == "inf") {
        return true;
    }
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isBareStart = [&](char c) { return isLetter(c) || c == '_' || c == '$' || c == '/'; };
    if (!isBareStart(s.front())) {
        return true;
    }
    for (char c : s) {
        bool bare = isBareStart(c) || (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-' || c == '+';
        if (!bare) {
            return true;
        }
    }
    return false;
}

void appendString(std::string& out, std::string_view s) {
    if (!needsQuotes(s)) {
        out += s;
        return;
    }
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void appendReal(std::string& out, double d) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    // Keep reals apart from integers when read: 1.0 is "1.0", not "1".
    if (std::isfinite(d) && text.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void appendData(std::string& out, const Value::Bytes& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '<';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            out += ' ';
        }
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0xf];
    }
    out += '>';
}

void appendIndent(std::string& out, int level) {
    out.append(static_cast<std::size_t>(level) * 4, ' ');
}

} // namespace

Value::Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}

Value::Value(unsigned long long i) : _storage(Integer{static_cast<std::int64_t>(i), i > kInt64Maximum}) {}

Value::Value(const char* s) {
    if (s) {
        _storage = SmallBlockPool::makeShared<std::string>(s);
    }
}

Value::Value(std::string s) : _storage(SmallBlockPool::makeShared<std::string>(std::move(s))) {}

Value::Value(Bytes data) : _storage(SmallBlockPool::makeShared<Bytes>(std::move(data))) {}

Value::Value(Array array) : _storage(SmallBlockPool::makeShared<Array>(std::move(array))) {}

Value::Value(Dictionary dictionary) : _storage(SmallBlockPool::makeShared<Dictionary>(std::move(dictionary))) {}

Value::Value(std::initializer_list<std::pair<const std::string, Value>> dictionary)
    : _storage(SmallBlockPool::makeShared<Dictionary>(dictionary)) {}

Value::Value(std::shared_ptr<::Object> object) {
    if (object) {
        _storage = std::move(object);
    }
}

Value Value::data(const void* bytes, std::size_t length) {
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    return Value(Bytes(begin, begin + length));
}

Value::Type Value::type() const {
    // The variant's alternatives are declared in the order of Type.
    return static_cast<Type>(_storage.index());
}

bool Value::isUnsignedInteger() const {
    const auto* integer = std::get_if<Integer>(&_storage);
    return integer && integer->isUnsigned;
}

bool Value::boolValue(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&_storage)) {
        return *b;
    }
    if (const auto* integer = std::get_if<Integer>(&_storage)) {
        return integer->value != 0;
    }
    if (const auto* d = std::get_if<double>(&_storage)) {
        return *d != 0;
    }
    return fallback;
}

// Numbers outside the int64 range clamp to its ends; NaN has no integer value.
std::int64_t Value::integerValue(std::int64_t fallback) const {
    if (const auto* integer = std::get_if<Integer>(&_storage)) {
        return integer->isUnsigned ? std::numeric_limits<std::int64_t>::max() : integer->value;
    }
    if (const auto* d = std::get_if<double>(&_storage)) {
        if (std::isnan(*d)) {
            return fallback;
        }
        if (*d >= kTwoTo63) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (*d < -kTwoTo63) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(*d);
    }
    if (const auto* b = std::get_if<bool>(&_storage)) {
        return *b ? 1 : 0;
    }
    return fallback;
}

// Numbers outside the uint64 range clamp to its ends (negative numbers to 0).
std::uint64_t Value::unsignedIntegerValue(std::uint64_t fallback) const {
    if (const auto* integer = std::get_if<Integer>(&_storage)) {
        if (!integer->isUnsigned && integer->value < 0) {
            return 0;
        }
        return static_cast<std::uint64_t>(integer->value);
    }
    if (const auto* d = std::get_if<double>(&_storage)) {
        if (std::isnan(*d)) {
            return fallback;
        }
        if (*d <= 0) {
            return 0;
        }
        if (*d >= kTwoTo64) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        return static_cast<std::uint64_t>(*d);
    }
    if (const auto* b = std::get_if<bool>(&_storage)) {
        return *b ? 1 : 0;
    }
    return fallback;
}

double Value::doubleValue(double fallback) const {
    if (const auto* d = std::get_if<double>(&_storage)) {
        return *d;
    }
    if (const auto* integer = std::get_if<Integer>(&_storage)) {
        return integer->isUnsigned ? static_cast<double>(static_cast<std::uint64_t>(integer->value))
                                   : static_cast<double>(integer->value);
    }
    if (const auto* b = std::get_if<bool>(&_storage)) {
        return *b ? 1 : 0;
    }
    return fallback;
}

const std::string& Value::stringValue() const {
    const auto* s = std::get_if<SharedString>(&_storage);
    return s ? **s : emptyString();
}

std::string Value::stringValue(std::string_view fallback) const {
    const auto* s = std::get_if<SharedString>(&_storage);
    return s ? **s : std::string(fallback);
}

const Value::Bytes& Value::dataValue() const {
    static const Bytes empty;
    const auto* bytes = std::get_if<SharedBytes>(&_storage);
    return bytes ? **bytes : empty;
}

::Date Value::dateValue(::Date fallback) const {
    const auto* date = std::get_if<::Date>(&_storage);
    return date ? *date : fallback;
}

const Value::Array& Value::arrayValue() const {
    static const Array empty;
    const auto* array = std::get_if<SharedArray>(&_storage);
    return array ? **array : empty;
}

const Value::Dictionary& Value::dictionaryValue() const {
    static const Dictionary empty;
    const auto* dictionary = std::get_if<SharedDictionary>(&_storage);
    return dictionary ? **dictionary : empty;
}

std::shared_ptr<::Object> Value::objectValue() const {
    const auto* object = std::get_if<SharedObject>(&_storage);
    return object ? *object : nullptr;
}

std::optional<bool> Value::asBool() const {
    const auto* b = std::get_if<bool>(&_storage);
    return b ? std::optional<bool>(*b) : std::nullopt;
}

// An unsigned value above INT64_MAX has no int64 form.
std::optional<std::int64_t> Value::asInteger() const {
    const auto* integer = std::get_if<Integer>(&_storage);
    if (!integer || integer->isUnsigned) {
        return std::nullopt;
    }
    return integer->value;
}

// Any number reads as a double; an integer is not truncated by asking.
std::optional<double> Value::asDouble() const {
    return isNumber() ? std::optional<double>(doubleValue()) : std::nullopt;
}

std::optional<std::string> Value::asString() const {
    const auto* s = std::get_if<SharedString>(&_storage);
    return s ? std::optional<std::string>(**s) : std::nullopt;
}

const Value& Value::operator[](std::string_view key) const {
    const auto* dictionary = std::get_if<SharedDictionary>(&_storage);
    if (!dictionary) {
        return null();
    }
    auto found = (*dictionary)->find(key);
    return found == (*dictionary)->end() ? null() : found->second;
}

const Value& Value::operator[](std::size_t index) const {
    const auto* array = std::get_if<SharedArray>(&_storage);
    return array && index < (*array)->size() ? (**array)[index] : null();
}

bool Value::contains(std::string_view key) const {
    const auto* dictionary = std::get_if<SharedDictionary>(&_storage);
    return dictionary && (*dictionary)->find(key) != (*dictionary)->end();
}

std::size_t Value::count() const {
    if (const auto* array = std::get_if<SharedArray>(&_storage)) {
        return (*array)->size();
    }
    if (const auto* dictionary = std::get_if<SharedDictionary>(&_storage)) {
        return (*dictionary)->size();
    }
    return 0;
}

void Value::set(const std::string& key, Value value) {
    mutableDictionary().insert_or_assign(key, std::move(value));
}

void Value::remove(std::string_view key) {
    // Removing from nothing leaves nothing, rather than making an empty dictionary.
    if (isNull()) {
        return;
    }
    KS_PARAMETER_ASSERT(isDictionary());
    // No copy of a shared dictionary when nothing changes.
    if (!contains(key)) {
        return;
    }
    auto& dictionary = mutableDictionary();
    dictionary.erase(dictionary.find(key));
}

void Value::append(Value value) {
    mutableArray().push_back(std::move(value));
}

Value::Array& Value::mutableArray() {
    if (isNull()) {
        _storage = SmallBlockPool::makeShared<Array>();
    }
    KS_PARAMETER_ASSERT(isArray());
    auto& array = std::get<SharedArray>(_storage);
    makeUnique(array);
    return *array;
}

Value::Dictionary& Value::mutableDictionary() {
    if (isNull()) {
        _storage = SmallBlockPool::makeShared<Dictionary>();
    }
    KS_PARAMETER_ASSERT(isDictionary());
    auto& dictionary = std::get<SharedDictionary>(_storage);
    makeUnique(dictionary);
    return *dictionary;
}

bool Value::operator==(const Value& other) const {
    if (_storage.index() != other._storage.index()) {
        return false;
    }
    switch (type()) {
    case Type::Null:
        return true;
    case Type::Boolean:
        return std::get<bool>(_storage) == std::get<bool>(other._storage);
    case Type::Integer: {
        const auto& a = std::get<Integer>(_storage);
        const auto& b = std::get<Integer>(other._storage);
        return a.value == b.value && a.isUnsigned == b.isUnsigned;
    }
    case Type::Real:
        return realsEqual(std::get<double>(_storage), std::get<double>(other._storage));
    case Type::Date:
        return realsEqual(std::get<::Date>(_storage).timeIntervalSinceReferenceDate(),
                          std::get<::Date>(other._storage).timeIntervalSinceReferenceDate());
    case Type::String: {
        const auto& a = std::get<SharedString>(_storage);
        const auto& b = std::get<SharedString>(other._storage);
        return a == b || *a == *b;
    }
    case Type::Data: {
        const auto& a = std::get<SharedBytes>(_storage);
        const auto& b = std::get<SharedBytes>(other._storage);
        return a == b || *a == *b;
    }
    case Type::Array: {
        const auto& a = std::get<SharedArray>(_storage);
        const auto& b = std::get<SharedArray>(other._storage);
        return a == b || *a == *b;
    }
    case Type::Dictionary: {
        const auto& a = std::get<SharedDictionary>(_storage);
        const auto& b = std::get<SharedDictionary>(other._storage);
        return a == b || *a == *b;
    }
    case Type::Object:
        return ObjectsEqual(std::get<SharedObject>(_storage).get(),
                            std::get<SharedObject>(other._storage).get());
    }
    return false;
}

std::size_t Value::hash() const {
    std::size_t seed = _storage.index();
    switch (type()) {
    case Type::Null:
        return seed;
    case Type::Boolean:
        return combine(seed, std::get<bool>(_storage));
    case Type::Integer: {
        const auto& integer = std::get<Integer>(_storage);
        return combine(combine(seed, std::hash<std::int64_t>{}(integer.value)), integer.isUnsigned);
    }
    case Type::Real:
        return combine(seed, realHash(std::get<double>(_storage)));
    case Type::Date:
        return combine(seed, realHash(std::get<::Date>(_storage).timeIntervalSinceReferenceDate()));
    case Type::String:
        return combine(seed, std::hash<std::string>{}(*std::get<SharedString>(_storage)));
    case Type::Data: {
        const auto& bytes = *std::get<SharedBytes>(_storage);
        std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return combine(seed, std::hash<std::string_view>{}(view));
    }
    case Type::Array:
        for (const auto& item : *std::get<SharedArray>(_storage)) {
            seed = combine(seed, item.hash());
        }
        return seed;
    case Type::Dictionary:
        for (const auto& [key, item] : *std::get<SharedDictionary>(_storage)) {
            seed = combine(combine(seed, std::hash<std::string>{}(key)), item.hash());
        }
        return seed;
    case Type::Object:
        return combine(seed, std::get<SharedObject>(_storage)->hash());
    }
    return seed;
}

namespace {

void appendDescription(std::string& out, const Value& value, int level) {
    switch (value.type()) {
    case Value::Type::Null:
        out += "null";
        return;
    case Value::Type::Boolean:
        out += value.boolValue() ? "true" : "false";
        return;
    case Value::Type::Integer:
        out += value.isUnsignedInteger() ? std::to_string(value.unsignedIntegerValue())
                                         : std::to_string(value.integerValue());
        return;
    case Value::Type::Real:
        appendReal(out, value.doubleValue());
        return;
    case Value::Type::String:
        appendString(out, value.stringValue());
        return;
    case Value::Type::Data:
        appendData(out, value.dataValue());
        return;
    case Value::Type::Date:
        out += value.dateValue().description();
        return;
    case Value::Type::Array: {
        const auto& array = value.arrayValue();
        if (array.empty()) {
            out += "()";
            return;
        }
        out += "(\n";
        for (std::size_t i = 0; i < array.size(); ++i) {
            appendIndent(out, level + 1);
            appendDescription(out, array[i], level + 1);
            out += i + 1 < array.size() ? ",\n" : "\n";
        }
        appendIndent(out, level);
        out += ')';
        return;
    }
    case Value::Type::Dictionary: {
        const auto& dictionary = value.dictionaryValue();
        if (dictionary.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (const auto& [key, item] : dictionary) {
            appendIndent(out, level + 1);
            appendString(out, key);
            out += " = ";
            appendDescription(out, item, level + 1);
            out += ";\n";
        }
        appendIndent(out, level);
        out += '}';
        return;
    }
    case Value::Type::Object:
        out += value.objectValue()->description();
        return;
    }
}

} // namespace

std::string Value::description() const {
    std::string out;
    appendDescription(out, *this, 0);
    return out;
}

const Value& Value::null() {
    static const Value null;
    return null;
}
