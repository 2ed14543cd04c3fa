#pragma once

#include "foundation/Object.h"

#include "welkin/WKSOpenApplication.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Kestrine;
class KSActivationSettings;
class KSApplication;
enum class KSWorkspaceURLLookupResult : std::int32_t;

// Opens the URLs the shell is asked to open: it asks permission for a call,
// finds the application that handles the URL, refuses what the telephone
// must not dial, opens the cloud's documents and runs the test URLs. Owned
// by the application object, which answers the platform's URL requests
// through it; it reaches back only to run a performance test. Its deferred
// answers hold it weakly: once it is gone they do nothing. Main thread only.
class KSURLOpener final : public Object {
public:
    explicit KSURLOpener(Kestrine& application) : _application(application) {}

    // What became of a request to open a URL: none when it opened (or was
    // handled inside the shell), else the error with its code and text.
    using OpenURLResult = std::function<void(const std::shared_ptr<const WKSOpenApplicationError>& error)>;
    // With no application named, any URL, permission asked, animated.
    void applicationOpenURL(const std::string& url);
    // Every request to open a URL ends here: a call asks permission first
    // (when `needsPermission`), the application that handles the URL is
    // found (or the one given used), the telephone's refusals are made (an
    // unsafe number from a public caller, airplane mode), the assistant may
    // ask for an unlock, and the application comes on screen with the URL.
    // Each failure is answered through `result` (may be empty: a failure is
    // then reported to the application registry, unless the launch was to be
    // suspended) and, where the user should know, shown in an alert.
    void applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
        const std::string& url, const std::shared_ptr<KSApplication>& application, bool publicURLsOnly,
        bool animating, bool needsPermission, std::shared_ptr<KSActivationSettings> activationSettings,
        OpenURLResult result);
    // Test URLs ("test:") run the named performance test ("test:run?name=N"),
    // only on an internal install and only while the device is unlocked.
    bool isTestURL(const std::string& url) const;
    void handleTestURL(const std::string& url);
    // false only for a restricted application (reason -4), which is refused
    // without an alert.
    bool shouldShowAlertForUnhandledURLError(const std::string& url, KSWorkspaceURLLookupResult reason) const;
    void showAlertForUnhandledURLError(const std::string& url, KSWorkspaceURLLookupResult reason);

private:
    // A call that could not be placed from a half-unlocked lock screen locks
    // it again (source 9), through the workspace's queue.
    void relockUIIfNecessaryAfterTelephonyURLFailed();
    void applicationOpenURLWithApplicationPublicURLsOnlyAnimatingActivationSettingsWithResult(
        const std::string& url, const std::shared_ptr<KSApplication>& application, bool publicURLsOnly,
        bool animating, const std::shared_ptr<KSActivationSettings>& activationSettings,
        const OpenURLResult& result);
    void openURLCoreDisplayAnimatingActivationSettingsWithResult(
        const std::string& url, const std::shared_ptr<KSApplication>& application, bool animating,
        const std::shared_ptr<KSActivationSettings>& activationSettings, const OpenURLResult& result);
    // true when a prompt is shown; `completion` then hears the answer.
    bool requestPermissionToOpenURLCompletion(const std::string& url,
                                              std::function<void(bool allowed)> completion);
    // Documents of the cloud: the simulated device has no cloud container.
    void handleDocumentsAndDataURLCompletion(const std::string& url, const OpenURLResult& completion);

    Kestrine& _application;
};
