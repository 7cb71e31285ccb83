/*
 * Exercises a folder-bound file store against a real temporary directory: reads, writes, listing,
 * permissions, refusal of paths and links that lead outside, and survival of a killed writer. The
 * fixture opens the store on a "data" subfolder, so the space beside it can hold bait files whose
 * contents and count show whether anything escaped. Tests go through the store for the behaviour
 * under test and use std::filesystem directly to prepare states it would not create and to see
 * entries its listing hides. Permission checks rely on POSIX modes.
 */
#include "Platform/Storage/DataFolder.h"

#include "StorageTestSupport.h"

#include <fstream>

namespace Palquin::Platform::Storage {
namespace {

class DataFolderTest : public TempFolderTest {
protected:
    // The base class must run first because it provides the temporary folder. The optional delays
    // construction of the store until that path is known.
    void SetUp() override {
        TempFolderTest::SetUp();
        data.emplace(folder / "data");
    }
    std::optional<DataFolder> data;
};

TEST_F(DataFolderTest, WholeFilesRoundTrip) {
    ASSERT_TRUE(data->CreateFolder("Entities"));
    // The bytes above 0x7F must come back unchanged, so the text may not be converted on its way
    // to disk or back.
    const std::string json = "{\"name\":\"\xd9\x86\xd8\xa7\xd9\x85\"}";
    EXPECT_FALSE(data->Exists("Entities/Game-1.json"));
    ASSERT_TRUE(data->WriteAllText("Entities/Game-1.json", json));
    EXPECT_TRUE(data->Exists("Entities/Game-1.json"));
    EXPECT_EQ(*data->ReadAllText("Entities/Game-1.json"), json);
    // Writing an empty text replaces the content and keeps the file; a successful read of "" is
    // thus different from the failed read of a missing file further down.
    ASSERT_TRUE(data->WriteAllText("Entities/Game-1.json", ""));
    EXPECT_EQ(*data->ReadAllText("Entities/Game-1.json"), "");
    // The mode is checked after the second write, so replacing a file must also leave it readable
    // and writable by its owner alone.
    EXPECT_EQ(Mode(folder / "data" / "Entities" / "Game-1.json"), 0600u);

    EXPECT_TRUE(data->Delete("Entities/Game-1.json"));
    EXPECT_FALSE(data->Exists("Entities/Game-1.json"));
    EXPECT_TRUE(data->Delete("Entities/Game-1.json")) << "a missing file is no error";
    // A failed result converts to false and carries an error that must name the file.
    auto missing = data->ReadAllText("Entities/Game-1.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Game-1.json"), std::string::npos) << missing.error;
    EXPECT_FALSE(data->WriteAllText("NoFolder/x.json", "x")) << "writes do not create folders";
}

TEST_F(DataFolderTest, ListsFilesByPrefixWithoutTemporaryFilesOrFolders) {
    // Creates "Entities" on the way, and leaves a subfolder whose name matches the "Game-" prefix
    // and must still be missing from the lists.
    ASSERT_TRUE(data->CreateFolder("Entities/Game-folder"));
    for (const char* name : {"Game-b.json", "Game-a-1-2.json", "GameEvent-1.json", "Other-1.json"})
        ASSERT_TRUE(data->WriteAllText(std::string("Entities/") + name, "{}"));
    // What a write killed before its rename leaves behind.
    std::ofstream(folder / "data" / "Entities" / ".Game-c.json.tmp-0123456789ab") << "{\"half";

    struct Case {
        const char* folder;
        const char* prefix;
        std::vector<std::string> names;
    };
    // The files are written with "Game-b" before "Game-a-1-2" but expected in sorted order. The
    // prefix is plain text, so "Game" also takes in "GameEvent-1.json" while "Game-" does not. A
    // missing folder gives an empty list, not an error.
    const Case cases[] = {
        {"Entities", "Game-", {"Game-a-1-2.json", "Game-b.json"}},
        {"Entities", "Game", {"Game-a-1-2.json", "Game-b.json", "GameEvent-1.json"}},
        {"Entities", "", {"Game-a-1-2.json", "Game-b.json", "GameEvent-1.json", "Other-1.json"}},
        {"Entities", "Nothing", {}},
        {"Missing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.prefix);
        auto listed = data->List(c.folder, c.prefix);
        ASSERT_TRUE(listed) << listed.error;
        EXPECT_EQ(*listed, c.names);
    }
}

TEST_F(DataFolderTest, PathsThatCouldLeaveTheFolderAreRefused) {
    // Lies beside the data folder, exactly where "../outside.txt" would lead.
    std::ofstream(folder / "outside.txt") << "keep";
    // Paths such as "a//b", "./x" and "Entities/" would stay inside but are refused as well, so
    // only plain relative paths are accepted. The backslash form is refused too, although POSIX
    // treats that character as part of a name.
    const char* paths[] = {"../outside.txt", "/etc/hostname", "Entities/../../outside.txt", "..", ".", "",
                           "a//b",           "./x",           "a\\..\\..\\outside.txt",    "Entities/"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        auto read = data->ReadAllText(path);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.error.empty());
        EXPECT_FALSE(data->WriteAllText(path, "x"));
        EXPECT_FALSE(data->Delete(path));
        EXPECT_FALSE(data->CreateFolder(path));
        EXPECT_FALSE(data->Exists(path));
    }
    EXPECT_FALSE(data->List("..", ""));
    EXPECT_FALSE(data->List("/etc", ""));
    std::ifstream in(folder / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    // The two entries are the data folder and outside.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "nothing was created outside";
}

TEST_F(DataFolderTest, CreatedFoldersAreOwnerOnlyWhateverTheUmask) {
    // The masks go wrong in opposite directions: 0 removes nothing from the mode asked for, while
    // 0277 turns 0700 into 0500 and takes the owner's write permission. Creating a folder with the
    // right mode is therefore not enough; it has to be set afterwards.
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mask);
        // The number is printed in decimal, so 022 gives "umask-18" and 0277 gives "umask-191".
        const auto base = folder / ("umask-" + std::to_string(mask));
        // The umask belongs to the whole process. It is put back before the ASSERT, which may
        // leave the test early, and the store is built in between because opening it can create
        // folders too.
        mode_t before = ::umask(mask);
        DataFolder created(base / "app" / "data");
        auto made = created.CreateFolder("Entities/Cache");
        ::umask(before);
        ASSERT_TRUE(made) << made.error;
        // Folders above the data folder are checked as well, since they did not exist and were
        // created along the way.
        for (auto path : {base, base / "app", base / "app" / "data", base / "app" / "data" / "Entities",
                          base / "app" / "data" / "Entities" / "Cache"})
            EXPECT_EQ(Mode(path), 0700u) << path;
    }
}

