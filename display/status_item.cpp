/*
 * Places one player status item at fixed columns of the shared LCD text and flushes it, after
 * passing the raw item to the listener if one is set. The fields do not overlap, so each item can
 * be updated alone.
 */
#include "display/lcd.h"
#include "display/status_item.h"

void (*StatusItemTold)(int kind, unsigned long value);

void ShowStatusItem(int kind, unsigned long value)
{
    if (StatusItemTold)
        StatusItemTold(kind, value);
    const int shift = 2 * Lcd.text.width_index;
    const int value_line = Lcd.text.lines_index;
    const int label_line = value_line - 1;
    // With a single line the value line is 0 and the label line would be -1, so labels are left
    // out.
    const int labels = value_line > 0;
    switch (kind) {
    case STATUS_TITLE:
        if (labels)
            LcdPrint(label_line, shift + 1, "TI");
        LcdPrint(value_line, shift + 1, "%02d", (int)value);
        break;
    case STATUS_CHAPTER:
        if (labels)
            LcdPrint(label_line, shift + 4, "CH");
        LcdPrint(value_line, shift + 4, "%02d", (int)value);
        break;
    case STATUS_TIME:
        if (labels)
            LcdPrint(label_line, shift + 9, "TIME");
        // 0x01020300 prints as "01:02:03"; the lowest byte is ignored.
        LcdPrint(value_line, shift + 7, "%02d:%02d:%02d", (int)((value >> 24) & 0xFF),
                 (int)((value >> 16) & 0xFF), (int)((value >> 8) & 0xFF));
        break;
    case STATUS_PLAYMODE:
        // Any other value prints a space, which wipes the earlier sign.
        LcdPrint(value_line, shift + 6, "%c",
                 value == PLAYMODE_PLAYING  ? (int)LCD_CODE_PLAY
                 : value == PLAYMODE_PAUSED ? (int)LCD_CODE_PAUSE
                                            : ' ');
        break;
    default:
        break;  /* writes nothing */
    }
    LcdFlush();
}
