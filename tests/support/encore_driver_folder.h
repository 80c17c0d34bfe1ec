/* Stand-in for the Creative "Encore" (Dxr2) driver folder: the folder named
 * by HKLM\SOFTWARE\Creative Tech\PC-DVD\Encore\Drivers "Home", with
 *   CTDVDNAV.DLL   the navigator library (its presence is what counts),
 *   DVD1.UX        the board's own microcode: bytes of its own, not the image,
 *   CTMPGHAL.DLL   a driver library of filler bytes holding one of the three
 *                  frame-rate patterns with a variant after it, or none, or
 *                  a pattern followed by unknown bytes,
 * and the driver's Croppings key with "MPEG_NTSC" and "MPEG_PAL". Every
 * byte is generated here; everything is removed with the TestInstall. */
#ifndef MIRABEAM_TEST_ENCORE_DRIVER_FOLDER_H
#define MIRABEAM_TEST_ENCORE_DRIVER_FOLDER_H

#include <string>

#include "support/installers.h"

/* The bytes after a frame-rate pattern: the three variants, and others. */
#define LIBRARY_FOLLOWS_DISC std::string("\x74\x07", 2)
#define LIBRARY_60HZ std::string("\xEB\x07", 2)
#define LIBRARY_50HZ std::string("\xEB\x11", 2)
#define LIBRARY_UNKNOWN std::string("\x75\x09", 2)

/* A library image: lead filler bytes, pattern 0..2 (-1: none), then after,
 * then trail filler bytes. */
std::string CreativeLibraryImage(int pattern, const std::string &after, size_t lead = 4096,
                                 size_t trail = 2048);

/* The board's own "DVD1.UX" of this fixture. */
std::string BoardMicrocode();

/* The embedded image's marks. */
enum { TEST_MICROCODE_SIZE = 141378, TEST_MICROCODE_VERSION_OFFSET = 832 };
bool LooksLikeMicrocodeImage(const std::string &bytes);
/* The tests' made-up image, byte for byte as the build makes it (the image
 * of the tests' programs when no real one is built in). */
std::string TestMicrocodeImage();

class EncoreDriverFolder {
public:
    /* Installs the folder at path with every file and the Croppings key. */
    EncoreDriverFolder(TestInstall &install, const std::string &path,
                       const std::string &library = CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
    std::string file(const char *name) const { return path_ + "\\" + name; }
    const std::string &path() const { return path_; }
    /* Contents of a file of the folder; *exists says whether it is there. */
    std::string read(const char *name, bool *exists = 0) const;
    void write(const char *name, const std::string &bytes);
    void remove(const char *name);
    /* Croppings values. */
    void setCroppings(const std::string &ntsc, const std::string &pal);
    std::string cropping(const char *name) const;
    void removeCroppings();

private:
    TestInstall &install_;
    std::string path_;
};

#define TEST_CROPPINGS_KEY \
    "SOFTWARE\\Creative Tech\\PC-DVD\\Encore\\Drivers\\Video Config\\Configuration\\Croppings"

#endif
