/*
 * Runs the toolkit's forms, events and error reporting under GoogleTest, with a small probe form
 * whose handlers fail when a test asks them to. ProbeTest puts a design text in place of the
 * stored one, CreateForm builds the form from it, and clicks, mouse moves or timer ticks then
 * reach handlers that go through Run, which calls the global `fault`. What escapes a handler ends
 * in ShownBoxes while NoteBox is installed, or in a real QMessageBox after SetBox(nullptr). A real
 * box blocks in a loop of its own, so tests that open one first queue a zero-delay timer that
 * inspects and closes it. The counters, the form pointer and the desktop's box are shared between
 * tests, which is why fixtures and tests reset them.
 */
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <functional>
#include <new>
#include <stdexcept>

#include "AllocationSeam.h"
#include "CaseName.h"
#include "Harness.h"
#include "ResourceOverrides.h"
#include "Unit1.h"
#include "components/Button.h"
#include "components/Canvas.h"
#include "components/Image.h"
#include "components/SystemColors.h"
#include "components/Timer.h"
#include "core/Composite.h"
#include "process/WinApi.h"

using namespace core;

namespace {

using testcase::PrintTo;

// A small form whose handlers fail on demand.
class TProbeForm;
// CreateForm gets the address of this pointer and fills it before the constructor's body runs. It
// is null again after a creation that failed, so TearDown can delete it either way.
TProbeForm* ProbeForm = nullptr;
TProbeForm* seenInConstructor = nullptr;
// Called by Run in each handler; empty means that the handlers succeed. It may hold references to
// a test's locals, so it is cleared before the next test.
std::function<void()> fault;
// Counted on entry, so handlers that throw are included; compare `completed`.
int handled = 0;
int pressed = 0;
TShiftState lastMoveShift;  // what the last move on the pad said was held
int completed = 0;          // handlers that ran to their end

// The base is constructed first, with the class name and the method table, then the three fields
// in their order, and the constructor's body last.
class TProbeForm : public TForm {
public:
    // The string must be the component's name in the design, and the type its class: a design
    // without a fitting component makes CreateForm fail, as the MissingComponent case shows.
    TImage* Pad = Published<TImage>("Pad");
    TButton* Go = Published<TButton>("Go");
    TTimer* Ticker = Published<TTimer>("Ticker");

    // Counts before Run, which may throw, so a failing press is still counted.
    void PadMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
        ++pressed;
        Run();
    }
    // The shift state is stored before Run for the same reason: a fault must not lose it.
    void PadMouseMove(TObject*, TShiftState shift, int, int) {
        lastMoveShift = shift;
        Run();
    }
    void GoClick(TObject*) { Run(); }
    void TickerTimer(TObject*) { Run(); }

    explicit TProbeForm(TComponent* owner) : TForm(owner, "TProbeForm", Methods) {
        seenInConstructor = ProbeForm;
    }

    // The design names its handlers by these strings. A handler missing here, or one whose
    // signature does not fit the event, is an error when the design is read.
    static inline const TPublishedMethods Methods = {
        Publish<&TProbeForm::PadMouseDown>("PadMouseDown"),
        Publish<&TProbeForm::PadMouseMove>("PadMouseMove"),
        Publish<&TProbeForm::GoClick>("GoClick"),
        Publish<&TProbeForm::TickerTimer>("TickerTimer"),
    };

private:
    // The order matters: a throwing fault leaves `handled` raised and `completed` as it was, so
    // the difference between the two is the number of handlers that failed.
    static void Run() {
        ++handled;
        if (fault) fault();
        ++completed;
    }
};

const char* const kProbeDesign = R"(object ProbeForm: TProbeForm
  ClientHeight = 100
  ClientWidth = 200
  Caption = 'Probe'
  object Pad: TImage
    Left = 0
    Top = 0
    Width = 200
    Height = 80
    OnMouseDown = PadMouseDown
    OnMouseMove = PadMouseMove
  end
  object Go: TButton
    Left = 0
    Top = 80
    Width = 60
    Height = 20
    OnClick = GoClick
  end
  object Ticker: TTimer
    Enabled = False
    Interval = 10
    OnTimer = TickerTimer
  end
end
)";

