#include <string.h>

#include "decoders/frame_rate_rules.h"

static int ValidOption(int option)
{
    return option >= 0 && option < DXR2_OPTION_COUNT;
}

Dxr2MicrocodeStep Dxr2MicrocodeStepFor(int from_mode, int option, int image_installed)
{
    if (!ValidOption(from_mode) || !ValidOption(option))
        return MICROCODE_REFUSE;
    if (option > 0 && from_mode == 0)
        return image_installed ? MICROCODE_KEEP : MICROCODE_BACKUP_INSTALL;
    if (option == 0 && from_mode > 0)
        return MICROCODE_RESTORE;
    if (option > 0 && from_mode > 0)
        return image_installed ? MICROCODE_KEEP : MICROCODE_REFUSE;
    return MICROCODE_RESTORE;
}

const char *NtscCroppingHeight(int option)
{
    // Option 0 gives 240 for NTSC and 288 for PAL.
    return option == DXR2_50HZ ? "288" : "240";
}

const char *PalCroppingHeight(int option)
{
    return option == DXR2_60HZ ? "240" : "288";
}

int PutCroppingHeight(char *text, size_t size, const char *height)
{
    size_t length = strnlen(text, size);
    if (length >= size)
        return 0;
    size_t at = 0;
    int blanks = 0;
    for (; at < length && blanks < 3; ++at)
        if (text[at] == ' ')
            ++blanks;
    if (blanks < 3)
        return 0;
    /* at: first character after the third blank. */
    size_t end = at + 3 > length ? at + 3 : length;
    // One more byte is for the zero. "0 0 720 480" has at = 8 and end = 11, so size must be at
    // least 12.
    if (end + 1 > size)
        return 0;
    memcpy(text + at, height, 3);
    text[end] = 0;
    return 1;
}

unsigned long ExchangeTvFormat(unsigned long value)
{
    return value == 2 || value == 3 ? value ^ 1 : value;
}
