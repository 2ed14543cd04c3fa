#pragma once

#include "applications/KSApplication.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSBookmarkIcon;

// The record of a web clip saved to the home screen as a system application
// ("com.orvane.webapp-<clip identifier>"): a container that shows one
// full-screen clip at a time, keeping the bookmark icon of the clip it was
// last given until another clip takes it.
class KSWebApplication final : public KSApplication {
public:
    static constexpr std::string_view kIdentifierPrefix = "com.orvane.webapp";
    // What a web application's identifier starts with, before the clip's identifier.
    static constexpr std::string_view kWebClipIdentifierPrefix = "com.orvane.webapp-";

    // The clip's identifier in `identifier`: what follows the prefix, none
    // when the identifier does not start with it or holds nothing more.
    static std::optional<std::string> _webClipIdentifierFromWebAppIdentifier(std::string_view identifier) {
        if (identifier.size() <= kWebClipIdentifierPrefix.size() || !identifier.starts_with(kWebClipIdentifierPrefix)) {
            return std::nullopt;
        }
        return std::string(identifier.substr(kWebClipIdentifierPrefix.size()));
    }

    static std::string _webAppIdentifierFromWebClipIdentifier(std::string_view webClipIdentifier) {
        return std::string(kWebClipIdentifierPrefix) + std::string(webClipIdentifier);
    }
    // Where the web applications keep their snapshots and launch images, one
    // folder per web application identifier.
    static std::string snapshotDirectory();

    using KSApplication::KSApplication;

    bool isWebApplication() const override { return true; }

    const std::shared_ptr<const KSBookmarkIcon>& bookmarkIcon() const { return _bookmarkIcon; }
    void setBookmarkIcon(std::shared_ptr<const KSBookmarkIcon> bookmarkIcon) {
        _bookmarkIcon = std::move(bookmarkIcon);
    }

private:
    std::shared_ptr<const KSBookmarkIcon> _bookmarkIcon;
};
