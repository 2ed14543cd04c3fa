/*
 * Turns a swipe percentage into a horizontal scale and shift of one container view, and springs it
 * back with a precomputed keyframe animation. Each step damps the percentage into a stretch
 * factor, rebuilds the mesh's strips from it and sets the layer transform from the mesh's two
 * outermost columns; the inner columns do not affect that transform. The spring-back runs the same
 * code on a copy of the mesh for each oscillator sample. The view must be set before the animation
 * begins, or there is nothing to insert.
 */
#include "animations/KSStretchTransformer.h"

#include "animations/KSHarmonicOscillator.h"
#include "base/KSLog.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

constexpr float kColumnShift = 0.699999988079071f;
constexpr float kColumnStep = 0.10000000149011612f;
// Multiplies the input of the arctangent and divides its output, so the slope at rest is 1 while
// the added stretch stays below pi / 2 / 16, about 0.098.
constexpr double kStretchSteepness = 16;

bool normalizesDepthByHeight(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::Portrait || orientation == TKInterfaceOrientation::PortraitUpsideDown;
}

// Edges 1 and 3 stretch from the other side.
bool mirrored(std::uint64_t anchorEdge) {
    return anchorEdge == 1 || anchorEdge == 3;
}

} // namespace

Transform3D KSStretchMesh::outerTransformForSize(const Size& size) const {
    if (vertices.size() < kVertexCount) {
        return Transform3D::identity();
    }
    // The first strip's leading edge and the last strip's trailing edge.
    const Vertex& first = vertices.front();
    // Each strip has its vertices in the order leading top, trailing top, trailing bottom, leading
    // bottom, so index 17 of 20 is the last strip's trailing top.
    const Vertex& last = vertices[kVertexCount - 3];
    const double restWidth = last.from.x - first.from.x;
    if (restWidth == 0) {
        return Transform3D::identity();
    }
    // In a mirrored mesh both widths are negative and the signs cancel. Outer columns stretched to
    // 0.06 and 1.11 give a scale of 1.05 and a centre of 0.585, a shift of 34 points at width 400.
    const double scale = (last.to.x - first.to.x) / restWidth;
    // Where the view's centre goes, in unit coordinates.
    const double centre = first.to.x + (0.5 - first.from.x) * scale;
    return Transform3D::makeAffine(
        {scale, 0, 0, 1, (centre - 0.5) * size.width, 0});
}

KSStretchTransformer::KSStretchTransformer(std::shared_ptr<TKView> parentView, std::uint64_t anchorEdge,
                                           TKInterfaceOrientation orientation)
    : _parentView(std::move(parentView)),
      _transformView(std::make_shared<KSStretchTransformerView>()),
      _anchorEdge(anchorEdge),
      _orientation(orientation) {
    if (_parentView) {
        _transformView->setFrame(_parentView->bounds());
    }
    _transformView->layer()->setRasterizationScale(TKScreen::mainScreen()->scale());
    _mesh.normalizesDepthByHeight = normalizesDepthByHeight(orientation);
}

KSStretchTransformer::~KSStretchTransformer() {
    const auto& layer = _transformView->layer();
    // The spring-back is not removed when it ends, so it has to be taken off by hand.
    layer->removeAnimationForKey(kMeshAnimationKey);
    layer->setTransform(Transform3D::identity());
    _transformView->removeFromSuperview();
}

void KSStretchTransformer::animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>&,
                                                              Completion completion) {
    if (_completionBlock) {
        RaiseInternalInconsistency(
            "Trying to call -[KSStretchTransformer animateDosidoWithFactory:completion:], but we already have a "
            "completion block (so this has already been called one time");
    }
    _completionBlock = std::move(completion);
    if (_view) {
        // The view becomes a child of the transform view, where its old origin would displace it.
        Rect frame = _view->frame();
        frame.origin = {0, 0};
        _view->setFrame(frame);
        _view->setHidden(false);
    }
    if (_parentView) {
        _parentView->addSubview(_transformView);
    }
    if (_view) {
        _transformView->addSubview(_view);
    }
}

void KSStretchTransformer::cancelDosido() {
    // Dropped first: taking the spring-back away tells its delegate at once.
    _completionBlock = nullptr;
    const auto& layer = _transformView->layer();
    layer->removeAnimationForKey(kMeshAnimationKey);
    layer->setTransform(Transform3D::identity());
    _mesh.vertices.clear();
    _mesh.faces.clear();
    _transformView->setHidden(true);
}

void KSStretchTransformer::setStepPercentage(double percentage) {
    // The percentage starts at 0, so a first step of 0 leaves the mesh empty and the transform
    // untouched.
    if (percentage == _percentage) {
        return;
    }
    _percentage = percentage;
    _setStretchFactor(percentage + 1);
}

void KSStretchTransformer::_setStretchFactor(double factor) {
    // A percentage of 0.5 arrives as 1.5 and gives 1 + atan(8) / 16, about 1.09.
    _stretchFactor = 1 + std::atan(kStretchSteepness * factor - kStretchSteepness) / kStretchSteepness;
    updateMeshTransformStretchFactor(_mesh, _stretchFactor);
    _transformView->layer()->setTransform(_mesh.outerTransformForSize(_transformView->bounds().size));
}

