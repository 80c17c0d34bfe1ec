/* A stand-in serial character module at the far end of the cable: decodes
 * the Matrix Orbital command set the way such a module does, into a 4 x 40
 * screen with eight custom characters and a backlight, logs every command,
 * and flags every byte it cannot take (an unknown command, an argument out
 * of range, a byte that is neither a command, a custom character,
 * printable ASCII nor a ROM character 0xA0..0xFF, a character past the end
 * of a line). Needs no
 * <windows.h>: bytes in, state out. */
#ifndef MIRABEAM_TEST_MATRIX_MODULE_H
#define MIRABEAM_TEST_MATRIX_MODULE_H

#include <string>
#include <vector>

class MatrixModule {
public:
    enum { ROWS = 4, COLUMNS = 40 };

    MatrixModule() { reset(); }
    /* Power-on state: blank screen, cursor home, backlight off, auto-scroll
     * and wrap on (the modules' factory settings), nothing logged. */
    void reset();
    void feed(const unsigned char *bytes, size_t count);
    void feed(const std::vector<unsigned char> &bytes) { feed(bytes.data(), bytes.size()); }

    /* The first width characters of row (0-based); custom characters as
     * bytes 0..7. */
    std::string line(int row, int width) const;
    bool backlight() const { return backlight_; }
    bool autoscroll() const { return autoscroll_; }
    bool wrap() const { return wrap_; }
    bool cursorShown() const { return blink_ || underline_; }
    const unsigned char *glyph(int index) const { return glyphs_[index & 7]; }
    bool glyphDefined(int index) const { return glyph_defined_[index & 7]; }

    /* One entry per command, as "FE 47 05 02", or "text 'ab'" for a run of
     * characters; faults as "fault: ...". */
    const std::vector<std::string> &log() const { return log_; }
    const std::vector<std::string> &faults() const { return faults_; }
    /* Commands of one kind (the byte after 0xFE) since the last reset. */
    int count(unsigned char command) const { return counts_[command]; }
    size_t bytes() const { return bytes_; }
    /* Whole log and faults, for failure messages. */
    std::string dump() const;

private:
    void take(unsigned char byte);
    void command(const std::vector<unsigned char> &c);
    void print(unsigned char byte);
    void fault(const std::string &what);
    void endText();

    char screen_[ROWS][COLUMNS];
    unsigned char glyphs_[8][8];
    bool glyph_defined_[8];
    int row_, column_;
    bool backlight_, autoscroll_, wrap_, blink_, underline_;
    std::vector<unsigned char> pending_;  /* a command being received */
    std::string text_;                    /* characters since the last command */
    std::vector<std::string> log_, faults_;
    int counts_[256];
    size_t bytes_;
};

#endif
