#pragma once

#include "toolkit/TKDynamicBehavior.h"

#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Keeps its items on their side of named boundaries. A boundary is a
// horizontal or a vertical segment; an item whose frame crosses one in a
// step is put back against it, and its speed across it is turned round and
// scaled by the item's elasticity (from the item behaviours of the same
// animator). A contact slower than `kRestingSpeed` stops the item there.
// An item that meets a boundary it was not touching in the step before
// begins a contact with it; resting on it keeps that one contact.
class TKCollisionBehavior final : public TKDynamicBehavior {
public:
    static constexpr double kRestingSpeed = 120;
    using ContactHandler = std::function<void(TKDynamicItem& item, const std::string& boundaryIdentifier)>;

    explicit TKCollisionBehavior(ItemList items) : _items(std::move(items)) {}

    ItemList items() const override { return _items; }

    // A segment that is neither horizontal nor vertical is ignored.
    void addBoundaryWithIdentifierFromPointToPoint(std::string identifier, const Point& from,
                                                   const Point& to);
    void removeAllBoundaries() { _boundaries.clear(); }
    std::vector<std::string> boundaryIdentifiers() const;
    // Told each contact as it begins, during the animator's step.
    void setBeganContactHandler(ContactHandler handler) { _beganContactHandler = std::move(handler); }

    void _resolveAfterMove(TKDynamicAnimator& animator) override;

private:
    struct Boundary {
        std::string identifier;
        Point from;
        Point to;
    };
    bool _resolveItemAgainstBoundary(TKDynamicAnimator& animator, TKDynamicItem& item,
                                     const Boundary& boundary);

    ItemList _items;
    std::vector<Boundary> _boundaries;
    ContactHandler _beganContactHandler;
    // The items and boundaries that touched in the last step.
    std::set<std::pair<const TKDynamicItem*, std::string>> _contacts;
};
