#pragma once

#include <functional>
#include <memory>

class TKViewController;

// Extensions of the toolkit's view controller for containers that add and
// remove their children with transitions of their own.
//
// A transition block places, animates or takes away the child's view and
// then calls the completion it is handed, which ends the containment change;
// the completion may be called later (at the end of an animation), and only
// its first call counts. When the parent forwards appearance to its children
// itself (shouldAutomaticallyForwardAppearanceMethods answers NO) and is on
// screen, the child's appearance transition begins before the block, with
// `animated`, and ends with the completion; otherwise the toolkit lets the
// child follow its view. Main thread only.
using SWChildViewControllerTransitionBlock = std::function<void(std::function<void()> completion)>;

// Makes `child` a child of `parent` (the child hears
// didMoveToParentViewController with the completion) and runs `transition`.
// A child that is already there is not added again, but its transition runs,
// so that a child whose removal is still under way can come back. Answers
// whether the transition block ran: NO for no child (nothing happens) and
// for an empty block (the change completes at once). Adding the parent or
// one of its ancestors is a programming error.
bool sw_addChildViewControllerAnimatedTransitionBlock(const std::shared_ptr<TKViewController>& parent,
                                                      const std::shared_ptr<TKViewController>& child,
                                                      bool animated,
                                                      const SWChildViewControllerTransitionBlock& transition);

// Starts taking `child` from `parent` (it hears willMoveToParentViewController
// with nullptr) and runs `transition`; the completion takes the child's view
// from its superview and the child from the parent. Answers whether the
// transition block ran: NO for a controller that is not a child of `parent`
// (nothing happens) and for an empty block (the change completes at once).
bool sw_removeChildViewControllerAnimatedTransitionBlock(
    const std::shared_ptr<TKViewController>& parent, const std::shared_ptr<TKViewController>& child,
    bool animated, const SWChildViewControllerTransitionBlock& transition);
