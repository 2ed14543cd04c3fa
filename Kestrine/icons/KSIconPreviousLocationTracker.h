#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <string>

class KSFolder;
class KSIcon;
class KSIconModel;

// Where an icon was when it was last captured: the folder that held it (gone
// once that folder is) and the folder's name at the time.
class KSIconPreviousLocationInfo final : public Object {
public:
    KSIconPreviousLocationInfo(const std::shared_ptr<KSFolder>& folder, std::string folderName);

    std::shared_ptr<KSFolder> folder() const { return _folder.lock(); }
    const std::string& folderName() const { return _folderName; }

private:
    std::weak_ptr<KSFolder> _folder;
    std::string _folderName;
};

// Remembers, for icons that are being hidden, the folder they were in, so that
// an icon shown again can go back to that folder or to one of the same name.
// A record lasts as long as its icon. Main thread only.
class KSIconPreviousLocationTracker final : public Object {
public:
    // Records the folder holding the icon in the model's root folder; an icon
    // on a home page, in the dock or outside the model keeps its older record.
    void captureLocationInfoForIconInModel(const std::shared_ptr<KSIcon>& icon, const KSIconModel& model);
    // The icon's record; nullptr when it has none.
    std::shared_ptr<KSIconPreviousLocationInfo> previousLocationInfoForIcon(const KSIcon& icon);

private:
    struct Entry {
        std::weak_ptr<KSIcon> icon;
        std::shared_ptr<KSIconPreviousLocationInfo> info;
    };
    // Forgets the records of icons that have gone.
    void _dropRecordsOfGoneIcons();

    std::map<const KSIcon*, Entry> _previousIconLocations;
};
