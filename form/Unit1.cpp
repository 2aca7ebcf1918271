/*
 * Slides Image1 along a track in timer steps and lets the mouse draw on Image2. Button1Click
 * resets both: it stops the timer, reloads the picture, repaints the surface through DrawMode and
 * starts the timer again. Image2->Tag links the mouse handlers: it is 1 from press to release, and
 * a move draws only then.
 */
#include "Unit1.h"

#include "components/Cursor.h"

TForm1* Form1 = nullptr;

const TPublishedMethods TForm1::Methods = {
    Publish<&TForm1::Image2MouseDown>("Image2MouseDown"),
    Publish<&TForm1::Image2MouseMove>("Image2MouseMove"),
    Publish<&TForm1::Image2MouseUp>("Image2MouseUp"),
    Publish<&TForm1::Timer1Timer>("Timer1Timer"),
    Publish<&TForm1::Button1Click>("Button1Click"),
};

// The surface covers the client area; reaching the form through Form1 relies on
// CreateForm having stored it there before this runs.
TForm1::TForm1(TComponent* Owner) : TForm(Owner, "TForm1", Methods) {
    Image2->Width = Form1->ClientWidth;
    Image2->Height = Form1->ClientHeight;
    Form1->DoubleBuffered = true;
}

// Mode 2 fills with whatever brush is set, so Button1Click runs mode 1 first for a white one, then
// 2 for the green frame, and 0 last, which draws nothing but leaves a blue pen for the strokes.
void DrawMode(TImage* Image, int Mode, TRect Rect) {
    switch (Mode) {
        case 0:
            Image->Canvas->Pen->Color = clBlue;
            break;
        case 1:
            Image->Canvas->Pen->Color = clWhite;
            Image->Canvas->Brush->Color = clWhite;
            Image->Canvas->Rectangle(Rect);
            break;
        case 2:
            Image->Canvas->Pen->Color = clGreen;
            Image->Canvas->Rectangle(Rect);
            break;
        default:
            break;
    }
}

void TForm1::Button1Click(TObject*) {
    Timer1->Enabled = false;
    Image1->Left = 5;
    Image1->Top = 20;
    // Any index but 0, including -1 for no choice, takes import2.bmp.
    String FileName = RadioGroup1->ItemIndex == 0 ? "import.bmp" : "import2.bmp";
    Image1->Picture->LoadFromFile(FileName);
    Image2->Width = Form1->ClientWidth;
    Image2->Height = Form1->ClientHeight;
    Image2->Canvas->Pen->Width = 3;
    Image2->BringToFront();
    Image2->Tag = 0;
    DrawMode(Image2, 1, TRect(0, 0, Image2->Width, Image2->Height));
    DrawMode(Image2, 2,
             TRect(Image1->Left - 1, Image1->Top - 1, Image2->Width - 3,
                   Image1->Top + Image1->Height + 1));
    DrawMode(Image2, 0, TRect(0, 0, Image2->Width, Image2->Height));
    Timer1->Enabled = true;
}

void TForm1::Image2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    Image2->Tag = 1;
    TPoint P;
    GetCursorPos(&P);
    P = ScreenToClient(P);
    // Image2MouseMove's first LineTo starts here; without it a stroke would join the end of the
    // last one.
    Image2->Canvas->PenPos = P;
}

void TForm1::Image2MouseMove(TObject*, TShiftState, int X, int Y) {
    if (Image2->Tag != 1) return;
    Image2->Canvas->LineTo(X, Y);
    Form1->Caption = IntToStr(X) + ", " + IntToStr(Y);
}

void TForm1::Image2MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    Image2->Tag = 0;
}

// From 5, sixty ticks reach 305 and the 61st returns to 5.
void TForm1::Timer1Timer(TObject*) {
    if (Image1->Left <= 300)
        Image1->Left = Image1->Left + 5;
    else
        Image1->Left = 5;
}
