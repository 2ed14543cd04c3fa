#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>

class KSFolder;
class KSIcon;
class KSIconController;

// The home screen's steps of the application object's performance tests, of
// folders and quick actions: each sets its scene up, reports to the
// application's performance tests and puts the home screen's layout back as
// it was. Owned by the icon controller; main thread only.
class KSIconPerformanceTests final {
public:
    static constexpr const char* kFolderOpenTestName = "FolderOpen";
    static constexpr const char* kFolderCloseTestName = "FolderClose";
    static constexpr const char* kScrollFolderTestName = "ScrollFolder";
    static constexpr const char* kAppIconFirmpressTestApplicationKey = "testApplication";
    static constexpr const char* kUnableToCreateTestFolderFailure = "Unable to create test folder";

    // `icons` owns this and outlives it.
    explicit KSIconPerformanceTests(KSIconController& icons);
    KSIconPerformanceTests(const KSIconPerformanceTests&) = delete;
    KSIconPerformanceTests& operator=(const KSIconPerformanceTests&) = delete;

    void runFolderOpenTest();
    void runFolderCloseTest();
    void runScrollFolderTest(std::int64_t page);
    // "AppIconFirmpressPeek", "AppIconFirmpressPresent" and
    // "AppIconFirmpressDismiss", each also with "InDock" after it.
    void runAppIconFirmpressTestWithOptions(const std::string& name, const Value& options);

private:
    friend class KSIconControllerTestApi;

    // The start of every folder test: the saved layout and the test folder's
    // icon shown on its page; none (the test failed) without a folder.
    std::shared_ptr<KSIcon> prepareFolderTest(const std::string& name, Value& savedState);
    Value currentHomescreenState();
    void restoreHomescreenState(const Value& state);
    // A folder of every application icon of the root folder but the last
    // three (at least the first two); none with fewer than four.
    std::shared_ptr<KSFolder> createTestFolder();

    KSIconController& _icons;
};
