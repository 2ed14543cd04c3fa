#pragma once

#include <set>
#include <string>

// Who has taken over the geometry of one element of the older lock screen.
// An empty name is ignored; the element is taken while any name is held.
class KSLockScreenViewRequesterTracker {
public:
    void addRequester(const std::string& requester);
    void removeRequester(const std::string& requester);
    void setRequestedForRequester(bool requested, const std::string& requester);
    bool hasRequesters() const { return !_requesters.empty(); }

private:
    std::set<std::string> _requesters;
};
