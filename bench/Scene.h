#pragma once

#include <QTemporaryDir>

#include "Unit1.h"

// The program's form into Form1, as a user has it after Init: a 32 × 32 sprite under the
// surface with its green frame, at a client area of width × height.
class Scene {
public:
    Scene(int width, int height, bool shown);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A few strokes across the surface, so that it is not all see-through.
    void Scribble();

private:
    QTemporaryDir dir_;
};

// Creates the window system's application and the program's, on the offscreen platform unless
// another is asked for.
void StartApplication(int& argc, char** argv);
void StopApplication();
