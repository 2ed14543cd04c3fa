#include "icons/KSReusableViewMap.h"

#include "icons/KSReusableView.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

namespace {

class Recyclable : public TKView, public KSReusableView {
public:
    void prepareForReuse() override { ++prepared; }
    int prepared = 0;
};

class RecyclableSubclass final : public Recyclable {};

class Limits final : public KSReusableViewMapDelegate {
public:
    std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap&, std::type_index) override { return limit; }
    std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap&) override { return nullptr; }
    std::size_t limit = 2;
};

std::shared_ptr<Recyclable> viewInSuperview(const std::shared_ptr<TKView>& superview) {
    auto view = std::make_shared<Recyclable>();
    superview->addSubview(view);
    return view;
}

} // namespace

TEST(KSReusableViewMapTests, RecycledViewsComeBackByExactClassUpToTheLimit) {
    auto limits = std::make_shared<Limits>();
    KSReusableViewMap map(limits);
    auto superview = std::make_shared<TKView>();
    std::vector<std::shared_ptr<Recyclable>> views;
    for (int i = 0; i < 3; ++i) views.push_back(viewInSuperview(superview));
    for (const auto& view : views) map.recycleView(view);

    EXPECT_EQ(map.recycledViewCountOfClass(typeid(Recyclable)), 2u);
    EXPECT_EQ(views[0]->prepared + views[1]->prepared + views[2]->prepared, 2);
    EXPECT_EQ(views[2]->superview(), nullptr) << "the surplus view is dropped";
    EXPECT_EQ(views[2]->prepared, 0);

    // A waiting view of another class is never handed out for this one.
    map.recycleView(std::make_shared<RecyclableSubclass>());
    const auto subclassView = map.viewOfClass<RecyclableSubclass>();
    EXPECT_EQ(typeid(*subclassView), typeid(RecyclableSubclass));
    EXPECT_EQ(map.recycledViewCountOfClass(typeid(RecyclableSubclass)), 0u);

    const auto reused = map.viewOfClass<Recyclable>();
    EXPECT_TRUE(reused == views[0] || reused == views[1]);
    EXPECT_EQ(map.recycledViewCountOfClass(typeid(Recyclable)), 1u);
    EXPECT_NE(map.viewOfClass<RecyclableSubclass>(), subclassView) << "a fresh view when none waits";
}

TEST(KSReusableViewMapTests, NothingIsKeptWithoutDelegateOrAfterInvalidate) {
    auto limits = std::make_shared<Limits>();
    auto superview = std::make_shared<TKView>();
    struct Case {
        const char* name;
        bool withDelegate;
        bool invalidated;
    };
    for (const Case& c : {Case{"no delegate", false, false}, Case{"invalidated", true, true}}) {
        KSReusableViewMap map;
        if (c.withDelegate) map.setDelegate(limits);
        if (c.invalidated) map.invalidate();
        const auto view = viewInSuperview(superview);
        map.recycleView(view);
        EXPECT_EQ(view->superview(), nullptr) << c.name;
        EXPECT_EQ(map.recycledViewCountOfClass(typeid(Recyclable)), 0u) << c.name;
        EXPECT_EQ(map.delegate() == nullptr, true) << c.name;
    }
}