// Folders an earlier version left open (0777 under umask 000) are made owner-only
// when the data folder is opened, however deep; the folder above it, a link in it
// and what the link points at keep their modes.
TEST_F(DataFolderTest, LooseFoldersOfTheDataFolderAreTightenedWhenItIsOpened) {
    namespace fs = std::filesystem;
    const auto above = folder / "above";
    const auto root = above / "data";
    for (auto path : {root / "Entities" / "Cache", root / "Media"}) fs::create_directories(path);
    fs::create_directories(folder / "elsewhere");
    fs::create_directory_symlink(folder / "elsewhere", root / "Link");
    // Setting permissions explicitly is not subject to the umask, so each folder really starts at
    // 0777.
    for (auto path : {above, root, root / "Entities", root / "Entities" / "Cache", root / "Media", folder / "elsewhere"})
        fs::permissions(path, fs::perms(0777));
    std::ofstream(root / "Entities" / "Game-1.json") << "{}";

    // Opening the store is the only step between the loose modes and the checks; no other call on
    // it is made.
    DataFolder opened(root);
    for (auto path : {root, root / "Entities", root / "Entities" / "Cache", root / "Media"})
        EXPECT_EQ(Mode(path), 0700u) << path;
    EXPECT_EQ(Mode(above), 0777u) << "outside the data folder";
    EXPECT_EQ(Mode(folder / "elsewhere"), 0777u) << "a link's target is not followed";
    std::ifstream in(root / "Entities" / "Game-1.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}");
}

