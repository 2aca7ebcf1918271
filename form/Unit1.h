/*
 * Declares the form that ties the controls of the stored design to their handlers, with the global
 * pointer through which other code, and the form's own methods, reach it.
 */
#pragma once

#include "components/Button.h"
#include "components/Form.h"
#include "components/Image.h"
#include "components/RadioGroup.h"
#include "components/Timer.h"

class TForm1 : public TForm {
public:  // published: filled and bound from the stored design
    // These initializers run after TForm's constructor and before the body of TForm1's, which
    // already uses Image2. Each string is the control's name in the design.
    TImage* Image1 = Published<TImage>("Image1");
    TImage* Image2 = Published<TImage>("Image2");
    TTimer* Timer1 = Published<TTimer>("Timer1");
    TButton* Button1 = Published<TButton>("Button1");
    TRadioGroup* RadioGroup1 = Published<TRadioGroup>("RadioGroup1");

    void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Timer1Timer(TObject* Sender);
    void Button1Click(TObject* Sender);

public:
    explicit TForm1(TComponent* Owner);

    static const TPublishedMethods Methods;
};

extern TForm1* Form1;

void DrawMode(TImage* Image, int Mode, TRect Rect);
