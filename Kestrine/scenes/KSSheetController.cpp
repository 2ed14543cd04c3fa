#include "scenes/KSSheetController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "base/KSWindow.h"
#include "base/KSWindowHost.h"
#include "scenes/KSSheetView.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "toolkit/TKRemoteApplication.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTracePointSheetControllerBegin = 0x2B843050;
constexpr std::uint32_t kTracePointSheetControllerEnd = 0x2B843054;
constexpr TimeInterval kSheetAnimationDuration = 0.5;

// The plain view the sheets window holds its sheets in.
std::shared_ptr<TKView> contentViewOfWindow(const std::shared_ptr<KSWindow>& window) {
    if (!window) {
        return nullptr;
    }
    const auto subviews = window->subviews();
    return subviews.empty() ? nullptr : subviews.front();
}

} // namespace

std::shared_ptr<KSSheetController> KSSheetController::create() {
    KSTracePoint(kTracePointSheetControllerBegin);
    auto controller = std::make_shared<KSSheetController>();
    KSTracePoint(kTracePointSheetControllerEnd);
    return controller;
}

std::shared_ptr<KSSheetController> KSSceneServices::sheetController() {
    return _made(_sheetController, &KSSheetController::create);
}

AffineTransform KSSheetController::_offscreenTransformForSheet(const KSSheetView& sheet) {
    const Size size = sheet.bounds().size;
    const auto& windows = KSShellServices::current().base().windowHost();
    switch (windows ? windows->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        return AffineTransform::makeTranslation(0, -size.height);
    case TKInterfaceOrientation::LandscapeRight:
        return AffineTransform::makeTranslation(-size.width, 0);
    case TKInterfaceOrientation::LandscapeLeft:
        return AffineTransform::makeTranslation(size.width, 0);
    default:
        return AffineTransform::makeTranslation(0, size.height);
    }
}

void KSSheetController::presentSheetViewAnimated(const std::shared_ptr<KSSheetView>& sheet, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(sheet != nullptr);
    const Rect screenBounds = TKScreen::mainScreen()->bounds();
    if (_presentationWindow) {
        _presentationWindow->setFrame(screenBounds);
        contentViewOfWindow(_presentationWindow)->setFrame(screenBounds);
    } else {
        _presentationWindow = KSWindow::withScreenDebugName(nullptr, "Sheets");
        _presentationWindow->addSubview(std::make_shared<TKView>(screenBounds));
    }
    const auto contentView = contentViewOfWindow(_presentationWindow);
    sheet->setTransform(_offscreenTransformForSheet(*sheet));
    contentView->addSubview(sheet);
    if (animated) {
        TKView::animateWithDurationAnimations(kSheetAnimationDuration,
                                              [sheet] { sheet->setTransform(AffineTransform::identity()); });
    } else {
        sheet->setTransform(AffineTransform::identity());
    }
    _presentationWindow->setWindowLevel(TKWindowLevelAlert + 10);
    _presentationWindow->makeKeyAndVisible();
    _postTopSheetDidChange();
    _updateOrientationDetectionSettings();
}

bool KSSheetController::presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
    const std::string& identifier, const std::shared_ptr<KSApplication>& application, bool requireTopApplication,
    bool animated) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    if (requireTopApplication && !KSWorkspaceFrontmostApplication()) {
        KSLogCommon().info("Not showing sheet %{public}@ of %{public}@: no application is in front", identifier,
                           application->bundleIdentifier());
        application->remoteApplication()->sheetWithRemoteViewIdentifierDidDismiss(identifier);
        return false;
    }
    auto& sheets = _appToSheetMap[application->bundleIdentifier()];
    const auto sheet = KSSheetView::make(identifier, application, animated);
    sheets.push_back(sheet);
    presentSheetViewAnimated(sheet, animated);
    _updateOrientationDetectionSettings();
    KSWorkspaceUpdateFrontmostApplicationEventPort();
    _setRemoteSheetActive(true);
    return true;
}

void KSSheetController::dismissSheetViewAnimated(const std::shared_ptr<KSSheetView>& sheet, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(sheet != nullptr);
    const auto contentView = contentViewOfWindow(_presentationWindow);
    if (!contentView || !animated) {
        _tearDownSheet(sheet);
        return;
    }
    contentView->addSubview(sheet);
    TKView::animateWithDurationAnimationsCompletion(
        kSheetAnimationDuration, [sheet] { sheet->setTransform(_offscreenTransformForSheet(*sheet)); },
        [weakSelf = std::weak_ptr(sharedFromThis<KSSheetController>()), sheet](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_tearDownSheet(sheet);
            }
        });
}

