/* Values of MIRABEAM.INI as a user, a crash or another program may leave
 * them: the kept X10 originals, the network remote's learned buttons, and
 * the numbers of the display settings.
 * A kept text is refused, or read into at most its buffer and written back
 * as a text that reads the same; any value written reads back whole; a
 * button name shown from any stored slot texts stays in its buffer; any
 * number of a display setting gives one of the values it may have. */
#include <string.h>

#include <string>
#include <vector>

#include "display/lcd.h"
#include "display/module_commands.h"
#include "display/text_model.h"
#include "fuzz_check.h"
#include "remote/lirc_lines.h"
#include "remote/x10_kept_text.h"

namespace {

void CheckKeptText(const std::string &text, size_t capacity)
{
    std::vector<unsigned char> bytes(capacity + 1, 0xA5);  /* one byte of guard */
    unsigned long type = 7;
    size_t size = 12345;
    int kind = X10ReadKept(text.c_str(), &type, bytes.data(), capacity, &size);
    FUZZ_CHECK(bytes[capacity] == 0xA5);
    if (kind == X10_KEPT_WAS_ABSENT) {
        FUZZ_CHECK(text == X10_KEPT_ABSENT);
        return;
    }
    if (kind == X10_KEPT_INVALID) {
        FUZZ_CHECK(type == 7 && size == 12345);
        return;
    }
    FUZZ_CHECK(kind == X10_KEPT_VALUE);
    FUZZ_CHECK(size <= capacity && type <= 0xFFFFFFFFul);
    FUZZ_CHECK(text.size() == text.find(':') + 1 + 2 * size);
    /* Written again it reads the same. */
    size_t out_size = 12 + 2 * size;
    std::vector<char> out(out_size);
    int length = X10KeptText(type, bytes.data(), size, out.data(), out_size);
    FUZZ_CHECK(length > 0 && (size_t)length < out_size && (size_t)length == strlen(out.data()));
    std::vector<unsigned char> again(capacity + 1);
    unsigned long type2 = 0;
    size_t size2 = 0;
    FUZZ_CHECK(X10ReadKept(out.data(), &type2, again.data(), capacity, &size2) == X10_KEPT_VALUE);
    FUZZ_CHECK(type2 == type && size2 == size && memcmp(again.data(), bytes.data(), size) == 0);
}

void CheckWrittenValue(unsigned long type, const uint8_t *bytes, size_t size, size_t out_size)
{
    std::vector<char> out(out_size + 1, '#');
    int length = X10KeptText(type, bytes, size, out.data(), out_size);
    FUZZ_CHECK(out[out_size] == '#');
    if (length == 0) {
        FUZZ_CHECK(out_size == 0 || out[0] == 0);
        char whole[32];
        FUZZ_CHECK(out_size < (size_t)snprintf(whole, sizeof whole, "%lu:", type) + 2 * size + 1);
        return;
    }
    FUZZ_CHECK((size_t)length < out_size && (size_t)length == strlen(out.data()));
    std::vector<unsigned char> back(size + 1);
    unsigned long type2 = 0;
    size_t size2 = 0;
    FUZZ_CHECK(X10ReadKept(out.data(), &type2, back.data(), size, &size2) == X10_KEPT_VALUE);
    FUZZ_CHECK(type2 == type && size2 == size && memcmp(back.data(), bytes, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    size_t capacity = in.byte() % 40;
    size_t out_size = in.byte();
    unsigned long type = in.word() % 12;
    std::string text((const char *)in.data, in.size);

    CheckKeptText(text.c_str(), capacity);
    CheckWrittenValue(type, in.data, in.size < 64 ? in.size : 64, out_size);

    /* Slot texts as stored: any text of up to LIRC_KEY_TEXT_SIZE - 1, one
     * per LF, for the names the Remote page shows. */
    static char slots[16][LIRC_KEY_TEXT_SIZE];
    memset(slots, 0, sizeof slots);
    int count = 0;
    size_t start = 0;
    while (count < 16 && start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string slot = text.substr(start, end - start).c_str();
        if (slot.size() >= LIRC_KEY_TEXT_SIZE)
            slot.resize(LIRC_KEY_TEXT_SIZE - 1);
        memcpy(slots[count++], slot.c_str(), slot.size() + 1);
        start = end + 1;
    }
    for (int code = 0; code < count; ++code) {
        size_t name_size = 1 + (out_size + (size_t)code) % 64;
        std::vector<char> name(name_size + 1, '#');
        LircShownName(slots, count, code, name.data(), (int)name_size);
        FUZZ_CHECK(name[name_size] == '#');
        size_t length = strnlen(name.data(), name_size);
        FUZZ_CHECK(length < name_size);
        FUZZ_CHECK(slots[code][0] != 0 || length == 0);
        FUZZ_CHECK(strncmp(name.data(), slots[code], length < strcspn(slots[code], " ") ? length : strcspn(slots[code], " ")) == 0);
    }

    /* Display settings as numbers of any value (DisplayBaud, DisplayPort,
     * DisplayWidth, DisplayLines). */
    for (size_t i = 0; i + 4 <= text.size() && i < 64; i += 4) {
        int setting;
        memcpy(&setting, text.data() + i, sizeof setting);
        int row = ModuleBaudRow(setting);
        FUZZ_CHECK(row >= 0 && row < MODULE_BAUD_RATE_COUNT);
        unsigned baud = ModuleBaudRate(setting);
        FUZZ_CHECK(baud == ModuleBaudRates[row]);
        FUZZ_CHECK(baud == (unsigned)setting || baud == MODULE_DEFAULT_BAUD);
        unsigned base = LcdPortBaseFor(setting);
        FUZZ_CHECK(base == 0 || ((setting >= 1 && setting <= 3) && base >= 0x100 && base <= 0x3FF));
        LcdText geometry;
        LcdTextSetGeometry(&geometry, setting, setting >> 8);
        FUZZ_CHECK(geometry.width_index >= 0 && geometry.width_index <= 2);
        FUZZ_CHECK(geometry.lines_index >= 0 && geometry.lines_index <= 2);
        FUZZ_CHECK(geometry.width >= 16 && geometry.width <= LCD_MAX_WIDTH);
        FUZZ_CHECK(geometry.lines >= 1 && geometry.lines <= LCD_MAX_LINES);
    }
    return 0;
}
