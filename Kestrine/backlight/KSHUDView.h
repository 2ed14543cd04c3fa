#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TKBackdropView;
class TKColor;
class TKImage;
class TKImageView;
class TKLabel;

// The base of the HUD panels (volume, ringer, brightness): a small blurred
// square over everything in the middle of the main screen, with a title, a
// symbol, a subtitle and an optional row of 16 progress blocks, lit up to
// `progress`. Title, symbol, subtitle and the empty track are one overlay
// at half strength over the blur; the lit blocks are views above it.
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
    void setTitle(std::string title);
    const std::string& subtitle() const { return _subtitle; }
    void setSubtitle(std::string subtitle);
    const std::shared_ptr<TKImage>& image() const { return _image; }
    void setImage(std::shared_ptr<TKImage> image);
    bool showsProgress() const { return _showsProgress; }
    void setShowsProgress(bool showsProgress);
    float progress() const { return _progress; }
    // Values outside 0..1 (and values that are no numbers) are ignored.
    virtual void setProgress(float progress);
    // How many of the blocks are lit.
    int litBlockCount() const;
    // The strip of blocks, one view a block from the first step on.
    const std::shared_ptr<TKView>& blockView() const { return _blockView; }

    virtual bool displaysLabel() const { return true; }
    // Back to full opacity at once.
    void cancelDismissal();
    // Fades out over 1 s; `completion` hears whether the fade finished.
    void dismissWithCompletion(std::function<void(bool finished)> completion);

    void layoutSubviews() override;
    void didMoveToSuperview() override;

protected:
    // The colour of the block for `value`: white when lit, else clear.
    virtual std::shared_ptr<const TKColor> _blockColorForValue(float value) const;

private:
    void _installSubviewsIfNeeded();
    void _updateOverlay();
    void _updateBlockView();
    // The track's top: 148 points less 15.5 on the main screen's pixel grid.
    static double _trackTop();

    std::int32_t _level;
    std::string _title;
    std::string _subtitle;
    std::shared_ptr<TKImage> _image;
    bool _showsProgress = false;
    float _progress = 0;
    std::shared_ptr<TKBackdropView> _backdropView;
    std::shared_ptr<TKView> _overlayView;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKImageView> _imageView;
    std::shared_ptr<TKLabel> _subtitleLabel;
    std::shared_ptr<TKView> _trackView;
    std::shared_ptr<TKView> _blockView;
    bool _subviewsInstalled = false;
};
