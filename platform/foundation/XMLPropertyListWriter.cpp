/*
 * Builds the XML text of a Value in one string by walking the value recursively, with the depth
 * giving the number of leading tabs. Strings and dictionary keys are escaped and checked first;
 * numbers, dates and base64 go out as they are. Anything XML cannot carry, or that would read back
 * as something else, stops the walk with a message, and the text built so far is left out of the
 * result.
 */
#include "foundation/XMLPropertyListWriter.h"

#include "foundation/Base64.h"
#include "foundation/Strings.h"
#include "foundation/XMLPropertyListDate.h"

#include <charconv>
#include <cstdio>

namespace {

// The value follows at depth 0, so it is not indented under <plist>.
constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
constexpr std::string_view kFooter = "</plist>\n";

// Escapes `text` for character data; nothing when it holds a character that
// XML 1.0 cannot carry (most control characters, U+FFFE and U+FFFF).
std::optional<std::string> escaped(std::string_view text, std::string& error) {
    // Validity comes first, because the loop works byte by byte and takes the sequence ef bf be to
    // be one whole character.
    if (!StringIsValidUTF8(text)) {
        error = "a string is not valid UTF-8";
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        // Escaping '>' as well keeps "]]>" out of the text, which XML forbids in character data.
        case '>':
            out += "&gt;";
            continue;
        case '\r':
            // A literal carriage return would read back as a line feed.
            out += "&#13;";
            continue;
        // Tab and line feed are below 0x20 but allowed, so they have to skip the control-character
        // test after the switch.
        case '\t':
        case '\n':
            out += static_cast<char>(c);
            continue;
        }
        // U+FFFE is ef bf be and U+FFFF is ef bf bf; the mask 0xfe ignores the last bit, so one
        // test matches both.
        const bool noncharacter = c == 0xef && i + 2 < text.size() &&
                                  static_cast<unsigned char>(text[i + 1]) == 0xbf &&
                                  (static_cast<unsigned char>(text[i + 2]) & 0xfe) == 0xbe;
        if (c < 0x20 || noncharacter) {
            char code[16];
            // The last bit of the third byte tells the two apart: be adds 0 and gives U+FFFE, bf
            // adds 1 and gives U+FFFF.
            std::snprintf(code, sizeof code, "U+%04X", c < 0x20 ? c : 0xfffe + (text[i + 2] & 1));
            error = std::string("a string holds ") + code + ", which XML cannot carry";
            return std::nullopt;
        }
        out += static_cast<char>(c);
    }
    return out;
}

} // namespace

PropertyList::WriteResult XMLPropertyListWriter::write(const Value& value) {
    PropertyList::WriteResult result;
    // Assigning the header drops the text of an earlier write, so one writer can be used again.
    _out = kHeader;
    if (!writeValue(value, 0)) {
        result.error = PropertyList::Error{"XML property list: " + _error};
        return result;
    }
    _out += kFooter;
    // Filled in only on success, so a failed write returns an error and no bytes.
    result.bytes.assign(_out.begin(), _out.end());
    return result;
}

