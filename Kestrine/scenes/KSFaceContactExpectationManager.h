#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class KSProximityDetectionRequesting;
class KSSceneManager;

// Decides whether the frontmost foreground scenes of a display expect the
// user's face against the screen (a call held to the ear), and asks the
// proximity sensor manager for detection for that reason. Its scene manager
// asks it to re-evaluate whenever scenes change. Main thread only.
class KSFaceContactExpectationManager final : public Object {
public:
    // Modes of WKSSceneClientSettings::proximityDetectionModes that mean face contact.
    static constexpr std::uint64_t kFaceContactProximityModes = 4 | 8;

    // Both are held weakly; the first evaluation runs on the main queue, once
    // the caller has finished.
    static std::shared_ptr<KSFaceContactExpectationManager> withSceneManagerProximitySensorManager(
        const std::shared_ptr<KSSceneManager>& sceneManager,
        const std::shared_ptr<KSProximityDetectionRequesting>& proximitySensorManager);
    // Use the factory.
    KSFaceContactExpectationManager(const std::shared_ptr<KSSceneManager>& sceneManager,
                                    const std::shared_ptr<KSProximityDetectionRequesting>& proximitySensorManager);

    bool faceExpected() const { return _faceExpected; }
    // Tells the proximity sensor manager when the answer changed.
    void updateFaceContactExpectation();

    std::string description() const override;

private:
    bool _frontmostSceneExpectsFaceContact() const;
    void _setFaceExpected(bool faceExpected) { _faceExpected = faceExpected; }

    const std::weak_ptr<KSSceneManager> _sceneManager;
    const std::weak_ptr<KSProximityDetectionRequesting> _proximitySensorManager;
    bool _faceExpected = false;

    friend class KSFaceContactExpectationManagerTestApi;

    // "KSFaceContactExpectationManager-KSMainDisplaySceneManager" for the main display's.
    std::string _proximitySensorClientID() const;
};
