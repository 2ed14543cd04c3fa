#pragma once

#include "knobworks/KWSRow.h"

#include <memory>
#include <string>

class TKImage;

// A row that opens the editing module of a child settings object (the one at
// its key path) on a page of its own. It has no value and shows "›" in its
// place; its image, when it has one, stands before the title.
class KWSDrillDownRow : public KWSRow {
public:
    static std::shared_ptr<KWSDrillDownRow>
    rowWithTitleChildSettingsKeyPath(std::string title, std::string childSettingsKeyPath);
    KWSDrillDownRow(std::string title, std::string childSettingsKeyPath);

    std::shared_ptr<KWSDrillDownRow> staticImage(std::shared_ptr<TKImage> image);
    const std::shared_ptr<TKImage>& staticImage() const { return _staticImage; }
    const std::string& childSettingsKeyPath() const { return _childSettingsKeyPath; }

    // The child settings object below `settings`; nullptr (logged) when the key
    // path names none.
    std::shared_ptr<TKSettings> childSettings(const std::shared_ptr<TKSettings>& settings) const;

    Value value(const std::shared_ptr<TKSettings>& settings) const override;
    // The static image.
    std::shared_ptr<TKImage> displayedImage() const override;
    // Pushes the child's module (see KWSettingsController::pushModuleOfSettingsWithTitle).
    bool performSelectionInController(KWSettingsController& controller,
                                      const std::shared_ptr<TKSettings>& settings) override;

protected:
    std::string textForValue(const Value& value) const override;

private:
    std::string _childSettingsKeyPath;
    std::shared_ptr<TKImage> _staticImage;
};
