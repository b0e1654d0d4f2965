#pragma once

// Catches the signal with the handler, unless the process was started with it ignored: a
// program started by nohup, or in the background of a script, has SIGINT ignored on purpose,
// and the keyboard's interrupt meant for the shell must not reach it then. False when the
// signal stays ignored (or could not be caught).
bool CatchSignalUnlessIgnored(int signal, void (*handler)(int));

// How a person stops a console program, as messages name it: the interrupt key on Windows,
// whose C runtime turns Ctrl+C into SIGINT and raises no SIGTERM from outside; the signals'
// own names elsewhere.
const char* InterruptName();
// False where no SIGTERM can reach the program (Windows).
bool TerminateSignalArrives();
