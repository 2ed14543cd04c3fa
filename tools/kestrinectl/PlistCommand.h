#pragma once

#include "foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "kestrinectl plist FILE" prints a property list (binary or XML) readably;
// "kestrinectl plist --to binary|xml IN OUT" converts one.
class PlistCommand {
public:
    static constexpr std::string_view kName = "plist";
    static constexpr std::string_view kUsage = "plist FILE | plist --to binary|xml IN OUT";

    static int run(const std::vector<std::string>& arguments);

private:
    static int print(const std::string& path);
    static int convert(PropertyList::Format format, const std::string& input, const std::string& output);
    // The value in the file, or nothing once the reason is on standard error.
    static std::optional<Value> readFile(const std::string& path);
    static int usageError(const std::string& reason);
};
