#pragma once

#include <memory>
#include <vector>

class KSApplication;

// The applications using location now, from least to most recently in the
// foreground; an application may be listed twice. A value of the
// application object. Main thread only.
class KSNowLocatingApps {
public:
    const std::vector<std::shared_ptr<KSApplication>>& applications() const { return _applications; }
    // Appends `application`; removes every listing of it.
    void add(const std::shared_ptr<KSApplication>& application);
    void remove(const std::shared_ptr<KSApplication>& application);
    // A listed application came to the main display's foreground: the listed
    // applications in the foreground move to the end, `application` last.
    void didEnterForeground(const std::shared_ptr<KSApplication>& application);
    // The first listed application not in the foreground now; nullptr when none.
    std::shared_ptr<KSApplication> leastRecentlyForeground() const;

private:
    std::vector<std::shared_ptr<KSApplication>> _applications;
};
