#pragma once

#include "foundation/Date.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RunLoopObserver;
class TKLayer;
class TKMediaTimingFunction;

// The compositing transaction: the layer changes of one run-loop turn,
// committed together.
//
// A change of a layer outside any transaction begins the implicit
// transaction of the turn; it commits at the turn's commit step, when the
// main run loop is about to wait (and when a run of the loop ends). Explicit
// transactions nest with begin() and commit(); inside the implicit one they
// only group settings, outside it the outermost commit() commits at once.
//
// A commit, in order:
//   1. layout: the windows' marked views (TKLayoutScheduler), then the
//      marked layers, parents before children;
//   2. display of the layers marked with setNeedsDisplay();
//   3. the animations added since the last commit start (a begin time of 0
//      becomes the layer's local time now) and the clock that ends them is
//      set;
//   4. completion blocks of the committed transactions that added no
//      animation (or whose animations have all stopped) are queued on the
//      main queue;
//   5. the commit handlers, in the order added.
// So work added with addCommitHandler() runs right after the commit, before
// the next turn's timers, and can hop to the main queue from there, landing
// in the next turn's queue step.
//
// A transaction's settings (disable actions, animation duration and timing
// function) are looked up from the innermost transaction out to the
// implicit one. They only matter for the implicit actions of standalone
// layers (see TKLayer).
//
// Main-thread only: layers changed on another queue (a view built for a
// snapshot off the main thread) join no transaction, and their animations
// never start.
class TKLayerTransaction {
public:
    // The order of the commit step among the observers of the main run loop's
    // waiting point: late, after work that changes the interface, and before
    // anything that draws it.
    static constexpr long kCommitObserverOrder = 1'000'000;

    // What a transaction's completion block waits for: the animations added
    // while the transaction was open (in it or in transactions nested in it).
    class Completion {
    public:
        explicit Completion(std::function<void()> block = {}) : _block(std::move(block)) {}
        void _animationWasAdded() { ++_pendingAnimations; }
        // The block runs once the last animation stopped after the commit.
        void _animationDidStop();
        void _transactionDidCommit();
        void setBlock(std::function<void()> block) { _block = std::move(block); }
        const std::function<void()>& block() const { return _block; }

    private:
        std::function<void()> _block;
        long _pendingAnimations = 0;
        bool _committed = false;
    };

    ~TKLayerTransaction();
    TKLayerTransaction(const TKLayerTransaction&) = delete;
    TKLayerTransaction& operator=(const TKLayerTransaction&) = delete;

    // Opens an explicit transaction inside the current one (or at the top).
    static void begin();
    // Closes the innermost explicit transaction; closing the outermost one
    // commits when no implicit transaction is under it. A commit without an
    // open explicit transaction is a programming error.
    static void commit();
    // Commits the implicit transaction now, unless explicit ones are open;
    // then it commits as soon as the outermost of them closes.
    static void flush();
    // Begins the implicit transaction when none is open, so that the turn
    // commits (pending changes are then committed before what follows).
    static void activate();

    // The innermost setting: whether changes of standalone layers run implicit actions.
    static bool disableActions();
    static void setDisableActions(bool disable);
    // The duration of implicit actions (TKAnimation::kDefaultDuration unless set).
    static TimeInterval animationDuration();
    static void setAnimationDuration(TimeInterval duration);
    // Their timing function (nullptr, linear, unless set).
    static std::shared_ptr<const TKMediaTimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::shared_ptr<const TKMediaTimingFunction> function);
    // Runs once every animation added while this transaction was open has
    // stopped (finished or not); with none, on the main queue after the
    // commit. Setting another replaces it.
    static std::function<void()> completionBlock();
    static void setCompletionBlock(std::function<void()> block);

    // Runs `handler` right after the next commit (beginning the implicit
    // transaction, so that there is one this turn). A handler added while the
    // handlers run waits for the commit after.
    static void addCommitHandler(std::function<void()> handler);
    // How many commits there have been: a picture that follows the screen (a
    // window on a desktop) is drawn again when the count has moved.
    static std::uint64_t commitCount();

    // --- For layers
    // The completions that a new animation counts towards (beginning the
    // implicit transaction when none is open).
    static std::vector<std::shared_ptr<Completion>> _completionsForNewAnimation();
    // `layer` has animations or contents to commit, needs layout, or display.
    static void _layerNeedsCommit(const std::shared_ptr<TKLayer>& layer);
    static void _layerNeedsLayout(const std::shared_ptr<TKLayer>& layer);
    static void _layerNeedsDisplay(const std::shared_ptr<TKLayer>& layer);
    // The duration of an implicit action now: inside an explicit transaction
    // that (or an enclosing one of which) set a duration, when actions are
    // not disabled; nullopt otherwise.
    static std::optional<TimeInterval> _implicitActionDuration();

private:
    struct Frame;

    TKLayerTransaction();
    static std::shared_ptr<TKLayerTransaction> _shared();
    Frame& _currentFrame();
    void _registerObserverIfNeeded();
    void _commitTurn();
    void _commitFrame();
    void _layout();
    void _display();

    std::vector<Frame> _frames;
    bool _flushRequested = false;
    bool _committing = false;
    std::uint64_t _commitCount = 0;
    std::vector<std::weak_ptr<TKLayer>> _layersToCommit;
    std::vector<std::weak_ptr<TKLayer>> _layersToLayOut;
    std::vector<std::weak_ptr<TKLayer>> _layersToDisplay;
    std::vector<std::function<void()>> _commitHandlers;
    std::shared_ptr<RunLoopObserver> _observer;
};