class ProbeTest : public testing::Test {
protected:
    // The override is handed the address of `resource_`, so both values are members that outlive
    // the test's body. A test may call this again before Create to replace the design that SetUp
    // chose.
    void Use(const String& design) {
        design_ = design;
        resource_ = {"TPROBEFORM", design_};
        OverrideResource("TPROBEFORM", &resource_);
    }
    // `pressed`, `lastMoveShift` and `seenInConstructor` are not reset here; a test that reads one
    // of them sets it first.
    void SetUp() override {
        ShownBoxes().clear();
        fault = nullptr;
        handled = 0;
        completed = 0;
        Use(kProbeDesign);
    }
    // The form goes while its design is still in place, and the override is cleared before the
    // fixture, and `resource_` with it, is destroyed.
    void TearDown() override {
        delete ProbeForm;
        ProbeForm = nullptr;
        ClearResourceOverrides();
        fault = nullptr;
    }
    // Show must come first: a widget has no window handle to wait on until its native window
    // exists. Tests that need the form unshown, or drive Run themselves, call CreateForm directly.
    void Create() {
        Application->CreateForm(&ProbeForm);
        ProbeForm->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(ProbeForm)->windowHandle()));
    }
    // click() triggers the button without mouse events, so neither the pointer's place nor a mouse
    // capture plays a part.
    void ClickGo() { static_cast<QAbstractButton*>(WidgetOf(ProbeForm->Go))->click(); }

    String design_;
    Resource resource_;
};

// If CreateForm assigned the pointer only once the constructor had returned, the body would have
// seen null here.
TEST_F(ProbeTest, CreateFormStoresTheFormBeforeItsConstructorRuns) {
    seenInConstructor = nullptr;
    Application->CreateForm(&ProbeForm);
    ASSERT_NE(seenInConstructor, nullptr);
    EXPECT_EQ(seenInConstructor, ProbeForm);
}

// Shows that the silence of EAbort extends to classes derived from it.
class EAbortOfOurOwn : public EAbort {};

// `boxes` holds the texts expected in order; an empty list means that the failure must pass
// without a box.
struct FaultCase {
    const char* name;
    std::function<void()> fault;
    std::vector<String> boxes;
};

class HandlerFaultTest : public ProbeTest, public testing::WithParamInterface<FaultCase> {};

// The first click fails and the second must still arrive, so `handled` ends at 2 whatever was
// thrown. The second click adds no box, so the texts come from the first alone.
TEST_P(HandlerFaultTest, EscapingExceptionIsShownAndTheLoopGoesOn) {
    Create();
    fault = GetParam().fault;
    ClickGo();
    fault = nullptr;
    ClickGo();
    EXPECT_EQ(handled, 2);
    std::vector<String> texts;
    for (const ShownBox& box : ShownBoxes()) {
        texts.push_back(box.text);
        EXPECT_EQ(box.caption, "spritesketch");
    }
    EXPECT_EQ(texts, GetParam().boxes);
}

// The expected texts carry the full stop that the box adds: "boom" is shown as "boom.". A thrown
// int has no message, which gives one box with an empty text, unlike the two aborts, which give no
// box.
INSTANTIATE_TEST_SUITE_P(
    Faults, HandlerFaultTest,
    testing::Values(FaultCase{"Exception", [] { throw Exception("boom"); }, {"boom."}},
                    FaultCase{"Derived",
                              [] { throw EFOpenError("import.bmp"); },
                              {"Cannot open file import.bmp."}},
                    FaultCase{"AbortIsSilent", [] { throw EAbort(); }, {}},
                    FaultCase{"DerivedAbortIsSilent", [] { throw EAbortOfOurOwn(); }, {}},
                    FaultCase{"OutOfMemory", [] { throw std::bad_alloc(); }, {"Out of memory."}},
                    FaultCase{"StandardException",
                              [] { throw std::runtime_error("disk on fire"); },
                              {"disk on fire."}},
                    FaultCase{"NotAnException", [] { throw 42; }, {""}}),
    CaseName());

// Qt delivers the second press of a double click as a double-click event, not as a press, so
// without handling of its own it would be lost and the count would stay at 1.
TEST_F(ProbeTest, SecondPressOfADoubleClickIsOnePressMore) {
    Create();
    pressed = 0;
    Mouse(ProbeForm).DoubleClick({10, 10});
    EXPECT_EQ(pressed, 2);
}

struct HeldCase {
    const char* name;
    Qt::MouseButton button;
    std::uint32_t flags;
};

class HeldButtonTest : public ProbeTest, public testing::WithParamInterface<HeldCase> {};

// A move tells the handler which button is held, and only that one.
TEST_P(HeldButtonTest, MoveSaysWhichButtonIsHeld) {
    Create();
    Mouse mouse(ProbeForm);
    mouse.Press({10, 10}, GetParam().button);
    // Cleared after the press, so that only the move that follows can supply the expected flag.
    lastMoveShift = TShiftState();
    mouse.Move({20, 10});
    // The mask keeps the three button flags, so anything else the shift state may hold does not
    // count.
    EXPECT_EQ(lastMoveShift.Flags & (ssLeft | ssRight | ssMiddle), GetParam().flags);
    mouse.Release({20, 10}, GetParam().button);
}

