#pragma once

// A view that a reusable view map may keep and hand out again.
class KSReusableView {
public:
    virtual ~KSReusableView() = default;
    // Called when the view enters the recycled set: drop what belongs to its last use.
    virtual void prepareForReuse() = 0;
};
