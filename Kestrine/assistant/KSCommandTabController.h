#pragma once

#include "foundation/Object.h"

#include <memory>

// The hardware keyboard's application switcher (Command-Tab). A registry
// singleton; main thread only.
class KSCommandTabController final : public Object {
public:
    static std::shared_ptr<KSCommandTabController> sharedInstance();
    static std::shared_ptr<KSCommandTabController> sharedInstanceIfExists();

    KSCommandTabController() = default;

    // Whether the switcher's window is up.
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    // Takes the switcher's window down.
    void dismiss() { _visible = false; }

private:
    bool _visible = false;
};
