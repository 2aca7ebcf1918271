/*
 * Creates the form, runs the application and hands whatever escapes to ShowException, returning 0
 * even then.
 */
#include "Unit1.h"
#include "process/Application.h"
#include "process/WinApi.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->CreateForm(&Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    } catch (...) {
        try {
            // ShowException is given an Exception, so an empty one replaces the caught object of
            // unknown type.
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(exception);
        }
    }
    return 0;
}
