/*
 * Keeps one shared stack of open transactions plus lists of layers waiting for layout, display or
 * commit. A mark or setting made with nothing open pushes an implicit frame, and a run-loop
 * observer commits that frame when the main loop is about to wait. Explicit frames stack on top;
 * closing a nested one settles only its completion, while the layer lists wait for the bottom
 * frame. That last commit runs layout, display, layer commits, completion and handlers in a fixed
 * order, since each step may add work for a later one.
 */
#include "toolkit/TKLayerTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerAnimationScheduler.h"
#include "toolkit/TKLayoutScheduler.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace {

// Empties the list before any layer is handled, so marks made during handling land in a fresh list
// and cannot disturb the loop. Layers already destroyed drop out, and the strong references keep
// the others alive until the caller is done. Duplicates stay.
std::vector<std::shared_ptr<TKLayer>> takeLiveLayers(std::vector<std::weak_ptr<TKLayer>>& list) {
    std::vector<std::shared_ptr<TKLayer>> layers;
    for (const auto& entry : std::exchange(list, {})) {
        if (std::shared_ptr<TKLayer> layer = entry.lock()) {
            layers.push_back(std::move(layer));
        }
    }
    return layers;
}

} // namespace

// An empty optional means "not set here, look further out". The timing function needs both levels:
// an optional holding nullptr is a deliberate choice that stops the lookup. The completion is
// shared because animations still hold it after the frame is popped.
struct TKLayerTransaction::Frame {
    bool isImplicit = false;
    std::optional<bool> disableActions;
    std::optional<TimeInterval> animationDuration;
    std::optional<std::shared_ptr<const TKMediaTimingFunction>> animationTimingFunction;
    std::shared_ptr<Completion> completion = std::make_shared<Completion>();
};

// --- Completion

void TKLayerTransaction::Completion::_animationDidStop() {
    // The count drops even before the commit; an animation that stops that early leaves the block
    // to _transactionDidCommit(). The exchange clears the block before calling it, so it runs once
    // and may itself set a new one.
    if (--_pendingAnimations == 0 && _committed && _block) {
        std::exchange(_block, {})();
    }
}

void TKLayerTransaction::Completion::_transactionDidCommit() {
    _committed = true;
    // Queued instead of called, so the block cannot run in the middle of the commit that is still
    // under way.
    if (_pendingAnimations == 0 && _block) {
        DispatchQueue::main()->async(std::exchange(_block, {}));
    }
}

// --- The transaction stack

TKLayerTransaction::TKLayerTransaction() = default;

TKLayerTransaction::~TKLayerTransaction() {
    if (_observer) {
        // The observer's callback captures a bare `this`, so it must be cut off before the object
        // goes.
        _observer->invalidate();
    }
}

std::shared_ptr<TKLayerTransaction> TKLayerTransaction::_shared() {
    return SharedInstance<TKLayerTransaction>::get(
        [] { return std::shared_ptr<TKLayerTransaction>(new TKLayerTransaction()); });
}

void TKLayerTransaction::begin() {
    KS_ASSERT_MAIN_THREAD();
    _shared()->_frames.push_back(Frame{});
}

void TKLayerTransaction::commit() {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<TKLayerTransaction> self = _shared();
    std::vector<Frame>& frames = self->_frames;
    KS_ASSERT(!frames.empty() && !frames.back().isImplicit, "commit without a matching begin");
    // A single explicit frame has no implicit one beneath it, so closing it is a full commit, done
    // at once.
    if (frames.size() == 1) {
        self->_commitFrame();
        return;
    }
    Frame closed = std::move(frames.back());
    frames.pop_back();
    closed.completion->_transactionDidCommit();
    // Serves a flush() that had to wait. With implicit, A and B open, a flush inside B only sets
    // the flag; closing B leaves two frames, and closing A leaves just the implicit one, which
    // commits here.
    if (self->_flushRequested && frames.size() == 1 && frames.front().isImplicit) {
        self->_commitFrame();
    }
}

void TKLayerTransaction::flush() {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<TKLayerTransaction> self = _shared();
    // A flush from inside a commit (layout code) is part of that commit.
    if (self->_committing || self->_frames.empty()) {
        return;
    }
    if (self->_frames.size() == 1 && self->_frames.front().isImplicit) {
        self->_commitFrame();
    } else {
        self->_flushRequested = true;
    }
}

