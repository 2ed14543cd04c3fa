/*
 * Lets a physics animator move a plain box while the run loop advances, and reads the result from
 * the centres the animator sets. Gravity, a floor and a material act together on the same box; the
 * box logs its moves and the delegate counts the pauses. The animator runs while there is motion
 * and stops by itself once the box is at rest. y grows downwards, so falling raises it and a
 * bounce lowers it.
 */
#include "toolkit/TKCollisionBehavior.h"
#include "toolkit/TKDynamicAnimator.h"
#include "toolkit/TKDynamicItemBehavior.h"
#include "toolkit/TKGravityBehavior.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Space final : public TKDynamicReferenceSystem {
public:
    Rect referenceBounds() const override { return {{0, 0}, {320, 640}}; }
};

class Box final : public TKDynamicItem {
public:
    explicit Box(Point center) : _center(center) {}
    Point center() const override { return _center; }
    void setCenter(const Point& center) override {
        _center = center;
        // Keeps the whole path, not just the last place, so that tests can look for bounces and
        // landings. The starting centre is not in it.
        moves.push_back(center);
    }
    // The box is 100 points high, so its centre lies 50 above its lower edge: on a floor at y 500
    // it rests at 450.
    Rect bounds() const override { return {{0, 0}, {100, 100}}; }

    std::vector<Point> moves;

private:
    Point _center;
};

class PauseCounter final : public TKDynamicAnimatorDelegate {
public:
    void dynamicAnimatorDidPause(TKDynamicAnimator&) override { ++pauses; }
    int pauses = 0;
};

struct Fall {
    std::shared_ptr<Box> box = std::make_shared<Box>(Point{160, 50});
    std::shared_ptr<TKDynamicAnimator> animator =
        std::make_shared<TKDynamicAnimator>(std::make_shared<Space>());
    std::shared_ptr<PauseCounter> counter = std::make_shared<PauseCounter>();
    // The floor is built with the box in its item list, so the box has to be declared before it.
    std::shared_ptr<TKCollisionBehavior> floor =
        std::make_shared<TKCollisionBehavior>(TKDynamicBehavior::ItemList{box});

    // Gravity towards a floor at y 500, with the given elasticity.
    explicit Fall(double elasticity) {
        animator->setDelegate(counter);
        auto gravity = std::make_shared<TKGravityBehavior>(TKDynamicBehavior::ItemList{box});
        gravity->setMagnitude(4);
        // The line spans the full 320 points of the reference bounds, and the box falls straight
        // down at x 160. From y 50 its centre has 400 points to go.
        floor->addBoundaryWithIdentifierFromPointToPoint("floor", {0, 500}, {320, 500});
        auto material = std::make_shared<TKDynamicItemBehavior>(TKDynamicBehavior::ItemList{box});
        material->setElasticity(elasticity);
        animator->addBehavior(gravity);
        animator->addBehavior(floor);
        animator->addBehavior(material);
    }
};

} // namespace

TEST(TKDynamicAnimatorTests, AnItemFallsBouncesOnAFloorAndComesToRestOnIt) {
    Fall fall(0.5);
    EXPECT_TRUE(fall.animator->isRunning());
    RunLoop::advance(5);
    EXPECT_FALSE(fall.animator->isRunning());
    EXPECT_EQ(fall.counter->pauses, 1);
    EXPECT_DOUBLE_EQ(fall.box->center().y, 450) << "resting on the floor";
    bool bounced = false;
    for (std::size_t index = 1; index < fall.box->moves.size(); ++index) {
        EXPECT_LE(fall.box->moves[index].y, 450 + 1e-9) << "never through the floor";
        // A move to a smaller y than the one before is upwards, which under gravity means the
        // floor threw the box back.
        bounced = bounced || fall.box->moves[index].y < fall.box->moves[index - 1].y;
    }
    EXPECT_TRUE(bounced);
}

TEST(TKDynamicAnimatorTests, EachLandingOnABoundaryBeginsOneContact) {
    for (const double elasticity : {0.0, 0.5}) {
        SCOPED_TRACE(elasticity);
        Fall fall(elasticity);
        std::vector<std::string> contacts;
        fall.floor->setBeganContactHandler(
            [&](TKDynamicItem& item, const std::string& identifier) {
                EXPECT_EQ(&item, fall.box.get());
                contacts.push_back(identifier);
            });
        RunLoop::advance(5);
        // A landing is a move onto the floor from above it.
        std::size_t landings = 0;
        for (std::size_t index = 1; index < fall.box->moves.size(); ++index) {
            // The comparison adds 0 or 1. A step from 449 to 450 counts as a landing, one from 450
            // to 450 is resting and does not. Testing for exactly 450 relies on the animator
            // putting the box right on the floor.
            landings += fall.box->moves[index].y == 450 && fall.box->moves[index - 1].y < 450;
        }
        EXPECT_EQ(contacts, std::vector<std::string>(landings, "floor")) << "resting keeps the last one";
        // Without elasticity the box lands once and stays; with 0.5 it comes back for more
        // landings.
        EXPECT_EQ(landings > 1, elasticity > 0);
    }
}

TEST(TKDynamicAnimatorTests, RemovingEveryBehaviourStopsTheMotionAtOnceWithoutAPause) {
    Fall fall(0.5);
    // A tenth of a second leaves the box in mid-fall, so there is motion to stop. Its moves are
    // counted after the removal, and two more seconds must add none.
    RunLoop::advance(0.1);
    fall.animator->removeAllBehaviors();
    const std::size_t moves = fall.box->moves.size();
    RunLoop::advance(2);
    EXPECT_EQ(fall.box->moves.size(), moves);
    EXPECT_EQ(fall.counter->pauses, 0);
    EXPECT_FALSE(fall.animator->isRunning());
}

TEST(TKDynamicAnimatorTests, AddedVelocityActsOnceAndResistanceSlowsIt) {
    const auto box = std::make_shared<Box>(Point{160, 300});
    const auto animator = std::make_shared<TKDynamicAnimator>(std::make_shared<Space>());
    const auto material = std::make_shared<TKDynamicItemBehavior>(TKDynamicBehavior::ItemList{box});
    material->setResistance(5);
    animator->addBehavior(material);
    // There is no gravity here, so this upward push is the sole source of motion. Were it applied
    // again on the second step, that step would not be shorter than the first.
    material->addLinearVelocityForItem({0, -600}, *box);
    RunLoop::advance(TKDynamicAnimator::kStepInterval);
    const double first = box->center().y;
    EXPECT_LT(first, 300);
    RunLoop::advance(TKDynamicAnimator::kStepInterval);
    EXPECT_LT(box->center().y, first);
    EXPECT_LT(first - box->center().y, 300 - first) << "each step moves less";
    RunLoop::advance(10);
    EXPECT_FALSE(animator->isRunning());
}
