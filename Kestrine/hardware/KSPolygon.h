#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// "(x, y), (x, y), ..." with six decimals.
std::string KSPolygonPointsDescription(const std::vector<Point>& points);

// An ordered set of fingertips: the points in canonical order (the two ends
// of the hand, the thumb and the little finger, with the fingertips between
// them by their place along that line), their centroid, one weight per point
// (a five-point hand weighs its thumb half) and the weighted centroid, and
// the measures a template match compares: handedness, the mean angle of the
// fingertip row and the mean radius. Transforms act about the centroid.
class KSPolygon : public Object {
public:
    static constexpr std::size_t kMaximumPointCount = 5;

    explicit KSPolygon(std::vector<Point> points);
    // More than five points is a programming error.
    static std::shared_ptr<KSPolygon> withPointsPointCount(const Point* points, std::size_t count);

    const std::vector<Point>& _points() const { return _pointList; }
    std::size_t pointCount() const { return _pointList.size(); }
    const Point& _centroid() const { return _centroidPoint; }
    const std::vector<double>& _weights() const { return _weightList; }
    const Point& _weightedCentroid() const { return _weightedCentroidPoint; }
    Point _pointAtIndex(std::size_t index) const { return _pointList.at(index); }
    double _weightAtIndex(std::size_t index) const { return _weightList.at(index); }
    void enumeratePointsUsingBlock(const std::function<void(std::size_t, const Point&, bool& stop)>& block) const;

    double distanceOfFarthestPointFromCentroid() const;
    // Only a five-point hand can be left-handed: its first gap is narrower than its last.
    bool isLeftHanded() const;
    double meanFingertipRowAngle() const;
    double meanRadius() const;

    void _rotate(double radians);
    void _scale(double factor);
    void _translate(const Point& offset);
    // Mirrors about the centroid's vertical axis and reverses the order.
    void flipHorizontally();

    // "<KSPolygon:0x... points=((1.000000, 2.000000), ...) leftHanded=NO thumbIndex: 0>"
    std::string description() const override;

private:
    void _updateProperties();
    void _updateCentroid();
    void _updateWeights();
    void _updateWeightedCentroid();
    void _transformPoints(const std::function<Point(const Point&)>& transform);

    std::vector<Point> _pointList;
    Point _centroidPoint;
    std::vector<double> _weightList;
    Point _weightedCentroidPoint;

    friend class KSPolygonTestApi;

    std::size_t _thumbIndex() const;
    double _baseOrientation() const;
    // The canonical order of a set of points.
    static std::vector<Point> _sortPoints(std::vector<Point> points);
};
