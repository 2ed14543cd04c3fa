#pragma once

#include "foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Writes a binary property list ("bplist00").
//
// Equal objects are written once: every object is keyed by its encoding (a
// container's by its members' object numbers), so the same value always gives
// the same bytes, and a subtree shared in memory is visited once. Members are
// numbered before their container, and the top object comes last.
class BinaryPropertyListWriter {
public:
    PropertyList::WriteResult write(const Value& value);

private:
    struct FlatObject {
        const std::string* encoding;
        // Where the container's references start (as 8-byte numbers, narrowed
        // when written); 0 for an object without references.
        std::size_t referencesStart;
    };

    bool flatten(const Value& value, int depth, std::uint64_t& reference);
    bool flattenString(const std::string& string, std::uint64_t& reference);
    bool flattenContainer(const Value& value, int depth, std::uint64_t& reference);
    std::uint64_t unique(std::string encoding, std::size_t referencesStart);
    Value::Bytes serialize(std::uint64_t topObject) const;
    bool fail(std::string message);

    std::unordered_map<std::string, std::uint64_t> _references;
    std::unordered_map<const void*, std::uint64_t> _containerReferences;
    std::vector<FlatObject> _objects;
    std::string _error;
};
