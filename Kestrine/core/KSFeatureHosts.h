#pragma once

// Registers the shell's hosts with the feature areas that must not include
// the areas above them: the scenes' KSSceneManagerFactory (the car display's
// manager, the assistant's capability policy), KSLockStateProvider and
// KSQuesaPresenter (the home screen's), and the animations'
// KSSwitcherBackgroundSuppression and what they ask of multitasking
// (KSInstallMultitaskingAnimationHosts). Part of KSInstallShellHosts; main
// thread only.
void KSInstallFeatureHosts();
