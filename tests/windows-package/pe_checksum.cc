// Prints the checksum that a Windows executable's header carries and the one Windows
// computes from its bytes (imagehlp's MapFileAndCheckSum), for the package test to compare:
// pe_checksum.exe FILE prints "HEADER COMPUTED" in hexadecimal.
#include <windows.h>
// After windows.h, whose types it uses.
#include <imagehlp.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: pe_checksum.exe FILE\n", stderr);
    return 2;
  }
  DWORD header = 0;
  DWORD computed = 0;
  if (MapFileAndCheckSumW(argv[1], &header, &computed) != CHECKSUM_SUCCESS) {
    std::fputs("pe_checksum.exe: cannot read the file\n", stderr);
    return 1;
  }
  std::printf("%08lx %08lx\n", static_cast<unsigned long>(header),
              static_cast<unsigned long>(computed));
  return 0;
}
