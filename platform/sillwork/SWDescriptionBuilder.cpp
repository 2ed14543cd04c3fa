/*
 * Gathers rendered text in two places, the fields of the one-line part and the body, and joins
 * them in build(). Methods that append a value render it at once and pass it to appendValue, which
 * picks the place by whether a body section is open. Sections run the caller's block immediately,
 * with the active prefix and the section flag switched while it runs. Since objects are rendered
 * when they are appended, the debug flag has to be set before them.
 */
#include "sillwork/SWDescriptionBuilder.h"

#include "sillwork/SWDescriptionProviding.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <fmt/format.h>

namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kNull = "(null)";

std::string addressOf(const void* pointer) {
    char address[32];
    // The form of "%p" is up to the platform; 32 bytes leave room for a 64-bit address written as
    // "0x" and 16 digits.
    std::snprintf(address, sizeof address, "%p", pointer);
    return address;
}

} // namespace

// The proem is rendered here and the pointer is not kept, so the object need not outlive the
// builder. For nullptr it stays unset, which is how build() knows to leave out the angle brackets.
SWDescriptionBuilder::SWDescriptionBuilder(const Object* object) {
    if (object) {
        _proem = object->className() + ": " + addressOf(object);
    }
}

std::string SWDescriptionBuilder::descriptionForObject(const Object* object) {
    if (!object) {
        return std::string(kNull);
    }
    if (auto provider = dynamic_cast<const SWDescriptionProviding*>(object)) {
        return provider->descriptionWithMultilinePrefix({});
    }
    return object->description();
}

std::string SWDescriptionBuilder::succinctDescriptionForObject(const Object* object) {
    if (!object) {
        return std::string(kNull);
    }
    if (auto provider = dynamic_cast<const SWDescriptionProviding*>(object)) {
        return provider->succinctDescription();
    }
    return object->description();
}

std::string SWDescriptionBuilder::stringForDouble(double value) {
    return fmt::format("{}", value);
}

void SWDescriptionBuilder::appendObjectWithName(const Object* object, std::string_view name) {
    appendValue(renderObject(object), name);
}

void SWDescriptionBuilder::appendObjectWithNameSkipIfNil(const Object* object, std::string_view name,
                                                         bool skipIfNil) {
    // Without `skipIfNil` an absent object still gets its entry, "name = (null)".
    if (!object && skipIfNil) {
        return;
    }
    appendObjectWithName(object, name);
}

void SWDescriptionBuilder::appendObjectWithName(const Value& object, std::string_view name) {
    appendValue(renderValue(object), name);
}

void SWDescriptionBuilder::appendObjectWithNameSkipIfNil(const Value& object, std::string_view name,
                                                         bool skipIfNil) {
    if (object.isNull() && skipIfNil) {
        return;
    }
    appendObjectWithName(object, name);
}

void SWDescriptionBuilder::appendBoolWithName(bool value, std::string_view name) {
    appendValue(value ? "YES" : "NO", name);
}

void SWDescriptionBuilder::appendBoolWithNameIfEqualTo(bool value, std::string_view name, bool ifEqualTo) {
    if (value == ifEqualTo) {
        appendBoolWithName(value, name);
    }
}

void SWDescriptionBuilder::appendIntegerWithName(std::int64_t value, std::string_view name) {
    appendValue(std::to_string(value), name);
}

void SWDescriptionBuilder::appendUnsignedIntegerWithName(std::uint64_t value, std::string_view name) {
    appendValue(std::to_string(value), name);
}

void SWDescriptionBuilder::appendDoubleWithName(double value, std::string_view name) {
    appendValue(stringForDouble(value), name);
}

void SWDescriptionBuilder::appendDoubleWithNameDecimalPrecision(double value, std::string_view name,
                                                               int decimalPrecision) {
    // fmt rejects a negative precision, so it is raised to 0: 3.14159 gives "3.14" for 2 and "3"
    // for -1.
    appendValue(fmt::format("{:.{}f}", value, std::max(decimalPrecision, 0)), name);
}

void SWDescriptionBuilder::appendPointerWithName(const void* pointer, std::string_view name) {
    appendValue(pointer ? addressOf(pointer) : std::string(kNull), name);
}

void SWDescriptionBuilder::appendPointWithName(const Point& point, std::string_view name) {
    appendValue(point.description(), name);
}

void SWDescriptionBuilder::appendSizeWithName(const Size& size, std::string_view name) {
    appendValue(size.description(), name);
}

void SWDescriptionBuilder::appendRectWithName(const Rect& rect, std::string_view name) {
    appendValue(rect.description(), name);
}

void SWDescriptionBuilder::appendBodySectionWithNameMultilinePrefixBlock(std::string_view name,
                                                                         std::string_view multilinePrefix,
                                                                         const Block& block) {
    if (!name.empty()) {
        appendFramedSection(name, multilinePrefix, "{", "}", block);
    } else if (_inBodySection) {
        // The lines join the enclosing body at its own depth, so only the caller's grouping
        // changes, not the output.
        appendLinesUnderPrefix(_activeMultilinePrefix, block);
    } else {
        // Remembered for build(), which puts the closing brace under it: with a prefix of four
        // spaces the lines start at eight and the brace at four. A later section at the top
        // replaces it.
        _bodyPrefix = multilinePrefix;
        appendLinesUnderPrefix(std::string(multilinePrefix) + std::string(kIndent), block);
    }
}

void SWDescriptionBuilder::appendArraySectionWithNameSkipIfEmpty(const Value::Array& array, std::string_view name,
                                                                 bool skipIfEmpty) {
    if (array.empty() && skipIfEmpty) {
        return;
    }
    // The prefix is passed as a copy because appendFramedSection assigns its argument to
    // _bodyPrefix, and a view of that same string would then be read while it is being
    // overwritten.
    appendFramedSection(name, std::string(_bodyPrefix), "[", "]", [&] {
        for (const Value& element : array) {
            appendObject(element);
        }
    });
}

