#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bundle identifiers of the recently used primary applications, in the
// recents' order, that the sideways multi-finger swipe walks along. It is a
// snapshot: it changes only when reset or given a new list. A neighbour is the
// nearest identifier in that direction that may be shown (installed, not
// downloading, its icon visible, not restricted); there is no wrap-around.
// Main thread only.
class KSSwitchAppList final : public Object {
public:
    // Starts from the recents.
    KSSwitchAppList();

    // The recents' primary applications, most recent first.
    void resetList();
    const std::vector<std::string>& list() const { return _list; }
    void setList(std::vector<std::string> list) { _list = std::move(list); }

    std::optional<std::string> applicationBundleIDAfterBundleID(std::string_view bundleIdentifier) const;
    std::optional<std::string> applicationBundleIDBeforeBundleID(std::string_view bundleIdentifier) const;
    // Listed and may be shown.
    bool containsBundleID(std::string_view bundleIdentifier) const;

    // A list of its own holding the same identifiers.
    std::shared_ptr<KSSwitchAppList> copy() const;
    std::string description() const override;

private:
    std::optional<std::string> _findApplicationInDirection(std::string_view bundleIdentifier, int direction) const;

    std::vector<std::string> _list;

    static bool _bundleIDShouldBeRepresentedInList(const std::string& bundleIdentifier);
};
