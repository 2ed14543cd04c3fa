#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>

// What the icon tree knows a node by: a string (a leaf icon's leaf identifier,
// a placeholder's identifier) or an object (an icon that is its own
// identifier, a list, a folder icon standing for its folder), or none (the
// root folder). Object identifiers compare with the object's isEqual and are
// held strongly, as the tree's indexes keep them.
class KSNodeIdentifier {
public:
    KSNodeIdentifier() = default;
    KSNodeIdentifier(std::string string) : _storage(std::move(string)) {}
    KSNodeIdentifier(const char* string) : _storage(std::string(string)) {}
    KSNodeIdentifier(std::shared_ptr<const Object> object);

    bool isNone() const { return std::holds_alternative<std::monostate>(_storage); }
    // The string, or nullptr when the identifier is not one.
    const std::string* string() const { return std::get_if<std::string>(&_storage); }
    // The object, or nullptr when the identifier is not one.
    const Object* object() const;

    friend bool operator==(const KSNodeIdentifier& a, const KSNodeIdentifier& b);
    std::size_t hash() const;

private:
    std::variant<std::monostate, std::string, std::shared_ptr<const Object>> _storage;
};

struct KSNodeIdentifierHash {
    std::size_t operator()(const KSNodeIdentifier& identifier) const { return identifier.hash(); }
};

using KSNodeIdentifierSet = std::unordered_set<KSNodeIdentifier, KSNodeIdentifierHash>;

// A string identifier unchanged; an object as "<class>-0x<address>"; none as "(null)".
std::string KSNodeIdentifierDescription(const KSNodeIdentifier& identifier);
