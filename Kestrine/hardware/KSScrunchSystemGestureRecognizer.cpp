#include "hardware/KSScrunchSystemGestureRecognizer.h"

#include "base/KSLog.h"

#include <vector>

namespace {

// Hand shapes, as measured, before their points are put in order.
const std::vector<std::vector<Point>>& scrunchTemplates() {
    static const std::vector<std::vector<Point>> templates{
        {{276, 313}, {644, 278}, {511, 207}, {112, 879}},
        {{606, 804}, {498, 431}, {214, 364}, {347, 328}},
        {{0, 368}, {80, 81}, {189, 0}, {318, 8}, {452, 111}},
        {{568, 484}, {630, 853}, {129, 543}, {200, 868}, {355, 412}},
        {{142, 820}, {728, 329}, {320, 269}, {716, 532}, {565, 203}},
        {{388, 368}, {587, 346}, {149, 842}, {668, 497}, {487, 301}},
    };
    return templates;
}

} // namespace

KSScrunchSystemGestureRecognizer::KSScrunchSystemGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : KSTouchTemplatePinchGestureRecognizer(std::move(target), std::move(action)) {
    setRequiredDirectionality(-1);
    _installTemplates();
}

void KSScrunchSystemGestureRecognizer::_installTemplates() {
    std::vector<std::shared_ptr<KSTouchTemplate>> templates;
    for (const auto& points : scrunchTemplates()) {
        templates.push_back(KSTouchTemplate::withPointsPointCount(points.data(), points.size()));
    }
    setTemplates(std::move(templates));
}

Logger& KSScrunchSystemGestureRecognizer::logCategory() const {
    return KSLogSystemGestureScrunch();
}
