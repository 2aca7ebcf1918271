#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "FakeWindowSystem.h"
#include "Unit1.h"
#include "core/Bitmap.h"
#include "process/Application.h"

// The component model and the program's form in a process with no window system: the
// application runs on a fake desktop, whose error boxes are noted and answered at once.
struct NotedBox {
    String caption;
    String text;
};
std::vector<NotedBox>& NotedBoxes();

// The mouse as the form's window hands it on: each event in client pixels, through the
// application's guard, the pointer on the screen where the event was.
class ModelMouse {
public:
    explicit ModelMouse(TCustomForm* form) : form_(form) {}

    void Press(TPoint at, TMouseButton button = mbLeft);
    void Move(TPoint at);
    void Release(TPoint at, TMouseButton button = mbLeft);
    void Drag(std::initializer_list<TPoint> path, TMouseButton button = mbLeft);

private:
    TShiftState Held() const;
    void PointAt(TPoint at);

    TCustomForm* form_;
    std::uint8_t held_ = 0;
};

// The program's form, created into Form1 as the program creates it, and shown.
class ModelFormFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ModelMouse& mouse() { return mouse_; }
    const core::Bitmap& Surface() { return Form1->Image2->Picture->Graphic()->Image(); }

private:
    ModelMouse mouse_{nullptr};
};