void KSSheetController::_tearDownSheet(const std::shared_ptr<KSSheetView>& sheet) {
    sheet->application()->remoteApplication()->sheetWithRemoteViewIdentifierDidDismiss(sheet->remoteViewIdentifier());
    sheet->noteSheetDidEnd();
    sheet->removeFromSuperview();
    const auto contentView = contentViewOfWindow(_presentationWindow);
    if (contentView && contentView->subviews().empty()) {
        _presentationWindow->setHidden(true);
        _presentationWindow = nullptr;
    }
}

void KSSheetController::_dismissSheetsOfList(const std::vector<std::shared_ptr<KSSheetView>>& sheets) {
    for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet) {
        dismissSheetViewAnimated(*sheet, (*sheet)->wasPresentedAnimated());
    }
}

void KSSheetController::dismissRemoteViewIdentifierForApplicationAnimated(
    const std::string& identifier, const std::shared_ptr<KSApplication>& application, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    if (identifier.empty()) {
        return;
    }
    bool dismissedAny = false;
    const auto entry = _appToSheetMap.find(application->bundleIdentifier());
    if (entry != _appToSheetMap.end()) {
        auto& sheets = entry->second;
        for (auto index = sheets.size(); index-- > 0;) {
            if (sheets[index]->remoteViewIdentifier() == identifier) {
                const auto sheet = sheets[index];
                sheets.erase(sheets.begin() + static_cast<std::ptrdiff_t>(index));
                dismissSheetViewAnimated(sheet, animated);
                dismissedAny = true;
            }
        }
    }
    if (entry == _appToSheetMap.end() || entry->second.empty()) {
        if (entry != _appToSheetMap.end()) {
            _appToSheetMap.erase(entry);
        }
        KSWorkspaceUpdateFrontmostApplicationEventPort();
        _setRemoteSheetActive(isShowingSheets());
    }
    if (dismissedAny) {
        _postTopSheetDidChange();
        _updateOrientationDetectionSettings();
    }
}

void KSSheetController::dismissAllSheets() {
    KS_ASSERT_MAIN_THREAD();
    const auto sheetsByApplication = std::move(_appToSheetMap);
    _appToSheetMap.clear();
    for (const auto& [bundleIdentifier, sheets] : sheetsByApplication) {
        _dismissSheetsOfList(sheets);
    }
    _postTopSheetDidChange();
    _updateOrientationDetectionSettings();
    KSWorkspaceUpdateFrontmostApplicationEventPort();
    _setRemoteSheetActive(false);
}

void KSSheetController::dismissSheetsForApplication(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    if (application) {
        const auto entry = _appToSheetMap.find(application->bundleIdentifier());
        if (entry != _appToSheetMap.end()) {
            const auto sheets = std::move(entry->second);
            _appToSheetMap.erase(entry);
            _dismissSheetsOfList(sheets);
        }
        _postTopSheetDidChange();
        _updateOrientationDetectionSettings();
        _setRemoteSheetActive(isShowingSheets());
    }
    KSWorkspaceUpdateFrontmostApplicationEventPort();
}

bool KSSheetController::isShowingSheetsForApplication(const std::shared_ptr<KSApplication>& application) const {
    return application && _appToSheetMap.contains(application->bundleIdentifier());
}

std::shared_ptr<KSApplication> KSSheetController::applicationForTopSheet() const {
    const auto contentView = contentViewOfWindow(_presentationWindow);
    if (!contentView) {
        return nullptr;
    }
    const auto subviews = contentView->subviews();
    for (auto view = subviews.rbegin(); view != subviews.rend(); ++view) {
        if (const auto sheet = std::dynamic_pointer_cast<KSSheetView>(*view)) {
            return sheet->application();
        }
    }
    return nullptr;
}

bool KSSheetController::sheetWantsProgress() const {
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    return registry && std::any_of(_appToSheetMap.begin(), _appToSheetMap.end(), [&registry](const auto& entry) {
               const auto application = registry->applicationWithBundleIdentifier(entry.first);
               return application && application->showsProgress();
           });
}

void KSSheetController::sendStatusBarOrientationWillChangeToSheetsDuration(TKInterfaceOrientation orientation,
                                                                           double duration) {
    KS_ASSERT_MAIN_THREAD();
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    for (const auto& [bundleIdentifier, sheets] : _appToSheetMap) {
        if (const auto application = registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr) {
            application->remoteApplication()->statusBarWillChangeOrientationDuration(
                static_cast<std::int64_t>(orientation), duration);
        }
    }
}

void KSSheetController::_updateOrientationDetectionSettings() {
    if (const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost()) {
        orientation->updateOrientationDetectionSettings();
    }
}

void KSSheetController::_postTopSheetDidChange() {
    NotificationCenter::defaultCenter()->post(std::string(KSTopSheetDidChangeNotification),
                                              sharedFromThis<KSSheetController>());
}

void KSSheetController::_setRemoteSheetActive(bool active) {
    SystemNotificationCenter::sharedInstance()->setState(KSRemoteSheetActiveNotification, active ? 1 : 0);
}
