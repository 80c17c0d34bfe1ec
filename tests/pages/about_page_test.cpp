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
        {"STATIC", 20, 188, 64, 16, "Homepage:", WS_CHILD | WS_VISIBLE},
        {"HYPERLINK", 84, 188, 160, 16, MIRABEAM_HOMEPAGE, WS_CHILD | WS_VISIBLE},
        {"HYPERLINK", 84, 204, 80, 16, "Documentation", WS_CHILD | WS_VISIBLE},
        {"STATIC", 240, 28, 0, 0, "ICON", WS_CHILD | WS_VISIBLE | SS_ICON},
        {"STATIC", 20, 30, 210, 52,
         "Mirabeam turns infrared remotes, joysticks and the keyboard into remote controls for DVD "
         "and media players, and shows their status on an LCD.", WS_CHILD | WS_VISIBLE},
        {"STATIC", 20, 88, 260, 16, "Version " MIRABEAM_VERSION, WS_CHILD | WS_VISIBLE},
        {"STATIC", 20, 108, 260, 16, MIRABEAM_COPYRIGHT, WS_CHILD | WS_VISIBLE},
        {"STATIC", 20, 128, 260, 32,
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
    EXPECT_EQ("Homepage:", WindowText(rows[1]));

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
