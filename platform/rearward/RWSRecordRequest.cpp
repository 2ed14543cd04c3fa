/*
 * Moves a request and its arguments into the history, either directly or through a queued block,
 * which is mutable so that it can move its captures onward.
 */
#include "rearward/RWSRecordRequest.h"

#include "rearward/RWSHistory.h"

#include "dispatch/DispatchQueue.h"

#include <utility>

void RWSRecordRequest(std::string request, Value arguments) {
    if (DispatchQueue::isMainThread()) {
        RWSHistory::sharedInstance()->record(std::move(request), std::move(arguments));
        return;
    }
    DispatchQueue::main()->async([request = std::move(request), arguments = std::move(arguments)]() mutable {
        RWSHistory::sharedInstance()->record(std::move(request), std::move(arguments));
    });
}
