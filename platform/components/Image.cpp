#include "components/Image.h"

#include <utility>

#include "components/ComponentClasses.h"
#include "core/Composite.h"
#include "design/PropertyTable.h"

namespace {
// Runs during static initialisation, so that designs can name the class; the value itself is never
// read.
[[maybe_unused]] const bool registered = RegisterComponentClass<TImage>("TImage");
}  // namespace

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    picture_.OnChange = TNotifyEvent::Bind<&TImage::PictureChanged, TImage>(this);
}

TCanvas* TImage::GetCanvas() {
    if (!picture_.Graphic()) {
        picture_.SetGraphic(std::make_unique<TBitmap>(GetWidth(), GetHeight()));
        // A new bitmap is of one colour all over.
        ink_.Clear(GetWidth(), GetHeight(), *seeThrough_);
    }
    return picture_.Graphic()->Canvas;
}

void TImage::PictureChanged(TObject*) {
    if (TBitmap* bitmap = picture_.Graphic()) {
        bitmap->Canvas->OnChange = TEvent<TRect>::Bind<&TImage::CanvasChanged, TImage>(this);
        if (AutoSize && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0)
            SetBounds(GetLeft(), GetTop(), bitmap->GetWidth(), bitmap->GetHeight());
    }
    seeThrough_ = SeeThrough();
    ink_.Forget();
    Invalidate();
}

void TImage::AdjustSize(std::int32_t& width, std::int32_t& height) const {
    if (!AutoSize) return;
    const TBitmap* bitmap = picture_.Graphic();
    width = bitmap ? bitmap->GetWidth() : 0;
    height = bitmap ? bitmap->GetHeight() : 0;
}

std::optional<core::Pixel> TImage::SeeThrough() const {
    const TBitmap* bitmap = picture_.Graphic();
    return bitmap ? std::optional(core::SeeThroughColor(bitmap->Image())) : std::nullopt;
}

void TImage::CanvasChanged(TRect changed) {
    const std::optional<core::Pixel> before = std::exchange(seeThrough_, SeeThrough());
    FollowInk(changed);
    // A new see-through colour changes what shows through everywhere, not just here.
    if (Transparent && seeThrough_ != before) {
        Invalidate();
        return;
    }
    TRect onParent = core::Intersect(core::Offset(changed, GetLeft(), GetTop()), BoundsRect());
    if (GetParent() && !onParent.IsEmpty()) GetParent()->InvalidateRect(onParent);
}

// A change of the whole picture, as a wipe is, is looked at as a whole, so that it leaves no ink
// behind. The map holds whatever the see-through colour is now: it is used where the two agree.
void TImage::FollowInk(TRect changed) {
    const core::Bitmap& image = picture_.Graphic()->Image();
    if (core::Intersect(changed, image.Bounds()) == image.Bounds())
        ink_.Rebuild(image, *seeThrough_);
    else
        ink_.Update(image, changed);
}

core::Layer TImage::LayerToPaint() const {
    const TBitmap* bitmap = picture_.Graphic();
    if (!bitmap || bitmap->Empty()) return {BoundsRect(), nullptr, std::nullopt};
    return {BoundsRect(), &bitmap->Image(), Transparent ? seeThrough_ : std::nullopt, &ink_};
}

namespace {
// Stretch, Center and Proportional: the picture is shown at its own size from the corner only.
void Off(const DesignValueReader& values, const core::DesignValue& value) {
    values.Identifier(value, {"False"});
}
}  // namespace

const PropertyTable& TImage::StoredProperties() const {
    using V = DesignValueReader;
    // Built once, at the first call, and shared by every image. Checked entries name no member to
    // set: their values are examined but not stored.
    static const PropertyTable table(&TGraphicControl::StoredProperties(),
                                     {
                                         Stored<&V::Boolean, &TImage::AutoSize>("AutoSize"),
                                         Stored<&V::Boolean, &TImage::Transparent>("Transparent"),
                                         Checked<&Off>("Stretch"),
                                         Checked<&Off>("Center"),
                                         Checked<&Off>("Proportional"),
                                         Checked<&V::Boolean>("IncrementalDisplay"),
                                     });
    return table;
}
