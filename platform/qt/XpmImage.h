#pragma once

#include <QImage>
#include <string_view>

// An XPM picture from its source text, whose quoted strings are its lines; a null image when
// the text is not a whole picture.
QImage XpmImage(std::string_view text);
