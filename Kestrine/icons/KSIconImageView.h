#pragma once

// The class-level metrics of the icon image view.
class KSIconImageView {
public:
    // The corner radius of the visible icon image: 15.5 on a tablet, 13.5 otherwise.
    static double cornerRadius();
};
