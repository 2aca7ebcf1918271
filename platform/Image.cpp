/*
 * Shows a picture as a graphic control and repaints only as much as a change calls for.
 * PictureChanged hooks the canvas of the current bitmap, after which CanvasChanged turns each
 * drawn rectangle into a repaint on the parent. LayerToPaint records the see-through colour it
 * painted with, and CanvasChanged compares against that record.
 */
#include "Image.h"

#include "Composite.h"
#include "DesignReader.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    picture_.OnChange = TNotifyEvent::Bind<&TImage::PictureChanged, TImage>(this);
}

TCanvas* TImage::GetCanvas() const {
    // Without a graphic, the first request for the canvas creates a bitmap of the control's
    // present size.
    if (!picture_.Graphic())
        picture_.SetGraphic(std::make_unique<TBitmap>(GetWidth(), GetHeight()));
    return picture_.Graphic()->Canvas;
}

void TImage::PictureChanged(TObject*) {
    if (TBitmap* bitmap = picture_.Graphic()) {
        bitmap->Canvas->OnChange = TEvent<TRect>::Bind<&TImage::CanvasChanged, TImage>(this);
        if (AutoSize && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0)
            SetBounds(GetLeft(), GetTop(), bitmap->GetWidth(), bitmap->GetHeight());
    }
    // The remembered colour came from the picture as it was before.
    paintedSeeThrough_.reset();
    Invalidate();
}

void TImage::AdjustSize(std::int32_t& width, std::int32_t& height) const {
    if (!AutoSize) return;
    const TBitmap* bitmap = picture_.Graphic();
    // An auto-sized image ignores the size asked for; without a bitmap it shrinks to 0 by 0.
    width = bitmap ? bitmap->GetWidth() : 0;
    height = bitmap ? bitmap->GetHeight() : 0;
}

void TImage::CanvasChanged(TRect changed) {
    const Bitmap& image = picture_.Graphic()->Image();
    // A new see-through colour changes what shows through everywhere, not just here.
    if (Transparent && paintedSeeThrough_ != SeeThroughColor(image)) {
        Invalidate();
        return;
    }
    // Canvas coordinates start at the image's own corner: for an image at 10, 20, a change from 0,
    // 0 to 5, 5 lands at 10, 20 to 15, 25 on the parent.
    TRect onParent = Intersect(Offset(changed, GetLeft(), GetTop()), BoundsRect());
    if (GetParent() && !onParent.IsEmpty()) GetParent()->InvalidateRect(onParent);
}

Layer TImage::LayerToPaint() {
    const TBitmap* bitmap = picture_.Graphic();
    if (!bitmap || bitmap->Empty()) return {BoundsRect(), nullptr, std::nullopt};
    // Remembered, so that a change of the colour repaints everything it let show through.
    if (Transparent) paintedSeeThrough_ = SeeThroughColor(bitmap->Image());
    return {BoundsRect(), &bitmap->Image(), Transparent ? paintedSeeThrough_ : std::nullopt};
}

bool TImage::ReadProperty(const DesignProperty& property, DesignReader& reader) {
    const String& name = property.name;
    const DesignValue& value = property.value;
    if (name == "AutoSize") return AutoSize = reader.Boolean(value), true;
    if (name == "Transparent") return Transparent = reader.Boolean(value), true;
    if (name == "Stretch") return Stretch = reader.Boolean(value), true;
    if (name == "Center") return Center = reader.Boolean(value), true;
    if (name == "Proportional") return Proportional = reader.Boolean(value), true;
    if (name == "IncrementalDisplay") return IncrementalDisplay = reader.Boolean(value), true;
    return TControl::ReadProperty(property, reader);
}
