#pragma once

#include "foundation/PropertyList.h"

#include <string>
#include <string_view>

// Writes an XML property list (<plist version="1.0">), indented with tabs.
//
// XML has no null and no form for most control characters, so a value holding
// either is refused rather than written as something else.
class XMLPropertyListWriter {
public:
    PropertyList::WriteResult write(const Value& value);

private:
    bool writeValue(const Value& value, int depth);
    bool writeContainer(const Value& value, int depth);
    void writeElement(int depth, std::string_view name, std::string_view text);
    bool writeTextElement(int depth, std::string_view name, std::string_view text);
    bool fail(std::string message);

    std::string _out;
    std::string _error;
};
