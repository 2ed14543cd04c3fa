/*
 * Parses the input into a pugixml tree, then walks it recursively into a Value. Containers collect
 * their child elements first and read each as a value one level deeper, while leaves gather their
 * text, expand its references and convert it by element name. The first failure stores its message
 * in the shared error string and returns false through every caller up to read(), which turns it
 * into the result's error. The input bytes are kept by pointer, because line numbers in messages
 * are counted from them.
 */
#include "foundation/XMLPropertyListReader.h"

#include "foundation/Base64.h"
#include "foundation/Strings.h"
#include "foundation/XMLPropertyListDate.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

// The result is a view into `text`, so it lasts no longer than the characters it was given.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r";
    const auto first = text.find_first_not_of(kSpace);
    // With nothing but white space there is no first character, and substr would throw on npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool isWhitespace(std::string_view text) {
    return trimmed(text).empty();
}

// Decimal or 0x-prefixed hexadecimal, with an optional sign; the range of
// int64 and uint64 together.
std::optional<Value> parseInteger(std::string_view text) {
    // The sign goes before the base prefix is looked for, so "-0x10" reads as -16.
    text = trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    // Digits must follow the prefix: a bare "0x" stays decimal, stops at the x and is refused
    // below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    // Reading into an unsigned number refuses a second sign, as in "--5", and reports anything
    // above 2^64 - 1 as out of range. The end test refuses trailing characters.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (!negative) {
        return Value(magnitude);
    }
    // The magnitude of INT64_MIN is 9223372036854775808, one more than INT64_MAX, so
    // "-9223372036854775808" is still accepted.
    constexpr auto kLargestNegative =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (magnitude > kLargestNegative) {
        return std::nullopt;
    }
    // The negation is done unsigned, where it wraps; negating 2^63 as a signed number would
    // overflow.
    return Value(static_cast<std::int64_t>(0 - magnitude));
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    // from_chars takes no leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double real = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return real;
}


// Characters that XML 1.0 can carry.
bool isXMLCharacter(std::uint32_t c) {
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0x10ffff);
}

// Puts the high bits in the lead byte and six bits in each byte after it: 0x20ac becomes e2 82 ac.
// It does not check `c`; appendExpanded passes it through isXMLCharacter first.
void appendUTF8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

bool isNameCharacter(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    // Every byte of a multi-byte UTF-8 character counts as a letter, so a name in any script is
    // taken whole and can be quoted in the error.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
    return letter || (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
}

// The character a character reference's digits ("#38", "#x26") stand for;
// none when they are no number or too long for any character.
std::optional<std::uint32_t> referencedCharacter(std::string_view digits) {
    // `digits` has to begin with '#', which is removed here along with a lower-case x. "#x26" and
    // "#38" both give 38, the ampersand.
    const bool hexadecimal = digits.starts_with("#x");
    digits.remove_prefix(hexadecimal ? 2 : 1);
    std::uint32_t c = 0;
    // A number beyond 32 bits is reported as an error by from_chars rather than wrapped into some
    // valid character.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), c, hexadecimal ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return c;
}

// Names match exactly, case included, so "AMP" is not found.
std::optional<char> predefinedEntity(std::string_view name) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kEntities) {
        if (name == entity) {
            return c;
        }
    }
    return std::nullopt;
}

} // namespace

// The bytes are not copied; they must stay in place until read() has returned.
XMLPropertyListReader::XMLPropertyListReader(const std::uint8_t* bytes, std::size_t length)
    : _bytes(bytes), _length(length) {}

