/*
 * Gives Executor its virtual destructor, needed to delete implementations through it.
 */
#include "foundation/Executor.h"

Executor::~Executor() = default;
