/*
 * Builds, compares, hashes and prints node identifiers; equality and hash both defer to the held
 * object or string, so a KSNodeIdentifierSet groups by value.
 */
#include "icons/KSNodeIdentifier.h"

#include "foundation/LogFormat.h"

#include <functional>

KSNodeIdentifier::KSNodeIdentifier(std::shared_ptr<const Object> object) {
    // A null pointer leaves the identifier none, so a non-null object() is enough to recognise an
    // object identifier.
    if (object) {
        _storage = std::move(object);
    }
}

const Object* KSNodeIdentifier::object() const {
    const auto* object = std::get_if<std::shared_ptr<const Object>>(&_storage);
    return object ? object->get() : nullptr;
}

bool operator==(const KSNodeIdentifier& a, const KSNodeIdentifier& b) {
    if (a._storage.index() != b._storage.index()) {
        return false;
    }
    if (const Object* object = a.object()) {
        // The indexes matched above, so b holds an object as well and can be dereferenced.
        return object->isEqual(*b.object());
    }
    return a._storage == b._storage;
}

std::size_t KSNodeIdentifier::hash() const {
    if (const Object* object = this->object()) {
        return object->hash();
    }
    if (const std::string* string = this->string()) {
        return std::hash<std::string>()(*string);
    }
    return 0;
}

std::string KSNodeIdentifierDescription(const KSNodeIdentifier& identifier) {
    if (const std::string* string = identifier.string()) {
        return *string;
    }
    if (const Object* object = identifier.object()) {
        return LogFormat::format("%@-%p", {object->className(), object});
    }
    return "(null)";
}
