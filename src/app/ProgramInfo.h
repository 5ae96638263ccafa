/*
 * Recognises a command line that asks for help or the version, and holds the help texts
 * themselves. infoRequest() only classifies; acting on the answer and printing are left to the
 * caller. windowUsage() joins fixed text with three fragments that helpFolders() selects when the
 * program is built, so the wording and line breaks of those fragments must fit the sentences
 * around them. The details for biorhythm-shot are one constant string, the same on every system.
 */
#pragma once

#include "app/ProgramVersion.h"

#include <optional>
#include <string>
#include <string_view>

namespace biorhythm {

enum class InfoRequest { usage, version };

// The window program reads its whole command line as a birth date, so only
// a command line that is nothing but one of these words (or -h, -V) asks for
// help or the version: none could ever be charted, while "--help 9-15-73"
// stays a birth date like any other text.
constexpr std::optional<InfoRequest> infoRequest(std::string_view commandLine)
{
    // The whole text is compared exactly, with case and blanks counting: "--help" gives usage,
    // while "--Help" or "--help" followed by a blank matches nothing here.
    if (commandLine == "--help" || commandLine == "-h") {
        return InfoRequest::usage;
    }
    // The short form is a capital V; "-v" falls through to the empty result.
    if (commandLine == "--version" || commandLine == "-V") {
        return InfoRequest::version;
    }
    // An empty command line also ends here, so no value means "not a request" and says nothing
    // about whether a birth date was given.
    return std::nullopt;
}

// The folders the help names, in the words of the system the program was
// built for.
struct HelpFolders {
    // The birth date Ctrl+B keeps, in parentheses.
    const char* rememberedBirthDate;
    // Where Ctrl+F5 saves, the rest of its line in parentheses.
    const char* pictures;
    // Where the window's settings are kept, to the end of the sentence.
    const char* settings;
};
// The fragments carry their own punctuation: two bring their parentheses, and settings brings the
// full stop that ends its sentence. The line break and blanks inside pictures put its second line
// in the column where the key descriptions start, so a change to that column must be made in both
// branches.
constexpr HelpFolders helpFolders()
{
#ifdef _WIN32
    // Designated initialisers must keep the order in which HelpFolders declares its members. The
    // doubled backslashes print as single ones, and %APPDATA% is shown to the user as written, not
    // looked up.
    return {.rememberedBirthDate = "(%APPDATA%\\biorhythm\\bio)",
            .pictures = "(into\n                             Pictures, else the user's folder, else here)",
            .settings = "kept in %APPDATA%\\biorhythm\\settings."};
#else
    // Taken on every system other than Windows. The variable names are printed literally here too,
    // with the fallback folders spelled out beside them. The settings text holds a line break of
    // its own because the longer path would overrun the line.
    return {.rememberedBirthDate = "($XDG_CONFIG_HOME/biorhythm/bio)",
            .pictures = "(into\n                             $XDG_PICTURES_DIR, else ~/Pictures, else here)",
            .settings = "kept in $XDG_CONFIG_HOME/biorhythm/settings (else\n~/.config/biorhythm/settings)."};
#endif
}

// Builds a new string on each call. The text ends without a line feed, so the caller supplies one.
// On Windows it contains "%APPDATA%", so it must be printed as data and never passed as a printf
// format, where "%A" would be read as a conversion.
inline std::string windowUsage()
{
    constexpr HelpFolders folders = helpFolders();
    // The first literal has to become a std::string, since two character pointers cannot be added.
    // Neighbouring literals are merged before any + is applied, so each + marks a place where a
    // folder fragment goes in or the fixed text resumes.
    return std::string("usage: biorhythm [BIRTHDATE]\n"
                       "       biorhythm -h | --help | -V | --version\n"
                       "\n"
                       "Charts the Physical (23 days), Intellectual (33 days) and Emotional (28 days)\n"
                       "cycles over 39 days in a window.\n"
                       "\n"
                       "BIRTHDATE is month, day and year separated by any single non-digit\n"
                       "(9-15-73, 9 15 73, 09/15/1973; a year below 100 is in the 1900s); today is\n"
                       "then charted at once. Without it, the first line of the file \"bio\" in the\n"
                       "current directory is the birth date, else that of the birth date Ctrl+B kept\n")
           + folders.rememberedBirthDate
           + "; without either, the entry screen asks for\n"
             "the birth date and the date to chart (Enter alone: today). A date that cannot\n"
             "be charted is named on standard error with the reason, and asked for again;\n"
             "the window's title shows the same line until the next key is read.\n"
             "\n"
             "Keys: at \"Chart NEW date (Y/N)?\" y charts another date, n ends. While typing\n"
             "a date, Backspace or Left removes a character, Esc the line, Enter ends it.\n"
             "The window keeps these keys for itself:\n"
             "  Alt+Enter, F11             full screen, or back to the window\n"
             "  Ctrl+F11                   scaling: sharp 4:3, whole rows, whole pixels\n"
             "  Ctrl+F10                   colours: EGA, or high contrast\n"
             "  Ctrl+V, Shift+Insert       type the clipboard's first line (the middle\n"
             "                             button: the selection's)\n"
             "  Ctrl+F5, Print Screen      save the screen as a PNG file "
           + folders.pictures
           + "\n"
             "  Ctrl+B                     keep the chart's birth date for the next start,\n"
             "                             or forget it\n"
             "  Ctrl+F1                    these keys, until the next key\n"
             "  Ctrl+Q                     end the program, as closing the window does\n"
             "Full screen, the scaling, the palette and the window's size and place are\n"
           + folders.settings
           + "\n"
             "\n"
             "Exit status: 0 after n, Ctrl+Q or a closed window, 1 when no window could be\n"
             "opened, 128 + the signal number when a signal ended it.";
}

// Printed after the usage of biorhythm-shot.
inline constexpr const char* shotDetails =
    "\n"
    "Runs the biorhythm program without a window, the keys of TEXT typed ahead,\n"
    "until it ends or waits for a key TEXT does not have, then writes its\n"
    "640 x 350 screen to FILE.png as a 16-colour palette image (palette index =\n"
    "colour number). ARGUMENT ... is the program's command line. An option's\n"
    "value may also follow it after \"=\" (--out=FILE.png).\n"
    "\n"
    "  --keys TEXT          one key per character; \\r or \\n Enter, \\b Backspace,\n"
    "                       \\e Esc, \\t Tab, \\\\ a backslash, \\xNN any code, \\< a\n"
    "                       literal <, and <Left> <Right> <Up> <Down> <Home> <End>\n"
    "                       <PgUp> <PgDn> <Ins> <Del> <F1> ... <F12>\n"
    "  --today DATE         the date taken as today, written as the program reads\n"
    "                       a date (3-15-1987, 3/15/87)\n"
    "  --scale N            every pixel N x N pixels (N from 1 to 8)\n"
    "  --aspect             the picture the window shows: stretched to 4:3\n"
    "                       (640 x 480 times N), in RGB colours\n"
    "  --palette NAME       the colours: ega (the default), or high-contrast, each\n"
    "                       at least 4.5 : 1 against the black background; the\n"
    "                       palette indices are the colour numbers either way\n"
    "  --bio-file FILE      the birth date's file where ARGUMENT gives none and the\n"
    "                       current directory has no \"bio\" (as the window reads\n"
    "                       the one Ctrl+B keeps); never read otherwise\n"
    "  --out FILE.png       where the picture goes (required); - for standard output\n"
    "  -h, --help           this text, and nothing else\n"
    "  -V, --version        the version, and nothing else (only as the one argument)\n"
    "\n"
    "A date that cannot be charted gets one line on standard error naming it and\n"
    "the reason.\n"
    "\n"
    "Exit status: 0 when the picture was written, 1 when it could not be written,\n"
    "2 for a bad option or key script, 3 when it was written but a date given\n"
    "was refused and no chart came after it (the picture shows the prompt),\n"
    "128 + the signal number when a signal ended it (the picture being written\n"
    "removed).";

} // namespace biorhythm
