/*
 * Sets up the program inside a benchmark process and drives its form through the global Form1.
 * StartApplication has to run before the first Scene, and StopApplication after the last is gone.
 * As each Scene creates Form1 and deletes it again, only one may exist at a time.
 */
#include "Scene.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QWindow>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "BmpBuilder.h"
#include "components/WindowSystem.h"
#include "process/Application.h"
#include "qt/NativeWidget.h"
#include "qt/QtDesktop.h"
#include "qt/QtWindowSystem.h"

using namespace core;

namespace {

std::vector<std::uint8_t> Sprite() {
    BmpPicture picture{32, 32, {}, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Compares squared distances: 10 pixels right of the centre gives 100 and is inside
            // the disc, 11 gives 121 and is outside.
            bool body = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 120;
            picture.pixels.push_back(body ? MakePixel(200, 40, 40) : MakePixel(48, 96, 144));
        }
    return BuildBmp(picture);
}

QApplication* qt = nullptr;

}  // namespace

Scene::Scene(int width, int height, bool shown) {
    if (!dir_.isValid()) throw std::runtime_error("no scratch directory");
    const std::vector<std::uint8_t> sprite = Sprite();
    // The stream is a temporary, so the file is closed and complete before the click below.
    std::ofstream(dir_.filePath("import.bmp").toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(sprite.data()),
               static_cast<std::streamsize>(sprite.size()));
    Application->CreateForm(&Form1);
    Form1->ClientWidth = width;
    Form1->ClientHeight = height;
    if (shown) {
        Form1->Show();
        // Fetched after Show, since a widget has no window handle until its native window exists.
        QWindow* window = WidgetOf(Form1->Native())->windowHandle();
        // The exposure is a round trip to the window system away, and processing the events at
        // hand does not wait for it: the wait is in time, not in turns.
        QDeadlineTimer deadline(10000);
        while (!(window && window->isExposed()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(1);
        }
        if (!window || !window->isExposed()) throw std::runtime_error("the window never showed");
    }
    const QString previous = QDir::currentPath();
    // The click runs with the scratch directory as the current one, where import.bmp was just
    // written.
    QDir::setCurrent(dir_.path());
    Form1->Button1Click(Form1->Button1);
    QDir::setCurrent(previous);
    // Handles what is already queued, so that it does not fall into the caller's timing.
    QCoreApplication::processEvents();
}

Scene::~Scene() {
    delete Form1;
    Form1 = nullptr;
    QCoreApplication::processEvents();
}

void Scene::Scribble() {
    TCanvas* canvas = Form1->Image2->Canvas;
    const int w = Form1->Image2->Width, h = Form1->Image2->Height;
    for (int i = 0; i < 12; ++i) {
        // Separate slanted strokes, each starting at the upper height where the last ended across:
        // at a width of 480, from 0 to 40, then 40 to 80.
        canvas->PenPos = TPoint{w * i / 12, h / 4};
        canvas->LineTo(w * (i + 1) / 12, 3 * h / 4);
    }
}

namespace {

// No one answers a box in a benchmark: a failure ends the run, saying what it was.
class BenchDesktop final : public QtDesktop {
public:
    void ShowErrorBox(const String& caption, const String& text, NativeForm*) override {
        std::cerr << caption << ": " << text << '\n';
        std::exit(1);
    }
};

QtWindowSystem* windowSystem = nullptr;
BenchDesktop* desktop = nullptr;
EmergencyReserve* reserve = nullptr;

}  // namespace

void StartApplication(int& argc, char** argv) {
    // Set before QApplication is constructed, which is when Qt chooses its platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qt = new QApplication(argc, argv);
    // Otherwise closing one Scene's window could ask the application to quit before the next.
    QApplication::setQuitOnLastWindowClosed(false);
    windowSystem = new QtWindowSystem;
    SetWindowSystem(windowSystem);
    desktop = new BenchDesktop;
    reserve = new EmergencyReserve;
    Application = new TApplication("spritesketch", *desktop, *reserve);
}

// Takes down in reverse: the program's application before the desktop and reserve it was given,
// and QApplication last.
void StopApplication() {
    delete Application;
    Application = nullptr;
    delete reserve;
    delete desktop;
    SetWindowSystem(nullptr);
    delete windowSystem;
    delete qt;
    qt = nullptr;
}
