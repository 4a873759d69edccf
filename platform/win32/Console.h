// The console side of a Windows program: its arguments as Unicode, and a console that shows
// UTF-8. Nothing of Windows shows through this header.
#pragma once

#include <string>
#include <vector>

namespace rcf::platform::win32 {

// The process's arguments, program name first, each converted from UTF-16 to UTF-8 (the
// command line as Windows keeps it, split by the system's own rules).
std::vector<std::string> Utf8Arguments();

// Makes the console show the UTF-8 the program writes, and reads standard input byte for byte
// (no end of file at Ctrl+Z), as the program reads it everywhere else. The console's code pages
// are restored when the process exits normally.
void PrepareConsole();

}  // namespace rcf::platform::win32
