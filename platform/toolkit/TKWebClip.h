#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TKImage;

// A web page the user keeps on the home screen: its identifier, title, the
// page's address, whether it opens full screen as a web application of its
// own, whether the user may remove it, its icon image and the picture shown
// while it first opens full screen. A clip lives on
// disk in "<home>/Library/WebClips/<identifier>.webclip". Main thread only.
class TKWebClip final : public Object {
public:
    static constexpr std::string_view kFolderExtension = "webclip";

    struct Description {
        std::string identifier;
        std::string title;
        std::optional<std::string> pageURL;
        bool fullScreen = false;
        bool removalDisallowed = false;
        std::shared_ptr<TKImage> iconImage;
        std::shared_ptr<TKImage> initialLaunchImage;
    };

    explicit TKWebClip(Description description);

    // "<home>/Library/WebClips".
    static std::string webClipsDirectory();

    const std::string& identifier() const { return _description.identifier; }
    const std::string& title() const { return _description.title; }
    const std::optional<std::string>& pageURL() const { return _description.pageURL; }
    bool fullScreen() const { return _description.fullScreen; }
    bool removalDisallowed() const { return _description.removalDisallowed; }
    // nullptr when the clip has no image of its own.
    const std::shared_ptr<TKImage>& iconImage() const { return _description.iconImage; }
    // nullptr when the page gave no picture to show while it loads.
    const std::shared_ptr<TKImage>& initialLaunchImage() const { return _description.initialLaunchImage; }
    // Where the clip is kept.
    std::string bundlePath() const;
    // Where the clip keeps its icon image on disk.
    std::string iconImagePath() const;

    // The clips kept on disk, by identifier: each folder's "Info.plist" ("Title",
    // "URL", "FullScreen", "RemovalDisallowed"), its "icon.png" and its
    // "launch.png". A folder
    // that cannot be read is logged and left out.
    static std::vector<std::shared_ptr<TKWebClip>> installedWebClips();
    // Keeps the clip on disk where installedWebClips finds it; the error, if any.
    std::optional<std::string> writeToDisk() const;

    // Takes the clip's folder off the disk. Refused (logged) for a clip whose
    // removal is disallowed or whose identifier is not a plain name (empty,
    // with a "/", starting with "."); a failed removal is logged too.
    bool removeFromDisk() const;

    std::string description() const override;

private:
    Description _description;
};
