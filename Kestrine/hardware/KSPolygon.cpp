/*
 * Keeps a small set of touch points in hand order and derives centre, weights, spread and angle
 * from them. The constructor sorts the points along the line between two chosen ends, and the rest
 * relies on that order: handedness and thumb come from the gaps at both ends of the list, the
 * weights from the thumb, the weighted centroid from the weights. Moving, turning or scaling keeps
 * the order, so only the centroids are redone, while a horizontal flip reverses the list and
 * recomputes everything.
 */
#include "hardware/KSPolygon.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A point this far on the wrong side of the line between the ends still counts as on the hand's side.
constexpr double kSideTolerance = 20;
constexpr double kThumbWeight = 0.5;

double distanceBetween(const Point& a, const Point& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Left squared because isLeftHanded() only compares two gaps, and the order is the same without
// the root.
float squaredDistance(const Point& a, const Point& b) {
    const float dx = static_cast<float>(b.x - a.x);
    const float dy = static_cast<float>(b.y - a.y);
    return dx * dx + dy * dy;
}

double angleFromTo(const Point& a, const Point& b) {
    return std::atan2(b.y - a.y, b.x - a.x);
}

} // namespace

KSPolygon::KSPolygon(std::vector<Point> points) : _pointList(_sortPoints(std::move(points))) {
    _updateProperties();
}

std::shared_ptr<KSPolygon> KSPolygon::withPointsPointCount(const Point* points, std::size_t count) {
    KS_ASSERT(count <= kMaximumPointCount,
              LogFormat::format("The max number of points allowed is %d", {static_cast<int>(kMaximumPointCount)}));
    return std::make_shared<KSPolygon>(std::vector<Point>(points, points + count));
}

// Tries each pair as the two ends and keeps the longest one that has the other points on one side
// of its line, within kSideTolerance. The rest are then placed between the ends by how far along
// the line they lie.
std::vector<Point> KSPolygon::_sortPoints(std::vector<Point> points) {
    const std::size_t n = points.size();
    if (n == 0) {
        return points;
    }
    float best = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const float distance = static_cast<float>(distanceBetween(points[i], points[j]));
            if (!(distance > best)) {
                continue;
            }
            // With two points there is no third to tell the sides apart, so the given order stays.
            if (n < 3) {
                best = distance;
                first = i;
                last = j;
                continue;
            }
            double largest = std::numeric_limits<float>::min();
            double smallest = std::numeric_limits<float>::max();
            for (const Point& k : points) {
                // Signed distance of k from the line i to j. For i (0,0), j (100,0) and k (50,-40)
                // it is 40, so i becomes the start; for k (50,40) it is -40, so the ends swap and
                // the hand is again on the positive side. With both (50,-40) and (50,30) the pair
                // is refused, as -30 is beyond the tolerance, and a shorter pair can still win.
                const double side = ((points[j].y - points[i].y) * (k.x - points[i].x) -
                                     (points[j].x - points[i].x) * (k.y - points[i].y)) /
                                    distance;
                largest = std::max(largest, side);
                smallest = std::min(smallest, side);
            }
            if (std::fabs(largest) > std::fabs(smallest)) {
                if (smallest > -kSideTolerance) {
                    best = distance;
                    first = i;
                    last = j;
                }
            } else if (largest < kSideTolerance) {
                best = distance;
                first = j;
                last = i;
            }
        }
    }
    // No ends were found, as with a single point or points that all coincide; the given order is
    // kept.
    if (!(best > 0)) {
        return points;
    }
    const Point start = points[first];
    const Point end = points[last];
    // Projection on the line from start to end, not divided by its length, which is enough for
    // ordering. With ends (0,0) and (100,0), the point (30,-40) gets 3000 and (70,-50) gets 7000,
    // so the first comes earlier.
    const auto key = [&](const Point& k) {
        return (end.x - start.x) * (k.x - start.x) + (end.y - start.y) * (k.y - start.y);
    };
    std::vector<Point> middle;
    for (std::size_t k = 0; k < n; ++k) {
        if (k == first || k == last) {
            continue;
        }
        const double value = key(points[k]);
        auto place = middle.begin();
        while (place != middle.end() && key(*place) < value) {
            ++place;
        }
        middle.insert(place, points[k]);
    }
    std::vector<Point> sorted{start};
    sorted.insert(sorted.end(), middle.begin(), middle.end());
    sorted.push_back(end);
    return sorted;
}

void KSPolygon::enumeratePointsUsingBlock(
    const std::function<void(std::size_t, const Point&, bool& stop)>& block) const {
    bool stop = false;
    for (std::size_t index = 0; index < _pointList.size() && !stop; ++index) {
        block(index, _pointList[index], stop);
    }
}

// The weights must come before the weighted centroid, which reads them; they in turn need the
// sorted list.
void KSPolygon::_updateProperties() {
    _updateCentroid();
    _updateWeights();
    _updateWeightedCentroid();
}

void KSPolygon::_updateCentroid() {
    Point sum;
    for (const Point& point : _pointList) {
        sum = {sum.x + point.x, sum.y + point.y};
    }
    const double n = static_cast<double>(_pointList.size());
    _centroidPoint = n > 0 ? Point{sum.x / n, sum.y / n} : Point{};
}

// Resized along with _pointList, as the two lists are read by the same index. Only a full set has
// a known thumb. With the thumb at x = 0 and four fingers at x = 90, the plain centroid is at 72
// and the weighted one at 360 / 4.5 = 80.
void KSPolygon::_updateWeights() {
    _weightList.assign(_pointList.size(), 1.0);
    if (_pointList.size() == kMaximumPointCount) {
        _weightList[_thumbIndex()] = kThumbWeight;
    }
}