INSTANTIATE_TEST_SUITE_P(Buttons, HeldButtonTest,
                         testing::Values(HeldCase{"Left", Qt::LeftButton, ssLeft},
                                         HeldCase{"Right", Qt::RightButton, ssRight},
                                         HeldCase{"Middle", Qt::MiddleButton, ssMiddle}),
                         CaseName());

// The press gives Pad the capture. When the move fails, the capture must be gone before the box
// opens, or the box could not be clicked; `captureWhenShown` is what the recorder saw at that
// moment. The later move has no capture behind it and must still reach the handler once.
TEST_F(ProbeTest, FailureDuringACaptureLetsGoOfTheMouseFirst) {
    Create();
    Mouse mouse(ProbeForm);
    mouse.Press({10, 10});
    ASSERT_EQ(GetCaptureControl(), ProbeForm->Pad);
    fault = [] { throw Exception("moved"); };
    mouse.Move({20, 10});
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].captureWhenShown, nullptr);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    fault = nullptr;
    int before = handled;
    mouse.Move({30, 10});
    EXPECT_EQ(handled, before + 1);
    mouse.Release({30, 10});
}

TEST_F(ProbeTest, ClosingTheMainFormEndsTheLoopButKeepsTheForm) {
    Application->CreateForm(&ProbeForm);
    // The count belongs to the shared desktop, so the test compares it with its value before the
    // run.
    const int quits = TheDesktop().Quits;
    // Fires inside Run's loop, which also shows the form. Closing hides the form and ends the loop
    // but must not delete it: the caption is read afterwards, and TearDown does the deleting.
    QTimer::singleShot(50, [] { WidgetOf(ProbeForm)->close(); });
    Application->Run();
    EXPECT_EQ(TheDesktop().Quits, quits + 1);
    EXPECT_FALSE(WidgetOf(ProbeForm)->isVisible());
    EXPECT_EQ(ProbeForm->Caption(), "Probe");
}

// A program that ends before its loop starts shows its main form and returns at once.
TEST_F(ProbeTest, RunAfterTerminateShowsTheFormWithoutEnteringTheLoop) {
    Application->CreateForm(&ProbeForm);
    bool looped = false;
    // Would run as soon as a loop turned. The quit is there so that a loop entered by mistake ends
    // and the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        looped = true;
        QApplication::quit();
    });
    Application->Terminate();
    Application->Run();
    EXPECT_FALSE(looped);
    EXPECT_TRUE(WidgetOf(ProbeForm)->isVisible());
    Pump();  // the pending shot, so that it finds `looped` still alive
}

// At an interval of 10 ms, 100 ms leave room for about ten ticks; asking for three allows for a
// slow machine. The second check holds at any speed: one box for each tick handled.
TEST_F(ProbeTest, TimerGoesOnTickingAfterAFailingTick) {
    Create();
    fault = [] { throw Exception("tick"); };
    ProbeForm->Ticker->Enabled = true;
    QTest::qWait(100);
    ProbeForm->Ticker->Enabled = false;
    EXPECT_GE(ShownBoxes().size(), 3u);
    EXPECT_EQ(ShownBoxes().size(), static_cast<std::size_t>(handled));
}

// The form must drop a control that is deleted first, or its own destruction in TearDown and the
// events below would meet a dangling pointer. The drag crosses the place where Pad was, so any
// call still routed there would show in `handled`.
TEST_F(ProbeTest, ImageFreedBeforeItsFormLeavesIt) {
    Create();
    delete ProbeForm->Pad;
    EXPECT_TRUE(ProbeForm->GraphicControls().empty());
    // Neither painting nor the mouse may reach it any more.
    WidgetOf(ProbeForm)->repaint();
    Mouse mouse(ProbeForm);
    mouse.Drag({{10, 10}, {20, 10}});
    EXPECT_EQ(handled, 0);
}

// ---- A paint that fails ----

std::vector<QString> warnings;
// Qt reports misuse of painting, such as a recursive repaint, as warnings and carries on.
// Collecting them lets a test demand that a failed paint left none behind.
void NoteWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings.push_back(message);
}

// A control over the whole client area whose paint runs `paintFault` first.
std::function<void()> paintFault;
class TFaultyPaint : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // A fault thrown here leaves from the middle of the form's paint, which is the case these
    // tests are after.
    Layer LayerToPaint() const override {
        if (paintFault) paintFault();
        return {BoundsRect(), nullptr, std::nullopt};
    }
};

