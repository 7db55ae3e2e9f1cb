// GetTickCount64 for the thread library that the compiler links in. Windows
// XP lacks the function, and a program that imports it does not load there;
// this definition of its import slot takes the place of the import. It calls
// the system's own GetTickCount64 where there is one, and elsewhere extends
// GetTickCount past its wrap after 49.7 days.
//
// Linked as an object of the program itself, never from a library: the slot
// must be defined before the linker meets the thread library's need of it.

#include <windows.h>

namespace {

using TickCount64 = ULONGLONG(WINAPI*)();

ULONGLONG WINAPI FromTickCount() {
  // The high part counts the wraps seen; a look from two threads at once may
  // at worst count one wrap late, never twice.
  static volatile LONG high = 0;
  static volatile LONG last = 0;
  const DWORD now = GetTickCount();
  const auto before = static_cast<DWORD>(last);
  if (now < before) InterlockedIncrement(&high);
  InterlockedExchange(&last, static_cast<LONG>(now));
  return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | now;
}

ULONGLONG WINAPI Resolve();

volatile TickCount64 chosen = &Resolve;

ULONGLONG WINAPI Resolve() {
  auto system = reinterpret_cast<TickCount64>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
  chosen = system ? system : &FromTickCount;
  return chosen();
}

ULONGLONG WINAPI Call() { return chosen(); }

}  // namespace

extern "C" {
#if defined(__i386__)
TickCount64 qv_imp_GetTickCount64 __asm__("__imp__GetTickCount64@0") = &Call;
#else
TickCount64 qv_imp_GetTickCount64 __asm__("__imp_GetTickCount64") = &Call;
#endif
}
