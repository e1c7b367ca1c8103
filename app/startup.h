#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
namespace platform {
class SingleInstance;
}

// Cleared when another copy of the program runs.
extern bool FirstInstance;

// The program's start-up, from the first instruction to the message loop.
namespace startup {

// The program block: runs the start-up steps, the message loop and the clean-up; returns the process's
// exit status (0 for a normal end and for a second copy, 1 when start-up failed).
int RunProgram(int& argc, char** argv);

// Fixed number and date formats whatever the user's locale, the hint pause and windows kept on their screens.
// ProjectOpen := false.
void ApplyFixedFormats();
// ProgramFolder and its three sub-folders (made when missing).
void SetProgramFolders();
// ShowTitleBar and CurrentUser from Zoetrix.ini, when it exists.
void ReadStartupSettings();

// One step of the window creation order: StartupStep is set to `step`, then `run` makes the window
// (or, for the splash step, shows the splash).
struct WindowStep {
    qint32 step;
    const char* name;                // the window's global variable
    std::function<void()> run;
    std::function<QWidget*()> window;  // the window the step makes; nullptr for the splash step
};
const std::vector<WindowStep>& WindowSteps();

// Runs the window steps in order. Whatever a step throws leaves this with StartupStep naming the step;
// the windows made before it stay.
void RunWindowSteps();
// The main window, the Application Error window and every window of the steps, as start-up makes
// them (the single-instance check and the project chooser left out): for tests that need the program.
void CreateProgramWindows();
// Frees every window made so far, the last made first, and clears their globals.
void DestroyWindows();

// Brings the main window forward (restored when minimised), with the modal window above it.
void BringMainWindowForward();
// The message loop, or at once 0 when the program was told to end before the loop ran.
int RunMessageLoop();
// One remote menu request, answered "DONE", "DROPPED" or "NOITEM".
QString AnswerExecMenu(int top, int item);
// The first copy's server answers RAISE and EXECMENU requests; those arriving while a step runs wait for
// its end.
void ServeRemote(platform::SingleInstance& instance);

// Test hook: start-up fails at this step as a window would (0: before the window steps).
void SetFailStep(std::optional<qint32> step);

}  // namespace startup