void TKLayerTransaction::activate() {
    if (!DispatchQueue::isMainThread()) {
        return;
    }
    std::shared_ptr<TKLayerTransaction> self = _shared();
    // Pushed only onto an empty stack, so an implicit frame is always the bottom one.
    if (self->_frames.empty()) {
        Frame implicit;
        implicit.isImplicit = true;
        self->_frames.push_back(std::move(implicit));
        self->_registerObserverIfNeeded();
    }
}

TKLayerTransaction::Frame& TKLayerTransaction::_currentFrame() {
    KS_ASSERT_MAIN_THREAD();
    activate();
    // The reference points into a vector, so it must be used before another begin() can move the
    // frames.
    return _frames.back();
}

// --- Settings, looked up from the innermost transaction out

bool TKLayerTransaction::disableActions() {
    // The innermost frame that set a value wins, so an inner false overrides an outer true.
    for (const Frame& frame : std::views::reverse(_shared()->_frames)) {
        if (frame.disableActions) {
            return *frame.disableActions;
        }
    }
    return false;
}

void TKLayerTransaction::setDisableActions(bool disable) {
    _shared()->_currentFrame().disableActions = disable;
}

TimeInterval TKLayerTransaction::animationDuration() {
    for (const Frame& frame : std::views::reverse(_shared()->_frames)) {
        if (frame.animationDuration) {
            return *frame.animationDuration;
        }
    }
    return TKAnimation::kDefaultDuration;
}

void TKLayerTransaction::setAnimationDuration(TimeInterval duration) {
    _shared()->_currentFrame().animationDuration = duration;
}

std::shared_ptr<const TKMediaTimingFunction> TKLayerTransaction::animationTimingFunction() {
    for (const Frame& frame : std::views::reverse(_shared()->_frames)) {
        if (frame.animationTimingFunction) {
            return *frame.animationTimingFunction;
        }
    }
    return nullptr;
}

void TKLayerTransaction::setAnimationTimingFunction(std::shared_ptr<const TKMediaTimingFunction> function) {
    _shared()->_currentFrame().animationTimingFunction = std::move(function);
}

std::function<void()> TKLayerTransaction::completionBlock() {
    std::shared_ptr<TKLayerTransaction> self = _shared();
    // Unlike the settings, this is not looked up outwards: only the innermost frame's block is
    // returned.
    return self->_frames.empty() ? std::function<void()>{} : self->_frames.back().completion->block();
}

void TKLayerTransaction::setCompletionBlock(std::function<void()> block) {
    _shared()->_currentFrame().completion->setBlock(std::move(block));
}

void TKLayerTransaction::addCommitHandler(std::function<void()> handler) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(handler != nullptr);
    std::shared_ptr<TKLayerTransaction> self = _shared();
    activate();
    self->_commitHandlers.push_back(std::move(handler));
}

std::uint64_t TKLayerTransaction::commitCount() {
    return _shared()->_commitCount;
}

std::optional<TimeInterval> TKLayerTransaction::_implicitActionDuration() {
    if (!DispatchQueue::isMainThread()) {
        return std::nullopt;
    }
    std::shared_ptr<TKLayerTransaction> self = _shared();
    if (self->_frames.empty() || self->_frames.back().isImplicit || disableActions()) {
        return std::nullopt;
    }
    for (const Frame& frame : std::views::reverse(self->_frames)) {
        if (frame.animationDuration) {
            // The innermost duration that was set decides alone: with 0.5 outside and 0 inside the
            // result is nullopt, not 0.5.
            return *frame.animationDuration > 0 ? frame.animationDuration : std::nullopt;
        }
    }
    return std::nullopt;
}

// --- For layers

std::vector<std::shared_ptr<TKLayerTransaction::Completion>>
TKLayerTransaction::_completionsForNewAnimation() {
    std::vector<std::shared_ptr<Completion>> completions;
    if (!DispatchQueue::isMainThread()) {
        return completions;
    }
    std::shared_ptr<TKLayerTransaction> self = _shared();
    activate();
    // Counts the animation in every open frame, so an outer block also waits for animations added
    // in nested transactions. Each returned completion needs one _animationDidStop() in exchange,
    // or its block never runs.
    for (const Frame& frame : self->_frames) {
        frame.completion->_animationWasAdded();
        completions.push_back(frame.completion);
    }
    return completions;
}

