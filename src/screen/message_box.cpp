/*
 * Holds the caller for the whole pause. The cursor position is taken before the window opens and
 * set again only after it closes, so the drawing in between cannot change it.
 */
#include "screen/message_box.h"

#include "screen/input.h"
#include "screen/text_screen.h"

namespace qv {

void flashMessage(TextScreen& screen, Input& input, const MessageBox& box, unsigned hundredths) {
    const int savedRow = screen.cursorRow, savedCol = screen.cursorCol;
    screen.openFramedWindow(box.top, box.left, box.bottom, box.right, box.fill, box.frame);
    screen.putStringAt(box.row, box.col, box.text, box.fill);
    if (box.beep) {
        input.beep(*box.beep);
    }
    input.delayHundredths(hundredths);
    screen.closeWindow();
    screen.moveTo(savedRow, savedCol);
}

}  // namespace qv
