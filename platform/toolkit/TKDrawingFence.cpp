#include "toolkit/TKDrawingFence.h"

#include "toolkit/TKWindow.h"

void TKWindowSynchronizeDrawingWithFence(const std::shared_ptr<Object>& fence) {
    if (fence) {
        TKWindow::synchronizeDrawing();
    }
}