// Its box repaints the form while open, so a paint that keeps failing fails again during its own
// report; that must not open a box on top of the box.
class PaintFaultTest : public ProbeTest {
protected:
    void SetUp() override {
        ProbeTest::SetUp();
        paintFault = nullptr;
        warnings.clear();
        previousHandler_ = qInstallMessageHandler(NoteWarning);
        // Like the real box, this one runs a loop of its own while it is open, and the window
        // is painted meanwhile.
        TheDesktop().SetBox([](const String& caption, const String& text) {
            NoteBox(caption, text);
            WidgetOf(ProbeForm)->repaint();
            Pump(20);
        });
    }
    // The box that repaints ProbeForm is replaced before the base TearDown deletes the form it
    // uses.
    void TearDown() override {
        paintFault = nullptr;
        TheDesktop().SetBox(NoteBox);
        qInstallMessageHandler(previousHandler_);
        ProbeTest::TearDown();
    }
    QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(PaintFaultTest, FailureIsReportedOnceAfterThePaintAndTheLoopGoesOn) {
    Create();
    auto* faulty = new TFaultyPaint(ProbeForm);
    // The bounds are set before the parent, so the control has its full size from the moment it
    // joins the form.
    faulty->SetBounds(0, 0, ProbeForm->ClientWidth, ProbeForm->ClientHeight);
    faulty->Parent = ProbeForm;
    // Lets paints already due come through while the fault is still empty, so that the count below
    // starts with the grab.
    Pump();
    int paints = 0;
    paintFault = [&] {
        ++paints;
        throw std::bad_alloc();
    };
    // grab() paints at once, so the first failure happens inside this call.
    QImage shown = WidgetOf(ProbeForm)->grab().toImage();
    // What the failed paint could still show.
    EXPECT_EQ(shown.pixel(50, 40) | 0xFF000000u, ScreenPixel(clBtnFace));
    EXPECT_TRUE(ShownBoxes().empty());  // not from inside the paint
    // One failed grab and these three repaints make 4; the repaint from the box makes at least 5.
    // All of them belong to one unbroken run of failures, which is reported by a single box.
    for (int i = 0; i < 3; ++i) WidgetOf(ProbeForm)->repaint();
    Pump();
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, "Out of memory.");
    EXPECT_GE(paints, 5);  // the box's own repaint among them
    EXPECT_EQ(warnings, std::vector<QString>{});

    // Once a paint has come through, the next failure is news again.
    paintFault = nullptr;
    // This paint succeeds, which ends the run of failures. Without it the next failure would count
    // as more of the same and stay unreported.
    WidgetOf(ProbeForm)->repaint();
    paintFault = [] { throw Exception("paint"); };
    WidgetOf(ProbeForm)->repaint();
    Pump();
    ASSERT_EQ(ShownBoxes().size(), 2u);
    EXPECT_EQ(ShownBoxes()[1].text, "paint.");

    // Handlers still run, and the window still closes.
    ClickGo();
    EXPECT_EQ(handled, 1);
    WidgetOf(ProbeForm)->close();
    Pump();
    EXPECT_FALSE(WidgetOf(ProbeForm)->isVisible());
    EXPECT_EQ(warnings, std::vector<QString>{});
}

// ---- A handler that fails over and over ----

enum class Way { Click, Press, Hover, Tick };

struct RepeatCase {
    const char* name;
    Way way;
    bool abort;  // EAbort, which shows nothing, instead of a plain Exception
};

// Runs the same failure many times through each route by which an event reaches a handler, to
// catch anything that builds up or stays stuck between failures.
class RepeatedFaultTest : public ProbeTest, public testing::WithParamInterface<RepeatCase> {
protected:
    // Delivers `times` events the given way, each reaching a handler once.
    void Deliver(Mouse& mouse, int times) {
        // Run raises `handled` on entry, so this target counts failed deliveries as well.
        const int until = handled + times;
        switch (GetParam().way) {
            case Way::Click:
                for (int i = 0; i < times; ++i) ClickGo();
                break;
            case Way::Press:
                // Each press comes with its release, which has no handler in the design, so a pair
                // adds exactly one to `handled`.
                for (int i = 0; i < times; ++i) {
                    mouse.Press({10, 10});
                    mouse.Release({10, 10});
                }
                break;
            case Way::Hover:
                // x alternates between 11 and 12, so no move repeats the position before it. A
                // thousand moves end at 12, and the single move of the next call goes to 11, again
                // a change.
                for (int i = 0; i < times; ++i) mouse.Move({11 + i % 2, 10});
                break;
            case Way::Tick: {
                // The wrapper keeps a copy of the test's fault, which is put back once the ticks
                // are done. It is empty when the handlers are meant to succeed, hence the check
                // before the call.
                auto inner = fault;
                fault = [until, inner] {
                    // Run has already counted this tick, so the timer stops on the last one
                    // wanted. It must stop before `inner` is called, because that may throw.
                    if (handled == until) ProbeForm->Ticker->Enabled = false;
                    if (inner) inner();
                };
                ProbeForm->Ticker->Interval = 1;
                ProbeForm->Ticker->Enabled = true;
                // Waiting on the loop itself, not in the sleeps of QTest::qWait, lets every
                // millisecond tick through; the wake-up only bounds a wait for a lost timer.
                QElapsedTimer clock;
                clock.start();
                QTimer wake;
                wake.start(100);
                // The time limit ends the wait if ticks stop coming; the check of `handled` after
                // the switch then fails the test.
                while (handled < until && clock.elapsed() < 30000)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                fault = inner;
                break;
            }
        }
        EXPECT_EQ(handled, until);
    }
};

