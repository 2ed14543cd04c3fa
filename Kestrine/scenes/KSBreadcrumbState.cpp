/*
 * Derives each new state by copying the identifier list, changing the copy and moving it into a
 * fresh object, so whoever holds an earlier state never sees it change. Popping the last
 * identifier goes through popping by name, and the description puts the list into a builder's body
 * section.
 */
#include "scenes/KSBreadcrumbState.h"

#include "foundation/Value.h"

#include <algorithm>

std::shared_ptr<KSBreadcrumbState>
KSBreadcrumbState::breadcrumbStateAfterPushingIdentifier(std::string_view identifier) const {
    std::vector<std::string> identifiers = _identifiers;
    identifiers.emplace_back(identifier);
    return std::make_shared<KSBreadcrumbState>(std::move(identifiers));
}

std::shared_ptr<KSBreadcrumbState>
KSBreadcrumbState::breadcrumbStateAfterPoppingIdentifier(std::string_view identifier) const {
    std::vector<std::string> identifiers = _identifiers;
    // Erases every match; an identifier that isn't in the list leaves an equal copy.
    std::erase(identifiers, identifier);
    return std::make_shared<KSBreadcrumbState>(std::move(identifiers));
}

std::shared_ptr<KSBreadcrumbState> KSBreadcrumbState::breadcrumbStateAfterPoppingLastIdentifier() const {
    // back() on an empty vector is undefined, so this case is answered first.
    if (_identifiers.empty()) {
        return std::make_shared<KSBreadcrumbState>();
    }
    // The view passed on points into this state's own list, which stays untouched while the copy
    // shrinks. From A, B, A both A's go, leaving B.
    return breadcrumbStateAfterPoppingIdentifier(_identifiers.back());
}

bool KSBreadcrumbState::containsIdentifer(std::string_view identifier) const {
    return std::ranges::find(_identifiers, identifier) != _identifiers.end();
}

SWDescriptionBuilder
KSBreadcrumbState::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendArraySectionWithNameSkipIfEmpty(Value::Array(_identifiers.begin(), _identifiers.end()),
                                                      "breadcrumbIdentifiers", true);
    });
    return builder;
}