bool XMLPropertyListWriter::writeValue(const Value& value, int depth) {
    switch (value.type()) {
    case Value::Type::Null:
        return fail("null cannot be written in XML");
    case Value::Type::Boolean:
        _out.append(static_cast<std::size_t>(depth), '\t');
        _out += value.boolValue() ? "<true/>\n" : "<false/>\n";
        return true;
    case Value::Type::Integer:
        // Integers above INT64_MAX are printed through the unsigned read, so 18446744073709551615
        // goes out in full.
        writeElement(depth, "integer",
                     value.isUnsignedInteger() ? std::to_string(value.unsignedIntegerValue())
                                               : std::to_string(value.integerValue()));
        return true;
    case Value::Type::Real: {
        char buffer[32];
        // Without a precision, to_chars gives the shortest text that reads back as the same
        // double, at most 24 characters. 1.0 comes out as "1", and the <real> element keeps it
        // from reading back as an integer.
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, value.doubleValue()).ptr;
        writeElement(depth, "real", std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        return true;
    }
    case Value::Type::String:
        return writeTextElement(depth, "string", value.stringValue());
    case Value::Type::Data:
        // Base64 text holds no markup characters and needs no escaping.
        writeElement(depth, "data", Base64::encode(value.dataValue()));
        return true;
    case Value::Type::Date: {
        auto text = XMLPropertyListDate::format(value.dateValue());
        if (!text) {
            return fail("the date " + value.dateValue().description() +
                        " is outside the years 0 to 9999 that XML dates can carry");
        }
        writeElement(depth, "date", *text);
        return true;
    }
    case Value::Type::Array:
    case Value::Type::Dictionary:
        return writeContainer(value, depth);
    // Written as the dictionary that the reader turns back into a reference: number 5 becomes a
    // <dict> with the key "$uid" and the integer 5.
    case Value::Type::ArchiveReference: {
        const auto indent = static_cast<std::size_t>(depth);
        _out.append(indent, '\t');
        _out += "<dict>\n";
        writeElement(depth + 1, "key", PropertyList::kXMLArchiveReferenceKey);
        writeElement(depth + 1, "integer", std::to_string(value.archiveReferenceValue()));
        _out.append(indent, '\t');
        _out += "</dict>\n";
        return true;
    }
    case Value::Type::Object:
        return fail("an object reference (" + value.objectValue()->className() + ") cannot be written");
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enumeration.
    return false;
}

bool XMLPropertyListWriter::writeContainer(const Value& value, int depth) {
    // The same bound as in the reader: containers at depths 0 to kMaximumDepth - 1 are written,
    // which also limits the recursion.
    if (depth >= PropertyList::kMaximumDepth) {
        return fail("the value is nested deeper than " + std::to_string(PropertyList::kMaximumDepth) +
                    " levels");
    }
    // Refused because the value would change type on a round trip, from dictionary to reference.
    if (PropertyList::isXMLFormOfArchiveReference(value)) {
        return fail("a dictionary of the one key \"" + std::string(PropertyList::kXMLArchiveReferenceKey) +
                    "\" holding a number would read back as an archive reference");
    }
    const std::string_view name = value.isArray() ? "array" : "dict";
    const auto indent = static_cast<std::size_t>(depth);
    _out.append(indent, '\t');
    // An empty container is one self-closing tag, which the reader takes as a container with no
    // children.
    if (value.count() == 0) {
        _out += '<';
        _out += name;
        _out += "/>\n";
        return true;
    }
    _out += '<';
    _out += name;
    _out += ">\n";
    if (value.isArray()) {
        for (const auto& item : value.arrayValue()) {
            if (!writeValue(item, depth + 1)) {
                return false;
            }
        }
    } else {
        for (const auto& [key, item] : value.dictionaryValue()) {
            // The key goes out before its value, one level deeper than the <dict>, as the reader
            // expects its pairs.
            if (!writeTextElement(depth + 1, "key", key) || !writeValue(item, depth + 1)) {
                return false;
            }
        }
    }
    _out.append(indent, '\t');
    _out += "</";
    _out += name;
    _out += ">\n";
    return true;
}

// Writes `text` unchanged, so the caller must pass text that is already escaped or cannot need it.
void XMLPropertyListWriter::writeElement(int depth, std::string_view name, std::string_view text) {
    _out.append(static_cast<std::size_t>(depth), '\t');
    _out += '<';
    _out += name;
    _out += '>';
    _out += text;
    _out += "</";
    _out += name;
    _out += ">\n";
}

bool XMLPropertyListWriter::writeTextElement(int depth, std::string_view name, std::string_view text) {
    // escaped() puts its message straight into _error, so false is returned without a call to
    // fail(). Nothing of the element has been written by then.
    auto escapedText = escaped(text, _error);
    if (!escapedText) {
        return false;
    }
    writeElement(depth, name, *escapedText);
    return true;
}

bool XMLPropertyListWriter::fail(std::string message) {
    _error = std::move(message);
    return false;
}
