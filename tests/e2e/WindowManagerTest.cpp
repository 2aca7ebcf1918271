// The program under a window manager, openbox, as a user of a light desktop meets it: what the
// manager offers for the error box, and where the box goes when it is minimised.

#include <X11/keysym.h>

#include <algorithm>

#include "Scenario.h"

namespace {

using namespace Design;

constexpr long kNormal = 1;
constexpr long kIconic = 3;

class UnderOpenbox : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        desktop_->StartWindowManager();
    }

    // Init without a sprite file opens the error box.
    XWindow OpenErrorBox() {
        Click(Centre(kButton));
        XWindow box = 0;
        Await("the error box", [&] {
            std::vector<XWindow> windows = desktop_->TopLevels();
            if (windows.size() != 2) return std::to_string(windows.size()) + " windows on screen";
            box = windows.front() == window_ ? windows.back() : windows.front();
            return std::string();
        });
        AwaitActive(box);
        return box;
    }

    // Openbox has done with a window once it makes it the active one.
    void AwaitActive(XWindow window) {
        Await("openbox to make it active",
              [&] { return desktop_->ActiveWindow() == window ? "" : "another window active"; });
    }

    void AwaitOnScreen(std::size_t windows) {
        Await(std::to_string(windows) + " windows on screen", [&] {
            auto seen = desktop_->TopLevels().size();
            return seen == windows ? "" : std::to_string(seen) + " windows on screen";
        });
    }

    void AwaitStates(XWindow box, long boxState, long formState) {
        Await("the box in state " + std::to_string(boxState) + ", the form in " +
                  std::to_string(formState),
              [&] {
                  long b = desktop_->WmState(box), f = desktop_->WmState(window_);
                  return b == boxState && f == formState
                             ? std::string()
                             : "box " + std::to_string(b) + ", form " + std::to_string(f);
              });
    }
};

bool Offers(const std::vector<std::string>& actions, const char* action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

// The title bar's buttons are the actions openbox allows: it draws no button for one it does
// not allow.
TEST_F(UnderOpenbox, ErrorBoxOffersNoMaximiseAndCanBeAnswered) {
    Launch({});
    XWindow box = OpenErrorBox();
    std::vector<std::string> actions = desktop_->AtomNames(box, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(Offers(actions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(Offers(actions, "_NET_WM_ACTION_MOVE"));
    for (const char* action :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(Offers(actions, action)) << action;
}

// Openbox offers every dialog a minimise button, whatever its hints say. Minimised by it or
// with its form, the box must never leave the form on screen and locked: the two go together
// and come back together, and the box is then answered as before.
TEST_F(UnderOpenbox, MinimisedErrorBoxGoesAndComesBackWithItsForm) {
    Launch({});
    for (bool byTheBox : {true, false}) {
        XWindow box = OpenErrorBox();
        // At a user's pace: each step once the program has taken in the one before.
        ASSERT_TRUE(desktop_->Ping(box));
        desktop_->Iconify(byTheBox ? box : window_);
        AwaitStates(box, kIconic, kIconic);
        ASSERT_TRUE(desktop_->Ping(window_));
        desktop_->Activate(window_);
        AwaitStates(box, kNormal, kNormal);
        AwaitOnScreen(2);
        ASSERT_TRUE(desktop_->Ping(box));
        desktop_->Activate(box);
        AwaitActive(box);
        Key(XK_Return);
        AwaitOnScreen(1);
        AwaitActive(window_);
    }
    // The form takes input again: Space on Init, which has the focus, fails once more.
    Key(XK_space);
    AwaitOnScreen(2);
}

}  // namespace
