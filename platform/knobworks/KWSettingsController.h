#pragma once

#include "foundation/Value.h"
#include "toolkit/TKSettingsKeyPathObserver.h"
#include "toolkit/TKViewController.h"

#include <memory>
#include <string>
#include <vector>

class KWSBarButton;
class KWSModule;
class KWSModulePage;
class KWSNavigationBar;
class KWSRowTableViewCell;
class TKSettings;
struct KWSIndexPath;

// The controller of the settings window: the editing module of a root settings
// object as a table of rows, and the modules of its children on pages pushed
// above it by drill-down rows, under a navigation bar.
//
// The root page shows the module the root settings object gives
// (KWSModuleProvider) the first time the pages are needed; a drill-down row
// pushes the module of its child, titled by the module (or by the row when the
// module has no title). A settings object that gives no module shows an empty
// page.
//
// Rows are driven as the user drives them: a tap on a cell selects its row, and
// an edit commits an entered value (KWSRow::commitEnteredValue). The controller
// observes the root settings by key path, so every change of a value, however
// it was made, is shown, and rows and sections whose conditions changed appear
// or go.
//
// Make it with std::make_shared. Main-thread only.
class KWSettingsController : public TKViewController, public TKSettingsKeyPathObserver {
public:
    // Requires a root settings object.
    explicit KWSettingsController(std::shared_ptr<TKSettings> rootSettings);

    const std::shared_ptr<TKSettings>& rootSettings() const { return _rootSettings; }

    // The button on the right of the navigation bar (nullptr: none), which the
    // window that shows the controller uses to close it.
    const std::shared_ptr<KWSBarButton>& dismissButton() const { return _dismissButton; }
    void setDismissButton(std::shared_ptr<KWSBarButton> button);

    // The navigation bar, once the view is loaded.
    const std::shared_ptr<KWSNavigationBar>& navigationBar() const { return _navigationBar; }

    // --- Pages
    // The root page first; never empty.
    std::vector<std::shared_ptr<KWSModulePage>> pages();
    std::shared_ptr<KWSModulePage> topPage();
    // Shows `module` over `settings` on a new page; requires both.
    void pushModuleOfSettingsWithTitle(std::shared_ptr<KWSModule> module,
                                       std::shared_ptr<TKSettings> settings, std::string title);
    // Shows the module `settings` gives on a new page (an empty one when it
    // gives none), titled by the module or else by `fallbackTitle`.
    void pushModuleOfSettings(std::shared_ptr<TKSettings> settings, const std::string& fallbackTitle);
    // Goes back one page; false at the root page.
    bool popPage();
    void popToRootPage();

    // --- Rows of the top page
    // Selects the row as a tap on its cell does; false when there is no row
    // there or selecting it does nothing.
    bool selectRowAtIndexPath(const KWSIndexPath& indexPath);
    // Commits a value entered in the row; false, logged, when there is no row
    // there or the row refuses the value.
    bool commitEnteredValueForRowAtIndexPath(const Value& value, const KWSIndexPath& indexPath);

    // --- TKViewController
    void loadView() override;
    void viewWillLayoutSubviews() override;

    // --- TKSettingsKeyPathObserver
    void settingsChangedValueForKeyPath(const std::shared_ptr<TKSettings>& settings,
                                        const std::string& keyPath) override;

private:
    void _loadRootPageIfNeeded();
    void _pushPage(std::shared_ptr<KWSModulePage> page);
    void _showTopPage();
    bool _selectCell(const std::shared_ptr<KWSRowTableViewCell>& cell);

    std::shared_ptr<TKSettings> _rootSettings;
    std::shared_ptr<KWSBarButton> _dismissButton;
    std::vector<std::shared_ptr<KWSModulePage>> _pages;
    std::shared_ptr<KWSNavigationBar> _navigationBar;
    std::shared_ptr<KWSBarButton> _backButton;
};
