/*
 * Turns a stream of received bytes into the state of a character display and a readable log.
 * feed() hands the bytes one by one to take(), which gathers commands in pending_ and passes other
 * bytes to print(); a complete command goes on to command(). Printed characters collect in text_
 * until endText() moves them to the log, before a command, a fault or the end of a feed, so the
 * log keeps the order of arrival.
 */
#include "support/matrix_module.h"

#include <stdio.h>
#include <string.h>

void MatrixModule::reset()
{
    memset(screen_, ' ', sizeof screen_);
    memset(glyphs_, 0, sizeof glyphs_);
    memset(glyph_defined_, 0, sizeof glyph_defined_);
    row_ = column_ = 0;
    backlight_ = false;
    autoscroll_ = wrap_ = true;
    blink_ = underline_ = true;
    pending_.clear();
    text_.clear();
    log_.clear();
    faults_.clear();
    memset(counts_, 0, sizeof counts_);
    bytes_ = 0;
}

/* Bytes that follow the command byte. -1: not a command of the set. */
static int ArgumentCount(unsigned char command)
{
    switch (command) {
    case 0x58: case 0x48: case 0x46: case 0x52: case 0x44: case 0x54: case 0x4B:
        return 0;
    case 0x42:
        return 1;
    case 0x47:
        return 2;
    case 0x4E:
        return 9;
    default:
        return -1;
    }
}

void MatrixModule::feed(const unsigned char *bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        take(bytes[i]);
    // Text sent in two feeds makes two log entries, while a command cut off here stays in pending_
    // and goes on with the next feed.
    endText();
}

void MatrixModule::take(unsigned char byte)
{
    ++bytes_;
    if (!pending_.empty()) {
        pending_.push_back(byte);
        // At size 2 the byte just added is the command byte. An unknown one drops both bytes, and
        // what follows is read as text.
        if (pending_.size() == 2 && ArgumentCount(byte) < 0) {
            char what[48];
            snprintf(what, sizeof what, "unknown command FE %02X", byte);
            fault(what);
            pending_.clear();
            return;
        }
        // The 2 stands for 0xFE and the command byte: 0x47 is complete at 2 + 2 = 4 bytes, 0x58
        // already at 2.
        if (pending_.size() >= 2 && (int)pending_.size() == 2 + ArgumentCount(pending_[1])) {
            std::vector<unsigned char> c;
            c.swap(pending_);
            command(c);
        }
        return;
    }
    if (byte == 0xFE) {
        endText();
        pending_.push_back(byte);
        return;
    }
    print(byte);
}

void MatrixModule::endText()
{
    if (text_.empty())
        return;
    log_.push_back("text '" + text_ + "'");
    text_.clear();
}

void MatrixModule::fault(const std::string &what)
{
    endText();
    faults_.push_back(what);
    log_.push_back("fault: " + what);
}

void MatrixModule::print(unsigned char byte)
{
    /* Text: printable ASCII and the ROM's upper half (0xA0..0xFF; 0xFE
     * starts a command and never gets here). */
    if (byte > 7 && (byte < 0x20 || (byte > 0x7E && byte < 0xA0))) {
        char what[48];
        snprintf(what, sizeof what, "byte %02X is neither text nor a command", byte);
        fault(what);
        return;
    }
    if (byte <= 7 && !glyph_defined_[byte]) {
        char what[48];
        snprintf(what, sizeof what, "custom character %d was never defined", byte);
        // No return here: the undefined character still goes on the screen and moves the cursor.
        fault(what);
    }
    // Filling the last cell leaves column_ at 40, so this check keeps the next write inside the
    // row.
    if (column_ >= COLUMNS) {
        fault("character past the end of the line (wrap off)");
        return;
    }
    screen_[row_][column_++] = (char)byte;
    text_ += byte >= 0x20 ? (char)byte : '#';
}

void MatrixModule::command(const std::vector<unsigned char> &c)
{
    std::string entry;
    for (size_t i = 0; i < c.size(); ++i) {
        char hex[4];
        snprintf(hex, sizeof hex, i ? " %02X" : "%02X", c[i]);
        entry += hex;
    }
    log_.push_back(entry);
    // Counted before the arguments are checked, so a command that ends in a fault counts too.
    ++counts_[c[1]];
    switch (c[1]) {
    case 0x58:
        memset(screen_, ' ', sizeof screen_);
        row_ = column_ = 0;
        break;
    case 0x48:
        row_ = column_ = 0;
        break;
    case 0x47:
        if (c[2] < 1 || c[2] > COLUMNS || c[3] < 1 || c[3] > ROWS) {
            fault("cursor outside the screen: " + entry);
            break;
        }
        // The column comes before the row and both count from 1: FE 47 05 02 gives column_ 4 and
        // row_ 1.
        column_ = c[2] - 1;
        row_ = c[3] - 1;
        break;
    case 0x4E:
        if (c[2] > 7) {
            fault("custom character number out of range: " + entry);
            break;
        }
        for (int r = 0; r < 8; ++r) {
            if (c[3 + r] > 0x1F)
                fault("custom character row with more than five pixels: " + entry);
            // A row with excess pixels is faulted but still stored, cut to its low five bits.
            glyphs_[c[2]][r] = c[3 + r] & 0x1F;
        }
        glyph_defined_[c[2]] = true;
        break;
    case 0x42:
        backlight_ = true;
        break;
    case 0x46:
        backlight_ = false;
        break;
    case 0x52:
        autoscroll_ = false;
        break;
    case 0x44:
        wrap_ = false;
        break;
    case 0x54:
        blink_ = false;
        break;
    case 0x4B:
        underline_ = false;
        break;
    }
}

std::string MatrixModule::line(int row, int width) const
{
    if (row < 0 || row >= ROWS)
        return "";
    // The rows lie end to end in screen_, so a larger width would run into the next one.
    if (width > COLUMNS)
        width = COLUMNS;
    return std::string(screen_[row], (size_t)width);
}

std::string MatrixModule::dump() const
{
    std::string all;
    for (const std::string &e : log_)
        all += "  " + e + "\n";
    return all;
}
