#pragma once

#include <optional>
#include <string>
#include <vector>

// One picture of a run's screenshots: the frames side by side, in rows of a
// few, each shrunk to the same height with its caption below it, on a dark
// ground, so that a person sees a whole road at a glance.
class ContactSheet {
public:
    struct Frame {
        std::string imagePath;
        std::string caption;
    };

    static constexpr double kFrameHeight = 320;
    static constexpr std::size_t kFramesPerRow = 6;

    // Writes the sheet as a PNG; the error, when a frame cannot be read or
    // the sheet cannot be written.
    static std::optional<std::string> write(const std::vector<Frame>& frames, const std::string& path);

    // The caption of a screenshot: its file name without ".png".
    static std::string captionForPath(const std::string& imagePath);
};
