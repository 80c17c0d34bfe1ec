/* Animax set-up: WIN.INI and ANIRPLAY.INI lead to the startup settings
 * file; "mirabeam.AIR" is written beside it, the AUX2 key of every ".AIR"
 * file switches to it, and the Animax software is offered a restart or a
 * start. The files are compared byte for byte. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <algorithm>
#include <vector>

#include "core/settings.h"
#include "remote/animax.h"
#include "remote/remote_table.h"
#include "support/harness.h"
#include "support/product_window.h"
#include "support/class_window.h"

namespace {

// Drives the Animax set-up and clean-up against a scratch folder and compares the resulting files
// as whole texts. The fixture writes the AnIR profile entry, ANIRPLAY.INI and several settings
// files; the tests then call OpenRemote or AnimaxCleanUp and read the files back. BoxAnswerer
// answers the message boxes and keeps their texts, while a window of this process stands for the
// running software and logs its messages in playerMessages. The fixture's default.AIR and
// ExpectedOwnSettings belong together: a change to one has to be matched in the other.
std::string ReadFileText(const std::string &path)
{
    std::string out;
    // Binary mode keeps each "\r\n" as it is on disk, which the byte comparisons rely on.
    FILE *f = fopen(path.c_str(), "rb");
    // An absent file reads as "(missing)", so a test can check for absence with the same string
    // comparison as for content.
    if (!f)
        return "(missing)";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    fclose(f);
    return out;
}

void WriteFileText(const std::string &path, const std::string &text)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
}

// Longer than the 159 characters that the set-up carries over, so the cut shows in the result.
const std::string kMail(200, 'M');

std::vector<UINT> playerMessages;

LRESULT CALLBACK PlayerProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Logged before the message is handled, so a WM_CLOSE that is then ignored can still be found
    // by the tests.
    playerMessages.push_back(m);
    if (m == WM_CLOSE)
        return 0; /* the window goes away by the test's hand */
    return DefWindowProcA(w, m, wp, lp);
}

class AnimaxSetUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        animax_ = root_.path() + "\\ANIMAX";
        settings_ = animax_ + "\\SETTINGS";
        CreateDirectoryA(animax_.c_str(), 0);
        CreateDirectoryA(settings_.c_str(), 0);
        // The trailing backslash matters: the path rule replaces what follows the last one, so
        // without it ANIRPLAY.INI would be looked for one folder higher.
        WriteProfileStringA("AnIR", "Directory", (animax_ + "\\").c_str());
        WriteFileText(animax_ + "\\ANIRPLAY.INI",
                      "[General]\r\nStartupSettingsName=" + settings_ + "\\default.AIR\r\n");
        // The sections probe what is carried over into mirabeam.AIR. ActionItem4 of CD comes after
        // a missing ActionItem3 and is left out; ActionItem2 of Power comes after an empty
        // ActionItem1 and is left out too. Mail has the overlong action, and Play/Pause is also
        // one of the key sections, where the program's own action is expected in place of this
        // one.
        WriteFileText(settings_ + "\\default.AIR",
                      "[CD]\r\nActionMain=Program Open C:\\CDPLAYER.EXE\r\nDirOpen=C:\\MUSIC\r\n"
                      "ActionItem1=Play\r\nActionItem2=Stop\r\nActionItem4=Eject\r\n"
                      "[TV]\r\nActionMain=Program Open C:\\TV.EXE\r\n"
                      "[Power]\r\nActionItem1=\r\nActionItem2=Off\r\n"
                      "[Mail]\r\nActionMain=" + kMail + "\r\n"
                      "[Play/Pause]\r\nActionMain=Program Open C:\\OTHER.EXE\r\n");
        // Already has an AUX2 action, so the switch has to replace a line here, whereas
        // default.AIR has no AUX2 section and gets one appended.
        WriteFileText(settings_ + "\\other.AIR",
                      "[AUX2]\r\nActionMain=NewSettings Open OTHER.AIR\r\n[CD]\r\nREMOTEKEYS=1\r\n");
        // Has an AUX2 section but another extension, so it must stay untouched.
        WriteFileText(settings_ + "\\notes.txt", "[AUX2]\r\n");
        playerMessages.clear();
    }
    void TearDown() override
    {
        ShowPlayer(false);
        // A null key name deletes the whole AnIR section, so no entry is left for the next test.
        WriteProfileStringA("AnIR", 0, 0);
    }
    /* A window of class "TAnimaXPlayer" in this process: the software runs. */
    void ShowPlayer(bool shown) { ShowClassWindow(ANIMAX_WINDOW_CLASS, PlayerProc, &player_, shown); }
    std::string Settings(const char *name) { return ReadFileText(settings_ + "\\" + name); }
    int Open() { return OpenRemote(ANIMAX_REMOTE_TYPE, 1); }

    ProductWindow main_;
    ScratchDir root_;
    std::string animax_, settings_;
    HWND player_ = 0;
};

