/* The toolkit's shared objects and the registration of its window classes. */
#include <windows.h>
#include <string.h>

#include "ui/page.h"

// RegisterToolkitClasses creates these three and ReleaseToolkitObjects destroys them. Windows only
// borrow them, so they must last until the last window using them is gone.
HFONT dialogFont;
HFONT linkFont;
HCURSOR handCursor;

static int RegisterToolkitClass(HINSTANCE instance, const char *name, WNDPROC proc,
                                HCURSOR cursor, HICON icon)
{
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.style = 0;
    wc.lpfnWndProc = proc;
    wc.cbClsExtra = 0;
    // Room for slot 0, a single LONG: a link's target, a page's procedure or a sheet's page index.
    // Pointers kept there must be 32 bits wide.
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = 0;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

/* Height 8 means the 8-point bitmap face where "MS Sans Serif" is one (a
 * 13-pixel cell at 96 dpi); where the name maps to a scalable face it would
 * give an 8-pixel cell, so the same 8 points are asked for instead. */
static LONG DialogFontHeight(const LOGFONTA *font)
{
    HDC screen = GetDC(0);
    if (!screen)
        return font->lfHeight;
    LONG height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    HFONT probe = CreateFontIndirectA(font);
    if (probe) {
        HGDIOBJ old = SelectObject(screen, probe);
        TEXTMETRICA metrics;
        /* TMPF_VECTOR set means an outline face, clear a bitmap one. */
        if (GetTextMetricsA(screen, &metrics) &&
            !(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)))
            height = font->lfHeight;
        SelectObject(screen, old);
        DeleteObject(probe);
    }
    ReleaseDC(0, screen);
    return height;
}

int RegisterToolkitClasses(HINSTANCE instance, HICON icon)
{
    LOGFONTA font;
    memset(&font, 0, sizeof font);
    font.lfHeight = 8;
    font.lfWidth = 0;
    font.lfEscapement = 0;
    font.lfOrientation = 0;
    font.lfWeight = 400;
    font.lfItalic = 0;
    font.lfUnderline = 0;
    font.lfStrikeOut = 0;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    strcpy(font.lfFaceName, "MS Sans Serif");
    font.lfHeight = DialogFontHeight(&font);
    dialogFont = CreateFontIndirectA(&font);
    font.lfUnderline = 1;
    linkFont = CreateFontIndirectA(&font);

    handCursor = CreateHandCursor(instance);

    HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
    if (!RegisterToolkitClass(instance, "HYPERLINK", HyperlinkProc, handCursor, 0))
        return 0;
    if (!RegisterToolkitClass(instance, "BUTTONGROUP", ButtonGroupProc, arrow, 0))
        return 0;
    if (!RegisterToolkitClass(instance, "TABSHEET", TabSheetProc, arrow, 0))
        return 0;
    if (!RegisterToolkitClass(instance, "DIALOG", PageWindowProc, arrow,
                              icon ? icon : LoadIconA(0, IDI_APPLICATION)))
        return 0;
    return 1;
}

// Zeroing each handle after freeing it lets a second call do nothing.
void ReleaseToolkitObjects(void)
{
    if (dialogFont) {
        DeleteObject(dialogFont);
        dialogFont = 0;
    }
    if (linkFont) {
        DeleteObject(linkFont);
        linkFont = 0;
    }
    if (handCursor) {
        DestroyCursor(handCursor);
        handCursor = 0;
    }
}
