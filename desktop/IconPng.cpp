// Writes the program's icon as the PNG that desktop icon themes look for, at its own size or
// enlarged to a larger square one. The icon is pixel art, so it is enlarged pixel for pixel:
// output pixel x takes the colour of source pixel x * 32 / size (and so for y), with no
// smoothing; at a size that is no whole multiple some rows and columns are one pixel wider.
//
//     icon_png <icon.xpm> <icon.png> [size]

#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: icon_png <icon.xpm> <icon.png> [size]\n");
        return 2;
    }
    QImage icon(QString::fromLocal8Bit(argv[1]), "XPM");
    if (icon.isNull()) {
        std::fprintf(stderr, "icon_png: cannot read %s\n", argv[1]);
        return 1;
    }
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    if (argc == 4) {
        char* end = nullptr;
        long size = std::strtol(argv[3], &end, 10);
        if (*end != '\0' || size < icon.width() || size < icon.height() || size > 1024) {
            std::fprintf(stderr, "icon_png: no size to enlarge to: %s\n", argv[3]);
            return 2;
        }
        const int n = static_cast<int>(size);
        QImage large(n, n, QImage::Format_ARGB32);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                large.setPixel(x, y, icon.pixel(x * icon.width() / n, y * icon.height() / n));
        icon = large;
    }
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "icon_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
