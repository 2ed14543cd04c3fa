#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"

#include <memory>

// The corner floating content is anchored to. Bit 0 set is the right edge,
// bit 1 set the bottom edge.
enum class KSPIPContentViewPosition : long {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
};

class KSPIPContentViewLayoutSettingsObserver {
public:
    virtual ~KSPIPContentViewLayoutSettingsObserver() = default;
    virtual void contentViewLayoutSettingsDidChange() {}
};

// Where floating content sits and how long its longer side is, for the whole
// process, so that the next floating video opens where and as big as the
// person last left one, and every hosted container follows a change made in
// another. In memory only: a relaunch brings back the defaults. Also the size
// rules of floating content: its default, minimum and maximum for an aspect.
// The device class and the screen are read on every call. Main thread only.
class KSPIPContentViewLayoutSettings final : public Object {
public:
    // Longer side of the content, in points.
    static constexpr double kDefaultSize = 280;
    static constexpr double kLargeTabletDefaultSize = 335;
    static constexpr double kMinimumSize = 220;
    static constexpr double kMaximumSize = 467.5;
    static constexpr double kLargeTabletMaximumSize = 638.5;

    static std::shared_ptr<KSPIPContentViewLayoutSettings> create();

    KSPIPContentViewLayoutSettings();

    KSPIPContentViewPosition position() const { return _position; }
    void setPosition(KSPIPContentViewPosition position);
    double size() const { return _size; }
    void setSize(double size);

    // --- On the shared instance
    static KSPIPContentViewPosition currentContentViewPosition();
    static void setContentViewPosition(KSPIPContentViewPosition position);
    // Stores the longer of the two sides.
    static void setContentViewSize(const Size& size);
    static Size currentContentViewSizeForAspectRatio(const Size& aspect);
    static Size defaultContentViewSizeForAspectRatio(const Size& aspect);
    static Size minimumContentViewSizeForAspectRatio(const Size& aspect);
    static Size maximumContentViewSizeForAspectRatio(const Size& aspect);
    static void addObserver(const std::shared_ptr<KSPIPContentViewLayoutSettingsObserver>& observer);
    static void removeObserver(const KSPIPContentViewLayoutSettingsObserver* observer);

    // `length` as the longer side of the aspect, on the main screen's pixel
    // grid; a square when a side of the aspect is 0.
    static Size sizeFittingLengthToAspectRatio(double length, const Size& aspect);

private:
    // A tablet whose main screen is taller than 1024 points.
    static bool _isLargeTablet();
    void _notifyObservers();

    KSPIPContentViewPosition _position = KSPIPContentViewPosition::BottomRight;
    double _size;
    ObserverList<KSPIPContentViewLayoutSettingsObserver> _observers;

    // Observers, held weakly, are told in the order they were added.
    void _addObserver(const std::shared_ptr<KSPIPContentViewLayoutSettingsObserver>& observer);
    void _removeObserver(const KSPIPContentViewLayoutSettingsObserver* observer);
};
