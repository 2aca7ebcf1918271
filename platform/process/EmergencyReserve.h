#pragma once

// What the report of a failure needs when the failure was running out of something: address
// space and descriptors, held back from the start and handed back just before the error box is
// built, so that the box never needs what has just run out. One a process.
class EmergencyReserve {
public:
    EmergencyReserve() = default;
    EmergencyReserve(const EmergencyReserve&) = delete;
    EmergencyReserve& operator=(const EmergencyReserve&) = delete;
    virtual ~EmergencyReserve();

    // Takes what is not held yet; whatever cannot be had now is tried for again next time.
    virtual void Take() noexcept;
    virtual void Release() noexcept;

private:
    void* memory_ = nullptr;
    // For whatever the box opens as it comes up; its pixels need none, for they go to the
    // display through its connection.
    int descriptors_[4] = {-1, -1, -1, -1};
};
