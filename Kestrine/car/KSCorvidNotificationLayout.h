#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <optional>

// Where a car banner cell stands and how visible it is.
struct KSCorvidNotificationLayoutAttributes {
    Rect frame;
    double alpha = 1;
    bool operator==(const KSCorvidNotificationLayoutAttributes&) const = default;
};

// The layout of the car banner presenter: at most one banner cell, across the
// top of the notification view. A banner that comes slides down into place
// from above while fading in; one that goes fades out, sliding down by one
// banner height when another replaces it and in place when none follows.
// Main thread only.
class KSCorvidNotificationLayout final : public Object {
public:
    double notificationHeight() const { return _notificationHeight; }
    void setNotificationHeight(double height) { _notificationHeight = height; }
    double transitionSpacing() const { return _transitionSpacing; }
    void setTransitionSpacing(double spacing) { _transitionSpacing = spacing; }

    // The current attributes become the previous ones; with one item the
    // banner spans the width, with none there is no banner. More than one
    // item is a programming error.
    void prepareLayoutWithItemCountWidth(std::size_t items, double width);
    const std::optional<KSCorvidNotificationLayoutAttributes>& layoutAttributesForItem() const {
        return _notificationAttributes;
    }
    const std::optional<KSCorvidNotificationLayoutAttributes>& previousLayoutAttributesForItem() const {
        return _previousNotificationAttributes;
    }
    // Where an appearing banner starts, and where a disappearing one ends.
    std::optional<KSCorvidNotificationLayoutAttributes> initialLayoutAttributesForAppearingItem() const;
    std::optional<KSCorvidNotificationLayoutAttributes> finalLayoutAttributesForDisappearingItem() const;
    // Once an update is done the previous attributes are dropped.
    void finalizeCollectionViewUpdates() { _previousNotificationAttributes.reset(); }

private:
    KSCorvidNotificationLayoutAttributes _transitionAttributes(const KSCorvidNotificationLayoutAttributes& attributes,
                                                              double direction) const;

    std::optional<KSCorvidNotificationLayoutAttributes> _notificationAttributes;
    std::optional<KSCorvidNotificationLayoutAttributes> _previousNotificationAttributes;
    double _notificationHeight = 0;
    double _transitionSpacing = 0;
};
