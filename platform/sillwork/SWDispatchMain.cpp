#include "sillwork/SWDispatchMain.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

void SWDispatchMain(std::function<void()> block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    if (DispatchQueue::isMainThread()) {
        block();
    } else {
        DispatchQueue::main()->async(std::move(block));
    }
}
