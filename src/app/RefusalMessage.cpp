/*
 * Builds the message for a refused date, turning its text from code page 437 into UTF-8 before
 * escaping it.
 */
#include "app/RefusalMessage.h"

#include "platform/text/CodePage437Text.h"
#include "platform/text/EscapedText.h"

namespace biorhythm {

std::string refusalMessage(std::string_view programName, const DateRefusal& refusal)
{
    std::string message(programName);
    message += ": cannot chart \"";
    message += escapedText(utf8FromCodePage437(refusal.text));
    message += "\": ";
    message += refusal.reason;
    return message;
}

} // namespace biorhythm
