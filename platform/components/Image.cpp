#include "components/Image.h"

#include "Composite.h"
#include "design/ComponentClasses.h"
#include "design/PropertyTable.h"

namespace {
[[maybe_unused]] const bool registered = RegisterComponentClass<TImage>("TImage");
}  // namespace

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    picture_.OnChange = TNotifyEvent::Bind<&TImage::PictureChanged, TImage>(this);
}

TCanvas* TImage::GetCanvas() const {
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
    paintedSeeThrough_.reset();
    Invalidate();
}

void TImage::AdjustSize(std::int32_t& width, std::int32_t& height) const {
    if (!AutoSize) return;
    const TBitmap* bitmap = picture_.Graphic();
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

namespace {
// Stretch, Center and Proportional: the picture is shown at its own size from the corner only.
void Off(const DesignValueReader& values, const DesignValue& value) {
    values.Identifier(value, {"False"});
}
}  // namespace

const PropertyTable& TImage::StoredProperties() const {
    using V = DesignValueReader;
    static const PropertyTable table(
        &TGraphicControl::StoredProperties(),
        {
            Stored<&V::Boolean, &TImage::AutoSize>("AutoSize"),
            Stored<&V::Boolean, &TImage::Transparent>("Transparent"),
            Checked<&Off>("Stretch"),
            Checked<&Off>("Center"),
            Checked<&Off>("Proportional"),
            Stored<&V::Boolean, &TImage::IncrementalDisplay>("IncrementalDisplay"),
        });
    return table;
}
