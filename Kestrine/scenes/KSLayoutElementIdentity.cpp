/*
 * By default two elements match only when the first has an identifier and the second's equals it,
 * so two without identifiers do not match.
 */
#include "scenes/KSLayoutElementIdentity.h"

bool KSLayoutElementIdentity::hasSameIdentityAsElement(const KSLayoutElementIdentity& element) const {
    const std::optional<std::string> identifier = layoutIdentifier();
    return identifier && identifier == element.layoutIdentifier();
}