// The position is the key code passed to the program: "0_:@" is 0, "Play/Pause" is 13 and "Clock"
// is 26. Reordering the entries changes the expected file.
const char kKeySections[][12] = {
    "0_:@", "1_abc", "2_def", "3_ghi", "4_jkl", "5_mno", "6_pqr", "7_stu", "8_vw", "9_yz",
    "*/", "#+-", "FBWRD", "Play/Pause", "FFWRD", "Prev", "Stop", "Next", "CH+", "CH-",
    "Menu/Ok", "Mute", "Vol+", "Vol-", "C", "Keyboard", "Clock"};
const char kSwitch[] = "[AUX2]\r\nActionMain=NewSettings Open MIRABEAM.AIR NoBar  \"\"\r\n";

/* This program's path in its short form, as the key actions must hold it. */
std::string OwnShortPath()
{
    char path[MAX_PATH], short_path[MAX_PATH];
    GetModuleFileNameA(0, path, sizeof path);
    GetShortPathNameA(path, short_path, sizeof short_path);
    EXPECT_STRNE(path, short_path) << "the test needs a path whose short form differs";
    return short_path;
}

/* with_switch: the AUX2 action that the rewrite of every .AIR file adds. */
std::string ExpectedOwnSettings(bool with_switch)
{
    // Order counts, as the whole text is compared. PHONE, RADIO and VIDEO are expected although
    // default.AIR has no such sections; they then hold just REMOTEKEYS=1.
    std::string text =
        "[VERSION]\r\nVERSION=1\r\nMINVERSION=1\r\n"
        "[RemoteControl]\r\nDescription=AnimaX - Anir Remote - Mirabeam\r\nType=KEYSONLY\r\n"
        "ReadOnly=1\r\n"
        "[CD]\r\nREMOTEKEYS=1\r\nActionMain=Program Open C:\\CDPLAYER.EXE\r\n"
        "DirOpen=C:\\MUSIC\r\nActionItem1=Play\r\nActionItem2=Stop\r\n"
        "[TV]\r\nREMOTEKEYS=1\r\nActionMain=Program Open C:\\TV.EXE\r\n"
        "[PHONE]\r\nREMOTEKEYS=1\r\n[RADIO]\r\nREMOTEKEYS=1\r\n[VIDEO]\r\nREMOTEKEYS=1\r\n"
        "[Power]\r\nREMOTEKEYS=1\r\n"
        "[Mail]\r\nREMOTEKEYS=1\r\nActionMain=" + kMail.substr(0, 159) + "\r\n";
    std::string program = OwnShortPath();
    // Each key section starts this program with its code: for code 13 the action ends in the short
    // path, " 13", two spaces and an empty pair of quotes.
    for (int code = 0; code < 27; ++code)
        text += std::string("[") + kKeySections[code] + "]\r\nREMOTEKEYS=1\r\nActionMain=Program Open " +
                program + " " + std::to_string(code) + "  \"\"\r\n";
    return with_switch ? text + kSwitch : text;
}

TEST_F(AnimaxSetUp, FirstSetUpWritesItsSettingsFileAndSwitchesEveryAirFile)
{
    std::string startup_before = Settings("default.AIR");
    BoxAnswerer boxes(IDNO);
    EXPECT_EQ(1, Open());
    EXPECT_EQ(std::vector<std::string>{"The Animax software must be loaded for the remote "
                                       "support.\n\nStart the Animax software now?"},
              boxes.texts())
        << "no Animax window: nothing to restart, but it is offered a start";

    // mirabeam.AIR is itself an .AIR file of that folder, so the rewrite adds the switch to it as
    // well.
    EXPECT_EQ(ExpectedOwnSettings(true), Settings("mirabeam.AIR"));
    // The old action is replaced in place: AUX2 stays the first section and CD follows unchanged.
    EXPECT_EQ(std::string(kSwitch) + "[CD]\r\nREMOTEKEYS=1\r\n", Settings("other.AIR"));
    EXPECT_EQ(startup_before + kSwitch, Settings("default.AIR"));
    EXPECT_EQ("[AUX2]\r\n", Settings("notes.txt"));
}

