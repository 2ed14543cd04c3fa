#pragma once

// Registers the home screen as the scenes' KSQuesaPresenter: the search's last
// presentation source, and the icon controller presenting Quesa again (when
// there is one). Part of the shell's hosts (core/KSFeatureHosts); main thread
// only.
void KSInstallHomeScreenQuesaPresenter();
