#pragma once

#include "scenes/KSLayoutState.h"

#include <memory>
#include <vector>

// What the car display shows: always in portrait. A state given any other
// orientation than none or portrait is a programming error.
class KSCorvidLayoutState final : public KSLayoutState {
public:
    static std::shared_ptr<KSCorvidLayoutState> initialLayoutState() {
        return std::make_shared<KSCorvidLayoutState>(std::vector<std::shared_ptr<KSLayoutElement>>{},
                                                     TKInterfaceOrientation::Unknown);
    }

    KSCorvidLayoutState(std::vector<std::shared_ptr<KSLayoutElement>> elements, TKInterfaceOrientation orientation);

protected:
    TKInterfaceOrientation _defaultOrientation() const override { return TKInterfaceOrientation::Portrait; }
    std::shared_ptr<KSLayoutState>
    _stateWithElementsInterfaceOrientation(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                                           TKInterfaceOrientation orientation) const override;
};
