#pragma once

#include "foundation/Object.h"
#include "graphics/AffineTransform.h"
#include "graphics/InterfaceOrientation.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSApplication;
class KSSheetView;
class KSWindow;

// Posted in-process with the controller whenever the top sheet may have changed.
inline constexpr std::string_view KSTopSheetDidChangeNotification = "KSTopSheetDidChangeNotification";
// System-wide state: 1 while sheets are shown.
inline constexpr std::string_view KSRemoteSheetActiveNotification = "com.orvane.kestrine.remoteSheetActive";

// Sheets of applications: views that slide up over everything, in a window
// "Sheets" of their own above the alert level, kept per application in the
// order they came. The window exists while it holds a sheet. Main thread.
class KSSheetController final : public Object {
public:
    static std::shared_ptr<KSSheetController> create();

    // Refused (false) when `requireTopApplication` is set and no application is
    // in front on the main display.
    bool presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
        const std::string& identifier, const std::shared_ptr<KSApplication>& application, bool requireTopApplication,
        bool animated);
    // Every sheet of the application with the identifier goes.
    void dismissRemoteViewIdentifierForApplicationAnimated(const std::string& identifier,
                                                           const std::shared_ptr<KSApplication>& application,
                                                           bool animated);
    void presentSheetViewAnimated(const std::shared_ptr<KSSheetView>& sheet, bool animated);
    void dismissSheetViewAnimated(const std::shared_ptr<KSSheetView>& sheet, bool animated);
    // Each sheet goes the way it came, animated or not.
    void dismissAllSheets();
    // A null application dismisses nothing.
    void dismissSheetsForApplication(const std::shared_ptr<KSApplication>& application);

    bool isShowingSheets() const { return !_appToSheetMap.empty(); }
    bool isShowingSheetsForApplication(const std::shared_ptr<KSApplication>& application) const;
    // The application of the front-most sheet; nullptr without one.
    std::shared_ptr<KSApplication> applicationForTopSheet() const;
    const std::shared_ptr<KSWindow>& presentationWindow() const { return _presentationWindow; }
    // An application with a sheet shows progress.
    bool sheetWantsProgress() const;
    // Each application with sheets hears that the status bar turns.
    void sendStatusBarOrientationWillChangeToSheetsDuration(TKInterfaceOrientation orientation, double duration);

private:
    // Where a sheet waits off screen for the active interface orientation.
    static AffineTransform _offscreenTransformForSheet(const KSSheetView& sheet);
    // Dismisses the application's sheets from the last to the first.
    void _dismissSheetsOfList(const std::vector<std::shared_ptr<KSSheetView>>& sheets);
    void _postTopSheetDidChange();
    static void _updateOrientationDetectionSettings();
    static void _setRemoteSheetActive(bool active);

    std::map<std::string, std::vector<std::shared_ptr<KSSheetView>>> _appToSheetMap;
    std::shared_ptr<KSWindow> _presentationWindow;

    void _tearDownSheet(const std::shared_ptr<KSSheetView>& sheet);
};
