#include "kestrineuiservices/KSUIBiometricMatchingAssertion.h"

#include "dispatch/DispatchQueue.h"

KSUIBiometricMatchingAssertion::KSUIBiometricMatchingAssertion(std::uint64_t matchMode, std::string reason,
                                                               InvalidationBlock invalidationBlock)
    : SWSimpleAssertion("PasscodeMatching", std::move(reason), DispatchQueue::main(),
                        std::move(invalidationBlock)),
      _matchMode(matchMode) {}
