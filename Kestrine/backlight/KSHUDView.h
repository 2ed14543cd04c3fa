#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <functional>
#include <string>

// The base of the HUD panels (volume, ringer, brightness): a small square
// over everything in the middle of the main screen, with a title, a
// subtitle and an optional row of 16 progress blocks, lit up to `progress`.
// Main thread only.
class KSHUDView : public TKView {
public:
    static constexpr double kSize = 155;
    static constexpr int numberOfProgressIndicatorSteps() { return 16; }
    static constexpr float progressIndicatorStep() { return 0.0625F; }

    explicit KSHUDView(std::int32_t level);

    // A HUD of a lower level never replaces one of a higher level.
    std::int32_t level() const { return _level; }
    void setLevel(std::int32_t level) { _level = level; }
    const std::string& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }
    const std::string& subtitle() const { return _subtitle; }
    void setSubtitle(std::string subtitle) { _subtitle = std::move(subtitle); }
    bool showsProgress() const { return _showsProgress; }
    void setShowsProgress(bool showsProgress);
    float progress() const { return _progress; }
    // Values outside 0..1 (and values that are no numbers) are ignored.
    void setProgress(float progress);
    // How many of the blocks are lit.
    int litBlockCount() const;

    virtual bool displaysLabel() const { return true; }
    // Back to full opacity at once.
    void cancelDismissal();
    // Fades out over 1 s; `completion` hears whether the fade finished.
    void dismissWithCompletion(std::function<void(bool finished)> completion);

private:
    std::int32_t _level;
    std::string _title;
    std::string _subtitle;
    bool _showsProgress = false;
    float _progress = 0;
};
