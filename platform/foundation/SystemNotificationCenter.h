#pragma once

#include "foundation/Executor.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// System-wide notifications: named posts without payload, each name with a
// 64-bit state, reached through integer tokens. It stands for the system's
// notification service, so there is one per process.
//
// A post reaches every dispatch registration of its name through its queue,
// one delivery per post, in registration order. The state is stored at once,
// so a handler that reads it sees the state set before the post (or a newer
// one). A token cancelled before its delivery runs is not called.
//
// Tokens are positive and never reused; calls with a token that is not (or no
// longer) registered do nothing and answer false or 0. Safe from any thread;
// handlers run without the centre's lock held.
class SystemNotificationCenter : public Object {
public:
    using Handler = std::function<void(int token)>;

    static std::shared_ptr<SystemNotificationCenter> sharedInstance();
    static std::shared_ptr<SystemNotificationCenter> sharedInstanceIfExists();

    // A token to poll with check().
    int registerCheck(const std::string& name);
    // A token whose handler runs on `queue` after each post of `name`.
    int registerDispatch(const std::string& name, std::shared_ptr<Executor> queue, Handler handler);
    // Ends the registration; false when the token was not registered.
    bool cancel(int token);
    bool isValidToken(int token) const;

    void post(std::string_view name);

    // Stores the state of the token's name; false when the token is not registered.
    bool setState(int token, std::uint64_t state);
    void setState(std::string_view name, std::uint64_t state);
    // The state of the token's name (0 for a token not registered).
    std::uint64_t getState(int token) const;
    // The state of `name` (0 until one is set).
    std::uint64_t getState(std::string_view name) const;

    // True when the token's name was posted since the token's last check; the
    // first check of a token answers true. False for a token not registered.
    bool check(int token);

private:
    struct Name {
        std::uint64_t state = 0;
        std::uint64_t postCount = 0;
    };
    struct Registration;

    int add(const std::string& name, std::shared_ptr<Registration> registration);
    // Called with the lock held.
    Name& entryFor(std::string_view name);
    const Registration* find(int token) const;

    mutable std::mutex _mutex;
    std::map<std::string, Name, std::less<>> _names;
    // By token, which is the order of registration.
    std::map<int, std::shared_ptr<Registration>> _registrations;
    int _nextToken = 1;
};
