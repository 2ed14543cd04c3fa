#pragma once

#include "kestrineservices/KSSApplicationShortcutItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The quick actions an application set for itself while it ran (its dynamic
// shortcut items), as stored for its shortcut version; the shell registers
// it when it starts. Without it no application has any.
class KSApplicationShortcutItemsSource {
public:
    virtual ~KSApplicationShortcutItemsSource() = default;

    // None when nothing is stored under the current preferred languages and `version`.
    virtual std::optional<std::vector<KSSApplicationShortcutItem>>
    dynamicApplicationShortcutItems(const std::string& bundleIdentifier, std::uint64_t version) = 0;
};
