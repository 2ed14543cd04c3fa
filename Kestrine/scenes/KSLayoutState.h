#pragma once

#include "scenes/KSLayoutContext.h"
#include "scenes/KSLayoutRole.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <string_view>
#include <vector>

class KSLayoutElement;
class KSWorkspaceApplicationTransitionContext;
class KSWorkspaceTransitionContext;

// What a display shows at one moment: its elements, one per role at most,
// and the interface orientation they are laid out in. Immutable; every
// change of layout is a new state derived from the current one and a
// transition context.
class KSLayoutState : public Object, public KSLayoutContext, public SWDescriptionProviding {
public:
    // No elements, the class's default orientation.
    static std::shared_ptr<KSLayoutState> initialLayoutState() {
        return std::make_shared<KSLayoutState>(std::vector<std::shared_ptr<KSLayoutElement>>{},
                                               TKInterfaceOrientation::Unknown);
    }

    // An orientation of 0 means the class's default applies.
    KSLayoutState(std::vector<std::shared_ptr<KSLayoutElement>> elements, TKInterfaceOrientation orientation);

    const std::vector<std::shared_ptr<KSLayoutElement>>& elements() const { return _elements; }
    // The stored orientation, or the class's default when none was stored.
    TKInterfaceOrientation interfaceOrientation() const override;

    // The first element in `role`, or nullptr.
    std::shared_ptr<KSLayoutElement> elementWithRole(KSLayoutRole role) const;
    // The element with that identifier, or nullptr.
    std::shared_ptr<KSLayoutElement> elementWithIdentifier(std::string_view identifier) const;
    bool layoutContainsRole(KSLayoutRole role) const override { return elementWithRole(role) != nullptr; }

    // Same class, same orientation (defaults applied) and equal elements.
    // The class test asks for the very same class, so that the answer is the
    // same whichever of two states is asked.
    bool isEqual(const Object& other) const override;
    virtual bool isEqualToLayoutState(const KSLayoutState& state) const;

    // The layout `context` leads to. The derivation may put other entities
    // into the context's roles; the context then records, role by role, the
    // entities that this layout had. Anything but an application transition
    // context is a programming error.
    std::shared_ptr<KSLayoutState>
    layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // "elements": their number.
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // Adds "orientation" and the "elements".
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // Portrait for the plain layout.
    virtual TKInterfaceOrientation _defaultOrientation() const { return TKInterfaceOrientation::Portrait; }
    // The class's own derivation. For the plain layout, role by role over the
    // local roles: an entity the context names takes the role (one that
    // cannot take it empties it), a placeholder keeps the current element and
    // hands its settings on, a role the context does not name keeps its
    // element when that element can make an entity again.
    virtual std::shared_ptr<KSLayoutState>
    _layoutStateForTransitionContext(KSWorkspaceApplicationTransitionContext& context) const;
    // A new state of the receiver's class.
    virtual std::shared_ptr<KSLayoutState>
    _stateWithElementsInterfaceOrientation(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                                           TKInterfaceOrientation orientation) const;
    // What a kind of layout adds to the multi-line description, between the orientation and the elements.
    virtual void _appendDescriptionOfStateTo(SWDescriptionBuilder&) const {}

private:
    void _recordPreviousEntities(KSWorkspaceApplicationTransitionContext& context) const;

    const std::vector<std::shared_ptr<KSLayoutElement>> _elements;
    const TKInterfaceOrientation _interfaceOrientation;
};
