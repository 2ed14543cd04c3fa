#include "workspace/KSWorkspaceFunctions.h"

#include "core/KSDefaults.h"
#include "kestrinefoundation/KSUsageDefaults.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/DispatchQueue.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The scheme of an absolute URL, lowercased: a letter, then letters, digits,
// "+", "-" or ".", ended by ":". Nothing for a URL without one.
std::optional<std::string> schemeOfURL(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    std::string scheme;
    for (const char character : url.substr(0, colon)) {
        const auto byte = static_cast<unsigned char>(character);
        if (!std::isalnum(byte) && character != '+' && character != '-' && character != '.') {
            return std::nullopt;
        }
        scheme.push_back(static_cast<char>(std::tolower(byte)));
    }
    return scheme;
}

// The host of "scheme://host/...", empty when there is none.
std::string_view hostOfURL(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = url.substr(start + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

} // namespace

std::optional<std::string> KSWorkspaceApplicationIdentifierForURL(const std::string& url,
                                                                  KSWorkspaceURLLookupResult* result,
                                                                  bool publicURLsOnly,
                                                                  std::string* resolvedURL) {
    KS_ASSERT_MAIN_THREAD();
    (void)publicURLsOnly;
    (void)resolvedURL;
    const auto scheme = schemeOfURL(url);
    KSWorkspaceURLLookupResult lookup = KSWorkspaceURLLookupResult::NoApplicationForScheme;
    if (!scheme || (*scheme == "search" && hostOfURL(url).empty())) {
        lookup = KSWorkspaceURLLookupResult::MalformedURL;
    }
    // No installed application declares the URL schemes it opens yet, so a
    // well-formed URL finds none.
    if (result) {
        *result = lookup;
    }
    return std::nullopt;
}

bool KSWorkspaceURLIsHandledInternally(const std::string& url) {
    KS_ASSERT_MAIN_THREAD();
    // The services that take the shell's own URLs (calendar subscriptions,
    // store and account URLs, test URLs) do not exist yet.
    (void)url;
    return false;
}

void KSWorkspaceUpdateFrontmostApplicationEventPort() {
    KS_ASSERT_MAIN_THREAD();
    // Events go to the front-most application through the main workspace,
    // which is not made yet; until then no application has an event port.
}

void KSWorkspaceSaveUsageDefaults() {
    KS_ASSERT_MAIN_THREAD();
    // The usage clocks are not kept yet, so the stored values are the ones to
    // keep; they are written out before the process ends.
    KSDefaults::localDefaults()->usageDefaults()->synchronizeDefaults();
}

std::vector<std::shared_ptr<KSApplication>> KSWorkspaceForegroundApplications() {
    KS_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<KSApplication>> applications;
    const auto sceneManager = WKSceneManager::sharedInstanceIfExists();
    if (!sceneManager) {
        return applications;
    }
    const auto registry = KSApplicationController::sharedInstance();
    sceneManager->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        if (!scene->display()->isMainDisplay() || scene->settings()->isBackgrounded()) {
            return;
        }
        auto application = registry->applicationWithBundleIdentifier(scene->clientProcess()->bundleIdentifier());
        if (application && std::ranges::find(applications, application) == applications.end()) {
            applications.push_back(std::move(application));
        }
    });
    return applications;
}

std::shared_ptr<KSApplication> KSWorkspaceForegroundPrimaryApplication() {
    const auto applications = KSWorkspaceForegroundApplications();
    return applications.empty() ? nullptr : applications.front();
}

void KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason reason, bool report, const std::string& description,
                                 std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    WKLogWorkspace().log("KSWorkspaceTerminateAllApps: reason = \"%d\", description = \"%@\"", reason,
                         description);
    std::vector<std::shared_ptr<WKApplicationProcess>> running;
    if (const auto processManager = WKProcessManager::sharedInstanceIfExists()) {
        for (auto& process : processManager->allApplicationProcesses()) {
            if (process != processManager->systemApplicationProcess() && process->isRunning()) {
                running.push_back(std::move(process));
            }
        }
    }
    if (running.empty()) {
        DispatchQueue::main()->async(std::move(completion));
        return;
    }
    auto remaining = std::make_shared<std::size_t>(running.size());
    auto shared = std::make_shared<std::function<void()>>(std::move(completion));
    for (const auto& process : running) {
        process->killForReasonAndReportWithDescriptionCompletion(
            reason, report, description, [remaining, shared](const auto&) {
                DispatchQueue::main()->async([remaining, shared] {
                    if (--*remaining == 0 && *shared) {
                        (*shared)();
                    }
                });
            });
    }
}