TEST_P(RepeatedFaultTest, EachFailureIsReportedAndTheLoopGoesOn) {
    constexpr int kRepeats = 1000;
    Create();
    Mouse mouse(ProbeForm);
    mouse.Move({10, 10});  // so that the first press comes without a move of its own
    Pump();
    // The placing move above ran a handler too, so the counts start over here.
    handled = completed = 0;
    ShownBoxes().clear();

    if (GetParam().abort)
        fault = [] { throw EAbort(); };
    else
        fault = [] { throw Exception("boom"); };
    Deliver(mouse, kRepeats);
    // Each of the thousand handlers threw, so none reached its end.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(ShownBoxes().size(), GetParam().abort ? 0u : std::size_t{kRepeats});
    for (const ShownBox& box : ShownBoxes()) {
        ASSERT_EQ(box.text, "boom.");
        ASSERT_EQ(box.captureWhenShown, nullptr);
    }
    // A press takes the capture before its handler fails; none may be left over.
    EXPECT_EQ(GetCaptureControl(), nullptr);

    std::size_t boxes = ShownBoxes().size();
    // One more event without a fault shows that the route still works: it completes and adds no
    // box.
    fault = nullptr;
    Deliver(mouse, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ShownBoxes().size(), boxes);
    EXPECT_TRUE(WidgetOf(ProbeForm)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, RepeatedFaultTest,
                         testing::Values(RepeatCase{"Click", Way::Click, false},
                                         RepeatCase{"Press", Way::Press, false},
                                         RepeatCase{"Hover", Way::Hover, false},
                                         RepeatCase{"Tick", Way::Tick, false},
                                         RepeatCase{"ClickAbort", Way::Click, true},
                                         RepeatCase{"PressAbort", Way::Press, true},
                                         RepeatCase{"HoverAbort", Way::Hover, true},
                                         RepeatCase{"TickAbort", Way::Tick, true}),
                         CaseName());

struct DesignCase {
    const char* name;
    const char* from;  // replaced in the probe design...
    const char* to;    // ...by this
    const char* message;
};

// Each case damages the probe design in one place and expects the full message.
class DesignErrorTest : public ProbeTest, public testing::WithParamInterface<DesignCase> {};

TEST_P(DesignErrorTest, DamagedDesignSaysWhatAndWhere) {
    const DesignCase& c = GetParam();
    String design = kProbeDesign;
    auto at = design.find(c.from);
    // Stops a case whose text is no longer in the probe design, instead of testing a replacement
    // that never happened.
    ASSERT_NE(at, String::npos);
    Use(design.replace(at, std::strlen(c.from), c.to));
    try {
        Application->CreateForm(&ProbeForm);
        FAIL() << "the design was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, c.message);
    }
    // CreateForm stores the pointer early, so after a failure it must take it back; TearDown would
    // otherwise delete a form that is already gone.
    EXPECT_EQ(ProbeForm, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DesignErrorTest,
    testing::Values(
        DesignCase{"UnknownProperty", "    Width = 200\n", "    Widht = 200\n",
                   "Error reading Pad.Widht at line 8 of the stored design TPROBEFORM: Property "
                   "Widht does not exist"},
        DesignCase{"BadValue", "    Height = 80", "    Height = 'tall'",
                   "Error reading Pad.Height at line 9 of the stored design TPROBEFORM: Invalid "
                   "property value"},
        DesignCase{"NoSuchHandler", "= PadMouseMove", "= PadMouseMoved",
                   "Error reading Pad.OnMouseMove at line 11 of the stored design TPROBEFORM: "
                   "Method PadMouseMoved does not exist"},
        DesignCase{"HandlerOfAnotherKind", "OnMouseDown = PadMouseDown", "OnMouseDown = GoClick",
                   "Error reading Pad.OnMouseDown at line 10 of the stored design TPROBEFORM: "
                   "Method GoClick does not fit this event"},
        DesignCase{"UnknownClass", "Go: TButton", "Go: TKnob",
                   "Error reading Go at line 13 of the stored design TPROBEFORM: Class TKnob not "
                   "found"},
        DesignCase{"NotABoolean", "    Enabled = False", "    Enabled = Maybe",
                   "Error reading Ticker.Enabled at line 21 of the stored design TPROBEFORM: "
                   "Invalid property value"},
        DesignCase{"SizeOfThreeNumbers", "  Caption = 'Probe'\n",
                   "  Caption = 'Probe'\n  DesignSize = (\n    200\n    100\n    7)\n",
                   "Error reading ProbeForm.DesignSize at line 5 of the stored design TPROBEFORM: "
                   "Invalid property value"},
        DesignCase{"ListItemThatIsNotText", "  object Ticker",
                   "  object Choice: TRadioGroup\n    Items.Strings = (\n      'a'\n      2)\n  "
                   "end\n  object Ticker",
                   "Error reading Choice.Items.Strings at line 21 of the stored design TPROBEFORM: "
                   "Invalid property value"},
        DesignCase{"DesignOfAnotherClass", "ProbeForm: TProbeForm", "ProbeForm: TForm1",
                   "Error reading ProbeForm at line 1 of the stored design TPROBEFORM: Class "
                   "TForm1 is not TProbeForm"},
        DesignCase{"TwoComponentsOfOneName", "object Go: TButton", "object Pad: TButton",
                   "Error reading Pad at line 13 of the stored design TPROBEFORM: A component "
                   "named Pad already exists"},
        DesignCase{"ComponentInsideAButton", "    OnClick = GoClick\n",
                   "    OnClick = GoClick\n    object Inner: TTimer\n    end\n",
                   "Error reading Go at line 19 of the stored design TPROBEFORM: TButton cannot "
                   "hold other components"},
        DesignCase{"MissingEnd", "  end\n  object Go", "  object Go",
                   "Error reading the stored design TPROBEFORM at line 25: 'end' expected before "
                   "the end of the design"},
        DesignCase{"MissingComponent", "object Ticker: TTimer", "object Clock: TTimer",
                   "Error reading the stored design: no component Ticker of the class its field "
                   "needs"},
        DesignCase{"NoDesignAtAll", kProbeDesign, "",
                   "Error reading the stored design TPROBEFORM at line 1: 'object' expected"}),
    CaseName());

// The ends of what each kind of number may hold are read as they are.
TEST_F(ProbeTest, ReadsTheSmallestValueOfEachKindOfNumber) {
    String design = kProbeDesign;
    design.replace(design.find("Interval = 10"), 13, "Interval = 0");
    // find returns the first match, which is Pad's Left, not Go's. The value is the lowest a
    // 32-bit integer holds.
    design.replace(design.find("Left = 0"), 8, "Left = -2147483648");
    Use(design);
    Create();
    EXPECT_EQ(ProbeForm->Ticker->Interval(), 0u);
    EXPECT_EQ(ProbeForm->Pad->Left(), INT32_MIN);
}

// An image shows its picture at its own size from its corner: a stored design may say so, and
// may not ask for more.
TEST_F(ProbeTest, ImageTakesStretchCenterAndProportionalOffOnly) {
    auto designWith = [](const String& lines) {
        String design = kProbeDesign;
        return design.insert(design.find("    OnMouseDown"), lines);
    };
    for (const String name : {"Stretch", "Center", "Proportional"}) {
        SCOPED_TRACE(name);
        Use(designWith("    " + name + " = True\n"));
        try {
            Application->CreateForm(&ProbeForm);
            ADD_FAILURE() << "the design was accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message, "Error reading Pad." + name +
                                     " at line 10 of the stored design TPROBEFORM: Invalid "
                                     "property value");
        }
    }
    Use(designWith("    Stretch = False\n    Center = False\n    Proportional = False\n"));
    Create();
    EXPECT_EQ(ProbeForm->Pad->Width, 200);
}

TEST_F(ProbeTest, MissingDesignIsReported) {
    // A null override stands for a resource that does not exist, unlike the empty text of
    // NoDesignAtAll, which is found but cannot be read.
    OverrideResource("TPROBEFORM", nullptr);
    EXPECT_THROW(
        {
            try {
                Application->CreateForm(&ProbeForm);
            } catch (const EResNotFound& e) {
                EXPECT_EQ(e.Message, "Resource TPROBEFORM not found");
                throw;
            }
        },
        EResNotFound);
}

// Runs the program's real entry point. The failure while creating the form must be caught inside
// it: a box, exit code 0, Form1 still null and no window left visible.
TEST(ProgramEntryTest, DamagedDesignShowsTheBoxAndNoWindow) {
    ShownBoxes().clear();
    Resource broken{"TFORM1", "object Form1: TForm1\n  Colour = clRed\nend\n"};
    OverrideResource("TFORM1", &broken);
    int exitCode = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    ClearResourceOverrides();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Form1, nullptr);
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text,
              "Error reading Form1.Colour at line 2 of the stored design TFORM1: Property Colour "
              "does not exist.");
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible());
}

