#pragma once

// Included by the source that defines the window program's main(). On
// Windows SDL's own entry point starts the program (a GUI program: Windows
// gives it WinMain) and calls main() by the name SDL_main, with C linkage
// and the arguments as UTF-8; SDL_main.h declares it so. Elsewhere main()
// is the program's own and this changes nothing.
#include <SDL_main.h>
