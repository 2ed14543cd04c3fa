/*
 * Keeps a stack of pages, of which the last is in the view, and passes taps and entered values on
 * to the rows of that page. The root page is loaded on first use, not in the constructor, because
 * registering as observer needs sharedFromThis, which works only once a shared_ptr owns the
 * controller. Pages can be pushed and popped before the view exists; loadView then shows whichever
 * is on top. A reported change of a value marks the pages for reload.
 */
#include "knobworks/KWSettingsController.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "knobworks/KWSBarButton.h"
#include "knobworks/KWSLog.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSModulePage.h"
#include "knobworks/KWSModuleProvider.h"
#include "knobworks/KWSNavigationBar.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSRowTableViewCell.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKSettings.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <utility>

namespace {

// Gives nullptr for a settings object that is not a KWSModuleProvider as well as for a provider
// without a module. Both callers put an empty module in its place.
std::shared_ptr<KWSModule> moduleOfSettings(const TKSettings& settings) {
    const auto* provider = dynamic_cast<const KWSModuleProvider*>(&settings);
    return provider ? provider->classSettingsControllerModule() : nullptr;
}

} // namespace

KWSettingsController::KWSettingsController(std::shared_ptr<TKSettings> rootSettings)
    : _rootSettings(std::move(rootSettings)) {
    KS_PARAMETER_ASSERT(_rootSettings != nullptr);
}

void KWSettingsController::setDismissButton(std::shared_ptr<KWSBarButton> button) {
    _dismissButton = std::move(button);
    // Before loadView there is no bar; the button waits in the member and loadView hands it over.
    if (_navigationBar) {
        _navigationBar->setDismissButton(_dismissButton);
    }
}

std::vector<std::shared_ptr<KWSModulePage>> KWSettingsController::pages() {
    _loadRootPageIfNeeded();
    // Returns a copy, so a caller can go through the pages while pushing or popping.
    return _pages;
}

std::shared_ptr<KWSModulePage> KWSettingsController::topPage() {
    _loadRootPageIfNeeded();
    return _pages.back();
}

void KWSettingsController::pushModuleOfSettingsWithTitle(std::shared_ptr<KWSModule> module,
                                                         std::shared_ptr<TKSettings> settings,
                                                         std::string title) {
    // The root goes in first, so that a module pushed on a fresh controller lands above it and can
    // be popped.
    _loadRootPageIfNeeded();
    _pushPage(std::make_shared<KWSModulePage>(std::move(module), std::move(settings), std::move(title)));
}

void KWSettingsController::pushModuleOfSettings(std::shared_ptr<TKSettings> settings,
                                                const std::string& fallbackTitle) {
    KS_PARAMETER_ASSERT(settings != nullptr);
    std::shared_ptr<KWSModule> module = moduleOfSettings(*settings);
    if (!module) {
        KWSLog().info("%@ has no editing module", settings);
        module = KWSModule::moduleWithTitleContents(std::nullopt, {});
    }
    // Copied out before the call below moves the module away.
    std::string title = module->title().value_or(fallbackTitle);
    pushModuleOfSettingsWithTitle(std::move(module), std::move(settings), std::move(title));
}

bool KWSettingsController::popPage() {
    _loadRootPageIfNeeded();
    // Keeping the root page is what lets topPage() call back() without a test, and what ends the
    // loop in popToRootPage.
    if (_pages.size() == 1) {
        return false;
    }
    // _showTopPage only adds a page to the view, so the old one has to be taken out here.
    _pages.back()->removeFromSuperview();
    _pages.pop_back();
    _showTopPage();
    return true;
}

void KWSettingsController::popToRootPage() {
    while (popPage()) {
    }
}

bool KWSettingsController::selectRowAtIndexPath(const KWSIndexPath& indexPath) {
    std::shared_ptr<KWSRowTableViewCell> cell = topPage()->cellForRowAtIndexPath(indexPath);
    return cell && _selectCell(cell);
}

bool KWSettingsController::commitEnteredValueForRowAtIndexPath(const Value& value,
                                                               const KWSIndexPath& indexPath) {
    std::shared_ptr<KWSRowTableViewCell> cell = topPage()->cellForRowAtIndexPath(indexPath);
    if (!cell) {
        KWSLog().error("No row at %d.%d of \"%s\" to enter %@ in", indexPath.section, indexPath.row,
                       topPage()->title(), value);
        return false;
    }
    // Copies, not the references the cell gives out, so that both last through the commit even if
    // the cell is bound anew meanwhile.
    std::shared_ptr<KWSRow> row = cell->row();
    std::shared_ptr<TKSettings> settings = cell->settings();
    bool committed = row->commitEnteredValue(value, settings);
    // Values kept out of the settings tree (a row bound to no key) are not
    // heard by the observer.
    topPage()->updateDisplayedValues();
    return committed;
}