std::array<double, 6> KSStretchTransformer::columnPositionsForStretchFactor(double factor) {
    std::array<double, 6> positions{};
    const double shift = (factor - 1) * kColumnShift;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double step = kColumnStep * static_cast<float>(i);
        const auto exponent = static_cast<float>(1 + kColumnStep * static_cast<float>(6 - i));
        positions[i] = shift + step * std::pow(static_cast<float>(factor), exponent);
    }
    // Moves the last column from 0.5 to 1, so the columns rest at 0, 0.1, 0.2, 0.3, 0.4 and 1:
    // four narrow strips and a wide one. At factor 1.09 they run from about 0.063 to 1.113.
    positions[5] = positions[5] - 0.5 + 1;
    return positions;
}

void KSStretchTransformer::updateMeshTransformStretchFactor(KSStretchMesh& mesh, double stretchFactor) const {
    std::array<double, 6> rest = columnPositionsForStretchFactor(1);
    std::array<double, 6> stretched = columnPositionsForStretchFactor(stretchFactor);
    if (mirrored(_anchorEdge)) {
        for (std::size_t i = 0; i < rest.size(); ++i) {
            rest[i] = 1 - rest[i];
            stretched[i] = 1 - stretched[i];
        }
    }
    if (const Logger& log = KSLogCommon(); log.isEnabled(LogLevel::Error)) {
        log.error("updateMeshTransform: %.3f  =>   %.3f : %.3f : %.3f : %.3f : %.3f : %.3f   :   %.3f : %.3f : "
                  "%.3f : %.3f : %.3f : %.3f",
                  stretchFactor, rest[0], rest[1], rest[2], rest[3], rest[4], rest[5], stretched[0], stretched[1],
                  stretched[2], stretched[3], stretched[4], stretched[5]);
    }
    std::vector<KSStretchMesh::Vertex> vertices;
    vertices.reserve(KSStretchMesh::kVertexCount);
    for (std::size_t j = 0; j < KSStretchMesh::kStripCount; ++j) {
        vertices.push_back({{rest[j], 0}, {stretched[j], 0}});
        vertices.push_back({{rest[j + 1], 0}, {stretched[j + 1], 0}});
        vertices.push_back({{rest[j + 1], 1}, {stretched[j + 1], 1}});
        vertices.push_back({{rest[j], 1}, {stretched[j], 1}});
    }
    // Faces hold vertex indices, which do not depend on the stretch, so they stay valid when the
    // vertices are replaced.
    const bool hasFaces = !mesh.faces.empty();
    mesh.vertices = std::move(vertices);
    if (!hasFaces) {
        for (std::size_t j = 0; j < KSStretchMesh::kStripCount; ++j) {
            mesh.faces.push_back({4 * j, 4 * j + 1, 4 * j + 2, 4 * j + 3});
        }
    }
}

void KSStretchTransformer::_animateToZeroStretchFactor() {
    const Size size = _transformView->bounds().size;
    auto animation = TKKeyframeAnimation::animationWithKeyPath("transform");
    animation->setFillMode(TKMediaTimingFillMode::Forwards);
    // The layer's own transform keeps its stretched value, so the final keyframe must hold after
    // the end or the view would jump back to the stretch.
    animation->setRemovedOnCompletion(false);
    animation->setDelegate(std::static_pointer_cast<TKAnimationDelegate>(sharedFromThis<KSStretchTransformer>()));

    const double startingFactor = _stretchFactor;
    KSHarmonicOscillator oscillator;
    oscillator.setStartingAmplitude(startingFactor);
    KSStretchMesh sample = _mesh;
    std::vector<TKAnimatableValue> values{_mesh.outerTransformForSize(size)};
    // Sampled 30 times a second until the swing dies out, three seconds at most.
    double time = 0;
    for (int n = 1;; ++n) {
        time = kSampleInterval * n;
        if (time >= kLongestSpringBack) {
            break;
        }
        // Each call also decays the oscillator, so it must be made once per sample and in time
        // order. From a factor of 1.09 the first amplitude is about 0.88, and the first sampled
        // factor 1 + 0.09 * 0.88, about 1.079.
        const double amplitude = oscillator.amplitudeForElapsedTime(time);
        if (std::fabs(amplitude) < kSmallestAmplitude) {
            break;
        }
        updateMeshTransformStretchFactor(sample, 1 + (startingFactor - 1) * amplitude);
        values.emplace_back(sample.outerTransformForSize(size));
    }
    updateMeshTransformStretchFactor(sample, 1);
    values.emplace_back(sample.outerTransformForSize(size));
    animation->setValues(std::move(values));
    // Leaving the loop at step n gives n + 1 values over n intervals, so the keyframes stay one
    // sample interval apart; the longest run has 91 values over 3 seconds.
    animation->setDuration(time);
    _transformView->layer()->addAnimationForKey(animation, kMeshAnimationKey);
}

void KSStretchTransformer::animationDidStopFinished(const std::shared_ptr<TKAnimation>&, bool finished) {
    if (auto completion = std::move(_completionBlock)) {
        _completionBlock = nullptr;
        completion(finished);
    }
}
