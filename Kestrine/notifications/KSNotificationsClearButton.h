#pragma once

#include <memory>

class TKImage;

// The clear button of the notification centre's older list. What others use
// of it is its circled cross: the rows' dismiss buttons show the same image.
class KSNotificationsClearButton {
public:
    // The white circled cross, 26 points square at the main screen's scale;
    // the image is the same at every graphics quality (the dismiss button
    // composites it itself at full quality).
    static std::shared_ptr<TKImage> compositeCircleXImageWithGraphicsQuality(long graphicsQuality);
};
