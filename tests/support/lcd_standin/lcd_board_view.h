/* The test's side of the inpout32.dll stand-in: loads the library from the
 * support folder and reads (or resets) the displays that the program's copy
 * drives, and installs the library beside a program. */
#ifndef MIRABEAM_TEST_LCD_BOARD_VIEW_H
#define MIRABEAM_TEST_LCD_BOARD_VIEW_H

#include <windows.h>
#include <string>

#include "support/lcd_standin/lcd_board.h"

class LcdBoardView {
public:
    LcdBoardView();
    ~LcdBoardView();
    bool loaded() const { return snapshot_ != 0; }
    /* Resets display lpt (1..3) to its power-on state with this panel. */
    void configure(int lpt, int lines, int width, bool reads_back = true);
    LcdBoard board() const;
    const Hd44780 display(int lpt) const { return board().display[lpt - 1]; }
    /* Text of one line (custom characters as bytes 0..7). */
    std::string line(int lpt, int line) const;

private:
    HMODULE library_;
    LcdStandInConfigureProc configure_;
    LcdStandInSnapshotProc snapshot_;
};

/* Copies the stand-in library into folder as inpout32.dll. */
bool InstallLcdStandIn(const std::string &folder);

#endif
