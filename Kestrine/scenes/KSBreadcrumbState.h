#pragma once

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The applications behind the main display's back link, oldest first.
// Immutable: every change answers a new state. Compares by identity.
class KSBreadcrumbState final : public Object, public SWDescriptionProviding {
public:
    static std::shared_ptr<KSBreadcrumbState> initialState() { return std::make_shared<KSBreadcrumbState>(); }

    explicit KSBreadcrumbState(std::vector<std::string> identifiers = {})
        : _identifiers(std::move(identifiers)) {}

    const std::vector<std::string>& breadcrumbIdentifiers() const { return _identifiers; }

    // With `identifier` on top.
    std::shared_ptr<KSBreadcrumbState>
    breadcrumbStateAfterPushingIdentifier(std::string_view identifier) const;
    // Without any occurrence of `identifier`; the others keep their order.
    std::shared_ptr<KSBreadcrumbState>
    breadcrumbStateAfterPoppingIdentifier(std::string_view identifier) const;
    // Without the top identifier, wherever else it stands too.
    std::shared_ptr<KSBreadcrumbState> breadcrumbStateAfterPoppingLastIdentifier() const;
    bool containsIdentifer(std::string_view identifier) const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override { return SWDescriptionBuilder(this); }
    // Adds "breadcrumbIdentifiers" when there are any.
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    const std::vector<std::string> _identifiers;
};