TEST_F(DataFolderTest, AFolderLinkLeadingOutsideIsRefused) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "outside");
    std::ofstream(folder / "outside" / "Game-1.json") << "secret";
    fs::create_directory_symlink(folder / "outside", folder / "data" / "Entities");
    // A relative target is resolved from the folder holding the link, so this one also ends at
    // "outside".
    fs::create_directory_symlink("../outside", folder / "data" / "Relative");

    for (const char* link : {"Entities", "Relative"}) {
        SCOPED_TRACE(link);
        // The path itself is harmless in form, so it passes a check of its text alone; the refusal
        // has to come from where the link really leads.
        const std::string file = std::string(link) + "/Game-1.json";
        EXPECT_FALSE(data->WriteAllText(file, "x"));
        auto read = data->ReadAllText(file);
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find("leads out of the data folder"), std::string::npos) << read.error;
        EXPECT_FALSE(data->Exists(file));
        EXPECT_FALSE(data->Delete(file));
        EXPECT_FALSE(data->List(link));
        EXPECT_FALSE(data->CreateFolder(std::string(link) + "/Sub"));
        // The link points to an existing folder, yet asking for it must not count as success.
        EXPECT_FALSE(data->CreateFolder(link));
    }
    std::ifstream in(folder / "outside" / "Game-1.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "outside"), {}), 1) << "nothing was created outside";

    // A link that stays inside the data folder is an ordinary folder.
    ASSERT_TRUE(data->CreateFolder("Real"));
    // The target is relative to the data folder, so Alias and Real are the same folder: a file
    // written through one is read through the other.
    fs::create_directory_symlink("Real", folder / "data" / "Alias");
    ASSERT_TRUE(data->WriteAllText("Alias/a.json", "{}"));
    EXPECT_EQ(*data->ReadAllText("Real/a.json"), "{}");
    EXPECT_EQ(*data->List("Alias"), (std::vector<std::string>{"a.json"}));
}

TEST_F(DataFolderTest, JoinRefusesNamesWithSeparators) {
    // The parts are joined with "/", and an empty folder gives the name alone, without a leading
    // slash that would make it absolute.
    EXPECT_EQ(*DataFolder::Join("Entities", "Game-1.json"), "Entities/Game-1.json");
    EXPECT_EQ(*DataFolder::Join("", "a.json"), "a.json");
    // The name must be one path component; dots, an empty name and either kind of slash are
    // refused with an error.
    for (const char* name : {"a/b.json", "..", ".", "", "a\\b"}) {
        SCOPED_TRACE(name);
        auto joined = DataFolder::Join("Entities", name);
        EXPECT_FALSE(joined);
        EXPECT_FALSE(joined.error.empty());
    }
}

TEST_F(DataFolderTest, AKilledWriterNeverLeavesATornFile) {
    ASSERT_TRUE(data->CreateFolder("Entities"));
    // Different lengths and letters, 307200 of 'a' and 204800 of 'b', make a cut or mixed file
    // differ from both.
    const std::string first(300 * 1024, 'a');
    const std::string second(200 * 1024, 'b');
    // Puts a complete file in place first, so the read after a kill has one to find.
    ASSERT_TRUE(data->WriteAllText("Entities/Row-1.json", first));
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        // Each round kills the writer at a different point of its loop.
        KillChildAfter(round * 3, [&](int reportFd) {
            // The child opens its own store on the same folder. The limits passed over the five
            // rounds are 3, 6, 9, 12 and 15.
            DataFolder child(folder / "data");
            // The loop has no end of its own. Even turns write the second text and odd ones the
            // first, so the content changes with each write. A failed write leaves through _exit,
            // which skips the exit handlers of the test program.
            for (int i = 0;; ++i) {
                if (!child.WriteAllText("Entities/Row-1.json", i % 2 ? first : second)) ::_exit(3);
                Report(reportFd);
            }
        });
        auto content = data->ReadAllText("Entities/Row-1.json");
        ASSERT_TRUE(content) << content.error;
        EXPECT_TRUE(*content == first || *content == second) << "torn file of " << content->size() << " bytes";
        // A temporary file left by the kill may exist on disk but must not be listed.
        EXPECT_EQ(*data->List("Entities"), (std::vector<std::string>{"Row-1.json"}));
    }
    // The next start-up clears what the killed writers left behind, and only that.
    std::ofstream(folder / "data" / "Entities" / ".hidden") << "x";
    std::ofstream(folder / "data" / "Entities" / ".Row-1.json.tmp-0123456789ab") << "{\"half";
    // The folder already exists, and this call does the clearing: the leftover was planted just
    // above, after every earlier call on the store.
    ASSERT_TRUE(data->CreateFolder("Entities"));
    // The directory is read directly because List would hide a leftover. Its order is unspecified,
    // hence the sort, which puts ".hidden" before "Row-1.json".
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data" / "Entities"))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".hidden", "Row-1.json"}));
}

}  // namespace
}  // namespace Palquin::Platform::Storage
