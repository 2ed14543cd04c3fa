#include "applications/KSCameraApplication.h"

#include "mediacapture/CapturePrewarm.h"

namespace {

// The client the capture pipeline is warmed up for.
constexpr std::string_view kCameraCaptureClient = "com.orvane.camera";

} // namespace

void KSCameraApplication::preHeatForUserLaunchIfNecessary() {
    KSApplication::preHeatForUserLaunchIfNecessary();
    CapturePrewarm::prewarmWithClient(std::string(kCameraCaptureClient));
}
