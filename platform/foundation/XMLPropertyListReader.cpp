#include "foundation/XMLPropertyListReader.h"

#include "foundation/Base64.h"
#include "foundation/Strings.h"
#include "foundation/XMLPropertyListDate.h"

#include <pugixml.hpp>

#include <charconv>
#include <limits>
#include <string_view>

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r";
    const auto first = text.find_first_not_of(kSpace);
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
    text = trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (!negative) {
        return Value(magnitude);
    }
    constexpr auto kLargestNegative =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (magnitude > kLargestNegative) {
        return std::nullopt;
    }
    return Value(static_cast<std::int64_t>(0 - magnitude));
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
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

// The text for an error message: quoted, and cut short (at a character boundary) when long.
std::string quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) {
        return "\"" + std::string(text) + "\"";
    }
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) {
        --cut;
    }
    return "\"" + std::string(text.substr(0, cut)) + "…\"";
}

} // namespace

XMLPropertyListReader::XMLPropertyListReader(const std::uint8_t* bytes, std::size_t length)
    : _bytes(bytes), _length(length) {}

PropertyList::ReadResult XMLPropertyListReader::read() {
    PropertyList::ReadResult result;
    result.format = PropertyList::Format::XML;
    auto fails = [&](std::string message) {
        result.error = PropertyList::Error{"XML property list: " + std::move(message)};
        return result;
    };
    pugi::xml_document document;
    // White space alone is kept only where it is an element's whole text
    // (<string> </string>), not between elements.
    const auto parsed =
        document.load_buffer(_bytes, _length, pugi::parse_default | pugi::parse_ws_pcdata_single);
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
    if (!readValue(values.front(), 0, result.value)) {
        result.value = Value();
        return fails(_error);
    }
    return result;
}

bool XMLPropertyListReader::readValue(const pugi::xml_node& element, int depth, Value& out) {
    const std::string_view name = element.name();
    if (name == "array" || name == "dict") {
        if (depth >= PropertyList::kMaximumDepth) {
            return fail("nested deeper than " + std::to_string(PropertyList::kMaximumDepth) + " levels");
        }
        return name == "array" ? readArray(element, depth, out) : readDictionary(element, depth, out);
    }
    return readScalar(element, out);
}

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
    for (std::size_t i = 0; i < elements.size(); i += 2) {
        std::string key;
        if (std::string_view(elements[i].name()) != "key") {
            return fail(std::string("<dict> holds <") + elements[i].name() + "> where a <key> belongs");
        }
        if (!textOf(elements[i], key)) {
            return false;
        }
        if (i + 1 == elements.size()) {
            return fail("the key " + quoted(key) + " has no value");
        }
        Value value;
        if (!readValue(elements[i + 1], depth + 1, value)) {
            return false;
        }
        if (!dictionary.try_emplace(key, std::move(value)).second) {
            return fail("<dict> holds the key " + quoted(key) + " twice");
        }
    }
    out = Value(std::move(dictionary));
    return true;
}

bool XMLPropertyListReader::readScalar(const pugi::xml_node& element, Value& out) {
    const std::string_view name = element.name();
    if (name == "true" || name == "false") {
        out = Value(name == "true");
        return true;
    }
    std::string text;
    if (!textOf(element, text)) {
        return false;
    }
    if (name == "string") {
        out = Value(std::move(text));
    } else if (name == "integer") {
        auto integer = parseInteger(text);
        if (!integer) {
            return fail("<integer> " + quoted(text) + " is not an integer of at most 64 bits");
        }
        out = *integer;
    } else if (name == "real") {
        auto real = parseReal(text);
        if (!real) {
            return fail("<real> " + quoted(text) + " is not a number");
        }
        out = Value(*real);
    } else if (name == "date") {
        auto date = XMLPropertyListDate::parse(trimmed(text));
        if (!date) {
            return fail("<date> " + quoted(text) + " is not a date like 2001-01-01T00:00:00Z");
        }
        out = Value(*date);
    } else if (name == "data") {
        auto bytes = Base64::decode(text);
        if (!bytes) {
            return fail("<data> is not base64");
        }
        out = Value(std::move(*bytes));
    } else if (name == "key") {
        return fail("<key> " + quoted(text) + " is outside a <dict>");
    } else {
        return fail("<" + std::string(name) + "> is not a property-list element");
    }
    return true;
}

bool XMLPropertyListReader::textOf(const pugi::xml_node& element, std::string& text) {
    for (const auto& child : element.children()) {
        if (child.type() == pugi::node_element) {
            return fail(std::string("<") + element.name() + "> holds an element <" + child.name() + ">");
        }
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    if (!StringIsValidUTF8(text)) {
        return fail(std::string("<") + element.name() + "> holds text that is not valid UTF-8");
    }
    return true;
}

bool XMLPropertyListReader::elementsOf(const pugi::xml_node& element, std::vector<pugi::xml_node>& elements) {
    for (const auto& child : element.children()) {
        if (child.type() == pugi::node_element) {
            elements.push_back(child);
        } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                   !isWhitespace(child.value())) {
            const std::string name = element.type() == pugi::node_document
                                         ? std::string("the document")
                                         : std::string("<") + element.name() + ">";
            return fail(name + " holds the text " + quoted(child.value()));
        }
    }
    return true;
}

bool XMLPropertyListReader::fail(std::string message) {
    _error = std::move(message);
    return false;
}
