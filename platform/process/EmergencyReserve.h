#pragma once

// What the report of a failure needs when the failure was running out of something: address
// space and descriptors, held back from the start and handed back just before the error box is
// built, so that the box never needs what has just run out.
namespace EmergencyReserve {

// Takes what is not held yet; whatever cannot be had now is tried for again next time.
void Take() noexcept;
void Release() noexcept;
// Whether all of it is held.
bool Held() noexcept;

}  // namespace EmergencyReserve
