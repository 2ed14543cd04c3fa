/*
 * Lets the controller around a search host follow its mode changes and have a say in when search
 * is presented or dismissed. The notifications do nothing by default and the two queries have
 * default answers, so an implementer overrides what it needs. The host is passed with each call,
 * so one object can serve several hosts and tell them apart. A host keeps its delegate weakly, so
 * the implementer must be owned elsewhere.
 */
#pragma once

#include "search/KSSearchEtceteraModes.h"

class KSSearchEtceteraMultiplexingViewController;

// What the controller that embeds a search host hears of the shared search
// controller's mode changes and search presentation. Every operation is optional.
class KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate {
public:
    virtual ~KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate() = default;

    virtual void searchEtceteraViewControllerWillChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController&,
                                                                      KSSearchEtceteraViewControllerModes, bool) {}
    virtual void searchEtceteraViewControllerChangingToModeAnimated(KSSearchEtceteraMultiplexingViewController&,
                                                                    KSSearchEtceteraViewControllerModes, bool) {}
    virtual void searchEtceteraViewControllerDidChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController&,
                                                                     KSSearchEtceteraViewControllerModes, bool) {}
    // Without an override the answer is true, so the delegate raises no objection to search from
    // the given source.
    virtual bool searchEtceteraViewControllerShouldPresentSearchFromSource(KSSearchEtceteraMultiplexingViewController&,
                                                                           KSSearchPresentationSource) {
        return true;
    }
    // Defaults to false, so a delegate that doesn't care about dismissals never asks for a delay.
    virtual bool searchEtceteraViewControllerShouldDelaySearchWillDismissWithReason(
        KSSearchEtceteraMultiplexingViewController&, KSSearchDismissalReason) {
        return false;
    }
    virtual void searchEtceteraViewControllerWillDismissSearchWithReason(KSSearchEtceteraMultiplexingViewController&,
                                                                         KSSearchDismissalReason) {}
};
