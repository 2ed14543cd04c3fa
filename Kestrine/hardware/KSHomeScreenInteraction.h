#pragma once

// The home screen's icons as the hardware buttons and the system gestures
// reach them: whether they are being edited or scrolled (a folder's too),
// whether a folder or an application opens or closes from its icon (and
// whether one opens), whether a folder is open or an icon's menu peeks or
// shows, the end of the editing, and the dismissal of search or the today
// view that shows over them (whether either showed). The icon controller
// registers itself when it is made.
class KSHomeScreenInteraction {
public:
    virtual ~KSHomeScreenInteraction() = default;

    virtual bool isEditing() const = 0;
    virtual void setIsEditing(bool editing) = 0;
    virtual bool isScrolling() const = 0;
    virtual bool isFolderScrolling() const = 0;
    virtual bool isTransitioning() const = 0;
    virtual bool isPerformingExpandTransition() const = 0;
    virtual bool hasOpenFolder() const = 0;
    virtual bool isAppIconFirmpressControllerPeekingOrShowing() const = 0;
    virtual bool dismissQuesaOrTodayViewAnimated(bool animated) = 0;
};
