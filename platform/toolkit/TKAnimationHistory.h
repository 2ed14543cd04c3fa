#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "toolkit/TKAnimatableValue.h"

#include <memory>
#include <string>
#include <vector>

class TKLayer;
class TKMediaTimingFunction;
class TKView;

// What the view animations animated, in the order they began, so that tests
// can check the motion without sampling it. A record is made for every
// property change inside an animation block, instant ones included (with a
// duration of 0). Main-thread only.
class TKAnimationHistory : public Object {
public:
    struct Record {
        std::weak_ptr<TKView> view;
        std::weak_ptr<TKLayer> layer;
        std::string keyPath;
        TKAnimatableValue fromValue;
        TKAnimatableValue toValue;
        TimeInterval duration = 0;
        TimeInterval delay = 0;
        // nullptr is linear (and the pacing of a spring is its motion).
        std::shared_ptr<const TKMediaTimingFunction> timingFunction;
        bool isSpring = false;
    };

    static std::shared_ptr<TKAnimationHistory> sharedInstance();
    static std::shared_ptr<TKAnimationHistory> sharedInstanceIfExists();

    const std::vector<Record>& records() const { return _records; }
    // The records of one layer property, oldest first.
    std::vector<Record> recordsForLayerKeyPath(const std::shared_ptr<TKLayer>& layer,
                                               const std::string& keyPath) const;
    void addRecord(Record record) { _records.push_back(std::move(record)); }
    void clear() { _records.clear(); }

private:
    std::vector<Record> _records;
};