TEST_F(AnimaxSetUp, LaterSetUpsSkipTheRewriteAndOnlyOfferToStartTheSoftware)
{
    {
        BoxAnswerer first(IDNO);
        ASSERT_EQ(1, Open());
    }
    // A file without the switch, put there after the first set-up, would gain an AUX2 section if
    // the rewrite ran again.
    const std::string added = "[CD]\r\nActionMain=Program Open C:\\CD.EXE\r\n";
    WriteFileText(settings_ + "\\added.AIR", added);
    // Cut down to a stub, so that finding the full text later proves the file was written anew.
    WriteFileText(settings_ + "\\mirabeam.AIR", "[VERSION]\r\nVERSION=1\r\n");

    ShowPlayer(true);
    {
        BoxAnswerer boxes(IDYES);
        EXPECT_EQ(1, Open());
        EXPECT_TRUE(boxes.texts().empty()) << "the software runs and is set up";
    }
    EXPECT_EQ(added, Settings("added.AIR")) << "no second rewrite of the .AIR files";
    // No AUX2 section this time, because it comes from the rewrite that is skipped here.
    EXPECT_EQ(ExpectedOwnSettings(false), Settings("mirabeam.AIR")) << "its own file is written again";
    EXPECT_EQ(playerMessages.end(),
              std::find(playerMessages.begin(), playerMessages.end(), (UINT)WM_CLOSE));

    ShowPlayer(false);
    {
        BoxAnswerer boxes(IDNO);
        EXPECT_EQ(1, Open());
        EXPECT_EQ(std::vector<std::string>{"The Animax software must be loaded for the remote "
                                           "support.\n\nStart the Animax software now?"},
                  boxes.texts());
    }
    EXPECT_EQ(added, Settings("added.AIR"));
}

