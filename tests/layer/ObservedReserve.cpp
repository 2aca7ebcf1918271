/*
 * Passes each Take and Release on to the real reserve, then records the outcome in an atomic flag
 * that ReserveHeld reads without touching the reserve.
 */
#include "ObservedReserve.h"

#include <atomic>

namespace {

std::atomic<bool> held{false};

class Observed final : public EmergencyReserve {
public:
    void Take() noexcept override {
        EmergencyReserve::Take();
        held = true;
    }
    void Release() noexcept override {
        EmergencyReserve::Release();
        held = false;
    }
};

}  // namespace

EmergencyReserve& ObservedReserve() {
    static Observed reserve;
    return reserve;
}

bool ReserveHeld() {
    return held;
}
