#pragma once

#include "foundation/Value.h"

#include <string>

// Records a request or an input in the event server's history (RWSHistory).
// On the main thread it is recorded at once; from any other thread it is
// recorded on the main queue, so objects that may be dropped anywhere (a
// brightness transaction, a process assertion) can still be recorded.
void RWSRecordRequest(std::string request, Value arguments = Value::Dictionary());
