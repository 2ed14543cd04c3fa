#pragma once

// A scope that says, while one lives on a thread, that something is in force
// there (nested ones count); the tag names what, one kind a tag.
template <class Tag> class TKThreadScope final {
public:
    TKThreadScope() { ++_inForce; }
    ~TKThreadScope() { --_inForce; }
    TKThreadScope(const TKThreadScope&) = delete;
    TKThreadScope& operator=(const TKThreadScope&) = delete;

    // Whether one lives on this thread.
    static bool isInForce() { return _inForce > 0; }

private:
    static inline thread_local int _inForce = 0;
};
