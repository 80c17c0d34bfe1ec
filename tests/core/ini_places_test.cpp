/* Where the uninstall looks for settings: a profile's application-data
 * folder named as the running user's is below its profile, and each place
 * is looked at once. */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "core/ini_places.h"

namespace {

struct BelowCase {
    const char *folder, *path;
    int found;
    const char *rest;
};

const BelowCase kBelow[] = {
    {"C:\\users\\root", "C:\\users\\root\\AppData\\Roaming", 1, "AppData\\Roaming"},
    {"C:\\USERS\\Root\\", "c:\\users\\root\\Application Data", 1, "Application Data"},
    {"C:\\users\\root", "C:\\users\\rootless\\AppData", 0, ""},
    {"C:\\users\\root", "C:\\users\\root", 0, ""},
    {"C:\\users\\root", "C:\\users\\root\\", 0, ""},
    {"C:\\users\\root", "C:\\users\\root\\\\x", 0, ""},
    {"", "C:\\x", 0, ""},
    {"D:\\p", "C:\\p\\x", 0, ""},
};

TEST(IniPlaces, PathBelowFolder)
{
    for (const BelowCase &c : kBelow) {
        char out[64] = "#";
        EXPECT_EQ(c.found, PathBelowFolder(c.folder, c.path, out, sizeof out)) << c.path;
        EXPECT_STREQ(c.rest, out) << c.path;
    }
    char small[8] = "#";
    EXPECT_EQ(0, PathBelowFolder("C:\\u", "C:\\u\\Application Data", small, sizeof small));
    EXPECT_STREQ("", small) << "a rest that does not fit";
    EXPECT_EQ(1, PathBelowFolder("C:\\u", "C:\\u\\1234567", small, sizeof small));
    EXPECT_STREQ("1234567", small) << "exactly fits";
}

TEST(IniPlaces, ProfileIniPathJoinsPartsWithinItsBuffer)
{
    char out[INI_PLACE_PATH_SIZE];
    ASSERT_EQ(1, ProfileIniPath("C:\\Documents and Settings\\ann\\", INI_PLACE_OLD_APPDATA,
                                "mirabeam.INI", out, sizeof out));
    EXPECT_STREQ("C:\\Documents and Settings\\ann\\Application Data\\Mirabeam\\mirabeam.INI", out);
    EXPECT_EQ(0, ProfileIniPath("", "AppData", "m.INI", out, sizeof out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(0, ProfileIniPath("C:\\p", "\\AppData", "m.INI", out, sizeof out)) << "a rooted part";
    const std::string exact = "C:\\p\\a\\Mirabeam\\m.INI";
    for (size_t size = 0; size <= exact.size() + 1; ++size) {
        char buffer[64];
        memset(buffer, '#', sizeof buffer);
        int fits = ProfileIniPath("C:\\p", "a", "m.INI", buffer, size);
        EXPECT_EQ(size == exact.size() + 1, fits == 1) << size;
        if (size)
            EXPECT_EQ(fits ? exact : std::string(), std::string(buffer)) << size;
        EXPECT_EQ('#', buffer[size < sizeof buffer ? size : sizeof buffer - 1]) << "nothing past " << size;
    }
}

TEST(IniPlaces, EachPlaceOnceAndThoseThatDoNotFitCounted)
{
    static IniPlaces places;
    memset(&places, 0, sizeof places);
    EXPECT_EQ(1, AddIniPlace(&places, "C:\\a\\M.INI"));
    EXPECT_EQ(0, AddIniPlace(&places, "c:\\A\\m.ini"));
    EXPECT_EQ(-1, AddIniPlace(&places, ""));
    EXPECT_EQ(-1, AddIniPlace(&places, std::string(INI_PLACE_PATH_SIZE, 'x').c_str()));
    EXPECT_EQ(1, AddIniPlace(&places, std::string(INI_PLACE_PATH_SIZE - 1, 'x').c_str()));
    EXPECT_EQ(2, places.count);
    EXPECT_EQ(2, places.missed);
    for (int i = places.count; i < INI_PLACES_MAX; ++i)
        EXPECT_EQ(1, AddIniPlace(&places, ("C:\\p" + std::to_string(i)).c_str()));
    EXPECT_EQ(0, AddIniPlace(&places, "C:\\A\\M.INI")) << "held: no place missed";
    EXPECT_EQ(-1, AddIniPlace(&places, "C:\\one more"));
    EXPECT_EQ(INI_PLACES_MAX, places.count);
    EXPECT_EQ(3, places.missed);
    EXPECT_STREQ("C:\\a\\M.INI", places.paths[0]);
}

}  // namespace
