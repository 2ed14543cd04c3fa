#pragma once

#include "icons/KSIconImageView.h"

// The image view of the car display's icons: a rounder corner than the
// device's own icons.
class KSCorvidIconImageView : public KSIconImageView {
public:
    using KSIconImageView::KSIconImageView;

    static double cornerRadius();
};
