#pragma once

namespace qor::win32 {

// Starts the program: the window shown with showCommand, the message loop
// run until the window closes. Returns the program's exit status.
int runApplication(int showCommand);

}  // namespace qor::win32
