#include "foundation/Value.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SmallBlockPool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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

std::uint64_t Value::archiveReferenceValue(std::uint64_t fallback) const {
    const auto* reference = std::get_if<ArchiveReference>(&_storage);
    return reference ? reference->value : fallback;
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

// A value read from a few bytes may hold one subtree in many places (arrays
// that each hold the next one twice), and its paths grow exponentially with
// the depth. A walk does each pair of shared subtrees (or each shared subtree,
// for a hash) once and remembers the answer, so the cost stays in proportion
// to the distinct objects. Storage that only one value holds can be reached
// by one path alone and is not remembered.
class Value::Walk {
public:
    bool equal(const Value& a, const Value& b);
    std::size_t hash(const Value& value);

private:
    using Pair = std::pair<const void*, const void*>;
    struct PairHash {
        std::size_t operator()(const Pair& pair) const {
            return combine(std::hash<const void*>{}(pair.first), std::hash<const void*>{}(pair.second));
        }
    };

    template <class T> static bool isShared(const std::shared_ptr<T>& storage) { return storage.use_count() > 1; }
    template <class T> bool equalStorage(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b);
    bool equalContents(const Array& a, const Array& b);
    bool equalContents(const Dictionary& a, const Dictionary& b);
    static bool equalContents(const std::string& a, const std::string& b) { return a == b; }
    static bool equalContents(const Bytes& a, const Bytes& b) { return a == b; }
    template <class T> std::size_t hashStorage(const std::shared_ptr<T>& storage);
    std::size_t hashContents(const Array& array);
    std::size_t hashContents(const Dictionary& dictionary);
    static std::size_t hashContents(const std::string& string) { return std::hash<std::string>{}(string); }
    static std::size_t hashContents(const Bytes& bytes) {
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    std::unordered_set<Pair, PairHash> _equalPairs;
    std::unordered_map<const void*, std::size_t> _hashes;
};

template <class T> bool Value::Walk::equalStorage(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (a == b) {
        return true;
    }
    const bool remembered = isShared(a) && isShared(b);
    const Pair pair(a.get(), b.get());
    if (remembered && _equalPairs.contains(pair)) {
        return true;
    }
    // An unequal pair ends the whole walk, so only equal pairs are remembered.
    if (!equalContents(*a, *b)) {
        return false;
    }
    if (remembered) {
        _equalPairs.insert(pair);
    }
    return true;
}

bool Value::Walk::equalContents(const Array& a, const Array& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!equal(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

bool Value::Walk::equalContents(const Dictionary& a, const Dictionary& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !equal(i->second, j->second)) {
            return false;
        }
    }
    return true;
}

bool Value::Walk::equal(const Value& a, const Value& b) {
    if (a._storage.index() != b._storage.index()) {
        return false;
    }
    switch (a.type()) {
    case Type::Null:
        return true;
    case Type::Boolean:
        return std::get<bool>(a._storage) == std::get<bool>(b._storage);
    case Type::Integer: {
        const auto& x = std::get<Integer>(a._storage);
        const auto& y = std::get<Integer>(b._storage);
        return x.value == y.value && x.isUnsigned == y.isUnsigned;
    }
    case Type::Real:
        return realsEqual(std::get<double>(a._storage), std::get<double>(b._storage));
    case Type::Date:
        return realsEqual(std::get<::Date>(a._storage).timeIntervalSinceReferenceDate(),
                          std::get<::Date>(b._storage).timeIntervalSinceReferenceDate());
    case Type::String:
        return equalStorage(std::get<SharedString>(a._storage), std::get<SharedString>(b._storage));
    case Type::Data:
        return equalStorage(std::get<SharedBytes>(a._storage), std::get<SharedBytes>(b._storage));
    case Type::Array:
        return equalStorage(std::get<SharedArray>(a._storage), std::get<SharedArray>(b._storage));
    case Type::Dictionary:
        return equalStorage(std::get<SharedDictionary>(a._storage), std::get<SharedDictionary>(b._storage));
    case Type::Object:
        return ObjectsEqual(std::get<SharedObject>(a._storage).get(), std::get<SharedObject>(b._storage).get());
    case Type::ArchiveReference:
        return std::get<ArchiveReference>(a._storage) == std::get<ArchiveReference>(b._storage);
    }
    return false;
}

template <class T> std::size_t Value::Walk::hashStorage(const std::shared_ptr<T>& storage) {
    if (!isShared(storage)) {
        return hashContents(*storage);
    }
    if (const auto found = _hashes.find(storage.get()); found != _hashes.end()) {
        return found->second;
    }
    const std::size_t hash = hashContents(*storage);
    _hashes.emplace(storage.get(), hash);
    return hash;
}

std::size_t Value::Walk::hashContents(const Array& array) {
    std::size_t seed = 0;
    for (const auto& item : array) {
        seed = combine(seed, hash(item));
    }
    return seed;
}

std::size_t Value::Walk::hashContents(const Dictionary& dictionary) {
    std::size_t seed = 0;
    for (const auto& [key, item] : dictionary) {
        seed = combine(combine(seed, std::hash<std::string>{}(key)), hash(item));
    }
    return seed;
}

std::size_t Value::Walk::hash(const Value& value) {
    const std::size_t seed = value._storage.index();
    switch (value.type()) {
    case Type::Null:
        return seed;
    case Type::Boolean:
        return combine(seed, std::get<bool>(value._storage));
    case Type::Integer: {
        const auto& integer = std::get<Integer>(value._storage);
        return combine(combine(seed, std::hash<std::int64_t>{}(integer.value)), integer.isUnsigned);
    }
    case Type::Real:
        return combine(seed, realHash(std::get<double>(value._storage)));
    case Type::Date:
        return combine(seed, realHash(std::get<::Date>(value._storage).timeIntervalSinceReferenceDate()));
    case Type::String:
        return combine(seed, hashStorage(std::get<SharedString>(value._storage)));
    case Type::Data:
        return combine(seed, hashStorage(std::get<SharedBytes>(value._storage)));
    case Type::Array:
        return combine(seed, hashStorage(std::get<SharedArray>(value._storage)));
    case Type::Dictionary:
        return combine(seed, hashStorage(std::get<SharedDictionary>(value._storage)));
    case Type::Object:
        return combine(seed, std::get<SharedObject>(value._storage)->hash());
    case Type::ArchiveReference:
        return combine(seed, std::hash<std::uint64_t>{}(std::get<ArchiveReference>(value._storage).value));
    }
    return seed;
}

bool Value::operator==(const Value& other) const {
    return Walk().equal(*this, other);
}

std::size_t Value::hash() const {
    return Walk().hash(*this);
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
    case Value::Type::ArchiveReference:
        out += "<uid " + std::to_string(value.archiveReferenceValue()) + ">";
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
