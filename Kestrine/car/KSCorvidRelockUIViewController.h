#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class TKImageView;
class TKLabel;

// The content of the relock alert: the relock glyph over a large thin
// message, the pair centred on the screen.
class KSCorvidRelockUIViewController final : public TKViewController {
public:
    static constexpr const char* kGlyphImageName = "RoadlinkRelockUIGlyph";
    static constexpr const char* kMessageKey = "RELOCK_UI_ALERT_MESSAGE";
    static constexpr double kFontSize = 54;
    static constexpr double kImageToCapGap = 42;

    const std::shared_ptr<TKImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<TKLabel>& label() const { return _label; }
    double labelOffset() const { return _labelOffset; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;

private:
    std::shared_ptr<TKImageView> _imageView;
    Size _imageSize;
    std::shared_ptr<TKLabel> _label;
    double _labelOffset = 0;
    Size _labelSize;
};
