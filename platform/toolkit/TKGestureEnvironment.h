#pragma once

#include <map>
#include <memory>
#include <vector>

class TKGestureRecognizer;
class TKView;

// Where the application's gesture recognizers meet.
//
// It keeps which recognizers are attached to which view (a view holds its
// recognizers: they live as long as it does, in the order added), and the
// arena of the gesture going on: every recognizer given a touch or a press,
// until it has finished and its input is up. In the arena it settles what the
// recognizers ask for (TKGestureRecognizer::setState): a recognizer that is
// about to begin or recognize
//   1. fails when a recognizer it requires to fail has recognized, or when
//      another has already taken the gesture and is not allowed with it;
//   2. waits while a recognizer it requires to fail is still possible;
//   3. fails when its delegate says it should not begin;
//   4. otherwise goes ahead, and every other recognizer of the arena still
//      possible that it is not allowed with fails.
// Recognizers are settled in the order they joined the arena (the deepest
// view's first); a failure lets the recognizers waiting for it go on at once.
//
// While the dispatcher hands one event to the recognizers, requests are
// gathered and settled once all of them have seen it; a request made at any
// other time (a timer, an action) is settled at once. A singleton of the
// registry; main-thread only.
class TKGestureEnvironment {
public:
    static std::shared_ptr<TKGestureEnvironment> sharedInstance();
    static std::shared_ptr<TKGestureEnvironment> sharedInstanceIfExists();

    TKGestureEnvironment() = default;
    TKGestureEnvironment(const TKGestureEnvironment&) = delete;
    TKGestureEnvironment& operator=(const TKGestureEnvironment&) = delete;

    // Attaches `recognizer` to `view`, taking it from the view it was on (and
    // ending its gesture there). Adding it again to the same view does nothing.
    void addGestureRecognizerToView(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                    const std::shared_ptr<TKView>& view);
    // Detaches it (ending its gesture); a recognizer not on `view` is left alone.
    void removeGestureRecognizerFromView(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                         const std::shared_ptr<TKView>& view);
    // The recognizers attached to `view`, in the order they were added.
    std::vector<std::shared_ptr<TKGestureRecognizer>>
    gestureRecognizersOfView(const std::shared_ptr<TKView>& view) const;

    // The recognizers in the arena, in the order they joined it.
    const std::vector<std::shared_ptr<TKGestureRecognizer>>& activeGestureRecognizers() const {
        return _active;
    }

    // Gathers the requests made while it lives; the outermost one settles them.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::shared_ptr<TKGestureEnvironment> _environment;
    };

    // For TKGestureRecognizer: joins the arena (once).
    void _activate(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    // For TKGestureRecognizer: a request or a change to settle.
    void _setNeedsProcessing();

private:
    enum class Decision { Grant, Wait, Fail };

    void _process();
    bool _settleRequests();
    Decision _decide(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _failRecognizersPreventedBy(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _resetFinishedRecognizers();

    // Keyed by the view's control block, so an entry never passes to a new
    // view at a dead one's address.
    std::map<std::weak_ptr<TKView>, std::vector<std::shared_ptr<TKGestureRecognizer>>, std::owner_less<>>
        _attachments;
    std::vector<std::shared_ptr<TKGestureRecognizer>> _active;
    int _batchDepth = 0;
    bool _processing = false;
    bool _needsProcessing = false;
};
