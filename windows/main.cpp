// quorvane.exe: the chat-room mail server for the AOL client, on the real
// desktop. It starts with the splash window; closing its last window ends it.

#include <windows.h>

#include "windows/Program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    qv::Program program(instance);
    return program.Run();
  } catch (...) {
    return 3;
  }
}
