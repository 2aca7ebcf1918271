// Draws the two sample sprites of assets/: a ship, stored as a plain 24-bit picture, and a
// creature, stored as 8-bit RLE, so that both common kinds of file get opened by hand.
// Each fills its background with a colour of its own, which shows through once the
// picture is painted transparent.
//
//     make_sprites <assets directory>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BmpBuilder.h"

using namespace core;

namespace {

// Ties a character of the drawings to its colour. The place of an ink in its list is also its
// palette index, so reordering a list renumbers the pixels of an indexed picture. Symbols should
// be unique, as the first match wins.
struct Ink {
    char symbol;
    Pixel color;
};

// The left half of a symmetric sprite, one string a row, top row first; the right half is
// its mirror image.
BmpPicture Draw(const std::vector<std::string_view>& leftHalf, const std::vector<Ink>& inks,
                bool indexed) {
    // Needs at least one row, and rows of equal length: the width comes from the first row alone,
    // doubled for the mirror, so a row of another length would leave `pixels` out of step with
    // width times height.
    BmpPicture picture;
    picture.width = static_cast<std::int32_t>(leftHalf.front().size() * 2);
    picture.height = static_cast<std::int32_t>(leftHalf.size());
    for (const Ink& ink : inks) picture.palette.push_back(ink.color);
    for (std::string_view half : leftHalf) {
        std::string row(half);
        // Appending the half backwards doubles the column at the seam: "..KW" becomes "..KWWK..".
        row.append(half.rbegin(), half.rend());
        for (char c : row) {
            std::uint32_t index = 0;
            while (index < inks.size() && inks[index].symbol != c) ++index;
            // A symbol missing from the inks throws here, before the sprite reaches Save, so a
            // typo in a drawing can't turn into a wrong colour.
            if (index == inks.size()) throw std::runtime_error(std::string("no ink for ") + c);
            picture.pixels.push_back(indexed ? index : inks[index].color);
        }
    }
    // Above 8 bits the pixels hold the colours themselves. The builder writes out the whole
    // palette it is given, so one left here would put an unneeded colour table in the file.
    if (!indexed) picture.palette.clear();
    return picture;
}

// 16 columns by 32 rows, mirrored to 32 by 32.
BmpPicture Ship() {
    return Draw({"................", "...............K", "..............KW", "..............KW",
                 ".............KWW", ".............KWC", "............KWCC", "............KWCC",
                 "............KWCC", "............KWWW", "...........KWWWW", "...........KWWRW",
                 "...........KWWRW", "...........KWWWW", "......K....KWWWW", ".....KR....KWGWW",
                 ".....KR...KWWGWW", "....KRR..KWWWGWW", "....KRR.KWWWWGWW", "...KRRRKWWWWWGWW",
                 "...KRRKWWWWWWGWW", "..KRRKWWWWWWWGWW", "..KRKWWWRRWWWGWW", ".KRRKWWRRKKWWGWW",
                 ".KRRKKKKK..KGGGG", ".KKK.......KGGGG", "...........KKKKK", "............KOYY",
                 "............KOYY", ".............KOY", "..............KO", "................"},
                {{'.', MakePixel(0x30, 0x60, 0x90)},
                 {'K', MakePixel(0x18, 0x18, 0x20)},
                 {'W', MakePixel(0xC8, 0xCC, 0xD4)},
                 {'G', MakePixel(0x70, 0x74, 0x80)},
                 {'R', MakePixel(0xD0, 0x30, 0x30)},
                 {'C', MakePixel(0x40, 0xE0, 0xF0)},
                 {'O', MakePixel(0xF0, 0x80, 0x20)},
                 {'Y', MakePixel(0xF8, 0xD0, 0x40)}},
                false);
}

// 20 columns by 24 rows, mirrored to 40 by 24. The background is listed first, which makes it
// index 0.
BmpPicture Creature() {
    return Draw({"....................", "....................", ".......D............",
                 "........D...........", ".........D..........", "..........PPPPPPPPPP",
                 "........PPPPPPPPPPPP", ".......PPLLPPPPPPPPP", "......PPLLPPPPPPPPPP",
                 "......PPPPPWWWWPPPPP", ".....PPPPPWWWKKWPPPP", ".....PPPPPWWWKKWPPPP",
                 "..D..PPPPPPWWWWPPPPP", "..DP.PPPPPPPPPPPPPPP", "..DPPPPPPPPPPPPPPPPP",
                 "...DPPPPPPPPMPPPPPPP", ".....PPPPPPPPMMMMMMM", ".....PPPPPPPPPPPPPPP",
                 "......PPPPPPPPPPPPPP", ".......PPP...PPP....", "......DDD....DDD....",
                 "....................", "....................", "...................."},
                {{'.', MakePixel(0x2E, 0x8B, 0x57)},
                 {'P', MakePixel(0x90, 0x40, 0xC0)},
                 {'L', MakePixel(0xB8, 0x80, 0xE0)},
                 {'D', MakePixel(0x58, 0x20, 0x78)},
                 {'W', MakePixel(0xF0, 0xF0, 0xF0)},
                 {'K', MakePixel(0x10, 0x10, 0x18)},
                 {'M', MakePixel(0xF0, 0x70, 0x90)}},
                true);
}

bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late write error shows in the stream state
    // tested below. A failed open ends up in the same test. The directory must already exist, as
    // ofstream creates none.
    out.close();
    if (!out) std::fprintf(stderr, "make_sprites: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sprites <assets directory>\n");
        return 2;
    }
    std::string dir = argv[1];
    // Kept in a variable because the layout needs its palette size: 7 inks, so `colorsUsed` is 7,
    // matching the table written. A zero there conventionally means the full 256 entries at 8
    // bits.
    BmpPicture creature = Creature();
    BmpLayout rle{.bitCount = 8,
                  .compression = BmpCompression::Rle8,
                  .colorsUsed = static_cast<std::uint32_t>(creature.palette.size())};
    bool ok = Save(dir + "/import.bmp", BuildBmp(Ship(), {.bitCount = 24}));
    // Save stands before `&& ok` so that the second sprite is still written when the first one
    // failed.
    ok = Save(dir + "/import2.bmp", BuildBmp(creature, rle)) && ok;
    return ok ? 0 : 1;
}