TEST_F(AnimaxSetUp, RunningSoftwareIsOfferedARestartOnTheFirstSetUp)
{
    const std::string question = "The Animax software must be restarted before the remote support "
                                 "can be used for the first time.\n\nRestart the Animax software now?";
    ShowPlayer(true);
    {
        BoxAnswerer no(IDNO);
        EXPECT_EQ(1, Open());
        EXPECT_EQ(std::vector<std::string>{question}, no.texts());
    }
    EXPECT_EQ(playerMessages.end(),
              std::find(playerMessages.begin(), playerMessages.end(), (UINT)WM_CLOSE));

    /* Once more from the start, answered Yes: the window is asked to close,
     * and APLAY32.EXE of the Animax folder is run. */
    WriteFileText(settings_ + "\\default.AIR", "[CD]\r\nREMOTEKEYS=1\r\n");
    // Answering Yes runs APLAY32.EXE from the Animax folder, so a program has to be there before
    // the set-up is opened.
    ASSERT_TRUE(CopyFileA((SupportDir() + "\\animax_standin.exe").c_str(),
                          (animax_ + "\\APLAY32.EXE").c_str(), FALSE));
    DWORD asked = 0;
    {
        BoxAnswerer yes(IDYES);
        DWORD start = GetTickCount();
        // default.AIR was just written without the switch, which makes this count as a first
        // set-up again even though mirabeam.AIR still exists.
        EXPECT_EQ(1, Open());
        asked = GetTickCount() - start;
        EXPECT_EQ(std::vector<std::string>{question}, yes.texts());
    }
    EXPECT_NE(playerMessages.end(),
              std::find(playerMessages.begin(), playerMessages.end(), (UINT)WM_CLOSE));
    // The 50 ms of slack allow for the coarse steps of GetTickCount.
    EXPECT_GE(asked, (DWORD)ANIMAX_RESTART_WAIT_MS - 50) << "waits before starting it again";
    // This process's own window has to go first, or FindWindowA could return it instead of the one
    // of the started program.
    ShowPlayer(false);
    HWND started = 0;
    EXPECT_TRUE(WaitFor([&] { return (started = FindWindowA(ANIMAX_WINDOW_CLASS, 0)) != 0; }, 10000));
    if (started) {
        DWORD pid = 0;
        GetWindowThreadProcessId(started, &pid);
        EXPECT_NE(GetCurrentProcessId(), pid);
        PostMessageA(started, WM_CLOSE, 0, 0);
        // The handle is null if the process has already ended. Otherwise the wait, at most 5
        // seconds, lets it finish, since Windows does not delete the file of a running program.
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process) {
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
}

TEST_F(AnimaxSetUp, FolderWithoutBackslashFollowsThePathRule)
{
    /* "...\ANIMAX" names the folder above it for ANIRPLAY.INI. */
    WriteProfileStringA("AnIR", "Directory", animax_.c_str());
    // With the usual ANIRPLAY.INI gone, the set-up can succeed only through the one in the folder
    // above.
    DeleteFileA((animax_ + "\\ANIRPLAY.INI").c_str());
    WriteFileText(root_.path() + "\\ANIRPLAY.INI",
                  "[General]\r\nStartupSettingsName=" + settings_ + "\\other.AIR\r\n");
    BoxAnswerer boxes(IDNO);
    EXPECT_EQ(1, Open());
    EXPECT_NE("(missing)", Settings("mirabeam.AIR"));
}

TEST_F(AnimaxSetUp, MissingOrOverlongEntriesFailTheSetUp)
{
    // More than 300 characters, beyond MAX_PATH (260).
    const std::string overlong = root_.path() + "\\" + std::string(300, 'D') + "\\";
    // In directory, an empty text removes the profile entry and "*" stands for the fixture's
    // Animax folder with its backslash; other values are written as they are.
    const struct {
        const char *what;
        std::string directory;
        std::string player_ini;
    } cases[] = {
        {"no Directory", "", "[General]\r\nStartupSettingsName=x.AIR\r\n"},
        {"no StartupSettingsName", "*", "[General]\r\nOther=1\r\n"},
        {"empty StartupSettingsName", "*", "[General]\r\nStartupSettingsName=\r\n"},
        {"Directory longer than its buffer", overlong, "[General]\r\nStartupSettingsName=x.AIR\r\n"},
    };
    for (const auto &c : cases) {
        if (c.directory.empty())
            WriteProfileStringA("AnIR", "Directory", 0);
        else
            WriteProfileStringA("AnIR", "Directory",
                                (c.directory == "*" ? animax_ + "\\" : c.directory).c_str());
        WriteFileText(animax_ + "\\ANIRPLAY.INI", c.player_ini);
        std::vector<std::string> texts;
        {
            BoxAnswerer boxes(IDNO);
            EXPECT_EQ(0, Open()) << c.what;
            texts = boxes.texts();
        }
        // A failed set-up shows this one box, with no offer to start the software, and leaves no
        // mirabeam.AIR behind.
        EXPECT_EQ(std::vector<std::string>{"Unable to open remote Animax Multimedia Magic"}, texts)
            << c.what;
        EXPECT_EQ("(missing)", Settings("mirabeam.AIR")) << c.what;
    }
}

/* The clean-up puts every settings file back as it was before the first
 * set-up, byte for byte: a switch that replaced an AUX2 action of the
 * user's, one added to a file without AUX2, one added to an AUX2 section
 * with other keys. A switch changed since stays; a file set up without a
 * record (by an earlier version) loses only the switch. */
TEST_F(AnimaxSetUp, CleanUpLeavesTheAirFilesAsBeforeTheFirstSetUp)
{
    // Has an AUX2 section without an ActionMain, so the clean-up must take out the added line and
    // keep the section and its other key.
    WriteFileText(settings_ + "\\keys.AIR", "[AUX2]\r\nREMOTEKEYS=1\r\n[CD]\r\nREMOTEKEYS=1\r\n");
    WriteFileText(settings_ + "\\edited.AIR", "[CD]\r\nREMOTEKEYS=1\r\n");
    const char *files[] = {"default.AIR", "other.AIR", "keys.AIR", "edited.AIR", "notes.txt"};
    // Same order as files, so before[1] is the text of other.AIR.
    std::vector<std::string> before;
    for (const char *file : files)
        before.push_back(Settings(file));
    {
        BoxAnswerer boxes(IDNO);
        ASSERT_EQ(1, Open());
        // The switch is already in the files by now; recording again would store it as the
        // original, and the clean-up would then put it back.
        ASSERT_EQ(1, Open()) << "a second set-up keeps the first records";
    }
    ASSERT_NE("(missing)", Settings("mirabeam.AIR"));
    ASSERT_NE(before[1], Settings("other.AIR"));
    WritePrivateProfileStringA("AUX2", "ActionMain", "NewSettings Open MINE.AIR", (settings_ + "\\edited.AIR").c_str());
    // Three nulls flush the cached INI file, so the text read next includes the change.
    WritePrivateProfileStringA(0, 0, 0, (settings_ + "\\edited.AIR").c_str());
    const std::string edited = Settings("edited.AIR");
    /* Set up before records were kept. */
    WriteFileText(settings_ + "\\older.AIR", std::string("[CD]\r\nREMOTEKEYS=1\r\n") + kSwitch);

    AnimaxCleanUp();
    // edited.AIR is left out because its action was changed after the set-up, so it is compared
    // with that later text instead.
    for (size_t i = 0; i < sizeof files / sizeof files[0]; ++i)
        if (std::string(files[i]) != "edited.AIR")
            EXPECT_EQ(before[i], Settings(files[i])) << files[i];
    EXPECT_EQ(edited, Settings("edited.AIR")) << "the user's own change stays";
    EXPECT_EQ("[CD]\r\nREMOTEKEYS=1\r\n", Settings("older.AIR"));
    EXPECT_EQ("(missing)", Settings("mirabeam.AIR"));
    // The records of the original actions are kept in the program's own INI file and must be gone
    // once they have been used.
    EXPECT_EQ(std::string::npos, main_.iniText().find("[" ANIMAX_ORIGINALS_SECTION "]"))
        << main_.iniText();

    AnimaxCleanUp();
    EXPECT_EQ(before[0], Settings("default.AIR")) << "a second clean-up changes nothing";
}

}  // namespace