// The box's icon is drawn once the program's first frame is out, or by a box wanted before that
// (a design that cannot be read): either way, the style's icon for a critical message.
TEST(ErrorBoxTest, HasTheStylesIconBeforeAndAfterTheFirstPaint) {
    QStyle* style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QImage critical = style->standardIcon(QStyle::SP_MessageBoxCritical)
                                .pixmap(QSize(side, side), qApp->devicePixelRatio())
                                .toImage();
    for (bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "after a paint" : "before any paint");
        // A new desktop for each round, so that the second does not start with an icon drawn in
        // the first.
        TestDesktop desktop;
        desktop.SetBox(nullptr);
        QWidget window;
        if (painted) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.repaint();
            QCoreApplication::processEvents();
        }
        QImage seen;
        // ShowErrorBox returns only once the box is closed, so the box is examined from its own
        // loop. If no box is found, `seen` stays null and the check below fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = box->iconPixmap().toImage();
            box->button(QMessageBox::Ok)->click();
        });
        desktop.ShowErrorBox("spritesketch", "boom", nullptr);
        EXPECT_FALSE(seen.isNull());
        EXPECT_EQ(seen, critical);
    }
}

// The style of a desktop whose dialog buttons carry icons, as some window systems' themes ask.
class IconButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // With this hint the OK button would normally get an icon, so the test shows that the box
        // leaves it out even where the style asks for it.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

