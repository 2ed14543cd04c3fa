/*
 * Stores requests in a bounded queue, oldest at the front, and serves them back as copies or as a
 * value for export. Recording appends at the back and drops from the front once over capacity. The
 * filters and the export walk front to back, which preserves the recorded order.
 */
#include "rearward/RWSHistory.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

Value RWSHistoryRecord::valueForm() const {
    return Value{{"time", time}, {"request", request}, {"arguments", arguments}};
}

std::shared_ptr<RWSHistory> RWSHistory::sharedInstance() {
    return SharedInstance<RWSHistory>::get([] { return std::make_shared<RWSHistory>(); });
}

std::shared_ptr<RWSHistory> RWSHistory::sharedInstanceIfExists() {
    return SharedInstance<RWSHistory>::ifExists();
}

void RWSHistory::record(std::string request, Value arguments) {
    KS_ASSERT_MAIN_THREAD();
    _records.push_back({Clock::current().mediaTime(), std::move(request), std::move(arguments)});
    // One record is added per call, so removing one is enough to restore the limit: the 2001st
    // push drops the first record.
    if (_records.size() > kCapacity) {
        _records.pop_front();
    }
}

std::vector<RWSHistoryRecord> RWSHistory::records() const {
    KS_ASSERT_MAIN_THREAD();
    // A snapshot: later recording or clearing does not affect what the caller holds.
    return {_records.begin(), _records.end()};
}

std::vector<RWSHistoryRecord> RWSHistory::recordsForRequest(std::string_view request) const {
    KS_ASSERT_MAIN_THREAD();
    std::vector<RWSHistoryRecord> found;
    for (const RWSHistoryRecord& record : _records) {
        // Whole-name comparison, so \"touch\" does not find \"touchDown\" here.
        if (record.request == request) {
            found.push_back(record);
        }
    }
    return found;
}

std::vector<RWSHistoryRecord> RWSHistory::recordsWithPrefix(std::string_view prefix) const {
    KS_ASSERT_MAIN_THREAD();
    std::vector<RWSHistoryRecord> found;
    for (const RWSHistoryRecord& record : _records) {
        // An empty prefix matches every record.
        if (record.request.starts_with(prefix)) {
            found.push_back(record);
        }
    }
    return found;
}

Value RWSHistory::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    // Starting from an explicit array makes an empty history export as an empty array.
    Value form = Value::array({});
    for (const RWSHistoryRecord& record : _records) {
        form.append(record.valueForm());
    }
    return form;
}

void RWSHistory::removeAllRecords() {
    KS_ASSERT_MAIN_THREAD();
    _records.clear();
}
