/*
 * Runs the component model's tests on a fake window system and desktop, and turns mouse gestures
 * into events on the form. main registers an environment that installs the window system and only
 * then creates Application, before any test runs. For each test the fixture creates and shows
 * Form1 and binds a ModelMouse to it. A press or release moves the fake pointer, updates the held
 * buttons and then dispatches through Application->Deliver, so handlers see all three in
 * agreement.
 */
#include "ModelHarness.h"

#include "components/Timer.h"
#include "process/EmergencyReserve.h"

namespace {

FakeWindowSystem* fake = nullptr;

class FakeDesktop final : public Desktop {
public:
    void SetProgramIcon(std::string_view) override {}
    void RunLoop() override {}
    void QuitLoop() override {}
    // Runs the call before returning, since RunLoop here does nothing and would never get to it.
    void CallSoon(std::function<void()> call) override { call(); }
    void ReleasePointer() noexcept override {}
    void ShowErrorBox(const String& caption, const String& text, NativeForm*) override {
        NotedBoxes().push_back({caption, text});
    }
};

class ModelEnvironment : public testing::Environment {
public:
    void SetUp() override {
        fake = &windowSystem_;
        SetWindowSystem(&windowSystem_);
        Application = new TApplication("spritesketch", desktop_, reserve_);
    }
    void TearDown() override {
        // Application goes first, while the window system it was created on is still installed.
        delete Application;
        Application = nullptr;
        SetWindowSystem(nullptr);
        fake = nullptr;
    }

private:
    FakeWindowSystem windowSystem_;
    FakeDesktop desktop_;
    EmergencyReserve reserve_;
};

}  // namespace

FakeWindowSystem& Fake() {
    return *fake;
}

std::vector<NotedBox>& NotedBoxes() {
    static std::vector<NotedBox> boxes;
    return boxes;
}

namespace {
std::uint8_t FlagOf(TMouseButton button) {
    switch (button) {
        case mbRight:
            return ssRight;
        case mbMiddle:
            return ssMiddle;
        default:
            return ssLeft;
    }
}
}  // namespace

TShiftState ModelMouse::Held() const {
    return TShiftState{held_};
}

void ModelMouse::PointAt(TPoint at) {
    const TPoint origin = FakeOf(form_).Origin;
    Fake().Pointer = TPoint{origin.X + at.X, origin.Y + at.Y};
}

void ModelMouse::Press(TPoint at, TMouseButton button) {
    PointAt(at);
    // The button is held before its own press is dispatched, so a left press carries ssLeft;
    // Release clears it first, so that event no longer does.
    held_ |= FlagOf(button);
    Application->Deliver(TApplication::Delivery::Event,
                         [&] { form_->DispatchMouseDown(button, Held(), at); });
}

void ModelMouse::Move(TPoint at) {
    PointAt(at);
    Application->Deliver(TApplication::Delivery::Event,
                         [&] { form_->DispatchMouseMove(Held(), at); });
}

void ModelMouse::Release(TPoint at, TMouseButton button) {
    PointAt(at);
    held_ &= static_cast<std::uint8_t>(~FlagOf(button));
    Application->Deliver(TApplication::Delivery::Event,
                         [&] { form_->DispatchMouseUp(button, Held(), at); });
}

// The path needs at least one point, as the first is read unchecked. {a, b} gives Press(a),
// Move(b), Release(b); a single point gives no move.
void ModelMouse::Drag(std::initializer_list<TPoint> path, TMouseButton button) {
    auto it = path.begin();
    Press(*it, button);
    for (++it; it != path.end(); ++it) Move(*it);
    Release(*(path.end() - 1), button);
}

void ModelFormFixture::SetUp() {
    NotedBoxes().clear();
    Application->CreateForm(&Form1);
    Form1->Show();
    mouse_ = ModelMouse(Form1);
}

void ModelFormFixture::TearDown() {
    delete Form1;
    Form1 = nullptr;
    // The capture outlives the form, so a test that ends in mid-press would otherwise pass it on
    // to the next.
    SetCaptureControl(nullptr);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new ModelEnvironment);
    return RUN_ALL_TESTS();
}
