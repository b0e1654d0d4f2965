#pragma once

// Catches the signal with the handler, unless the process was started with it ignored: a
// program started by nohup, or in the background of a script, has SIGINT ignored on purpose,
// and the keyboard's interrupt meant for the shell must not reach it then. False when the
// signal stays ignored (or could not be caught).
bool CatchSignalUnlessIgnored(int signal, void (*handler)(int));
