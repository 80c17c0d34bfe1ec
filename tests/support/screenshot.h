/* Pictures of windows as the (virtual) screen shows them, saved as PNG files
 * in the test artifact folder for people to look at. Nothing compares them. */
#ifndef MIRABEAM_TEST_SCREENSHOT_H
#define MIRABEAM_TEST_SCREENSHOT_H

#include <windows.h>
#include <string>
#include <vector>

/* 8-bit RGB PNG (uncompressed deflate blocks) of width x height pixels,
 * rgb holding the rows top to bottom. */
std::string EncodePng(int width, int height, const std::vector<unsigned char> &rgb);

/* Windows path of name in $MIRABEAM_ARTIFACT_DIR, or "" when it is not set. */
std::string ArtifactPath(const char *name);

/* Captures the window's rectangle as the screen shows it, once its program
 * has painted it anew and two captures in a row agree, and writes it to
 * ArtifactPath(name): by the X server's picture when ImageMagick's import is
 * there, else through GDI. False when nothing could be written, when the
 * window never stood still, or when the picture is mostly white (a page not
 * painted yet). Links with gdi32. */
bool SaveWindowPng(HWND window, const char *name);

/* Captures rectangle r of the screen as it is, every window on it where it
 * stands (nothing is moved, raised or repainted), once two captures in a
 * row agree, and writes it to ArtifactPath(name): for pictures of windows
 * over others, such as the on-screen display over a player. */
bool SaveScreenPng(const RECT &r, const char *name);

#endif
