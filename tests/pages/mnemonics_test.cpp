/* Alt with a label's underlined letter: the letters each tab's page gives
 * its labels, none used twice on a page nor by the main window's own. */
#include <gtest/gtest.h>
#include <ctype.h>
#include <string>

#include "app/main_window.h"
#include "core/settings.h"
#include "decoders/center_video_page.h"
#include "decoders/decoder_table.h"
#include "decoders/video_pages.h"
#include "display/display.h"
#include "keys/remote_page.h"
#include "ui/settings_pages.h"
#include "webremote/phone_page.h"

namespace {

bool IsClass(const ControlEntry &row, const char *name)
{
    return row.window_class && _stricmp(row.window_class, name) == 0;
}

/* The letter after a single "&" ("&&" is a plain "&"), or 0. */
char Mnemonic(const char *text)
{
    for (const char *c = text; c && *c; ++c)
        if (*c == '&') {
            if (c[1] != '&')
                return (char)toupper((unsigned char)c[1]);
            ++c;
        }
    return 0;
}

/* The mnemonics of a page's labels, check boxes, buttons and groups, in
 * the rows' order. */
std::string Mnemonics(const PageTable &table)
{
    std::string letters;
    for (int i = 0; i < table.count; ++i) {
        const ControlEntry &row = table.rows[i];
        if (IsClass(row, "STATIC") && (row.style & (SS_NOPREFIX | SS_ICON)))
            continue;
        if (!IsClass(row, "STATIC") && !IsClass(row, "BUTTON") && !IsClass(row, "BUTTONGROUP"))
            continue;
        if (char c = Mnemonic(row.text))
            letters += c;
        if (IsClass(row, "BUTTONGROUP") && row.extra)
            for (const char *const *item = (const char *const *)row.extra; *item; ++item)
                if (char c = Mnemonic(*item))
                    letters += c;
    }
    return letters;
}

const struct {
    const char *name;
    PageTable *table;
    const char *letters; /* in the rows' order */
    int rgb;             /* the encoder page with its RGB group */
} pages[] = {
    {"Program", &ProgramPage, "SMEYRTC"},
    {"Remote", &RemotePage, "KARPVSEOW"},
    {"Display", &DisplayPage, "PWIBSOT"},
    {"Phone", &PhonePage, "SPAOF"},
    {"About", &AboutPage, "H"},
    {"Video (encoder)", &EncoderVideoPage, "FTCSAR"},
    {"Video (encoder, RGB)", &EncoderVideoPage, "FTCSARG", 1},
    {"Video (TV mode, 3)", &TvModePage3, "M"},
    {"Video (TV mode, 4)", &TvModePage4, "M"},
    {"Video (centre)", &CenterVideoPage, "FC"},
    {"Video (none)", &NoFeaturesPage, ""},
};

}  // namespace

TEST(Mnemonics, EveryTabsLettersAndNoClash)
{
    std::string main_letters = Mnemonics(MainPage);
    ASSERT_EQ("DL", main_letters);
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        unsigned char kind = VideoPageKind;
        int rgb = RgbPresent;
        VideoPageKind = VIDEO_PAGE_TV_ENCODER;
        RgbPresent = page.rgb;
        VideoPageTable();
        std::string letters = Mnemonics(*page.table);
        VideoPageKind = kind;
        RgbPresent = rgb;
        VideoPageTable();
        EXPECT_EQ(page.letters, letters);
        for (size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(std::string::npos, main_letters.find(letters[i]))
                << letters[i] << " is the main window's";
            EXPECT_EQ(std::string::npos, letters.find(letters[i], i + 1))
                << letters[i] << " twice on the page";
        }
    }
}
