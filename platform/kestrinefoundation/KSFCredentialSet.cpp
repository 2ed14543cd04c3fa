/*
 * Writes the set out as a binary property list, and describes it by its count alone.
 */
#include "kestrinefoundation/KSFCredentialSet.h"

#include "foundation/PropertyList.h"

#include <fmt/format.h>

Value::Bytes KSFCredentialSet::serializedCredentialSet() const {
    Value::Dictionary dictionary;
    for (const auto& [type, data] : _credentials) {
        // Distinct integers give distinct decimal keys, so no credential is lost here to a
        // duplicate key.
        dictionary.emplace(std::to_string(type), Value::data(data.data(), data.size()));
    }
    // A dictionary of strings and data always writes.
    return PropertyList::write(Value(std::move(dictionary)), PropertyList::Format::Binary).bytes;
}

std::string KSFCredentialSet::description() const {
    return fmt::format("<KSFCredentialSet: {} credential(s)>", _credentials.size());
}
