/* The microcode image in the built programs: mirabeam.exe (what run.sh
 * starts and what a release is made from) carries no "BIN" resource unless
 * the build was given a real image, and never the tests' made-up one; the
 * tests' variant of the program carries an image. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "support/encore_driver_folder.h"
#include "support/harness.h"

namespace {

const char kTestMark[] = "Mirabeam test microcode image";

struct ProgramResources {
    explicit ProgramResources(const std::string &path)
        : module(LoadLibraryExA(path.c_str(), 0, LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~ProgramResources()
    {
        if (module)
            FreeLibrary(module);
    }
    bool has(const char *name) const { return FindResourceA(module, name, (LPCSTR)RT_RCDATA) != 0; }
    std::string bytes(const char *name) const
    {
        HRSRC found = FindResourceA(module, name, (LPCSTR)RT_RCDATA);
        if (!found)
            return "";
        const char *data = (const char *)LockResource(LoadResource(module, found));
        return data ? std::string(data, SizeofResource(module, found)) : "";
    }
    HMODULE module;
};

TEST(MicrocodeResource, BuiltProgramHasNoMadeUpImage)
{
    ProgramResources program(BuiltProgramPath());
    ASSERT_NE(nullptr, program.module) << BuiltProgramPath();
    ASSERT_TRUE(program.has("HTM")) << "the resources are read";
#if MIRABEAM_REAL_MICROCODE
    std::string image = program.bytes("BIN");
    EXPECT_TRUE(LooksLikeMicrocodeImage(image)) << "the real image given to the build";
    EXPECT_NE(0, image.compare(0, sizeof kTestMark - 1, kTestMark));
#else
    EXPECT_FALSE(program.has("BIN")) << "a build without -DMIRABEAM_MICROCODE has no image";
#endif
}

TEST(MicrocodeResource, TestVariantCarriesAnImage)
{
    ProgramResources program(TestImageProgramPath());
    ASSERT_NE(nullptr, program.module) << TestImageProgramPath();
    EXPECT_TRUE(LooksLikeMicrocodeImage(program.bytes("BIN")));
}

}  // namespace