namespace {

/* Where the INI file cannot be written (here its folder is missing, as a
 * folder that a normal user may not write), a file is switched only if the
 * clean-up without a record gives it back exactly; the user's own AUX2
 * action, and an AUX2 section with nothing else in it, are left alone, and
 * the user is told once. The clean-up then leaves every file as it was. */
TEST_F(AnimaxSetUp, UnwritableIniChangesOnlyWhatGoesBackWithoutARecord)
{
    WriteFileText(settings_ + "\\keys.AIR", "[AUX2]\r\nREMOTEKEYS=1\r\n[CD]\r\nREMOTEKEYS=1\r\n");
    WriteFileText(settings_ + "\\empty.AIR", "[CD]\r\nREMOTEKEYS=1\r\n[AUX2]\r\n");
    const char *files[] = {"default.AIR", "other.AIR", "keys.AIR", "empty.AIR"};
    std::vector<std::string> before;
    for (const char *file : files)
        before.push_back(Settings(file));
    const std::string unwritable = main_.dir().file("missing\\MIRABEAM.INI");
    struct OwnIni {
        char saved[MAX_PATH];
        OwnIni(const std::string &path)
        {
            lstrcpynA(saved, iniPath, sizeof saved);
            lstrcpynA(iniPath, path.c_str(), sizeof iniPath);
        }
        ~OwnIni() { lstrcpynA(iniPath, saved, sizeof iniPath); }
    } own_ini(unwritable);

    std::vector<std::string> texts;
    {
        BoxAnswerer boxes(IDNO);
        EXPECT_EQ(1, Open());
        texts = boxes.texts();
    }
    ASSERT_EQ(2u, texts.size()) << ::testing::PrintToString(texts);
    EXPECT_EQ(0u, texts[0].find("Unable to write the settings file '" + unwritable + "'."))
        << texts[0];
    EXPECT_EQ(before[0] + kSwitch, Settings("default.AIR")) << "no AUX2: goes back without a record";
    EXPECT_EQ(before[1], Settings("other.AIR")) << "the user's action is left alone";
    EXPECT_EQ("[AUX2]\r\nREMOTEKEYS=1\r\nActionMain=NewSettings Open MIRABEAM.AIR NoBar  \"\"\r\n"
              "[CD]\r\nREMOTEKEYS=1\r\n",
              Settings("keys.AIR"));
    EXPECT_EQ(before[3], Settings("empty.AIR")) << "an empty AUX2 section would not come back";

    EXPECT_EQ(0, AnimaxCleanUp());
    for (size_t i = 0; i < sizeof files / sizeof files[0]; ++i)
        EXPECT_EQ(before[i], Settings(files[i])) << files[i];
}

/* A settings file that holds the switch already (copied from one that was
 * set up) has no original of its own: no record is kept, and the clean-up
 * takes the switch away instead of writing it back. A record of the switch
 * itself, as an older version kept one, counts as none. */
TEST_F(AnimaxSetUp, ItsOwnSwitchIsNoOriginal)
{
    WriteFileText(settings_ + "\\copied.AIR", std::string("[CD]\r\nREMOTEKEYS=1\r\n") + kSwitch);
    {
        BoxAnswerer boxes(IDNO);
        ASSERT_EQ(1, Open());
    }
    char record[64];
    EXPECT_EQ(0u, GetPrivateProfileStringA(ANIMAX_ORIGINALS_SECTION,
                                           (settings_ + "\\copied.AIR").c_str(), "", record,
                                           sizeof record, main_.ini().c_str()))
        << record;
    AnimaxCleanUp();
    EXPECT_EQ("[CD]\r\nREMOTEKEYS=1\r\n", Settings("copied.AIR"));

    WriteFileText(settings_ + "\\copied.AIR", std::string("[CD]\r\nREMOTEKEYS=1\r\n") + kSwitch);
    WritePrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, (settings_ + "\\copied.AIR").c_str(),
                               "1:NewSettings Open MIRABEAM.AIR NoBar  \"\"", main_.ini().c_str());
    WritePrivateProfileStringA(0, 0, 0, main_.ini().c_str());
    AnimaxCleanUp();
    EXPECT_EQ("[CD]\r\nREMOTEKEYS=1\r\n", Settings("copied.AIR"));
}

