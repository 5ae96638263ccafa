// The least a MinGW console program does: write a few bytes to standard
// output and end. The yardstick for biorhythm-shot.exe's whole-process time
// under Wine, built by the same compiler with the same C++ runtime linked the
// same way.

#include <cstdio>

int main()
{
    return std::fputs("floor\n", stdout) < 0 ? 1 : 0;
}
