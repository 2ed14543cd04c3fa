#pragma once

#include "icons/KSLeafIcon.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSBookmark;
class KSWebApplication;
class TKWebClip;

// The icon of a web clip. Its leaf identifier is the clip's identifier; it
// belongs to no application. Its only data source is its bookmark, which
// copies share. Main thread only.
class KSBookmarkIcon final : public KSLeafIcon {
public:
    // Requires the bookmark.
    static std::shared_ptr<KSBookmarkIcon> withBookmark(std::shared_ptr<KSBookmark> bookmark);

    std::shared_ptr<KSLeafIcon> copy() const override;

    const std::shared_ptr<KSBookmark>& bookmark() const { return _bookmark; }
    const std::shared_ptr<TKWebClip>& webClip() const;
    std::optional<std::string> launchURL() const;

    // The container to show this full-screen clip in: the running one that
    // shows it already; else, by bundle identifier, the first that is not
    // running, else the first not in the foreground of the main display
    // (either is given this icon); none when every container is in front.
    std::shared_ptr<KSWebApplication> matchedWebApplication() const;

    bool isBookmarkIcon() const override { return true; }
    // The shell's name for a folder of bookmarks.
    std::vector<std::string> folderTitleOptions() const override;

private:
    KSBookmarkIcon(std::string leafIdentifier, std::shared_ptr<KSBookmark> bookmark);

    std::shared_ptr<KSBookmark> _bookmark;
};
