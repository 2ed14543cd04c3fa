#include "toolkit/TKKeyframeAnimation.h"

#include "toolkit/TKMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<double> evenlySpaced(std::size_t count, std::size_t divisions) {
    std::vector<double> times(count, 0);
    for (std::size_t i = 1; i < count && divisions > 0; ++i) {
        times[i] = static_cast<double>(i) / static_cast<double>(divisions);
    }
    return times;
}

bool areUsableKeyTimes(const std::vector<double>& times, std::size_t count) {
    if (times.size() != count) {
        return false;
    }
    double previous = 0;
    for (double time : times) {
        if (!(time >= previous && time <= 1)) {
            return false;
        }
        previous = time;
    }
    return true;
}

// Key times proportional to the distance covered; nullopt when some step has
// no distance (a kind without one) or nothing moves at all.
std::optional<std::vector<double>> pacedKeyTimes(const std::vector<TKAnimatableValue>& values) {
    std::vector<double> times(values.size(), 0);
    double total = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        std::optional<double> step = TKAnimatableValue::distance(values[i - 1], values[i]);
        if (!step) {
            return std::nullopt;
        }
        total += *step;
        times[i] = total;
    }
    if (!(total > 0) || !std::isfinite(total)) {
        return std::nullopt;
    }
    for (double& time : times) {
        time /= total;
    }
    return times;
}

} // namespace

std::shared_ptr<TKKeyframeAnimation> TKKeyframeAnimation::animationWithKeyPath(std::string keyPath) {
    return std::make_shared<TKKeyframeAnimation>(std::move(keyPath));
}

std::shared_ptr<TKAnimation> TKKeyframeAnimation::copy() const {
    return std::shared_ptr<TKKeyframeAnimation>(new TKKeyframeAnimation(*this));
}

std::vector<double> TKKeyframeAnimation::effectiveKeyTimes() const {
    const std::size_t count = _values.size();
    switch (_calculationMode) {
    case TKKeyframeCalculationMode::Paced:
        if (auto paced = pacedKeyTimes(_values)) {
            return *paced;
        }
        break;
    case TKKeyframeCalculationMode::Linear:
    case TKKeyframeCalculationMode::Discrete:
        if (areUsableKeyTimes(_keyTimes, count)) {
            return _keyTimes;
        }
        break;
    }
    if (_calculationMode == TKKeyframeCalculationMode::Discrete) {
        return evenlySpaced(count, count);
    }
    return evenlySpaced(count, count - 1);
}

std::optional<TKAnimatableValue>
TKKeyframeAnimation::valueForKeyPathAtTime(const std::string& keyPath, TimeInterval layerTime,
                                           const TKAnimatableValue& modelValue,
                                           const TKAnimatableValue& presentationBase) const {
    if (_values.empty()) {
        return std::nullopt;
    }
    return TKPropertyAnimation::valueForKeyPathAtTime(keyPath, layerTime, modelValue, presentationBase);
}

TKAnimatableValue TKKeyframeAnimation::valueAtFraction(double fraction, const TKAnimatableValue&,
                                                       const TKAnimatableValue&) const {
    const std::vector<double> times = effectiveKeyTimes();
    // The segment [times[i], times[i + 1]) holding the fraction; equal key
    // times make empty segments that are never chosen.
    const std::size_t next = std::upper_bound(times.begin(), times.end(), fraction) - times.begin();
    if (next == 0) {
        return _values.front();
    }
    const std::size_t segment = next - 1;
    if (_calculationMode == TKKeyframeCalculationMode::Discrete || next == times.size()) {
        return _values[segment];
    }
    double local = (fraction - times[segment]) / (times[next] - times[segment]);
    if (segment < _timingFunctions.size() && _timingFunctions[segment]) {
        local = _timingFunctions[segment]->solve(local);
    }
    return TKAnimatableValue::interpolate(_values[segment], _values[next], local);
}

std::string TKKeyframeAnimation::descriptionBody() const {
    std::string values;
    for (const TKAnimatableValue& value : _values) {
        values += (values.empty() ? "" : ", ") + value.description();
    }
    return TKPropertyAnimation::descriptionBody() + "; values = (" + values + ")";
}
