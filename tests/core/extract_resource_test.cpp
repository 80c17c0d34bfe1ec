/*
 * Writes the embedded BIN resource to a scratch folder and checks when the extraction reports
 * success. The resource bytes, read directly through the Windows resource calls, are the reference
 * for what lands on disk. One target path is then reused with other contents and sharing modes, so
 * the steps build on the file the earlier ones left.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "core/settings.h"
#include "support/harness.h"

static std::string ResourceBytes(const char *name)
{
    // Module 0 is the running executable, so the resource must be linked into the test program
    // itself.
    HRSRC found = FindResourceA(0, name, (LPCSTR)RT_RCDATA);
    if (!found)
        return "";
    const char *bytes = (const char *)LockResource(LoadResource(0, found));
    // The length is passed because binary data may hold zero bytes, where a plain C string would
    // end.
    return std::string(bytes, SizeofResource(0, found));
}

TEST(ExtractResource, WritesTheBytesAndAcceptsOnlyAnIdenticalLockedCopy)
{
    ScratchDir dir;
    std::string path = dir.file("MICRO.BIN");
    std::string bin = ResourceBytes("BIN");
    ASSERT_EQ(141378u, bin.size());
    EXPECT_EQ("30Sep98/16312.21CUBE", bin.substr(832, 20));

    ASSERT_EQ(1, ExtractResource("BIN", path.c_str()));
    EXPECT_EQ(bin, dir.read("MICRO.BIN"));

    /* Held open without write sharing, as a mapped DLL is: it cannot be
     * replaced, but it is identical. */
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(1, ExtractResource("BIN", path.c_str()));
    CloseHandle(held);

    /* An identical copy that another handle holds open for writing cannot
     * be opened with read sharing only: it is not accepted. */
    held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, ExtractResource("BIN", path.c_str())) << "a copy held open for writing fails";
    CloseHandle(held);
    EXPECT_EQ(bin, dir.read("MICRO.BIN"));

    std::string changed = bin;
    // One flipped bit at an unchanged size: only comparing the contents can tell this copy apart.
    changed[70000] ^= 1;
    dir.write("MICRO.BIN", changed);
    held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
    EXPECT_EQ(0, ExtractResource("BIN", path.c_str())) << "a different locked copy fails";
    CloseHandle(held);

    // These 100 bytes match the resource's beginning, so only the length differs.
    dir.write("MICRO.BIN", bin.substr(0, 100));
    held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
    EXPECT_EQ(0, ExtractResource("BIN", path.c_str())) << "a shorter locked copy fails";
    CloseHandle(held);

    EXPECT_EQ(0, ExtractResource("NOSUCHRESOURCE", dir.file("X").c_str()));
}
