#pragma once

#include "sillwork/SWTransaction.h"

// The base of every transaction of the shell. Its steps are logged to the
// scene host's transaction category and kept in the audit history; its work
// runs on the main queue.
class KSTransaction : public SWTransaction {
public:
    KSTransaction();
};
