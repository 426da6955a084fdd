#pragma once

// The application object as the game loop sees it: a message pump that may be run from
// inside a command, and a flag that tells that the program is ending.
namespace Application {

// Handles every pending event, then returns.
void ProcessMessages();
// Sleeps until at least one event arrives, handles what is pending, then returns.
void WaitMessages();
// Makes a WaitMessages under way return; any thread may call it.
void Wake();

// Asks the program to end: the flag is raised and the main event loop will stop.
void Terminate();
bool Terminated();
// Lowers the flag again (a new run of the program, or a test).
void ResetTerminated();

// Makes the usual font names of the designed windows map to installed fonts.
void InstallFontSubstitutions();

}  // namespace Application
