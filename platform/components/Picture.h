#pragma once

#include <memory>
#include <utility>

#include "components/Canvas.h"
#include "components/Component.h"
#include "core/Bitmap.h"

// A bitmap picture with the canvas that draws on it.
class TBitmap : public TObject {
public:
    TBitmap(std::int32_t width, std::int32_t height);
    explicit TBitmap(core::Bitmap image);

    const core::Bitmap& Image() const { return image_; }
    std::int32_t GetWidth() const { return image_.Width(); }
    std::int32_t GetHeight() const { return image_.Height(); }
    bool Empty() const { return image_.IsEmpty(); }
    // Gives up the pixels, storage and all, for a picture to come; the bitmap is left empty.
    core::Bitmap TakeImage() { return std::exchange(image_, core::Bitmap()); }

    TCanvas* const Canvas = &canvas_;

private:
    core::Bitmap image_;
    TCanvas canvas_{image_};
};

// What an image shows: nothing, or a bitmap.
class TPicture : public TObject {
public:
    TBitmap* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TBitmap> graphic);

    // Reads a picture file, choosing the reader by the file name's extension. The picture is
    // replaced only once the whole file has been read; on failure the old one stays. The
    // replaced picture's storage is kept where it has the new one's size, so that reading the
    // same file again and again asks the system for no fresh memory; on failure the kept
    // storage is given back.
    void LoadFromFile(const String& fileName);

    // Told after every replacement of the picture.
    TNotifyEvent OnChange;

private:
    std::unique_ptr<TBitmap> graphic_;
    core::Bitmap spare_;  // the storage of the picture that the last load replaced
};
