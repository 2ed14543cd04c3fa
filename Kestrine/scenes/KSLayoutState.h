#pragma once

#include "scenes/KSLayoutRole.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <string_view>
#include <vector>

class KSLayoutElement;

// What a display shows at one moment: its elements, one per role at most,
// and the interface orientation they are laid out in. Immutable.
class KSLayoutState : public Object, public SWDescriptionProviding {
public:
    KSLayoutState(std::vector<std::shared_ptr<KSLayoutElement>> elements, TKInterfaceOrientation orientation);

    const std::vector<std::shared_ptr<KSLayoutElement>>& elements() const { return _elements; }
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }

    // The first element in `role`, or nullptr.
    std::shared_ptr<KSLayoutElement> elementWithRole(KSLayoutRole role) const;
    // The element with that identifier, or nullptr.
    std::shared_ptr<KSLayoutElement> elementWithIdentifier(std::string_view identifier) const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    const std::vector<std::shared_ptr<KSLayoutElement>> _elements;
    const TKInterfaceOrientation _interfaceOrientation;
};
