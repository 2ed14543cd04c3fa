#pragma once

#include "welkin/WKSynchronizedTransactionDelegate.h"

#include <memory>

class SWTransaction;
class WKSynchronizedTransactionGroup;

// A synchronization delegate of a group (WKSynchronizedTransactionGroup) that
// also decides what a failing member does to the group.
class WKSynchronizedTransactionGroupDelegate : public WKSynchronizedTransactionDelegate {
public:
    // A member has failed: YES fails the group (and so interrupts the other
    // members), NO lets the group go on without it. Asked once per failing
    // member; the answer without this delegate is YES.
    virtual bool synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
        const std::shared_ptr<WKSynchronizedTransactionGroup>& /*group*/,
        const std::shared_ptr<SWTransaction>& /*transaction*/) {
        return true;
    }
};
