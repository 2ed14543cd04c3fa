#pragma once

// Registers what the animations ask of multitasking: the sideways switch's
// swap (KSSwitchAppDosidoAnimatorMaker) and the floating picture-in-picture
// window the lock screen's zoom carries along (KSLockScreenPictureInPicture).
// Part of the shell's hosts (core/KSFeatureHosts); main thread only.
void KSInstallMultitaskingAnimationHosts();
