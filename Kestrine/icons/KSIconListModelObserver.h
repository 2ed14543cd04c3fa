/*
 * Callbacks through which an icon list reports additions, replacements and removals; the list
 * passes itself, so one observer can tell several lists apart.
 */
#pragma once

#include <memory>

class KSIcon;
class KSIconListModel;

// Hears, icon by icon, what changes in an icon list.
class KSIconListModelObserver {
public:
    virtual ~KSIconListModelObserver() = default;

    virtual void iconListDidAddIcon(KSIconListModel& list, const std::shared_ptr<KSIcon>& icon) = 0;
    // The icon that leaves comes first, its successor second.
    virtual void iconListDidReplaceIconWithIcon(KSIconListModel& list, const std::shared_ptr<KSIcon>& oldIcon,
                                                const std::shared_ptr<KSIcon>& newIcon) = 0;
    virtual void iconListDidRemoveIcon(KSIconListModel& list, const std::shared_ptr<KSIcon>& icon) = 0;
};