void TKLayerTransaction::_layerNeedsCommit(const std::shared_ptr<TKLayer>& layer) {
    if (DispatchQueue::isMainThread()) {
        activate();
        _shared()->_layersToCommit.push_back(layer);
    }
}

void TKLayerTransaction::_layerNeedsLayout(const std::shared_ptr<TKLayer>& layer) {
    if (DispatchQueue::isMainThread()) {
        activate();
        _shared()->_layersToLayOut.push_back(layer);
    }
}

void TKLayerTransaction::_layerNeedsDisplay(const std::shared_ptr<TKLayer>& layer) {
    if (DispatchQueue::isMainThread()) {
        activate();
        _shared()->_layersToDisplay.push_back(layer);
    }
}

// --- Committing

void TKLayerTransaction::_registerObserverIfNeeded() {
    if (_observer) {
        return;
    }
    // The observer lives no longer than this object (the destructor
    // invalidates it), so it may call back through `this`.
    _observer = std::make_shared<RunLoopObserver>(
        RunLoopActivity::BeforeWaiting | RunLoopActivity::Exit, true, kCommitObserverOrder,
        [this](RunLoopObserver&, RunLoopActivities) { _commitTurn(); });
    RunLoop::main().addObserverForMode(_observer, RunLoopMode::Common);
}

void TKLayerTransaction::_commitTurn() {
    if (_frames.empty()) {
        return;
    }
    if (_frames.size() > 1 || !_frames.front().isImplicit) {
        TKLogLayer().error("An explicit layer transaction is still open as the run loop waits; "
                           "its changes are committed when it closes");
        return;
    }
    _commitFrame();
}

void TKLayerTransaction::_commitFrame() {
    // Keep the state alive: a commit handler may reset the singletons.
    const std::shared_ptr<TKLayerTransaction> keepAlive = _shared();
    // While this is set flush() does nothing. The frame also stays on the stack through layout and
    // display, so layers marked there join this commit instead of opening another transaction.
    _committing = true;
    _layout();
    _display();
    _committing = false;
    // Popped before layers commit and handlers run, so changes made from there on open a new
    // transaction for the next commit.
    Frame committed = std::move(_frames.back());
    _frames.pop_back();
    _flushRequested = false;
    // Layout left over after the last pass waits for the next turn's commit.
    std::shared_ptr<TKLayoutScheduler> views = TKLayoutScheduler::sharedInstanceIfExists();
    // The remaining marks sit in lists that no open frame covers any more; a new implicit frame
    // makes sure another commit comes for them.
    if (!_layersToLayOut.empty() || (views && views->hasScheduledWindows())) {
        activate();
    }

    std::shared_ptr<TKLayerAnimationScheduler> scheduler = TKLayerAnimationScheduler::sharedInstance();
    for (const std::shared_ptr<TKLayer>& layer : takeLiveLayers(_layersToCommit)) {
        layer->_commit();
        if (layer->_hasAnimations()) {
            scheduler->addLayer(layer);
        }
    }
    scheduler->setNeedsUpdate();
    // Raised before the handlers run, so a handler reading commitCount() sees this commit
    // included.
    ++_commitCount;
    committed.completion->_transactionDidCommit();
    for (const auto& handler : std::exchange(_commitHandlers, {})) {
        handler();
    }
}

// Views first (their layout sets their layers' geometry), then the layers
// marked on their own; layout that marks more is laid out in a further pass,
// up to TKLayoutScheduler::kMaximumPasses.
void TKLayerTransaction::_layout() {
    // Each pass calls the view scheduler, which loops up to four times itself, so windows get at
    // most 4 × 4 = 16 rounds per commit.
    for (int pass = 0; pass < TKLayoutScheduler::kMaximumPasses; ++pass) {
        if (std::shared_ptr<TKLayoutScheduler> views = TKLayoutScheduler::sharedInstanceIfExists()) {
            views->commit();
        }
        if (_layersToLayOut.empty()) {
            return;
        }
        for (const std::shared_ptr<TKLayer>& layer : takeLiveLayers(_layersToLayOut)) {
            layer->layoutIfNeeded();
        }
    }
}

void TKLayerTransaction::_display() {
    // One pass only: a layer marked again while displaying stays listed for a later commit.
    for (const std::shared_ptr<TKLayer>& layer : takeLiveLayers(_layersToDisplay)) {
        layer->displayIfNeeded();
    }
}
