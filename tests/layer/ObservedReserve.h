#pragma once

#include "process/EmergencyReserve.h"

// The application's emergency reserve in the tests, which tells whether it is held.
EmergencyReserve& ObservedReserve();
bool ReserveHeld();
