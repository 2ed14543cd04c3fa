#pragma once

class KSIconView;

// Hears what changes about an icon view. Every operation is optional.
class KSIconViewObserver {
public:
    virtual ~KSIconViewObserver() = default;
    virtual void iconViewDidChangeLocation(KSIconView&) {}
    // The view, whose label waits for its first paint, is about to be painted.
    virtual void iconViewWillBePaintedWithoutItsLabel(KSIconView&) {}
};
