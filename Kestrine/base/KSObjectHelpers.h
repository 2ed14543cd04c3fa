#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// Nil-safe comparisons: two absent values are equal, an absent and a present one never.
bool KSStringsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b);
bool KSObjectsEqual(const std::shared_ptr<const Object>& a, const std::shared_ptr<const Object>& b);
bool KSBoolEquals(bool a, bool b);
// The object as a T when it is one (or a subclass), else nullptr.
template <class T, class U> std::shared_ptr<T> KSSafeCast(const std::shared_ptr<U>& object) {
    return SafeCast<T>(object);
}
