/*
 * Compares optional strings with std::optional's own equality and objects with ObjectsEqual, so
 * callers need not unwrap first.
 */
#include "base/KSObjectHelpers.h"

bool KSStringsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a == b;
}

bool KSObjectsEqual(const std::shared_ptr<const Object>& a, const std::shared_ptr<const Object>& b) {
    return ObjectsEqual(a, b);
}

bool KSBoolEquals(bool a, bool b) {
    return a == b;
}
