#pragma once

// The cover's root controller as the pages it owns see it.
class KSFoyerViewControllerProtocol {
public:
    virtual ~KSFoyerViewControllerProtocol() = default;
    // The pages are laid out from right to left.
    virtual bool isLayoutRightToLeft() const = 0;
};
