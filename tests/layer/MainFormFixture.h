#pragma once

#include <memory>

#include "Harness.h"
#include "Unit1.h"

// The program's form, created into Form1 as the program creates it, and shown.
class MainFormFixture : public testing::Test {
protected:
    void SetUp() override {
        ShownBoxes().clear();
        Application->CreateForm(&Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(Form1)->windowHandle()));
        mouse_ = std::make_unique<Mouse>(Form1);
    }
    void TearDown() override {
        mouse_.reset();
        delete Form1;
        Form1 = nullptr;
    }

    Mouse& mouse() { return *mouse_; }
    const Bitmap& Surface() { return Form1->Image2->Picture->Graphic()->Image(); }
    // What the window shows at a client pixel.
    QRgb Shown(TPoint at) {
        return WidgetOf(Form1)->grab().toImage().pixel(at.X, at.Y) | 0xFF000000u;
    }

private:
    std::unique_ptr<Mouse> mouse_;
};