void SWDescriptionBuilder::appendDictionarySectionWithNameSkipIfEmpty(const Value::Dictionary& dictionary,
                                                                      std::string_view name, bool skipIfEmpty) {
    if (dictionary.empty() && skipIfEmpty) {
        return;
    }
    // The entries come out in the dictionary's own iteration order, with the key as the name of
    // each line.
    appendFramedSection(name, std::string(_bodyPrefix), "{", "}", [&] {
        for (const auto& [key, value] : dictionary) {
            appendObjectWithName(value, key);
        }
    });
}

// Writes the opening line, lets `fill` append its lines one step deeper, then closes the frame at
// the depth of the opening line. With an empty prefix at the top, the frame is indented four
// spaces and its content eight.
void SWDescriptionBuilder::appendFramedSection(std::string_view name, std::string_view multilinePrefix,
                                               std::string_view open, std::string_view close, const Block& fill) {
    // The frame is a line of the body it is in, or of a new body at the top.
    std::string framePrefix;
    if (_inBodySection) {
        framePrefix = _activeMultilinePrefix;
    } else {
        _bodyPrefix = multilinePrefix;
        framePrefix = std::string(multilinePrefix) + std::string(kIndent);
    }
    std::string header = framePrefix + std::string(name) + " = " + std::string(open);
    std::size_t start = _body.size();
    _body += header + "\n";
    std::size_t contentStart = _body.size();
    appendLinesUnderPrefix(framePrefix + std::string(kIndent), fill);
    // `fill` added nothing, so the opening line is cut off again and the frame written on one
    // line: "timers = [" and its line break become "timers = [];".
    if (_body.size() == contentStart) {
        _body.resize(start);
        _body += header + std::string(close) + ";\n";
    } else {
        _body += framePrefix + std::string(close) + ";\n";
    }
}

// Takes the prefix by value because callers may pass _activeMultilinePrefix itself, which is
// replaced here. The old prefix and flag are kept in locals and put back afterwards, so sections
// nest to any depth and the outer one continues as before.
void SWDescriptionBuilder::appendLinesUnderPrefix(std::string linePrefix, const Block& block) {
    std::string savedPrefix = std::exchange(_activeMultilinePrefix, std::move(linePrefix));
    bool wasInBodySection = std::exchange(_inBodySection, true);
    // Calling an empty std::function throws, so an empty block counts as a section without
    // content.
    if (block) {
        block();
    }
    _activeMultilinePrefix = std::move(savedPrefix);
    _inBodySection = wasInBodySection;
}

// The only place that chooses between the two parts. Body lines get their prefix and ";" here,
// while fields are stored bare and get their separators in build().
void SWDescriptionBuilder::appendValue(std::string text, std::string_view name) {
    std::string entry = name.empty() ? std::move(text) : std::string(name) + " = " + text;
    if (_inBodySection) {
        _body += _activeMultilinePrefix + entry + ";\n";
    } else {
        _fields.push_back(std::move(entry));
    }
}

std::string SWDescriptionBuilder::renderObject(const Object* object) const {
    if (!object) {
        return std::string(kNull);
    }
    auto provider = dynamic_cast<const SWDescriptionProviding*>(object);
    // A plain description knows no prefix, so its later lines are indented afterwards; a provider
    // is given the prefix and is expected to apply it itself.
    if (!provider) {
        return indentedUnderActivePrefix(object->description());
    }
    // In debug mode outside a section the active prefix is empty, so the full description starts
    // its lines at the margin.
    if (_inBodySection || _useDebugDescription) {
        return provider->descriptionWithMultilinePrefix(_activeMultilinePrefix);
    }
    return provider->succinctDescription();
}

std::string SWDescriptionBuilder::renderValue(const Value& value) const {
    switch (value.type()) {
    case Value::Type::Null:
        return std::string(kNull);
    case Value::Type::Boolean:
        return value.boolValue() ? "YES" : "NO";
    case Value::Type::String:
        return indentedUnderActivePrefix(value.stringValue());
    case Value::Type::Object:
        return renderObject(value.objectValue().get());
    // Arrays and dictionaries nested in a value land here too: they are described as a whole, not
    // opened as sections of their own.
    default:
        return indentedUnderActivePrefix(value.description());
    }
}

std::string SWDescriptionBuilder::indentedUnderActivePrefix(std::string text) const {
    if (_activeMultilinePrefix.empty()) {
        return text;
    }
    // Stepping over the inserted prefix makes the search go on in the original text. With a prefix
    // of four spaces, "a\nb" has its break at 1, gets the spaces at 2, and the search resumes at
    // 6, on the "b".
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        text.insert(at + 1, _activeMultilinePrefix);
        at += _activeMultilinePrefix.size();
    }
    return text;
}

// Changes nothing in the builder, so it can be called again after more appends. A proem with
// fields gives "<Name: address; a = 1; b = 2>"; without a proem the fields stand bare.
std::string SWDescriptionBuilder::build() const {
    std::string fields;
    for (const std::string& field : _fields) {
        if (!fields.empty()) {
            fields += "; ";
        }
        fields += field;
    }
    std::string head;
    if (_proem) {
        head = "<" + *_proem + (fields.empty() ? "" : "; " + fields) + ">";
    } else {
        head = std::move(fields);
    }
    if (_body.empty()) {
        return head;
    }
    // The space before "{" is needed only after a head. Body lines already end in a line break, so
    // the closing brace starts its own line under _bodyPrefix.
    return head + (head.empty() ? "{\n" : " {\n") + _body + _bodyPrefix + "}";
}
