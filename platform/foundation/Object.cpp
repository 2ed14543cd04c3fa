/*
 * Gives the root class its address-based defaults and derives class names from runtime type
 * information.
 */
#include "foundation/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

Object::~Object() = default;

std::string Object::demangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    // The demangler allocates with malloc; after a failure the pointer is null and free does
    // nothing.
    std::free(raw);
    // Drop namespaces and template arguments' outer qualification.
    auto templateStart = name.find('<');
    // Searching back from the first "<" skips qualifiers inside the arguments: "a::Box<b::C>"
    // becomes "Box<b::C>".
    auto lastColon = name.rfind("::", templateStart);
    if (lastColon != std::string::npos) {
        name = name.substr(lastColon + 2);
    }
    return name;
}

std::string Object::className() const {
    return demangledName(typeid(*this));
}

std::string Object::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + className() + ": " + address + ">";
}

bool Object::isEqual(const Object& other) const {
    return this == &other;
}

// Pairs with isEqual: a class overriding one must override both, so that equal objects hash alike.
std::size_t Object::hash() const {
    return std::hash<const void*>{}(this);
}

bool ObjectsEqual(const Object* a, const Object* b) {
    if (!a || !b) {
        return a == b;
    }
    return a == b || a->isEqual(*b);
}
