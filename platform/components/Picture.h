#pragma once

#include <memory>

#include "Bitmap.h"
#include "components/Canvas.h"
#include "components/Component.h"

// A bitmap picture with the canvas that draws on it.
class TBitmap : public TObject {
public:
    TBitmap(std::int32_t width, std::int32_t height);
    explicit TBitmap(Bitmap image);

    const Bitmap& Image() const { return image_; }
    std::int32_t GetWidth() const { return image_.Width(); }
    std::int32_t GetHeight() const { return image_.Height(); }
    bool Empty() const { return image_.IsEmpty(); }

    TCanvas* const Canvas = &canvas_;

private:
    Bitmap image_;
    TCanvas canvas_{image_};
};

// What an image shows: nothing, or a bitmap.
class TPicture : public TObject {
public:
    TBitmap* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TBitmap> graphic);

    // Reads a picture file, choosing the reader by the file name's extension. The picture is
    // replaced only once the whole file has been read; on failure the old one stays.
    void LoadFromFile(const String& fileName);

    // Told after every replacement of the picture.
    TNotifyEvent OnChange;

private:
    std::unique_ptr<TBitmap> graphic_;
};
