/*
 * Checks that reading a whole file returns its exact bytes up to a limit, and that anything over
 * the limit or unreadable raises an error whose full text is compared.
 */
#include "platform/file/ReplacingFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::FileError;
using qk::ReadWholeFile;
using namespace std::string_literals;

namespace {

// Returns the error's text, or "" when the read succeeds, so a file wrongly accepted shows up as a
// text mismatch.
std::string Refusal(const fs::path& p, std::uintmax_t limit) {
    try {
        ReadWholeFile(p, limit);
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

TEST(ReadWholeFileTest, ReadsUpToTheLimitAndRefusesOneByteMoreNamingFileSizeAndLimit) {
    qk::test::TempDir dir;
    const auto file = dir / "nota.xml";
    // The s suffix keeps the zero byte and what follows it: 1000 + 6 gives 1,006 bytes.
    qk::test::WriteFile(file, std::string(1000, 'x') + "\r\n\0fim"s);
    const auto size = fs::file_size(file);
    EXPECT_EQ(ReadWholeFile(file, size), std::string(1000, 'x') + "\r\n\0fim"s) << "bytes as written";
    EXPECT_EQ(Refusal(file, size - 1), "O arquivo \"" + file.string() + "\" tem 1.006 bytes, acima do limite de 1.005 bytes "
                                       "para este tipo de arquivo.");
}

TEST(ReadWholeFileTest, HugeSparseFileIsRefusedBeforeAnyReadAndDevicesStopPastTheLimit) {
    qk::test::TempDir dir;
    const auto file = dir / "retorno.ret";
    {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // Extends the file to 2 × 2^30 = 2,147,483,648 bytes without writing any data.
        ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
        ::close(fd);
    }
    EXPECT_EQ(Refusal(file, qk::kReturnFileLimit),
              "O arquivo \"" + file.string() + "\" tem 2.147.483.648 bytes, acima do limite de 67.108.864 bytes "
              "para este tipo de arquivo.");
    EXPECT_NE(Refusal(file, qk::kAnyFileLimit).find("268.435.456 bytes"), std::string::npos) << "the default bound";
    // A device has no size to check beforehand and this one never ends, so the message says "more
    // than" the limit instead of a size.
    EXPECT_EQ(Refusal("/dev/zero", 100000),
              "O arquivo \"/dev/zero\" tem mais de 100.000 bytes, acima do limite de 100.000 bytes para este tipo de "
              "arquivo.");
}

TEST(ReadWholeFileTest, MissingFileOrFolderIsAFileErrorNamingIt) {
    qk::test::TempDir dir;
    EXPECT_EQ(Refusal(dir / "nada.xml", 10), "Não foi possível ler o arquivo \"" + (dir / "nada.xml").string() + "\".");
    EXPECT_EQ(Refusal(dir.path(), 10), "Não foi possível ler o arquivo \"" + dir.path().string() + "\".");
}

}  // namespace
