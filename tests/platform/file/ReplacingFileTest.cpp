#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file/ReplacingFile.h"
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
void KilledWhileWriting(std::initializer_list<fs::path> targets) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        std::vector<std::unique_ptr<ReplacingFile>> writes;
        for (const fs::path& target : targets) {
            writes.push_back(std::make_unique<ReplacingFile>(target));
            writes.back()->Write(std::string(100000, 'x'));
        }
        (void)!::write(ready[1], "w", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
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
    KilledWhileWriting({target});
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
    Put(target, "second");
    EXPECT_EQ(qk::ReadWholeFile(target), "second");
    first.Commit();
    EXPECT_EQ(qk::ReadWholeFile(target), "first");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"SPED.txt"}));
}

// The bytes of a private file are never open to other readers, not even
// under the temporary name before the rename.
TEST(ReplacingFile, APrivateFileIsPrivateFromItsFirstByte) {
    qk::test::TempDir dir;
    const fs::path target = dir / "segredo.ini";
    {
        ReplacingFile f(target, qk::kOwnerOnly);
        EXPECT_EQ(fs::status(f.TempPath()).permissions(), qk::kOwnerOnly);
        f.Write("senha");
        f.Commit();
    }
    EXPECT_EQ(fs::status(target).permissions(), qk::kOwnerOnly);
    // a write that asks for nothing keeps what the file has, from the start too
    ReplacingFile again(target);
    EXPECT_EQ(fs::status(again.TempPath()).permissions(), qk::kOwnerOnly);
    again.Write("outra");
    again.Commit();
    EXPECT_EQ(fs::status(target).permissions(), qk::kOwnerOnly);
    EXPECT_EQ(qk::test::ReadFile(target), "outra");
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
        again.CommitNew();
        ADD_FAILURE() << "replaced";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("12345D18.CRM\" já existe e não será substituído"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(qk::ReadWholeFile(target), "first");
}

namespace {

// Runs `work` in a child process; its exit status.
template <class Work>
pid_t InChild(Work work) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 101;
        try {
            status = work();
        } catch (...) {
        }
        ::_exit(status);
    }
    return child;
}

int ExitOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Writes of the target, each a fresh one of its own; how many failed.
int WritesOf(const fs::path& target, char byte, int times) {
    int failed = 0;
    for (int i = 0; i < times; ++i) {
        try {
            Put(target, std::string(64, byte));
        } catch (const FileError&) {
            ++failed;
        }
    }
    return failed;
}

}  // namespace

// Processes writing one target at once: none takes another's live temporary
// for a dead write's, so every write ends with its file in place.
TEST(ReplacingFile, ProcessesWritingOneTargetAtOnceNeverRemoveEachOthersTemporary) {
    qk::test::TempDir dir;
    const fs::path target = dir / "ConfigDANFe.ini";
    constexpr int kWrites = 300;  // a check that lets the race through fails about 3 writes in 100
    std::vector<pid_t> children;
    for (char byte : {'a', 'b', 'c'})
        children.push_back(InChild([&] { return std::min(WritesOf(target, byte, kWrites), 99); }));
    const int here = WritesOf(target, 'd', kWrites);
    int failed = here;
    for (pid_t c : children) failed += ExitOf(c);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"ConfigDANFe.ini"}));
    const std::string last = qk::ReadWholeFile(target);
    ASSERT_EQ(last.size(), 64u);
    EXPECT_EQ(last, std::string(64, last[0])) << "one write whole";
}

// A killed write of a target that is never written again: the first write of
// the next run into its folder removes it, whatever target it writes; one a
// live write holds stays.
TEST(ReplacingFile, TheFirstWriteOfARunIntoAFolderRemovesEveryDeadWritesTemporary) {
    qk::test::TempDir dir;
    // a live write in a process of its own, holding its temporary until told to end
    int held[2], end[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(end), 0);
    const pid_t writing = InChild([&] {
        // ends when told, or when the test ends without telling it
        ::close(end[1]);
        ::close(held[0]);
        ReplacingFile f(dir / "live.txt");
        f.Write("em curso");
        const std::string name = f.TempPath().filename().string();
        (void)!::write(held[1], name.data(), name.size());
        ::close(held[1]);
        char go = 0;
        (void)!::read(end[0], &go, 1);
        f.Commit();
        return 0;
    });
    ::close(held[1]);
    char buffer[256];
    const ssize_t n = ::read(held[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    const std::string liveTemp(buffer, size_t(n));
    KilledWhileWriting({dir / "12345D18_CRM.pdf", dir / "12345D18_RM1.pdf"});
    // as earlier versions named them
    qk::test::WriteFile(dir / ".boleto.pdf.4242-17-0.tmp", "parcial");
    qk::test::WriteFile(dir / ".notas.zip.1-2-3.tmp", "parcial");
    // names a user's file may have stay
    const std::set<std::string> users = {".tmp", "a.1.tmp", ".config.tmp", ".x.1-2.tmp", ".x.a-1-2.tmp"};
    for (const std::string& u : users) qk::test::WriteFile(dir / u, "meu");
    ASSERT_EQ(Names(dir.path()).size(), users.size() + 5);

    // the next run, a process that has not written into the folder
    ASSERT_EQ(ExitOf(InChild([&] {
                  Put(dir / "outro.txt", "novo");
                  return 0;
              })),
              0);
    std::set<std::string> expected = users;
    expected.insert({"outro.txt", liveTemp});
    EXPECT_EQ(Names(dir.path()), expected);
    (void)!::write(end[1], "c", 1);
    EXPECT_EQ(ExitOf(writing), 0);
    EXPECT_EQ(qk::ReadWholeFile(dir / "live.txt"), "em curso");
    for (int fd : {held[0], end[0], end[1]}) ::close(fd);
}
