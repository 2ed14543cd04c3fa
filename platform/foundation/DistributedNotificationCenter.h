#pragma once

#include "foundation/Executor.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// One post of the distributed centre as its observers receive it: a name, the
// poster's object (a string, often a bundle identifier; empty when none) and a
// user-info dictionary (null when none).
struct DistributedNotification {
    std::string name;
    std::string object;
    Value userInfo;
};

// The system's distributed notification centre: notifications that cross
// processes, so their object is a string rather than a live object. It stands
// for the system's service, so there is one per process.
//
// An observer registers for a name and an object (empty: any object). A post
// reaches every matching observer through the queue it gave, in registration
// order, never on the posting thread. An observer removed before its delivery
// runs is not called.
//
// A post comes from outside the process, so the centre refuses one whose
// name or object is longer than kMaximumStringLength (the post answers false
// and nobody hears it). Safe from any thread; handlers run without the
// centre's lock held.
class DistributedNotificationCenter : public Object {
public:
    using Handler = std::function<void(const DistributedNotification&)>;

    static constexpr std::size_t kMaximumStringLength = 1024;

    static std::shared_ptr<DistributedNotificationCenter> sharedInstance();

    // A token that removeObserver takes to end the registration; positive and
    // never reused.
    int addObserver(const std::string& name, std::string object, std::shared_ptr<Executor> queue,
                    Handler handler);
    // False when the token was not registered.
    bool removeObserver(int token);

    // False when the post was refused (see above).
    bool post(std::string_view name, std::string_view object = {}, Value userInfo = Value());

private:
    struct Registration;

    std::mutex _mutex;
    // By token, which is the order of registration.
    std::map<int, std::shared_ptr<Registration>> _registrations;
    int _nextToken = 1;
};
