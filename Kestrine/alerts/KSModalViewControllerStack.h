#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <vector>

class KSModalViewControllerStackDelegate;
class TKViewController;

// One queued step of a modal stack: add or remove one view controller.
class KSModalViewControllerStackTransition final : public Object {
public:
    enum class Operation { Add = 0, Remove = 1 };
    using Completion = std::function<void(bool finished)>;

    static std::shared_ptr<KSModalViewControllerStackTransition>
    transitionForViewControllerOperationAnimatedCompletion(std::shared_ptr<TKViewController> viewController,
                                                           Operation operation, bool animated, Completion completion);
    KSModalViewControllerStackTransition(std::shared_ptr<TKViewController> viewController, Operation operation,
                                          bool animated, Completion completion);

    const std::shared_ptr<TKViewController>& viewController() const { return _viewController; }
    Operation operation() const { return _operation; }
    bool animated() const { return _animated; }
    // Runs the completion once; later calls do nothing.
    void invokeCompletionIfNecessaryWithResult(bool result);

    std::string description() const override;

private:
    const std::shared_ptr<TKViewController> _viewController;
    const Operation _operation;
    const bool _animated;
    Completion _completion;
};

// A stack of modal view controllers over one presenting view controller.
// Callers add and remove controllers at any moment; the stack keeps the model
// (bottom first) at once and carries out the real presentations and
// dismissals one after the other, always showing the top one. Main thread only.
class KSModalViewControllerStack final : public Object {
public:
    using Completion = KSModalViewControllerStackTransition::Completion;

    explicit KSModalViewControllerStack(std::shared_ptr<TKViewController> presentingViewController);

    std::weak_ptr<KSModalViewControllerStackDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<KSModalViewControllerStackDelegate> delegate) { _delegate = std::move(delegate); }

    std::vector<std::shared_ptr<TKViewController>> viewControllers() const { return _viewControllerStack; }
    std::shared_ptr<TKViewController> topViewController() const {
        return _viewControllerStack.empty() ? nullptr : _viewControllerStack.back();
    }

    // Adding a controller already stacked moves it to the top.
    void addViewControllerAnimatedCompletion(const std::shared_ptr<TKViewController>& viewController, bool animated,
                                             Completion completion);
    // The controller must be stacked.
    void removeViewControllerAnimatedCompletion(const std::shared_ptr<TKViewController>& viewController, bool animated,
                                                Completion completion);
    void removeViewControllerAnimatedCompletion(bool animated, Completion completion) {
        removeViewControllerAnimatedCompletion(topViewController(), animated, std::move(completion));
    }

private:
    using Transition = KSModalViewControllerStackTransition;

    void _queuePendingTransition(const std::shared_ptr<Transition>& transition);
    void _performPendingTransitionIfNecessary();
    std::shared_ptr<Transition> _popNextPendingTransition();
    void _setCurrentTransition(std::shared_ptr<Transition> transition);
    void _addViewControllerCompletion(const std::shared_ptr<Transition>& transition, std::function<void()> completion);
    void _removeViewControllerCompletion(const std::shared_ptr<Transition>& transition,
                                         std::function<void()> completion);
    void _present(const std::shared_ptr<Transition>& transition, std::function<void()> completion);
    void _noteDelegate(const char* event,
                       void (KSModalViewControllerStackDelegate::*notice)(KSModalViewControllerStack&,
                                                                          const std::shared_ptr<TKViewController>&),
                       const std::shared_ptr<TKViewController>& viewController);

    std::weak_ptr<KSModalViewControllerStackDelegate> _delegate;
    const std::shared_ptr<TKViewController> _presentingViewController;
    std::vector<std::shared_ptr<TKViewController>> _viewControllerStack;
    std::shared_ptr<Transition> _currentTransition;
    std::vector<std::shared_ptr<Transition>> _pendingTransitions;
};
