#pragma once

#include "foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

// Reads an XML property list: a <plist> element holding one value of dict,
// array, string, integer, real, true, false, date or data (a dictionary of
// the one key "$uid" holding a number is an archive reference). Text must be well-formed
// UTF-8 once decoded. References are the five entities XML defines and
// characters by number; any other, or one cut short, is refused with its line.
class XMLPropertyListReader {
public:
    XMLPropertyListReader(const std::uint8_t* bytes, std::size_t length);

    PropertyList::ReadResult read();

private:
    bool readValue(const pugi::xml_node& element, int depth, Value& out);
    bool readArray(const pugi::xml_node& element, int depth, Value& out);
    bool readDictionary(const pugi::xml_node& element, int depth, Value& out);
    bool readScalar(const pugi::xml_node& element, Value& out);
    // The text of a leaf element (its character data and CDATA sections).
    bool textOf(const pugi::xml_node& element, std::string& text);
    // The element children of a container; text between them must be white space.
    bool elementsOf(const pugi::xml_node& element, std::vector<pugi::xml_node>& elements);
    // Appends `raw`, text as the parser left it at `offset` in the input, with its references expanded.
    bool appendExpanded(std::string_view raw, std::ptrdiff_t offset, std::string& text);
    // The line of the input at `offset`, after the text `before` that starts there.
    std::size_t lineAt(std::ptrdiff_t offset, std::string_view before = {}) const;
    bool fail(std::string message);

    const std::uint8_t* _bytes;
    std::size_t _length;
    PropertyList::RepeatedKeys _repeatedKeys;
    std::string _error;
};
