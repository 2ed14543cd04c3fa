#pragma once

#include "welkin/WKSDisplay.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

// One element of a display's layout as its owner keeps it: made once, then
// activated (published among the display's elements), updated, deactivated
// (withdrawn) as often as the owner likes. Each change is built on a copy of
// the element's current values, of its element class, by a builder block,
// and the new values are published when the element is active, at once or at
// the end of the display's open transitions (see WKDisplayLayoutTransition).
//
// An element made for a display type that is not valid, with an empty
// identifier or without an element class is refused with an error in the
// log, and so is each of its activations: it is never published. An element
// released while active is withdrawn. Main thread only.
class WKDisplayLayoutElement final : public Object {
public:
    // Sets the fields of the values being built, which are of the element's class.
    using Builder = std::function<void(WKSDisplayLayoutElement& element)>;

    WKDisplayLayoutElement(WKSDisplayType displayType, std::string identifier,
                           std::shared_ptr<const WKSDisplayLayoutElementClass> elementClass);
    ~WKDisplayLayoutElement() override;
    WKDisplayLayoutElement(const WKDisplayLayoutElement&) = delete;
    WKDisplayLayoutElement& operator=(const WKDisplayLayoutElement&) = delete;

    WKSDisplayType displayType() const { return _displayType; }
    const std::string& identifier() const { return _identifier; }
    // The class given, or the plain record class when none was.
    const std::shared_ptr<const WKSDisplayLayoutElementClass>& elementClass() const { return _elementClass; }

    // The current values: those published while the element is active.
    const std::shared_ptr<const WKSDisplayLayoutElement>& element() const { return _element; }
    bool isActivated() const { return _activated; }

    // Activating an active element is an update. An empty builder changes nothing.
    void activate();
    void activateWithBuilder(const Builder& builder);
    // Changes the values; published only while the element is active.
    void updateWithBuilder(const Builder& builder);
    // Withdraws the element; nothing when it is not active.
    void deactivate();

    // "<WKDisplayLayoutElement: 0x...; identifier = ...; displayType = 0; activated = YES>"
    std::string description() const override;

private:
    void build(const Builder& builder);

    WKSDisplayType _displayType;
    std::string _identifier;
    std::shared_ptr<const WKSDisplayLayoutElementClass> _elementClass;
    std::shared_ptr<const WKSDisplayLayoutElement> _element;
    // False for an element that was refused at its making.
    bool _valid;
    bool _activated = false;
};
