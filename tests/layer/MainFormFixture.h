#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "BmpBuilder.h"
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
    const core::Bitmap& Surface() { return Form1->Image2->Picture->Graphic()->Image(); }
    // What the window shows at a client pixel.
    QRgb Shown(TPoint at) {
        return WidgetOf(Form1)->grab().toImage().pixel(at.X, at.Y) | 0xFF000000u;
    }

private:
    std::unique_ptr<Mouse> mouse_;
};

// The backdrop of the test sprites, which a transparent image leaves out.
constexpr core::Pixel kSpriteBackdrop = core::MakePixel(200, 40, 160);

// A sprite file: the backdrop colour with a black square in the middle.
inline std::vector<std::uint8_t> SpriteFile(int width, int height) {
    BmpPicture picture{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool body = x > width / 4 && x < 3 * width / 4 && y > height / 4 && y < 3 * height / 4;
            picture.pixels.push_back(body ? core::MakePixel(0, 0, 0) : kSpriteBackdrop);
        }
    return BuildBmp(picture);
}

// The form run in a scratch directory of its own, which holds import.bmp 32 pixels high and
// import2.bmp 24 pixels high, as the program runs beside the sprites in its current directory.
class SpriteFolderFixture : public MainFormFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        WriteBytes("import.bmp", SpriteFile(32, 32));
        WriteBytes("import2.bmp", SpriteFile(40, 24));
        MainFormFixture::SetUp();
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        QDir::setCurrent(previous_);
    }

    void Init() { Form1->Button1Click(Form1->Button1); }
    // An Init the way the platform delivers a click, so that what escapes reaches the box.
    void ClickInit() { static_cast<QAbstractButton*>(WidgetOf(Form1->Button1))->click(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};
