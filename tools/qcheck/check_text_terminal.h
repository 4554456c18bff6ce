// Where qcheck's dialog talks to the person, and how it is stopped: SIGINT, SIGTERM and
// SIGHUP (Ctrl-C and Ctrl-Break on Windows) end the person's input, so the dialog closes
// as Cancel does and the program gets to save what it must before it goes.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace qcheck {

void CatchStopSignals();
// The stop signal that came (the first), or 0.
int StopSignal();
// "SIGINT" and the like.
std::string SignalName(int signal);

// The person's answers: standard input, or with `own_device` the terminal itself
// (/dev/tty; the console, CONIN$, on Windows) when standard input carries the text.
// Each ends at the end of its input or when a stop signal comes. Null with a reason.
std::unique_ptr<std::istream> OpenDialogInput(bool own_device, std::string& why);
// The terminal itself (/dev/tty; CONOUT$ on Windows), for the dialog when standard output
// carries the text. Null with a reason.
std::unique_ptr<std::ostream> OpenDialogOutput(std::string& why);

}  // namespace qcheck
