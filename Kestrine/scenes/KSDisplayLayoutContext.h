#pragma once

#include <memory>

class KSLayoutState;
class WKSDisplay;

// Something that tells which display it concerns and the layout it leads to.
class KSDisplayLayoutContext {
public:
    virtual ~KSDisplayLayoutContext() = default;

    virtual std::shared_ptr<WKSDisplay> display() const = 0;
    virtual std::shared_ptr<KSLayoutState> layoutState() = 0;
};
