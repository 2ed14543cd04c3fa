#pragma once

#include <optional>
#include <string>

// Something that stands for one thing a layout shows, known by its layout
// identifier (a bundle identifier or a built-in identifier).
class KSLayoutElementIdentity {
public:
    virtual ~KSLayoutElementIdentity() = default;

    // Nothing when the thing has no identifier.
    virtual std::optional<std::string> layoutIdentifier() const = 0;
    // Both identifiers are present and equal.
    virtual bool hasSameIdentityAsElement(const KSLayoutElementIdentity& element) const;
};
