#pragma once

#include <optional>

#include "components/Control.h"
#include "components/Picture.h"
#include "core/InkMap.h"

// Shows a picture at its own size from the control's top-left corner, never stretched or
// centred. A transparent image leaves out the pixels of its picture's see-through colour.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TPicture* const Picture = &picture_;

    // The canvas of the picture; the first use gives an image without a picture a white
    // bitmap of the control's size, which keeps that size from then on.
    TCanvas* GetCanvas();
    ReadOnlyProperty<TImage, TCanvas*, &TImage::GetCanvas> Canvas{this};

    bool AutoSize = false;
    bool Transparent = false;

    core::Layer LayerToPaint() const override;
    const PropertyTable& StoredProperties() const override;

protected:
    void AdjustSize(std::int32_t& width, std::int32_t& height) const override;

private:
    void PictureChanged(TObject* sender);
    void CanvasChanged(TRect changed);
    void FollowInk(TRect changed);

    // The see-through colour of the picture as it stands, followed through every change.
    std::optional<core::Pixel> SeeThrough() const;

    TPicture picture_;
    std::optional<core::Pixel> seeThrough_;
    // Where the picture may hold more than its see-through colour, so that a repaint reads no
    // more of it than that; known for a picture drawn on from blank.
    core::InkMap ink_;
};
