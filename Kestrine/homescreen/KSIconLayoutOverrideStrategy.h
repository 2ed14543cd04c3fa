#pragma once

#include "graphics/Geometry.h"

// How the icon lists are laid out while something needs them elsewhere than
// their container's bounds, as an application zooms in or out: the folder
// view is framed by the insets (negative ones enlarge it), and when the
// current list's origin is preserved the lists themselves stay where they
// were on screen.
class KSIconLayoutOverrideStrategy final {
public:
    KSIconLayoutOverrideStrategy(const EdgeInsets& layoutInsets, bool preservesCurrentListOrigin)
        : _layoutInsets(layoutInsets), _preservesCurrentListOrigin(preservesCurrentListOrigin) {}

    const EdgeInsets& layoutInsets() const { return _layoutInsets; }
    bool preservesCurrentListOrigin() const { return _preservesCurrentListOrigin; }

private:
    EdgeInsets _layoutInsets;
    bool _preservesCurrentListOrigin;
};
