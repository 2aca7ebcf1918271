#include <QIcon>
#include <set>

#include "MainFormFixture.h"

namespace {

using IconTest = MainFormFixture;

TEST_F(IconTest, WindowShowsTheThirtyTwoPixelSixteenColourIcon) {
    QIcon icon = WidgetOf(Form1)->windowIcon();
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colours;
    int seeThrough = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                ++seeThrough;
            else
                colours.insert(p);
        }
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GT(colours.size(), 2u);
    EXPECT_GT(seeThrough, 0);  // the mask around its shape
}

}  // namespace
