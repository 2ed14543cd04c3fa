#pragma once

#include "icons/KSReusableViewMapDelegate.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class TKView;

// A view class as the map knows it: its exact type and its plain initializer.
struct KSViewClass {
    std::type_index type;
    std::function<std::shared_ptr<TKView>()> make;

    template <class View> static KSViewClass of() {
        return {typeid(View), [] { return std::make_shared<View>(); }};
    }
};

// Keeps views that are off screen, grouped by exact class up to the limits its
// delegate sets, and hands them out again instead of making new ones. Recycled
// views wait in the recycled-views container of their window. Every view the
// map is given must be a KSReusableView. Main thread only.
class KSReusableViewMap {
public:
    KSReusableViewMap() = default;
    explicit KSReusableViewMap(const std::shared_ptr<KSReusableViewMapDelegate>& delegate);
    virtual ~KSReusableViewMap();
    KSReusableViewMap(const KSReusableViewMap&) = delete;
    KSReusableViewMap& operator=(const KSReusableViewMap&) = delete;

    std::shared_ptr<KSReusableViewMapDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSReusableViewMapDelegate>& delegate) { _delegate = delegate; }

    // A recycled view of exactly that class when there is one, else a new one.
    virtual std::shared_ptr<TKView> viewOfClass(const KSViewClass& viewClass);
    template <class View> std::shared_ptr<View> viewOfClass() {
        return std::static_pointer_cast<View>(viewOfClass(KSViewClass::of<View>()));
    }
    virtual std::shared_ptr<TKView> newViewOfClass(const KSViewClass& viewClass);
    // Keeps the view when its class is below the delegate's limit; a view that
    // is not kept is taken out of its superview and dropped.
    virtual void recycleView(const std::shared_ptr<TKView>& view);
    void purgeViewsForClass(std::type_index viewClass);
    void purgeAllViews();
    // Drops the delegate; nothing is recycled afterwards.
    virtual void invalidate();

    std::size_t recycledViewCountOfClass(std::type_index viewClass) const;

protected:
    using RecycledViews = std::unordered_map<std::type_index, std::vector<std::shared_ptr<TKView>>>;
    // The views kept for reuse, by class, for subclasses that rebuild the set.
    RecycledViews& _recycledViews() { return _recycledViewsByClass; }

private:
    RecycledViews _recycledViewsByClass;
    bool _invalidated = false;
    std::weak_ptr<KSReusableViewMapDelegate> _delegate;
};
