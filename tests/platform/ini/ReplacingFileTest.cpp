/*
 * Checks that ReplacingFile puts new content in place as a whole: the bytes wait in a temporary
 * beside the target until Commit, or until CommitNew, which refuses a name already taken. The
 * cases interrupt that sequence with a writer killed before its commit, two writers open on one
 * target and an existing name, then look at the target's content and the names left in the folder.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ini/ReplacingFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::FileError;
using qk::ReplacingFile;

namespace {

void Put(const fs::path& p, const std::string& bytes) {
    ReplacingFile f(p);
    f.Write(bytes);
    f.Commit();
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// A child process writes part of the target, says so, and is killed there, as
// a crash or a power cut stops the program.
void KilledWhileWriting(const fs::path& target) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // SIGKILL runs no destructors, so this object never gets to remove its temporary.
        ReplacingFile f(target);
        f.Write(std::string(100000, 'x'));
        (void)!::write(ready[1], "w", 1);
        // The child must not return from here, or it would carry on with the test as a second
        // process.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    // The parent has closed its own write end, so a child that dies early makes this read return 0
    // and fail instead of waiting forever.
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

TEST(ReplacingFile, AKilledWriteLeavesTheOldFileAndTheNextWriteOfTheSameTargetRemovesItsTemporary) {
    qk::test::TempDir dir;
    const fs::path target = dir / "CONEXAO.ini";
    Put(target, "old");
    // names that begin like the target's are other files' and stay
    Put(dir / "CONEXAO", "a");
    Put(dir / "CONEXAO.ini.bak", "b");
    KilledWhileWriting(target);
    ASSERT_EQ(Names(dir.path()).size(), 4u) << "the killed write's temporary is left";
    EXPECT_EQ(qk::ReadWholeFile(target), "old");

    Put(dir / "CONEXAO", "a2");
    Put(dir / "CONEXAO.ini.bak", "b2");
    EXPECT_EQ(Names(dir.path()).size(), 4u) << "another target's write keeps it";
    Put(target, "new");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"CONEXAO", "CONEXAO.ini", "CONEXAO.ini.bak"}));
    EXPECT_EQ(qk::ReadWholeFile(target), "new");
}

TEST(ReplacingFile, AWriteStillRunningKeepsItsTemporaryWhileAnotherWriteOfTheTargetEnds) {
    qk::test::TempDir dir;
    const fs::path target = dir / "SPED.txt";
    ReplacingFile first(target);
    first.Write("first");
    // This write clears leftovers of the same target, yet must spare the temporary of first, whose
    // process is alive. After that the later commit wins.
    Put(target, "second");
    EXPECT_EQ(qk::ReadWholeFile(target), "second");
    first.Commit();
    EXPECT_EQ(qk::ReadWholeFile(target), "first");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"SPED.txt"}));
}

TEST(ReplacingFile, ANewFileNeverReplacesOneOfItsName) {
    qk::test::TempDir dir;
    const fs::path target = dir / "12345D18.CRM";
    {
        ReplacingFile f(target);
        f.Write("first");
        f.CommitNew();
    }
    ReplacingFile again(target);
    again.Write("second");
    try {
        // The refusal is due here and not earlier: opening and writing go through although the
        // target already exists.
        again.CommitNew();
        ADD_FAILURE() << "replaced";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("12345D18.CRM\" já existe e não será substituído"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(qk::ReadWholeFile(target), "first");
}