TEST(ErrorBoxTest, IsAPlainMessageBoxModalToTheProgram) {
    // Kept as a name because setStyle deletes the style it replaces; the original is made anew
    // from the name at the end.
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new IconButtonsStyle(QStyleFactory::create(styleName)));
    struct Seen {
        QString caption, text;
        QImage icon;
        Qt::WindowModality modality = Qt::NonModal;
        // The defaults are the opposite of what is expected, so a box that was never found fails
        // the checks.
        bool okHasIcon = true;
        int buttons = 0;
    } seen;
    TheDesktop().SetBox(nullptr);
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->windowTitle(),
                box->text(),
                box->iconPixmap().toImage(),
                box->windowModality(),
                !box->button(QMessageBox::Ok)->icon().isNull(),
                static_cast<int>(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
    });
    Application->ShowException(Exception("boom"));
    TheDesktop().SetBox(NoteBox);
    QApplication::setStyle(styleName);
    EXPECT_EQ(seen.caption, "spritesketch");
    EXPECT_EQ(seen.text, "boom.");
    // The style's own icon for a critical message, at the size a message box gives it.
    QStyle* style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QImage critical = style->standardIcon(QStyle::SP_MessageBoxCritical)
                                .pixmap(QSize(side, side), qApp->devicePixelRatio())
                                .toImage();
    EXPECT_FALSE(seen.icon.isNull());
    EXPECT_EQ(seen.icon, critical);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_FALSE(seen.okHasIcon);
    // What a window manager offers for the box is tested under one, end to end.
}

struct BoxKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class ErrorBoxKeyTest : public testing::TestWithParam<BoxKeyCase> {};

// Where no window manager takes the keys, the box has them: each way the program's own windows
// close closes the box too. A key that leaves it open is answered with OK after a while.
TEST_P(ErrorBoxKeyTest, ClosesTheBox) {
    // Makes ShowException open the real box, which is the one that has to react to keys.
    TheDesktop().SetBox(nullptr);
    bool closedByKey = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QTest::keyClick(box->windowHandle(), GetParam().key, GetParam().modifiers);
        // Looks again after 200 ms. A box still open means that the key did nothing, and it is
        // then closed with OK so that ShowException can return.
        QTimer::singleShot(200, [&] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            closedByKey = !open;
            if (open) open->button(QMessageBox::Ok)->click();
        });
    });
    Application->ShowException(Exception("boom"));
    TheDesktop().SetBox(NoteBox);
    // When the key closes the box, ShowException returns before the 200 ms are up. The loop has to
    // run on until that timer has set `closedByKey`, and while the variable still exists.
    Pump(250);
    EXPECT_TRUE(closedByKey);
}

INSTANTIATE_TEST_SUITE_P(Keys, ErrorBoxKeyTest,
                         testing::Values(BoxKeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                         BoxKeyCase{"AltF4", Qt::Key_F4, Qt::AltModifier}),
                         CaseName());

