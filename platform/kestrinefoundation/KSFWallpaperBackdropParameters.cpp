#include "kestrinefoundation/KSFWallpaperBackdropParameters.h"

KSFWallpaperBackdropParameters KSFWallpaperBackdropParametersMake(double blurRadius, double grayscaleTintLevel,
                                                                  double grayscaleTintAlpha) {
    KSFWallpaperBackdropParameters parameters;
    parameters.blurRadius = blurRadius;
    parameters.grayscaleTintLevel = grayscaleTintLevel;
    parameters.grayscaleTintAlpha = grayscaleTintAlpha;
    return parameters;
}