void KWSettingsController::loadView() {
    auto view = std::make_shared<TKView>(TKScreen::mainScreen()->bounds());
    view->setBackgroundColor(TKColor::whiteColor());
    _navigationBar = std::make_shared<KWSNavigationBar>();
    _navigationBar->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    _navigationBar->setDismissButton(_dismissButton);
    view->addSubview(_navigationBar);
    // The controller owns the button and the button owns this closure, so a strong pointer here
    // would form a cycle and neither would be freed.
    std::weak_ptr<KWSettingsController> weakSelf = sharedFromThis<KWSettingsController>();
    _backButton = KWSBarButton::buttonWithTitleAction("Back", [weakSelf] {
        if (auto controller = weakSelf.lock()) {
            controller->popPage();
        }
    });
    setView(view);
    _loadRootPageIfNeeded();
    // Needed when pages were pushed before the view was loaded: the call above then returns at
    // once. When the root page was only just made, this is a harmless repeat, since the page
    // already has a superview.
    _showTopPage();
}

void KWSettingsController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    const Rect bounds = view()->bounds();
    _navigationBar->setFrame(Rect::make(0, 0, bounds.width(), KWSNavigationBar::kHeight));
    // Only the top page gets a frame. A page uncovered by a pop gets its own through the layout
    // that _showTopPage requests. The height stops at 0 when the view is lower than the bar.
    topPage()->setFrame(Rect::make(0, KWSNavigationBar::kHeight, bounds.width(),
                                   std::max(0.0, bounds.height() - KWSNavigationBar::kHeight)));
}

void KWSettingsController::settingsChangedValueForKeyPath(const std::shared_ptr<TKSettings>&,
                                                          const std::string&) {
    // The key path is not used, because a change to one value can show or hide other rows through
    // their conditions. Covered pages are marked too, so they are up to date when the user goes
    // back.
    for (const auto& page : _pages) {
        page->setNeedsReload();
    }
}

void KWSettingsController::_loadRootPageIfNeeded() {
    // Once filled, the stack never becomes empty again, so the observer is added a single time.
    if (!_pages.empty()) {
        return;
    }
    _rootSettings->addKeyPathObserver(sharedFromThis<KWSettingsController>());
    std::shared_ptr<KWSModule> module = moduleOfSettings(*_rootSettings);
    if (!module) {
        KWSLog().error("Root settings %@ have no editing module", _rootSettings);
        module = KWSModule::moduleWithTitleContents(std::nullopt, {});
    }
    std::string title = module->title().value_or("");
    _pushPage(std::make_shared<KWSModulePage>(std::move(module), _rootSettings, std::move(title)));
}

void KWSettingsController::_pushPage(std::shared_ptr<KWSModulePage> page) {
    std::weak_ptr<KWSettingsController> weakSelf = sharedFromThis<KWSettingsController>();
    // The page is owned by the controller, hence the weak pointer, as for the back button.
    page->setSelectionHandler([weakSelf](const std::shared_ptr<KWSRowTableViewCell>& cell) {
        if (auto controller = weakSelf.lock()) {
            controller->_selectCell(cell);
        }
    });
    page->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    if (!_pages.empty()) {
        _pages.back()->removeFromSuperview();
    }
    _pages.push_back(std::move(page));
    _showTopPage();
}

bool KWSettingsController::_selectCell(const std::shared_ptr<KWSRowTableViewCell>& cell) {
    // The row and its settings are held here: the selection may change values,
    // and with them what the page shows.
    std::shared_ptr<KWSRow> row = cell->row();
    std::shared_ptr<TKSettings> settings = cell->settings();
    // A cell that has no row bound to it counts as nothing selected.
    return row && row->performSelectionInController(*this, settings);
}

void KWSettingsController::_showTopPage() {
    // Pushes and pops come through here even before the view is loaded; the stack is then already
    // right and only the display waits.
    if (!isViewLoaded() || _pages.empty()) {
        return;
    }
    const std::shared_ptr<KWSModulePage>& page = _pages.back();
    if (!page->superview()) {
        // Placed below the bar so that the page cannot cover it.
        view()->insertSubviewBelowSubview(page, _navigationBar);
    }
    _navigationBar->setTitle(page->title());
    // One back button for the life of the view: it may be taken off the bar
    // by its own action, so the bar must not be the one holding it.
    _navigationBar->setBackButton(_pages.size() > 1 ? _backButton : nullptr);
    // Leads to viewWillLayoutSubviews, which fits the new top page under the bar.
    view()->setNeedsLayout();
}
