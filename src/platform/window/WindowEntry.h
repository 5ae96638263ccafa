#pragma once

// Included by the file that defines the window program's main(). On
// Windows SDL renames that main() to SDL_main (its compile flags define the
// name), and SDL2main's own entry point calls it with the command line in
// UTF-8; SDL's declaration gives it the C linkage that call looks for.
// Elsewhere main() stays main() and this declares only a name no one uses.
#include <SDL_main.h>
