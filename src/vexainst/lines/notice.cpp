// The exhausted-letter notice on the screen; the saves themselves stay
// free of the terminal.
#include "support/common.h"
#include "vexainst/lines/lines.h"

namespace lines {

void letter_notice_on_screen(char)
{
    if (screen_active) {
        beep();
        scr2win("/etc/nurv/text/info/vexa_idexhaust");
    }
}

}  // namespace lines
