#include "components/Picture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "core/BmpReader.h"

TBitmap::TBitmap(std::int32_t width, std::int32_t height)
    : image_(width, height, core::MakePixel(255, 255, 255)) {}

TBitmap::TBitmap(core::Bitmap image) : image_(std::move(image)) {}

void TPicture::SetGraphic(std::unique_ptr<TBitmap> graphic) {
    graphic_ = std::move(graphic);
    if (OnChange) OnChange(this);
}

namespace {

// The extension with its dot, in lower case; none where the last dot is in a folder's name.
String LowerExtension(const String& fileName) {
    auto dot = fileName.find_last_of('.');
    auto slash = fileName.find_last_of('/');
    if (dot == String::npos || (slash != String::npos && dot < slash)) return {};
    String ext = fileName.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

[[noreturn]] void Raise(const core::BmpError& error, const String& fileName) {
    switch (error.kind) {
        case core::BmpError::Kind::CannotOpen:
            throw EFOpenError(fileName);
        case core::BmpError::Kind::StreamRead:
            throw EReadError();
        case core::BmpError::Kind::OutOfMemory:
            throw EOSError(error.systemCode, std::strerror(error.systemCode));
        case core::BmpError::Kind::InvalidGraphic:
            break;
    }
    throw EInvalidGraphic();
}

}  // namespace

void TPicture::LoadFromFile(const String& fileName) {
    String ext = LowerExtension(fileName);
    if (ext != ".bmp") throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
    core::BmpResult result = core::ReadBmpFile(fileName, core::kMaxBmpPixels, std::move(spare_));
    if (auto* error = std::get_if<core::BmpError>(&result)) Raise(*error, fileName);
    std::unique_ptr<TBitmap> replaced = std::move(graphic_);
    auto loaded = std::make_unique<TBitmap>(std::get<core::Bitmap>(std::move(result)));
    // Only storage that fits the picture now shown is of use to the next load of its file; a
    // spare of another size, a large one above all, would hold its memory for nothing.
    const bool fits = replaced && std::int64_t{replaced->GetWidth()} * replaced->GetHeight() ==
                                      std::int64_t{loaded->GetWidth()} * loaded->GetHeight();
    SetGraphic(std::move(loaded));
    if (fits) spare_ = replaced->TakeImage();
}
