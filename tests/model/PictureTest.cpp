#include <gtest/gtest.h>

#include "components/Picture.h"

namespace {

// The extension is the file name's own: a dot in a folder's name makes none.
TEST(PictureFileTest, ADottedFolderGivesAFileWithoutAnExtensionNone) {
    TPicture picture;
    try {
        picture.LoadFromFile("sprites.d/import");
        FAIL() << "a file without an extension was read";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message, "Unknown picture file extension ()");
    }
}

}  // namespace