/* A settings file that the clean-up cannot write (held open without
 * write sharing here) keeps its record, and the clean-up says so; once it
 * can be written, the next clean-up puts it back. */
TEST_F(AnimaxSetUp, RecordOfAFileThatCannotBeWrittenStaysKept)
{
    const std::string other = Settings("other.AIR");
    {
        BoxAnswerer boxes(IDNO);
        ASSERT_EQ(1, Open());
    }
    ASSERT_NE(other, Settings("other.AIR"));
    const std::string path = settings_ + "\\other.AIR";
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(1, AnimaxCleanUp());
    EXPECT_TRUE(AnimaxOriginalsRemain());
    CloseHandle(held);
    EXPECT_EQ(0, AnimaxCleanUp());
    EXPECT_FALSE(AnimaxOriginalsRemain());
    EXPECT_EQ(other, Settings("other.AIR"));
}

}  // namespace

namespace {

/* Notes of more files than a 16 KB list holds (settings files elsewhere,
 * since removed): each of the Animax folder's files still gets back what
 * its note keeps, rather than losing its AUX2 action as a file with no
 * note does. */
TEST_F(AnimaxSetUp, NotesPastSixteenKilobytesAreAllRead)
{
    const std::string other = Settings("other.AIR");
    {
        BoxAnswerer boxes(IDNO);
        ASSERT_EQ(1, Open());
    }
    ASSERT_NE(other, Settings("other.AIR"));
    const std::string gone = root_.path() + "\\" + std::string(180, 'g');
    for (int i = 0; i < 120; ++i)
        WritePrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, (gone + std::to_string(i) + ".AIR").c_str(),
                                   "-", main_.ini().c_str());
    WritePrivateProfileStringA(0, 0, 0, main_.ini().c_str());
    ASSERT_GT(main_.iniText().size(), 20000u);

    EXPECT_EQ(0, AnimaxCleanUp());
    EXPECT_EQ(other, Settings("other.AIR")) << "its own AUX2 action is back";
    EXPECT_EQ("(missing)", Settings("mirabeam.AIR"));
    EXPECT_FALSE(AnimaxOriginalsRemain());
}

}  // namespace
