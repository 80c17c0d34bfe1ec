/* The About page built in-process: version, home page link from the build
 * setting, the icon, and "Documentation" extracting the embedded manual. */
#include <gtest/gtest.h>
#include <string.h>

#include "support/harness.h"
#include "support/product_window.h"
#include "tests/pages/page_host.h"
#include "tests/pages/pages_files.h"
#include "ui/settings_pages.h"

namespace {

/* The HYPERLINK children of the page, by the text they show. */
HWND FindLink(HWND page, const std::string &text)
{
    for (HWND child : Children(page))
        if (_stricmp(ClassName(child).c_str(), "HYPERLINK") == 0 &&
            WindowText(GetDlgItem(child, 1)) == text)
            return child;
    return 0;
}

}  // namespace

TEST(AboutPage, ControlsAsTabled)
{
    PageHost host;
    HWND page = host.show(&AboutPage);
    ASSERT_NE(nullptr, page);
    const std::vector<CreatedChild> &made = host.created();
    ASSERT_EQ(9u, made.size());
    struct {
        const char *window_class;
        int x, y, width, height;
        const char *text;
        DWORD style;
    } layout[] = {
        {"BUTTON", 10, 10, 280, 220, "Mirabeam V1.73", WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
        {"STATIC", 20, 188, 64, 16, "&Homepage:", WS_CHILD | WS_VISIBLE},
        {"HYPERLINK", 84, 188, 160, 16, MIRABEAM_HOMEPAGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {"HYPERLINK", 84, 204, 80, 16, "Documentation", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {"STATIC", 240, 28, 0, 0, "ICON", WS_CHILD | WS_VISIBLE | SS_ICON},
        {"STATIC", 20, 102, 260, 84,
         "Serial IR receivers, IRMan, joysticks, X10, Animax and Fast Media remotes, lircd, WinLIRC, "
         "the keyboard and a phone paired by a code on the TV control nine players, which Mirabeam "
         "starts and stops. It has an on-screen display and a character LCD, serves keys to LIRC "
         "clients and sets decoder boards' TV output.", WS_CHILD | WS_VISIBLE},
        {"STATIC", 20, 30, 210, 16, "Version " MIRABEAM_VERSION, WS_CHILD | WS_VISIBLE},
        {"STATIC", 20, 46, 210, 28, MIRABEAM_COPYRIGHT, WS_CHILD | WS_VISIBLE},
        {"STATIC", 20, 74, 260, 28,
         "Free software: use, copy and change it under the terms in license.txt.", WS_CHILD | WS_VISIBLE},
    };
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(layout[i].window_class, made[i].window_class);
        EXPECT_EQ(0, made[i].id);
        EXPECT_EQ(layout[i].x, made[i].x);
        EXPECT_EQ(layout[i].y, made[i].y);
        EXPECT_EQ(layout[i].width, made[i].width);
        EXPECT_EQ(layout[i].height, made[i].height);
        EXPECT_EQ(layout[i].text, made[i].text);
        EXPECT_EQ(layout[i].style, made[i].style);
    }
    std::vector<HWND> rows = Children(page);
    ASSERT_EQ(9u, rows.size());
    EXPECT_EQ("Mirabeam V1.73", WindowText(rows[0]));
    EXPECT_EQ("&Homepage:", WindowText(rows[1]));

    /* The home page link shows and opens the address of the build setting. */
    HWND home = FindLink(page, MIRABEAM_HOMEPAGE);
    ASSERT_EQ(rows[2], home) << "the link shows " << MIRABEAM_HOMEPAGE;
    const char *target = (const char *)GetWindowLongA(home, 0);
    ASSERT_NE(nullptr, target);
    EXPECT_STREQ(MIRABEAM_HOMEPAGE, target);

    /* "Documentation" has no target: a click goes to the page. */
    HWND docs = FindLink(page, "Documentation");
    ASSERT_EQ(rows[3], docs);
    EXPECT_EQ(0, GetWindowLongA(docs, 0));

    /* The program icon, at its own size. */
    EXPECT_NE(0, SendMessageA(rows[4], STM_GETICON, 0, 0));
    RECT icon = ChildRect(rows[4]);
    EXPECT_GT(icon.right - icon.left, 0);
    EXPECT_GT(icon.bottom - icon.top, 0);
}

/* Every text shows whole in its own box at the page's font: wrapped as a
 * static control wraps it, no taller or wider than the box, and no box
 * overlaps another or leaves the group box. */
TEST(AboutPage, EveryTextFitsItsBoxAndNoBoxesOverlap)
{
    PageHost host;
    HWND page = host.show(&AboutPage);
    ASSERT_NE(nullptr, page);
    std::vector<HWND> rows = Children(page);
    ASSERT_FALSE(rows.empty());
    RECT frame = ChildRect(rows[0]);
    std::vector<RECT> boxes;
    for (size_t i = 1; i < rows.size(); ++i) {
        HWND row = rows[i];
        RECT box = ChildRect(row);
        SCOPED_TRACE("row " + std::to_string(i) + " \"" + WindowText(row) + "\"");
        EXPECT_TRUE(box.left > frame.left && box.right < frame.right && box.top > frame.top &&
                    box.bottom < frame.bottom)
            << "inside the group box";
        for (const RECT &other : boxes) {
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &box, &other)) << "overlaps an earlier row";
        }
        boxes.push_back(box);
        if (_stricmp(ClassName(row).c_str(), "STATIC") != 0 || (GetWindowLongA(row, GWL_STYLE) & SS_ICON))
            continue;
        std::string text = WindowText(row);
        HDC dc = GetDC(row);
        HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(row, WM_GETFONT, 0, 0));
        RECT need = {0, 0, box.right - box.left, 0};
        DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(row, dc);
        EXPECT_LE(need.right, box.right - box.left) << "a word wider than the box";
        EXPECT_LE(need.bottom, box.bottom - box.top) << "needs " << need.bottom << " pixels";
    }
}

TEST(AboutPage, DocumentationExtractsTheManual)
{
    std::string manual = TempManualPath();
    DeleteFileA(manual.c_str());
    bool found = false;
    std::string source = ReadWholeFile(SourceManualPath(), &found);
    ASSERT_TRUE(found) << SourceManualPath();

    PageHost host;
    HWND page = host.show(&AboutPage);
    HWND docs = FindLink(page, "Documentation");
    ASSERT_NE(nullptr, docs);
    /* A press on the link, as the user makes it. Where this prefix has no
     * program for .htm files, the only box says that nothing opens it. */
    std::vector<std::string> texts;
    {
        BoxAnswerer boxes(IDOK);
        SendMessageA(docs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PumpMessages();
        texts = boxes.texts();
    }
    for (const std::string &text : texts)
        EXPECT_EQ("Nothing on this computer can open " + manual +
                      ".\n\nOpen it with a web browser.",
                  text);

    std::string extracted = ReadWholeFile(manual, &found);
    ASSERT_TRUE(found) << manual;
    EXPECT_TRUE(extracted == source) << "the extracted manual equals resources/manual.htm ("
                                     << extracted.size() << " against " << source.size()
                                     << " bytes)";
    DeleteFileA(manual.c_str());
}