// Out of memory while reporting out of memory: the report needs no more than is left.
struct OutOfMemoryCase {
    const char* name;
    Allocations allocations;
    const char* message;  // what the failing handler raises; null for std::bad_alloc
    const char* box;      // the box's text, or null for none
    const char* line;     // what stderr says
};

void PrintTo(const OutOfMemoryCase& c, std::ostream* out) {
    *out << c.name;
}

class OutOfMemoryTest : public testing::TestWithParam<OutOfMemoryCase> {
protected:
    void SetUp() override { TheDesktop().SetBox(nullptr); }
    void TearDown() override { TheDesktop().SetBox(NoteBox); }

    // Fails as a handler would, under `allocations`; returns the text of the box it opened.
    static QString Fail(Allocations allocations, const char* message) {
        QString seen;
        // Set up before memory runs out; it finds the box once the box's loop runs.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        // Built while memory is still to be had, since a long message needs a block of its own.
        Exception failure(message ? message : "");
        Application->Deliver(TApplication::Delivery::Event, [&] {
            // Switched inside the delivered function, so that memory runs out where it would for a
            // handler, with the delivery already under way.
            SetAllocations(allocations);
            if (!message) throw std::bad_alloc();
            // Moved, because copying a long message would need memory that is no longer there.
            throw std::move(failure);
        });
        SetAllocations(Allocations::Succeed);
        // If no box opened, the timer above is still pending and refers to `seen`; it has to fire
        // before this function returns.
        Pump();
        return seen;
    }
};

// The second failure at the end shows that the reserve was taken back: if it were not held,
// SetAllocations would turn the request into Fail and no box could open.
TEST_P(OutOfMemoryTest, ReportNeedsNothingThatRanOutAndTheLoopGoesOn) {
    testing::internal::CaptureStderr();
    QString box = Fail(GetParam().allocations, GetParam().message);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(box, GetParam().box ? QString(GetParam().box) : QString());
    // The toolkit's own notes may come too.
    if (*GetParam().line)
        EXPECT_NE(said.find(GetParam().line), std::string::npos) << said;
    else
        EXPECT_EQ(said.find("spritesketch:"), std::string::npos) << said;
    // The reserve is back for the next failure.
    EXPECT_EQ(Fail(Allocations::FailWhileReserveHeld, nullptr), "Out of memory.");
}

// Longer than the buffer a std::string keeps within itself, so any copy of it must allocate.
const char* const kLongMessage =
    "A message far too long for any string to hold without memory of its own";

// With the reserve to fall back on, the report is a box and stderr has no line from the program.
// With nothing left there is no box, and the same text goes to stderr after the program's name.
INSTANTIATE_TEST_SUITE_P(
    Allocations, OutOfMemoryTest,
    testing::Values(OutOfMemoryCase{"OnlyTheReserveLeft", Allocations::FailWhileReserveHeld,
                                    nullptr, "Out of memory.", ""},
                    OutOfMemoryCase{"LongMessageOnlyTheReserveLeft",
                                    Allocations::FailWhileReserveHeld, kLongMessage,
                                    "A message far too long for any string to hold without "
                                    "memory of its own.",
                                    ""},
                    OutOfMemoryCase{"NothingLeft", Allocations::Fail, nullptr, nullptr,
                                    "spritesketch: Out of memory.\n"},
                    OutOfMemoryCase{"LongMessageNothingLeft", Allocations::Fail, kLongMessage,
                                    nullptr,
                                    "spritesketch: A message far too long for any string to "
                                    "hold without memory of its own.\n"}),
    CaseName());

struct BoxTextCase {
    const char* message;
    const char* shown;
};

void PrintTo(const BoxTextCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.message);
}

class ErrorBoxTextTest : public testing::TestWithParam<BoxTextCase> {};

TEST_P(ErrorBoxTextTest, FullStopOnlyAfterALetterOrTheLike) {
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

// The cases agree with one cut in ASCII order: a last character up to '.' (0x2E), such as a space,
// a line feed, ')' or '-', gets no stop, while '/' (0x2F), '?' and letters get one. The é ends in
// the byte 0xA9, which is negative as a signed char and must still count as lying above the cut.
// An empty message stays empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    testing::Values(BoxTextCase{"Cannot open file import.bmp", "Cannot open file import.bmp."},
                    BoxTextCase{"Done.", "Done."}, BoxTextCase{"(see above)", "(see above)"},
                    BoxTextCase{"trailing space ", "trailing space "},
                    BoxTextCase{"two lines\r\n", "two lines\r\n"},
                    BoxTextCase{"Really?", "Really?."}, BoxTextCase{"dash-", "dash-"},
                    BoxTextCase{"slash/", "slash/."}, BoxTextCase{"caf\xc3\xa9", "caf\xc3\xa9."},
                    BoxTextCase{"", ""}));

}  // namespace
