#include "support/lcd_standin/lcd_board_view.h"

#include "support/harness.h"

LcdBoardView::LcdBoardView() : configure_(0), snapshot_(0)
{
    library_ = LoadLibraryA((SupportDir() + "\\inpout32.dll").c_str());
    if (!library_)
        return;
    configure_ = (LcdStandInConfigureProc)GetProcAddress(library_, "LcdStandInConfigure");
    snapshot_ = (LcdStandInSnapshotProc)GetProcAddress(library_, "LcdStandInSnapshot");
    // The section may already be in use by another process, so its displays are reset here; create
    // the view before the program starts to drive them.
    if (configure_)
        for (int lpt = 1; lpt <= LCD_BOARD_PORTS; ++lpt)
            configure_(lpt, 2, 16, 1);
}

LcdBoardView::~LcdBoardView()
{
    if (library_)
        FreeLibrary(library_);
}

void LcdBoardView::configure(int lpt, int lines, int width, bool reads_back)
{
    if (configure_)
        configure_(lpt, lines, width, reads_back ? 1 : 0);
}

LcdBoard LcdBoardView::board() const
{
    LcdBoard b;
    // With no snapshot the width stays 0, so line() returns an empty string.
    ZeroMemory(&b, sizeof b);
    if (snapshot_)
        snapshot_(&b);
    return b;
}

std::string LcdBoardView::line(int lpt, int line) const
{
    Hd44780 lcd = display(lpt);
    char text[64];
    int n = Hd44780LineText(&lcd, line, text, sizeof text);
    return std::string(text, (size_t)n);
}

bool InstallLcdStandIn(const std::string &folder)
{
    // FALSE lets the copy replace an existing file.
    return CopyFileA((SupportDir() + "\\inpout32.dll").c_str(), (folder + "\\inpout32.dll").c_str(),
                     FALSE) != 0;
}
