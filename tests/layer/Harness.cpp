#include "Harness.h"

#include <optional>

#include "ObservedReserve.h"
#include "components/WindowSystem.h"
#include "qt/QtWindowSystem.h"

std::vector<ShownBox>& ShownBoxes() {
    static std::vector<ShownBox> boxes;
    return boxes;
}

void NoteBox(const String& caption, const String& text) {
    ShownBoxes().push_back({caption, text, GetCaptureControl()});
}

void Mouse::Send(QEvent::Type type, QPointF local, Qt::MouseButton button) {
    QPointF global = window_->mapToGlobal(local);
    // Far apart in time unless asked otherwise, so that two presses never make a double-click
    // by accident.
    static int timestamp = 0;
    timestamp += gap_;
    gap_ = 10000;
    qt_handleMouseEvent(window_, local, global, held_, button, type, Qt::NoModifier, timestamp);
    QCoreApplication::processEvents();
}

namespace {

TestDesktop* desktop = nullptr;

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "spritesketch";
        static char* argv[] = {name, nullptr};
        qt_ = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        SetWindowSystem(&windowSystem_);
        desktop = &desktop_.emplace();
        Application = new TApplication("spritesketch", *desktop, ObservedReserve());
    }
    void TearDown() override {
        delete Application;
        Application = nullptr;
        desktop = nullptr;
        desktop_.reset();
        SetWindowSystem(nullptr);
        delete qt_;
    }

private:
    QApplication* qt_ = nullptr;
    QtWindowSystem windowSystem_;
    // Made once the toolkit is up, as the program makes it.
    std::optional<TestDesktop> desktop_;
};

}  // namespace

TestDesktop& TheDesktop() {
    return *desktop;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
