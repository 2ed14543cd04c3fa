#pragma once

#include <cstdint>
#include <memory>
#include <string>

class KSApplication;
class WKScene;
class WKSDisplay;
class WKSMutableSceneClientSettings;
class WKSSceneSettings;

// One application's scenes: its scene on each display and the displays it
// may use, its main scene (named after the bundle identifier until told
// otherwise), what that scene starts with, and the orientations it may take
// and starts in. Made by its KSApplication and reached through
// KSApplication::scenes(); main thread only.
class KSApplicationScenes {
public:
    explicit KSApplicationScenes(KSApplication& application, std::string mainSceneID)
        : _application(application), _mainSceneID(std::move(mainSceneID)) {}
    KSApplicationScenes(const KSApplicationScenes&) = delete;
    KSApplicationScenes& operator=(const KSApplicationScenes&) = delete;

    // A scene manager classified a new scene of the application's process:
    // the host paints black behind it, or, behind a translucent
    // application's main scene, nothing.
    void didCreateScene(const std::shared_ptr<WKScene>& scene);
    // The scene host's scene named mainSceneID(); nullptr when there is none.
    std::shared_ptr<WKScene> mainScene() const;
    const std::string& mainSceneID() const { return _mainSceneID; }
    void setMainSceneID(std::string mainSceneID) { _mainSceneID = std::move(mainSceneID); }
    bool _isMainSceneID(const std::string& sceneID) const { return sceneID == _mainSceneID; }
    // What the main scene starts with when it is made with `settings`.
    std::shared_ptr<WKSMutableSceneClientSettings>
    mainSceneInitialClientSettingsWithSettings(const WKSSceneSettings& settings) const;

    // The main scene's interface orientation; 0 without a main scene.
    std::int64_t currentInterfaceOrientation() const;
    // The orientation an activation shows the application in: its current
    // one, else the one it launches in for `orientation` (0: none asked for).
    std::int64_t activationInterfaceOrientationForOrientation(std::int64_t orientation) const;
    std::int64_t activationInterfaceOrientationForCurrentOrientation() const {
        return activationInterfaceOrientationForOrientation(0);
    }
    bool mainSceneSupportsInterfaceOrientation(std::int64_t orientation) const;
    bool mainSceneWantsFullscreen() const;

    // The application's scene on the main display is named after its bundle
    // identifier; on any other display the bundle identifier is followed by
    // " - " and the display type's name. An invalid type or an absent
    // display is a programming error.
    std::string sceneIdentifierForDisplay(const std::shared_ptr<const WKSDisplay>& display) const;
    std::string carSceneID() const;
    std::shared_ptr<WKScene> carScene() const;
    bool _isCarSceneID(const std::string& sceneID) const { return sceneID == carSceneID(); }
    // The main display and external screens take every application; a
    // display a process owns only that process; the media-output and music
    // displays only their own applications; no other display any.
    bool canAccessDisplay(const std::shared_ptr<const WKSDisplay>& display) const;

private:
    friend class KSApplicationTestApi;

    std::string _sceneIdentifierForDisplayType(std::int64_t type) const;
    // The orientations the main scene may take (a mask of 1 << orientation).
    std::uint64_t _mainSceneSupportedInterfaceOrientations() const;
    // Launches may start in landscape: the home screen never rotates, the
    // device is a tablet, or the mode is not one of the small phone modes (1, 2).
    bool currentClassicModeShouldAllowLandscapeLaunching() const;
    // The orientation a launch of the stopped application starts in: without
    // a request the device's; a full-screen application takes it only where
    // the home screen rotates, landscape launching is allowed and its main
    // scene supports it, a side-by-side capable one whenever it is not 0;
    // else the bundle's default. Asking for a running application is a
    // programming error.
    std::int64_t _launchingInterfaceOrientationForOrientation(std::int64_t orientation) const;

    KSApplication& _application;
    std::string _mainSceneID;
};
