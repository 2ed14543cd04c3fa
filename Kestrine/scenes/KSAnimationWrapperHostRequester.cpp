/*
 * Hands out one shared requester, built on first use.
 */
#include "scenes/KSAnimationWrapperHostRequester.h"

const KSAnimationWrapperHostRequester& KSAnimationWrapperHostRequester::sharedRequester() {
    static const KSAnimationWrapperHostRequester requester;
    return requester;
}
