#pragma once

#include "animations/KSDosidoAnimatorProtocol.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The view the stretch is applied to; it has no behaviour of its own.
class KSStretchTransformerView final : public TKView {
public:
    using TKView::TKView;
};

// The rubber-band deformation of a stretched view: five vertical strips over
// the view in unit coordinates, each vertex moving from its rest position to
// its stretched one. The strips nearer the anchored edge stretch less.
struct KSStretchMesh {
    struct Vertex {
        Point from;
        Point to;
    };
    static constexpr std::size_t kStripCount = 5;
    static constexpr std::size_t kVertexCount = 4 * kStripCount;

    std::vector<Vertex> vertices;
    std::vector<std::array<std::size_t, 4>> faces;
    // 1 or 2: the depth is normalised by the height; otherwise by the width.
    bool normalizesDepthByHeight = true;

    // The horizontal map that takes the mesh's outer columns where they go:
    // the view's own transform, which shows the stretch as a whole.
    Transform3D outerTransformForSize(const Size& size) const;
};

// Stretches the current application like a rubber band when a sideways swipe
// has nowhere to go, and springs it back when the finger lets go, whichever
// way the swipe finishes. The stretch grows with the percentage but never past
// about 10%. The spring-back is worked out in advance as keyframes of a damped
// oscillation and completes the animation once; cancelling takes it down
// without a word. Main thread only.
class KSStretchTransformer final : public Object,
                                   public KSDosidoAnimatorProtocol,
                                   public TKAnimationDelegate {
public:
    static constexpr const char* kMeshAnimationKey = "Mesh";
    static constexpr double kSampleInterval = 0.03333333507180214;
    static constexpr double kLongestSpringBack = 3;
    static constexpr double kSmallestAmplitude = 0.0010000000474974513;

    // Anchor edge 2 (a swipe to the right) or 3.
    KSStretchTransformer(std::shared_ptr<TKView> parentView, std::uint64_t anchorEdge,
                         TKInterfaceOrientation orientation);
    ~KSStretchTransformer() override;
    KSStretchTransformer(const KSStretchTransformer&) = delete;
    KSStretchTransformer& operator=(const KSStretchTransformer&) = delete;

    const std::shared_ptr<TKView>& view() const { return _view; }
    void setView(std::shared_ptr<TKView> view) { _view = std::move(view); }
    std::uint64_t anchorEdge() const { return _anchorEdge; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    double stretchFactor() const { return _stretchFactor; }
    const KSStretchMesh& mesh() const { return _mesh; }
    const std::shared_ptr<KSStretchTransformerView>& transformView() const { return _transformView; }

    // The factory is not used. A second call is a programming error.
    void animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                            Completion completion) override;
    void cancelDosido() override;

    bool isStepped() const override { return true; }
    double stepPercentage() const override { return _percentage; }
    void setStepPercentage(double percentage) override;
    // Both spring back.
    void finishSteppingForwardToEnd() override { _animateToZeroStretchFactor(); }
    void finishSteppingBackwardToStart() override { _animateToZeroStretchFactor(); }

    void animationDidStopFinished(const std::shared_ptr<TKAnimation>& animation, bool finished) override;

    // The strips for `stretchFactor`, written over the mesh's vertices (made
    // the first time).
    void updateMeshTransformStretchFactor(KSStretchMesh& mesh, double stretchFactor) const;

    // The unit positions of the six strip edges at a stretch factor, rest at 1.
    static std::array<double, 6> columnPositionsForStretchFactor(double factor);

private:
    double _percentage = 0;
    KSStretchMesh _mesh;
    Completion _completionBlock;
    double _stretchFactor = 1;
    const std::shared_ptr<TKView> _parentView;
    const std::shared_ptr<KSStretchTransformerView> _transformView;
    std::shared_ptr<TKView> _view;
    const std::uint64_t _anchorEdge;
    const TKInterfaceOrientation _orientation;

    void _setStretchFactor(double factor);
    void _animateToZeroStretchFactor();
};