PropertyList::ReadResult XMLPropertyListReader::read() {
    PropertyList::ReadResult result;
    result.format = PropertyList::Format::XML;
    // Each failure leaves through this lambda, which adds the common prefix and returns a copy of
    // the result with its error set.
    auto fails = [&](std::string message) {
        result.error = PropertyList::Error{"XML property list: " + std::move(message)};
        return result;
    };
    // The nodes handed around below are handles into this document, so it has to outlive the whole
    // walk.
    pugi::xml_document document;
    // White space alone is kept only where it is an element's whole text
    // (<string> </string>), not between elements. References are expanded
    // here, not by the parser, which lets malformed ones pass as text.
    const auto parsed = document.load_buffer(
        _bytes, _length, (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_escapes);
    if (!parsed) {
        return fails(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
    }
    std::vector<pugi::xml_node> roots;
    if (!elementsOf(document, roots)) {
        return fails(_error);
    }
    if (roots.size() != 1 || std::string_view(roots.front().name()) != "plist") {
        return fails("the document is not one <plist> element");
    }
    std::vector<pugi::xml_node> values;
    if (!elementsOf(roots.front(), values)) {
        return fails(_error);
    }
    if (values.size() != 1) {
        return fails("<plist> holds " + std::to_string(values.size()) + " values instead of one");
    }
    // The single value starts at depth 0; <plist> itself is not counted as a level.
    if (!readValue(values.front(), 0, result.value)) {
        result.value = Value();
        return fails(_error);
    }
    // A repeated key does not fail the read. Such keys are noted on the way and logged once, after
    // the rest has succeeded.
    _repeatedKeys.log("XML property list");
    return result;
}

bool XMLPropertyListReader::readValue(const pugi::xml_node& element, int depth, Value& out) {
    const std::string_view name = element.name();
    if (name == "array" || name == "dict") {
        // `depth` is the number of containers around this element, so containers can nest
        // kMaximumDepth deep, at depths 0 to kMaximumDepth - 1. The test bounds the recursion; a
        // scalar does not recurse and is not tested.
        if (depth >= PropertyList::kMaximumDepth) {
            return fail("nested deeper than " + std::to_string(PropertyList::kMaximumDepth) + " levels");
        }
        return name == "array" ? readArray(element, depth, out) : readDictionary(element, depth, out);
    }
    return readScalar(element, out);
}

// `out` is assigned only after all items have been read, so a failure leaves no partial array in
// it.
bool XMLPropertyListReader::readArray(const pugi::xml_node& element, int depth, Value& out) {
    std::vector<pugi::xml_node> elements;
    if (!elementsOf(element, elements)) {
        return false;
    }
    Value::Array array;
    array.reserve(elements.size());
    for (const auto& item : elements) {
        Value value;
        if (!readValue(item, depth + 1, value)) {
            return false;
        }
        array.push_back(std::move(value));
    }
    out = Value(std::move(array));
    return true;
}

bool XMLPropertyListReader::readDictionary(const pugi::xml_node& element, int depth, Value& out) {
    std::vector<pugi::xml_node> elements;
    if (!elementsOf(element, elements)) {
        return false;
    }
    Value::Dictionary dictionary;
    // Children are taken in pairs, a <key> and then its value, whatever element the value is.
    for (std::size_t i = 0; i < elements.size(); i += 2) {
        std::string key;
        if (std::string_view(elements[i].name()) != "key") {
            return fail(std::string("<dict> holds <") + elements[i].name() + "> where a <key> belongs");
        }
        if (!textOf(elements[i], key)) {
            return false;
        }
        // An odd number of children leaves a last key alone; this has to be tested before
        // elements[i + 1] is used.
        if (i + 1 == elements.size()) {
            return fail("the key " + PropertyList::quoted(key) + " has no value");
        }
        Value value;
        if (!readValue(elements[i + 1], depth + 1, value)) {
            return false;
        }
        // As other readers do, the last value given for a key is the one kept.
        if (auto [entry, inserted] = dictionary.try_emplace(key, value); !inserted) {
            entry->second = std::move(value);
            _repeatedKeys.note(key, "the <dict> at line " + std::to_string(lineAt(element.offset_debug())));
        }
    }
    out = Value(std::move(dictionary));
    // Tested on the finished dictionary, since its only entry has to be known: one key "$uid" with
    // the integer 5 becomes ArchiveReference{5}. The number is taken out before `out` is
    // overwritten.
    if (PropertyList::isXMLFormOfArchiveReference(out)) {
        const std::uint64_t number = out[PropertyList::kXMLArchiveReferenceKey].unsignedIntegerValue();
        out = Value(Value::ArchiveReference{number});
    }
    return true;
}

bool XMLPropertyListReader::readScalar(const pugi::xml_node& element, Value& out) {
    const std::string_view name = element.name();
    // The element name alone carries a boolean's value.
    if (name == "true" || name == "false") {
        out = Value(name == "true");
        return true;
    }
    std::string text;
    if (!textOf(element, text)) {
        return false;
    }
    // A string keeps its white space, while numbers and dates are trimmed before they are
    // converted.
    if (name == "string") {
        out = Value(std::move(text));
    } else if (name == "integer") {
        auto integer = parseInteger(text);
        if (!integer) {
            return fail("<integer> " + PropertyList::quoted(text) + " is not an integer of at most 64 bits");
        }
        out = *integer;
    } else if (name == "real") {
        auto real = parseReal(text);
        if (!real) {
            return fail("<real> " + PropertyList::quoted(text) + " is not a number");
        }
        out = Value(*real);
    } else if (name == "date") {
        auto date = XMLPropertyListDate::parse(trimmed(text));
        if (!date) {
            return fail("<date> " + PropertyList::quoted(text) + " is not a date like 2001-01-01T00:00:00Z");
        }
        out = Value(*date);
    } else if (name == "data") {
        auto bytes = Base64::decode(text);
        if (!bytes) {
            return fail("<data> is not base64");
        }
        // The decoded bytes are moved into the value rather than copied.
        out = Value(std::move(*bytes));
    } else if (name == "key") {
        // readDictionary takes its keys itself, so a <key> arrives here only when it stands in a
        // value's place.
        return fail("<key> " + PropertyList::quoted(text) + " is outside a <dict>");
    } else {
        return fail("<" + std::string(name) + "> is not a property-list element");
    }
    return true;
}

// Joins the pieces of a leaf's text in document order. References are expanded in character data
// but not in CDATA, where "&amp;" stays five characters.
bool XMLPropertyListReader::textOf(const pugi::xml_node& element, std::string& text) {
    for (const auto& child : element.children()) {
        if (child.type() == pugi::node_element) {
            return fail(std::string("<") + element.name() + "> holds an element <" + child.name() + ">");
        }
        if (child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_pcdata && !appendExpanded(child.value(), child.offset_debug(), text)) {
            return false;
        }
    }
    // Checked once on the joined text, after references have been turned into UTF-8.
    if (!StringIsValidUTF8(text)) {
        return fail(std::string("<") + element.name() + "> holds text that is not valid UTF-8");
    }
    return true;
}

bool XMLPropertyListReader::elementsOf(const pugi::xml_node& element, std::vector<pugi::xml_node>& elements) {
    for (const auto& child : element.children()) {
        if (child.type() == pugi::node_element) {
            // No attribute is read, but one with a malformed reference makes
            // the document no XML (its line is its element's).
            std::string ignored;
            for (const auto& attribute : child.attributes()) {
                if (!appendExpanded(attribute.value(), child.offset_debug(), ignored)) {
                    return false;
                }
            }
            elements.push_back(child);
            continue;
        }
        // Other kinds of node leave this empty, which passes as white space, so they are skipped.
        std::string text;
        if (child.type() == pugi::node_cdata) {
            text = child.value();
        } else if (child.type() == pugi::node_pcdata &&
                   !appendExpanded(child.value(), child.offset_debug(), text)) {
            return false;
        }
        if (!isWhitespace(text)) {
            const std::string name = element.type() == pugi::node_document
                                         ? std::string("the document")
                                         : std::string("<") + element.name() + ">";
            return fail(name + " holds the text " + PropertyList::quoted(text));
        }
    }
    return true;
}

// Makes one pass over `raw` and does not scan its own output again: "&amp;lt;" becomes "&lt;" and
// not "<". On failure `text` may already hold the part before the bad reference.
bool XMLPropertyListReader::appendExpanded(std::string_view raw, std::ptrdiff_t offset, std::string& text) {
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t ampersand = raw.find('&', at);
        // With no ampersand left the count is huge, and substr cuts it to the rest of the text.
        text += raw.substr(at, ampersand - at);
        if (ampersand == std::string_view::npos) {
            break;
        }
        // The reference runs to its ';'; without one, as far as it could go.
        std::size_t end = ampersand + 1;
        const bool isCharacter = end < raw.size() && raw[end] == '#';
        if (isCharacter) {
            // Only a lower-case x marks hexadecimal. "&#X26;" finds no digits, stops at the X and
            // is refused as not closed.
            const bool hexadecimal = end + 1 < raw.size() && raw[end + 1] == 'x';
            end += hexadecimal ? 2 : 1;
            while (end < raw.size() && (hexadecimal ? std::isxdigit(static_cast<unsigned char>(raw[end]))
                                                    : std::isdigit(static_cast<unsigned char>(raw[end])))) {
                ++end;
            }
        } else {
            // The first character follows a stricter rule, so "&1;" yields an empty name and is
            // refused as malformed.
            while (end < raw.size() && isNameCharacter(raw[end], end == ampersand + 1)) {
                ++end;
            }
        }
        const bool closed = end < raw.size() && raw[end] == ';';
        const std::string_view reference = raw.substr(ampersand, end - ampersand + (closed ? 1 : 0));
        // `offset` marks where this text begins, so the line breaks in `raw` before the ampersand
        // are added to those in the input before it.
        const std::string line = " at line " + std::to_string(lineAt(offset, raw.substr(0, ampersand)));
        const std::string_view body = raw.substr(ampersand + 1, end - ampersand - 1);
        if (!closed || body.empty() || body == "#" || body == "#x") {
            return fail("the entity reference " + PropertyList::quoted(reference) + line + " is malformed");
        }
        if (isCharacter) {
            const std::optional<std::uint32_t> c = referencedCharacter(body);
            // A number can be well formed and still be refused: "&#0;" and "&#xD800;" name no
            // character in the allowed ranges.
            if (!c || !isXMLCharacter(*c)) {
                return fail("the character reference " + PropertyList::quoted(reference) + line + " is no character XML allows");
            }
            appendUTF8(text, *c);
        } else if (const std::optional<char> c = predefinedEntity(body)) {
            text += *c;
        } else {
            return fail("the entity reference " + PropertyList::quoted(reference) + line + " names no entity XML defines");
        }
        // Continues after the ';', which `closed` has shown to be there.
        at = end + 1;
    }
    return true;
}

std::size_t XMLPropertyListReader::lineAt(std::ptrdiff_t offset, std::string_view before) const {
    const auto lineBreaks = [](std::string_view text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    // The offset is into the bytes as given (none for text the parser converted from UTF-16).
    const std::size_t start = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), _length);
    return 1 + lineBreaks(std::string_view(reinterpret_cast<const char*>(_bytes), start)) + lineBreaks(before);
}

// Returns false so that a caller can record the message and leave in one statement. Callers that
// receive false pass it on without a message of their own, so the innermost one is reported.
bool XMLPropertyListReader::fail(std::string message) {
    _error = std::move(message);
    return false;
}
