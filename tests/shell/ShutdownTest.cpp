#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/zip/Zip.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// True once the process catches SIGTERM (its handler is installed).
bool CatchesTerm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// The machine shutting down sends SIGTERM: the program makes its closing
// backup and ends, as "Encerrar" does, without asking — whether the signal
// comes while it starts or once its first window waits for the user.
class Shutdown : public ::testing::TestWithParam<int> {};

TEST_P(Shutdown, ATerminationSignalClosesWithTheBackup) {
    qk::test::TempDir folder;
    for (const char* file : {"qk52", "Instalacao.ini", "BD_VAZIO.ZIP"})
        fs::copy_file(qk::test::ProgramDir() / file, folder / file);
    // A database already there: the first start's message box would wait for a click.
    qk::UnzipAll((folder / "BD_VAZIO.ZIP").string(), folder.str(), qk::kNoUnpackLimits);
    fs::rename(folder / "BD_VAZIO.FDB", folder / "BANCODEDADOS.FDB");

    const std::string exe = (folder / "qk52").string();
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + folder.str(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!CatchesTerm(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(CatchesTerm(pid)) << "the program never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
    ::kill(pid, SIGTERM);

    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    std::vector<fs::path> archives;
    if (fs::exists(folder / "backup"))
        for (const auto& e : fs::directory_iterator(folder / "backup"))
            if (e.path().extension() == ".zip") archives.push_back(e.path());
    ASSERT_EQ(archives.size(), 1u) << "one closing backup";
    EXPECT_GT(fs::file_size(archives[0]), 0u);
}

INSTANTIATE_TEST_SUITE_P(EarlyAndLate, Shutdown, ::testing::Values(0, 1500));

}  // namespace
