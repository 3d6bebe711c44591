#pragma once

// The program from its first window to its last: splash, connection, options, main window,
// login, the event loop. Returns the process's exit code; a cancelled connection dialog or a
// cancelled first login end it quietly.
int RunProgram();
