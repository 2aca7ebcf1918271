#include <QCloseEvent>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "CaseName.h"
#include "MainFormFixture.h"
#include "ResourceOverrides.h"
#include "components/Button.h"
#include "components/RadioGroup.h"

namespace {

using testcase::PrintTo;

// The form, active, with keys typed through the window system as a user would type them, so
// that they take the road of real keys: focus, tab chain and shortcuts.
class KeyboardTest : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        WidgetOf(Form1)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    }

    QWindow* Window() { return WidgetOf(Form1)->windowHandle(); }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Window(), key, modifiers);
        Pump();
    }
    QWidget* Focus() { return QApplication::focusWidget(); }
    QWidget* Button() { return WidgetOf(Form1->Button1); }
    QRadioButton* Radio(int index) {
        return WidgetOf(Form1->RadioGroup1)->findChildren<QRadioButton*>().at(index);
    }
};

TEST_F(KeyboardTest, TabGoesBetweenTheButtonAndTheChosenRadioButton) {
    EXPECT_EQ(Focus(), Button());
    Type(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Radio(0));
    Type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Button());
    // The group is one stop: from its chosen item Tab leaves it.
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Button());

    Form1->RadioGroup1->ItemIndex = 1;
    Type(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Radio(1));
}

// Backwards first, too, the group is one stop: its chosen item, never the last of its items.
TEST_F(KeyboardTest, ShiftTabFromTheButtonGoesToTheChosenRadioButton) {
    Type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Radio(0));
}

// A click on the button moves the keyboard focus to it, wherever it was.
TEST_F(KeyboardTest, AClickOnTheButtonTakesTheFocus) {
    Type(Qt::Key_Tab);
    ASSERT_EQ(Focus(), Radio(0));
    mouse().Press({450, 214});
    mouse().Release({450, 214});
    Pump();
    EXPECT_EQ(Focus(), Button());
}

// A form whose controls are created in another order than their tab order.
class TTabProbe : public TForm {
public:
    TButton* Middle = Published<TButton>("Middle");
    TRadioGroup* Choice = Published<TRadioGroup>("Choice");
    TButton* Last = Published<TButton>("Last");
    explicit TTabProbe(TComponent* owner) : TForm(owner, "TTabProbe", {}) {}
};

const char* const kTabProbeDesign = R"(object TabProbe: TTabProbe
  ClientHeight = 100
  ClientWidth = 300
  object Middle: TButton
    Left = 150
    Top = 0
    Width = 60
    Height = 25
    TabOrder = 1
  end
  object Choice: TRadioGroup
    Left = 0
    Top = 40
    Width = 129
    Height = 33
    Columns = 2
    ItemIndex = 1
    Items.Strings = (
      'a'
      'b')
    TabOrder = 0
  end
  object Last: TButton
    Left = 0
    Top = 0
    Width = 60
    Height = 25
    TabOrder = 2
  end
end
)";

TEST(TabOrderTest, FollowsTheDesignNotTheOrderOfCreation) {
    Resource design{"TTABPROBE", kTabProbeDesign};
    OverrideResource("TTABPROBE", &design);
    TTabProbe* probe = nullptr;
    Application->CreateForm(&probe);
    ClearResourceOverrides();
    std::unique_ptr<TTabProbe> owned(probe);
    probe->Show();
    QWindow* window = WidgetOf(probe)->windowHandle();
    WidgetOf(probe)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* chosen = WidgetOf(probe->Choice)->findChildren<QRadioButton*>().at(1);
    std::vector<QWidget*> seen{QApplication::focusWidget()};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(seen, (std::vector<QWidget*>{chosen, WidgetOf(probe->Middle), WidgetOf(probe->Last),
                                           chosen}));
}

struct ArrowCase {
    const char* name;
    std::vector<Qt::Key> keys;
    int chosen;
};

class ArrowTest : public KeyboardTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, ArrowKeysStepThroughTheItemsAndChoose) {
    Type(Qt::Key_Tab);
    ASSERT_EQ(Focus(), Radio(0));
    for (Qt::Key key : GetParam().keys) Type(key);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), GetParam().chosen);
    EXPECT_EQ(Focus(), Radio(GetParam().chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowTest,
    testing::Values(ArrowCase{"RightToTheNext", {Qt::Key_Right}, 1},
                    ArrowCase{"DownToTheNext", {Qt::Key_Down}, 1},
                    ArrowCase{"LeftWrapsToTheLast", {Qt::Key_Left}, 1},
                    ArrowCase{"UpWrapsToTheLast", {Qt::Key_Up}, 1},
                    ArrowCase{"RightThenLeftComesBack", {Qt::Key_Right, Qt::Key_Left}, 0},
                    ArrowCase{"DownPastTheLastWrapsToTheFirst", {Qt::Key_Down, Qt::Key_Down}, 0}),
    CaseName());

struct ClickKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class ClickKeyTest : public KeyboardTest, public testing::WithParamInterface<ClickKeyCase> {};

// Run where no sprite can be found, so that the Init shows itself by its error box. The key
// clicks at once: the box is there before any other event has been processed.
TEST_P(ClickKeyTest, KeyOnTheFocusedButtonRunsInit) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QString previous = QDir::currentPath();
    QDir::setCurrent(empty.path());
    QTest::keyClick(Window(), GetParam().key, GetParam().modifiers);
    QDir::setCurrent(previous);
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, "Cannot open file import.bmp.");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClickKeyTest,
    testing::Values(ClickKeyCase{"Space", Qt::Key_Space}, ClickKeyCase{"Return", Qt::Key_Return},
                    ClickKeyCase{"Enter", Qt::Key_Enter},
                    ClickKeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
    CaseName());

struct CloseCase {
    const char* name;
    std::function<void(QWindow*)> close;
};

class CloseTest : public KeyboardTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsTheProgram) {
    const int quits = TheDesktop().Quits;
    GetParam().close(Window());
    Pump();
    EXPECT_FALSE(WidgetOf(Form1)->isVisible());
    EXPECT_EQ(TheDesktop().Quits, quits + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    testing::Values(CloseCase{"AltF4",
                              [](QWindow* w) { QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier); }},
                    // What a window manager's close request turns into.
                    CloseCase{"WindowManager",
                              [](QWindow* w) {
                                  QCloseEvent request;
                                  QCoreApplication::sendEvent(w, &request);
                              }}),
    CaseName());

}  // namespace
