/*
 * Turns a property list handed in as bytes into a checked icon state, or refuses it with a reason.
 * The checks run from the cheapest to the most particular: byte size, parsing, depth and node
 * count, and last the shape of the lists. Each one relies on those before it, so the shape is
 * looked at once the tree is known to be small.
 */
#include "icons/KSIconStateImport.h"

#include "foundation/PropertyList.h"

#include <algorithm>

namespace {

// Depth and node count of `value`, stopping once either bound is passed.
bool isWithinBounds(const Value& value, std::size_t depth, std::size_t& nodes) {
    // The count is shared by the whole walk while the depth belongs to one branch. Containers
    // count as nodes and dictionary keys do not: [["a", "b"]] is 4 nodes, 3 levels deep. The test
    // comes before any descent, which bounds the recursion too.
    if (++nodes > KSMaximumImportedIconStateNodeCount || depth > KSMaximumImportedIconStateDepth) {
        return false;
    }
    if (value.isArray()) {
        for (const Value& item : value.arrayValue()) {
            if (!isWithinBounds(item, depth + 1, nodes)) {
                return false;
            }
        }
    } else if (value.isDictionary()) {
        for (const auto& [key, item] : value.dictionaryValue()) {
            if (!isWithinBounds(item, depth + 1, nodes)) {
                return false;
            }
        }
    }
    return true;
}

// An entry of an icon list: an identifier, a folder (a dictionary), a row of
// the older form (a list of entries) or an empty place (a boolean).
bool isIconListEntry(const Value& entry) {
    if (entry.isString() || entry.isBoolean() || entry.isDictionary()) {
        return true;
    }
    // A row may hold anything an icon list may except another row, so rows never nest. An empty
    // row passes.
    return entry.isArray() && std::all_of(entry.arrayValue().begin(), entry.arrayValue().end(),
                                          [](const Value& cell) { return !cell.isArray() && isIconListEntry(cell); });
}

} // namespace

std::optional<Value> KSIconStateFromImportedData(const Value::Bytes& data, std::string* error) {
    auto refuse = [&](std::string reason) -> std::optional<Value> {
        if (error) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    // Tested before parsing, so oversized data costs no parse.
    if (data.size() > KSMaximumImportedIconStateSize) {
        return refuse("the icon state is larger than " + std::to_string(KSMaximumImportedIconStateSize) + " bytes");
    }
    const PropertyList::ReadResult read = PropertyList::read(data);
    if (!read) {
        return refuse("the icon state is not a property list");
    }
    std::size_t nodes = 0;
    // The root is level 1, so a value at level 8 still passes and one at level 9 is refused.
    if (!isWithinBounds(read.value, 1, nodes)) {
        return refuse("the icon state is nested deeper than " + std::to_string(KSMaximumImportedIconStateDepth) +
                      " levels or has more than " + std::to_string(KSMaximumImportedIconStateNodeCount) + " nodes");
    }
    // An empty outer list, or one of empty lists, is accepted.
    const bool isListOfIconLists =
        read.value.isArray() && std::all_of(read.value.arrayValue().begin(), read.value.arrayValue().end(), [](const Value& list) {
            return list.isArray() && std::all_of(list.arrayValue().begin(), list.arrayValue().end(), isIconListEntry);
        });
    if (!isListOfIconLists) {
        return refuse("the icon state is not a list of icon lists");
    }
    return read.value;
}
