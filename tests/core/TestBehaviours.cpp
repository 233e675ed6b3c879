/*
 * Registers the test behaviours under the names used in scene files.
 */
#include "TestBehaviours.hpp"

using namespace sltest;
SL_REGISTER(Recorder);
SL_REGISTER(Waiter);
SL_REGISTER(FieldHolder);