void KSPolygon::_updateWeightedCentroid() {
    Point sum;
    double total = 0;
    for (std::size_t index = 0; index < _pointList.size(); ++index) {
        sum = {sum.x + _weightList[index] * _pointList[index].x, sum.y + _weightList[index] * _pointList[index].y};
        total += _weightList[index];
    }
    _weightedCentroidPoint = total > 0 ? Point{sum.x / total, sum.y / total} : Point{};
}

double KSPolygon::distanceOfFarthestPointFromCentroid() const {
    double farthest = 0;
    for (const Point& point : _pointList) {
        farthest = std::max(farthest, distanceBetween(_centroidPoint, point));
    }
    return farthest;
}

// The thumb sits at the end with the wider gap. For x = 0, 80, 120, 160, 200 on one row the
// squared gaps are 6400 and 1600, so the thumb is first and the answer is false; equal gaps also
// give false. The count is tested first because indices up to 4 are read.
bool KSPolygon::isLeftHanded() const {
    return _pointList.size() == kMaximumPointCount &&
           squaredDistance(_pointList[0], _pointList[1]) < squaredDistance(_pointList[3], _pointList[4]);
}

// Gives 0 for an empty list too, so a caller must know there are points before it uses the index.
std::size_t KSPolygon::_thumbIndex() const {
    return isLeftHanded() ? _pointList.size() - 1 : 0;
}

double KSPolygon::_baseOrientation() const {
    return _pointList.size() < 2 ? 0 : angleFromTo(_pointList.front(), _pointList.back());
}

double KSPolygon::meanFingertipRowAngle() const {
    const std::size_t n = _pointList.size();
    std::size_t start;
    if (n == kMaximumPointCount) {
        // Skips the thumb: points 0 to 3 for a left hand, 1 to 4 for a right one. Four points are
        // all taken as fingertips.
        start = isLeftHanded() ? 0 : 1;
    } else if (n == 4) {
        start = 0;
    } else if (n == 3) {
        return _baseOrientation();
    } else {
        return 0;
    }
    const Point& a = _pointList[start];
    const Point& b = _pointList[start + 1];
    const Point& c = _pointList[start + 2];
    const Point& d = _pointList[start + 3];
    const double a1 = angleFromTo(a, d);
    const double a2 = angleFromTo(a, c);
    const double a3 = angleFromTo(b, d);
    // Averages directions through their sines and cosines, with the end-to-end angle counted
    // twice. This survives the jump at half a turn: 179 and -179 degrees average to 180, where a
    // plain mean would give 0.
    return std::atan2(2 * std::sin(a1) + std::sin(a2) + std::sin(a3),
                      2 * std::cos(a1) + std::cos(a2) + std::cos(a3));
}

// Distances are taken from the plain centroid, though the mean itself is weighted.
double KSPolygon::meanRadius() const {
    double sum = 0;
    double weights = 0;
    for (std::size_t index = 0; index < _pointList.size(); ++index) {
        sum += _weightList[index] * distanceBetween(_centroidPoint, _pointList[index]);
        weights += _weightList[index];
    }
    return sum == 0 || weights == 0 ? 0 : sum / weights;
}

// The transform gets offsets from the centroid, copied beforehand so each point uses the same
// centre. The weights are not redone, since they belong to list positions and the loop keeps
// those.
void KSPolygon::_transformPoints(const std::function<Point(const Point&)>& transform) {
    const Point centroid = _centroidPoint;
    for (Point& point : _pointList) {
        const Point moved = transform({point.x - centroid.x, point.y - centroid.y});
        point = {centroid.x + moved.x, centroid.y + moved.y};
    }
    _updateCentroid();
    _updateWeightedCentroid();
}

void KSPolygon::_rotate(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    _transformPoints([cosine, sine](const Point& p) { return Point{p.x * cosine - p.y * sine, p.x * sine + p.y * cosine}; });
}

void KSPolygon::_scale(double factor) {
    _transformPoints([factor](const Point& p) { return Point{p.x * factor, p.y * factor}; });
}

void KSPolygon::_translate(const Point& offset) {
    _transformPoints([offset](const Point& p) { return Point{p.x + offset.x, p.y + offset.y}; });
}

// Mirrors about the vertical line through the centroid: with the axis at 50, x = 30 becomes 70.
// Mirroring alone would put the hand on the other side of the start-to-end line, so the list is
// reversed to restore the order _sortPoints() sets up. The thumb then moves to the other end,
// hence the full update.
void KSPolygon::flipHorizontally() {
    const double axis = _centroidPoint.x;
    for (Point& point : _pointList) {
        point.x = 2 * axis - point.x;
    }
    std::reverse(_pointList.begin(), _pointList.end());
    _updateProperties();
}

std::string KSPolygonPointsDescription(const std::vector<Point>& points) {
    std::string text;
    for (const Point& point : points) {
        text += (text.empty() ? "" : ", ") + LogFormat::format("(%f, %f)", {point.x, point.y});
    }
    return text;
}

// Below the full point count this prints NO and 0, which then say nothing about the hand.
std::string KSPolygon::description() const {
    const std::string points = KSPolygonPointsDescription(_pointList);
    return LogFormat::format("<%@:%p points=(%@) leftHanded=%@ thumbIndex: %lu>",
                             {className(), static_cast<const void*>(this), points, isLeftHanded() ? "YES" : "NO",
                              static_cast<std::uint64_t>(_thumbIndex())});
}
