#pragma once

#include "foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

// Reads an XML property list: a <plist> element holding one value of dict,
// array, string, integer, real, true, false, date or data. Text must be
// well-formed UTF-8 once decoded; entities beyond the predefined ones are not
// expanded.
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
    bool fail(std::string message);

    const std::uint8_t* _bytes;
    std::size_t _length;
    std::string _error;
};
