#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One entry of the event server's history: what was injected or asked for,
// when (media time), and with which arguments.
struct RWSHistoryRecord {
    TimeInterval time = 0;
    std::string request;
    Value arguments;

    // {"time": seconds, "request": name, "arguments": dictionary}
    Value valueForm() const;
    bool operator==(const RWSHistoryRecord& other) const = default;
};

// The event server's record of every input injected into it and every request
// a client made of it, oldest first, for tests and the control channel. Only
// the newest kCapacity records are kept, so a long run cannot grow it without
// bound. A singleton of the registry; main thread only.
class RWSHistory final : public Object {
public:
    static constexpr std::size_t kCapacity = 2000;

    static std::shared_ptr<RWSHistory> sharedInstance();
    static std::shared_ptr<RWSHistory> sharedInstanceIfExists();

    // Stamped with the current media time.
    void record(std::string request, Value arguments = Value());

    std::vector<RWSHistoryRecord> records() const;
    // The records of one request, oldest first.
    std::vector<RWSHistoryRecord> recordsForRequest(std::string_view request) const;
    // The records whose request starts with `prefix` ("touch" finds "touchDown"
    // and "touchUp"), so a reader can ask for one family of records.
    std::vector<RWSHistoryRecord> recordsWithPrefix(std::string_view prefix) const;
    // An array of the records' value forms, oldest first.
    Value valueForm() const;
    void removeAllRecords();

private:
    std::deque<RWSHistoryRecord> _records;
};
