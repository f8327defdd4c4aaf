/*
 * Checks packing, listing, reading, verifying and unpacking of zip archives against references
 * outside the code under test: the zip and unzip commands, libzip called directly, and raw
 * archives whose headers lie. Each test gets a fixture with its own temporary folder, fills it
 * with inputs or a crafted archive, runs the qk functions and then compares bytes, folder listings
 * or the exact error text. The refusal tests look at the disk as well as at the exception, because
 * a refused archive must leave nothing behind.
 */
#include "platform/zip/Zip.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "support/PackedBombs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::ZipArchive;
using qk::ZipError;
using qk::test::ReadFile;
using qk::test::WriteFile;

namespace {

// The status is the exit code, or -1 if the command could not be started or did not exit by
// itself.
struct CommandResult {
    int status;
    std::string output;
};

// Runs the command through the shell with its error output joined to the normal one, so a failed
// expectation can print both. The output is read to its end before pclose, which waits for the
// command; a command blocked on a full pipe would otherwise never finish.
CommandResult RunCommand(const std::string& command) {
    CommandResult r{-1, {}};
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Quotes a path for the shell, so that spaces and accents pass unchanged. The path itself must
// hold no single quote, which would end the quoting early.
std::string Shell(const fs::path& p) { return "'" + p.string() + "'"; }

// Bytes that do not compress to nothing: every byte value, then noise.
std::string MixedBytes(size_t n) {
    std::string s;
    for (int i = 0; i < 256 && s.size() < n; ++i) s.push_back(static_cast<char>(i));
    // A fixed seed gives the same bytes on every run, so sizes and offsets that tests rely on do
    // not drift. For 70000 bytes, the first 256 are the ordered values and the other 69744 are
    // noise.
    std::mt19937 rng(52);
    while (s.size() < n) s.push_back(static_cast<char>(rng() & 0xFF));
    return s;
}

// An archive written straight with libzip, so that the tests can put in what
// our own writer would never write.
void RawArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                zip_int32_t method = ZIP_CM_DEFLATE) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
        // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees
        // it and reads it only in zip_close. The entries must therefore outlive that call.
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        // The raw flag stores the name's bytes as given, with no check or conversion, which lets
        // hostile paths and backslashes through.
        zip_int64_t i = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << name;
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), method, 0);
    }
    // Nothing reaches the disk before this close, so a failure here means there is no archive to
    // test.
    ASSERT_EQ(zip_close(za), 0);
}

// Keeps the order of the archive, so comparisons also check the order of the entries.
std::vector<std::string> Names(const std::vector<qk::ZipEntry>& entries) {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.name);
    return out;
}

// Lists folders as well as files, relative to the given folder. The sort is needed because
// directory iteration has no defined order.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(folder)) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class ZipTest : public ::testing::Test {
protected:
    // Must stay declared before the archive path, whose initializer uses it.
    qk::test::TempDir dir;
    fs::path archive = dir / "12345678000195_20240131_235959.zip";

    // Inputs of assorted kinds: binary, empty, large and compressible, accented name.
    std::vector<std::pair<fs::path, std::string>> MakeInputs() {
        fs::create_directories(dir / "in");
        std::vector<std::pair<fs::path, std::string>> files = {
            {dir / "in" / "binario.dat", MixedBytes(70000)},
            {dir / "in" / "vazio.txt", ""},
            {dir / "in" / "grande.xml", std::string(3 << 20, 'x') + "<fim/>"},
            {dir / "in" / "relatório ação.pdf", "%PDF-1.4 ção\r\n"},
        };
        for (auto& [p, content] : files) WriteFile(p, content);
        return files;
    }
};

TEST_F(ZipTest, RoundTripThroughListReadAndUnpack) {
    auto inputs = MakeInputs();
    std::vector<fs::path> files;
    for (auto& [p, c] : inputs) files.push_back(p);
    qk::ZipFiles(archive, files);

    auto entries = qk::ListEntries(archive);
    // Fatal, because the loop below indexes the entries by the position of the inputs.
    ASSERT_EQ(entries.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(entries[i].name, inputs[i].first.filename().string());
        EXPECT_EQ(entries[i].size, inputs[i].second.size());
        EXPECT_EQ(qk::ReadEntry(archive, entries[i].name, qk::kNoUnpackLimits), inputs[i].second) << entries[i].name;
    }
    // Entry 2 is the 3 MiB run of one letter: 3145734 bytes, so it must pack to less than 31457.
    EXPECT_LT(entries[2].compressedSize, entries[2].size / 100) << "not compressed";

    auto out = dir / "out" / "nested";  // created on the way
    qk::UnzipAll(archive, out, qk::kNoUnpackLimits);
    for (auto& [p, content] : inputs) EXPECT_EQ(ReadFile(out / p.filename()), content) << p;
    // The inputs lie flat, so one listed name for each input means no extra files or folders.
    EXPECT_EQ(FolderNames(out).size(), inputs.size());
    EXPECT_NO_THROW(qk::VerifyArchive(archive, qk::kNoUnpackLimits));
    // Searches the whole temporary folder, so a temporary file left beside the archive is found as
    // well as one among the unpacked files.
    for (auto& name : FolderNames(dir.path())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(ZipTest, EntriesAreDeflatedUnderTheGivenNames) {
    auto inputs = MakeInputs();
    // The second list replaces the file names one for one, and a slash in a name makes a folder
    // when unpacked.
    qk::ZipFiles(archive, {inputs[0].first, inputs[2].first}, {"pasta/um.dat", "dois.xml"});
    EXPECT_EQ(Names(qk::ListEntries(archive)), (std::vector<std::string>{"pasta/um.dat", "dois.xml"}));
    int err = 0;
    // Opened through libzip to see the compression method that was really stored, independently of
    // our own reader.
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(za, nullptr);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(za, i, 0, &st), 0);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    }
    // Closes the archive without writing anything back.
    zip_discard(za);
    qk::UnzipAll(archive, dir / "out", qk::kNoUnpackLimits);
    EXPECT_EQ(ReadFile(dir / "out" / "pasta" / "um.dat"), inputs[0].second);
}

TEST_F(ZipTest, ArchivesAgreeWithTheUnzipCommand) {
    auto inputs = MakeInputs();
    std::vector<fs::path> files;
    for (auto& [p, c] : inputs) files.push_back(p);
    qk::ZipFiles(archive, files);
    auto test = RunCommand("unzip -t " + Shell(archive));
    EXPECT_EQ(test.status, 0) << test.output;
    EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;

    // The other way: what the zip command packs, we list and read the same.
    auto made = dir / "made-by-zip.zip";
    // Packs from inside the folder, so the names carry no "in/" in front and can be looked up by
    // plain file name.
    auto r = RunCommand("cd " + Shell(dir / "in") + " && zip -q -r " + Shell(made) + " .");
    ASSERT_EQ(r.status, 0) << r.output;
    // This listing gives bare names, one on each line. Ours is built in the same shape, so a
    // single comparison covers names, count and order.
    auto listed = RunCommand("unzip -Z1 " + Shell(made));
    ASSERT_EQ(listed.status, 0);
    std::string ours;
    for (auto& e : qk::ListEntries(made)) ours += e.name + "\n";
    EXPECT_EQ(ours, listed.output);
    for (auto& [p, content] : inputs) EXPECT_EQ(qk::ReadEntry(made, p.filename().string(), qk::kNoUnpackLimits), content);
    EXPECT_NO_THROW(qk::VerifyArchive(made, qk::kNoUnpackLimits));
}

TEST_F(ZipTest, CorruptedArchiveFailsVerificationAsUnzipDoes) {
    const std::string marker = "conteudo original do backup " + std::string(200, '#');
    for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        // The stored entry holds text that can be searched for in the archive. The deflated one
        // holds noise, which hardly shrinks, so its stream is surely longer than the 2000 bytes
        // skipped below.
        const std::string payload = method == ZIP_CM_STORE ? marker : MixedBytes(5000);
        RawArchive(archive, {{"a.txt", "bom"}, {"b.fbk", payload}}, method);
        // Proves the archive good before the damage, so the later failure can only come from the
        // flipped byte.
        ASSERT_NO_THROW(qk::VerifyArchive(archive, qk::kNoUnpackLimits));
        auto bytes = ReadFile(archive);
        // Flip one byte inside b.fbk's data (its stored bytes, or the middle of the deflate stream).
        size_t at = method == ZIP_CM_STORE ? bytes.find(marker) + 10 : bytes.find("b.fbk") + 5 + 2000;
        // The first "b.fbk" in the bytes is the one in the header right before the data; adding 5
        // passes the name and 2000 lands within the stream. In the stored case the offset hits the
        // "r" of "original".
        ASSERT_LT(at, bytes.size());
        // Changes one bit and keeps the length, so every offset in the archive still holds: "r"
        // (0x72) becomes "R" (0x52).
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        WriteFile(archive, bytes);

        try {
            qk::VerifyArchive(archive, qk::kNoUnpackLimits);
            ADD_FAILURE() << "corruption not found, method " << method;
        } catch (const ZipError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("\"b.fbk\""), std::string::npos) << msg;
            EXPECT_NE(msg.find(archive.string()), std::string::npos) << msg;
            // Stored bytes can be read whole and only the checksum betrays them. A broken deflate
            // stream may already fail while unpacking, so its message need not speak of a CRC.
            if (method == ZIP_CM_STORE) {
                EXPECT_NE(msg.find("CRC"), std::string::npos) << msg;
            }
        }
        // Damage in one entry must not cost the others: the first still reads.
        EXPECT_EQ(qk::ReadEntry(archive, "a.txt", qk::kNoUnpackLimits), "bom");
        EXPECT_THROW(qk::ReadEntry(archive, "b.fbk", qk::kNoUnpackLimits), ZipError);
        auto test = RunCommand("unzip -t " + Shell(archive));
        EXPECT_NE(test.status, 0) << test.output;
    }
}

TEST_F(ZipTest, EntryNamesLeavingTheFolderAreRefusedBeforeAnythingIsWritten) {
    // Covers parent steps at the start and in the middle, absolute paths, backslashes as
    // separators and drive letters with and without a slash. "sub/.." names the folder itself, and
    // "ok/../../x" goes down one level and up two.
    const char* bad[] = {
        "../evil.txt",     "/etc/evil.txt",   "a/../../evil.txt", "..\\evil.txt", "\\evil.txt",
        "C:\\evil.txt",    "c:evil.txt",      "sub/..",           "..",           "ok/../../x",
    };
    // Two levels that do not exist yet, so even creating the target before checking the names
    // would show.
    auto target = dir / "unpack" / "here";
    for (const char* name : bad) {
        // The good entry comes first: checking each name only as its turn came would already have
        // written it.
        RawArchive(archive, {{"good.txt", "g"}, {name, "evil"}});
        try {
            qk::UnzipAll(archive, target, qk::kNoUnpackLimits);
            ADD_FAILURE() << "accepted " << name;
        } catch (const ZipError& e) {
            EXPECT_EQ(std::string(e.what()), "O arquivo compactado \"" + archive.string() +
                                                 "\" contém um caminho inválido: \"" + name + "\".");
        }
        EXPECT_FALSE(fs::exists(dir / "unpack")) << name;
        EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    }
}

TEST_F(ZipTest, HarmlessOddNamesUnpackInsideTheFolder) {
    RawArchive(archive, {{"./a.txt", "a"},
                         {"pasta/", ""},
                         {"pasta//b.txt", "b"},
                         {"win\\c.txt", "c"},
                         {"x..y/..d.txt", "d"}});
    auto out = dir / "out";
    qk::UnzipAll(archive, out, qk::kNoUnpackLimits);
    // "./" and the doubled slash vanish, a backslash separates folders, and dots within a longer
    // name are ordinary characters. The "win" folder has no entry of its own and is made for its
    // file.
    EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"a.txt", "pasta", "pasta/b.txt", "win", "win/c.txt",
                                                          "x..y", "x..y/..d.txt"}));
    EXPECT_EQ(ReadFile(out / "win" / "c.txt"), "c");
}

TEST_F(ZipTest, UnpackOverwritesAndKeepsUnixPermissions) {
    fs::create_directories(dir / "in");
    auto exe = dir / "in" / "_qk52";
    WriteFile(exe, "new program");
    // Mode 0750, unlike what a newly written file usually gets, so the permissions must have
    // travelled through the archive.
    fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    qk::ZipFiles(archive, {exe});

    auto out = dir / "base";
    fs::create_directories(out);
    // Longer than the new content, so overwriting without cutting the file would leave a tail of
    // the old one.
    WriteFile(out / "_qk52", "old program, longer than the new one");
    qk::UnzipAll(archive, out, qk::kNoUnpackLimits);
    EXPECT_EQ(ReadFile(out / "_qk52"), "new program");
    EXPECT_EQ(fs::status(out / "_qk52").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Nothing else may remain beside the replaced file.
    EXPECT_EQ(FolderNames(out), std::vector<std::string>{"_qk52"});
}

TEST_F(ZipTest, FailedPackingLeavesTheOlderArchiveAndNoHalfFile) {
    auto inputs = MakeInputs();
    qk::ZipFiles(archive, {inputs[0].first});
    // Both the bytes and the folder listing are kept, to show that the failures below neither
    // touch the old archive nor leave a partial one.
    const auto before = ReadFile(archive);
    auto names = FolderNames(dir.path());

    // The bad input follows a valid one, so the packing has something accepted when it fails.
    EXPECT_THROW(qk::ZipFiles(archive, {inputs[1].first, dir / "in" / "missing.fbk"}), ZipError);
    EXPECT_THROW(qk::ZipFiles(archive, {inputs[1].first, dir / "in"}), ZipError);  // a folder
    // Two files with one name: when names are given, there must be as many as files.
    EXPECT_THROW(qk::ZipFiles(archive, {inputs[1].first, inputs[2].first}, {"only one name"}), ZipError);
    EXPECT_THROW(qk::ZipFiles(archive, {inputs[1].first, inputs[2].first}, {"same", "same"}), ZipError);
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_EQ(FolderNames(dir.path()), names);

    auto fresh = dir / "novo.zip";
    EXPECT_THROW(qk::ZipFiles(fresh, {dir / "missing"}), ZipError);
    EXPECT_FALSE(fs::exists(fresh));
    // The archive's folder is not created on the way, unlike the target folder when unpacking.
    EXPECT_THROW(qk::ZipFiles(dir / "no-folder" / "x.zip", {inputs[1].first}), ZipError);
}

TEST_F(ZipTest, PackingNothingGivesAValidEmptyArchive) {
    qk::ZipFiles(archive, {});
    EXPECT_TRUE(qk::ListEntries(archive).empty());
    EXPECT_NO_THROW(qk::VerifyArchive(archive, qk::kNoUnpackLimits));
    auto test = RunCommand("unzip -t " + Shell(archive));
    // The text is checked and not the exit status, since unzip reports an archive without entries
    // as a warning.
    EXPECT_NE(test.output.find("zipfile is empty"), std::string::npos) << test.output;
}

TEST_F(ZipTest, ArchiveObjectWritesOnlyOnClose) {
    {
        // Goes out of scope without Close, so the added entry is dropped and no file appears.
        ZipArchive za(archive, ZipArchive::Mode::Create);
        za.AddBytes("x.xml", "<x/>");
    }
    EXPECT_FALSE(fs::exists(archive));
    {
        ZipArchive za(archive, ZipArchive::Mode::Create);
        za.AddBytes("201401_123.xml", "<nfe/>");
        za.AddBytes("vazio", "");
        za.Close();
        za.Close();  // a second close does nothing
    }
    ZipArchive moved = ZipArchive(archive, ZipArchive::Mode::Read);
    EXPECT_EQ(moved.Read("201401_123.xml"), "<nfe/>");
    // Entries can also be read by position, counted from 0: 1 is the empty "vazio", added second.
    EXPECT_EQ(moved.Read(1), "");
    EXPECT_EQ(moved.Path(), archive);
}

TEST_F(ZipTest, FailuresNameTheArchiveInPortuguese) {
    struct Case {
        std::function<void()> run;
        std::string message;
    };
    WriteFile(dir / "texto.zip", "isto não é um zip");
    RawArchive(archive, {{"a.txt", "a"}});
    // Compared word for word, because users see these texts. One reading, one verifying and one
    // unpacking call sit beside the listing, so each way in must name its archive.
    const Case cases[] = {
        {[&] { qk::ListEntries(dir / "falta.zip"); },
         "Não foi possível abrir o arquivo compactado \"" + (dir / "falta.zip").string() + "\": arquivo não encontrado."},
        {[&] { qk::VerifyArchive(dir / "texto.zip", qk::kNoUnpackLimits); },
         "Não foi possível abrir o arquivo compactado \"" + (dir / "texto.zip").string() + "\": não é um arquivo zip."},
        {[&] { qk::ReadEntry(archive, "b.txt", qk::kNoUnpackLimits); },
         "\"b.txt\" não encontrado no arquivo compactado \"" + archive.string() + "\"."},
        {[&] { qk::UnzipAll(dir / "texto.zip", dir / "out", qk::kNoUnpackLimits); },
         "Não foi possível abrir o arquivo compactado \"" + (dir / "texto.zip").string() + "\": não é um arquivo zip."},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << "no failure for: " << c.message;
        } catch (const ZipError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// 512 MiB of zeros in one entry, as the headers say it and as they hide it:
// refused with nothing written and no more read than the cap or the size the
// entry declares; an honest archive beside it unpacks.
TEST_F(ZipTest, BombsAreRefusedWithinTheLimitAndLeaveNothing) {
    constexpr std::uint64_t kBomb = 512ull << 20;
    auto hidden = qk::test::ZerosEntry("IBPT.csv", kBomb);
    // Copied before the size is changed below, so this one keeps declaring the full 512 MiB.
    const auto honest = hidden;
    hidden.size = 4096;
    struct Case {
        const char* what;
        qk::test::RawZipEntry bomb;
        std::uint64_t most;  // bytes the reading may give before it stops
    };
    // The declared bomb can be refused on its header alone, so not one byte may come out. The
    // hidden one has to be read to be caught, and may give up to the 4096 bytes it admits to.
    const Case cases[] = {{"declared", honest, 0}, {"hidden", hidden, 4096}};
    const auto out = dir / "out";
    for (const Case& c : cases) {
        // The harmless entry comes first, so a missing target folder proves the refusal came
        // before any writing and left no trace.
        qk::test::WriteRawZip(archive, {qk::test::DeflatedEntry("leia.txt", "antes"), c.bomb});
        EXPECT_THROW(qk::UnzipAll(archive, out, qk::kTableLimits), ZipError) << c.what;
        EXPECT_FALSE(fs::exists(out)) << c.what;
        EXPECT_THROW(qk::VerifyArchive(archive, qk::kTableLimits), ZipError) << c.what;
        EXPECT_THROW(qk::ReadEntry(archive, "IBPT.csv", qk::kTableLimits), ZipError) << c.what;
        ZipArchive za(archive, ZipArchive::Mode::Read, qk::kTableLimits);
        std::uint64_t read = 0;
        // Index 1 is the bomb. The callback only counts, which shows how much was handed over
        // before the exception.
        EXPECT_THROW(za.ReadTo(1, [&](const char*, std::size_t n) { read += n; }), ZipError) << c.what;
        EXPECT_LE(read, c.most) << c.what;
    }
    // The limit is on what a use unpacks in all, not on each entry.
    qk::test::WriteRawZip(archive, {qk::test::DeflatedEntry("a.txt", MixedBytes(600 << 10)),
                                    qk::test::DeflatedEntry("b.txt", MixedBytes(600 << 10))});
    // Each entry holds 614400 bytes, under the limit of 1048576, but together they make 1228800.
    // The noise hardly packs, so the ratio of 100 plays no part.
    EXPECT_THROW(qk::UnzipAll(archive, out, qk::UnpackLimits{1 << 20, 100}), ZipError);
    EXPECT_FALSE(fs::exists(out));
    // With 2097152 bytes allowed the same archive passes, so the sum alone was the reason for the
    // refusal.
    qk::UnzipAll(archive, out, qk::UnpackLimits{2 << 20, 100});
    EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(ZipTest, NamesThatClashAreRefusedBeforeAnythingIsWritten) {
    using qk::test::DeflatedEntry;
    struct Case {
        std::vector<qk::test::RawZipEntry> entries;
        std::string message;  // after the archive's name
    };
    // A file and a folder of one name clash in either order of entries, and also when the folder
    // is an entry of its own. Two equal names are duplicates, and the last case shows that names
    // are compared after backslashes become slashes.
    const Case cases[] = {
        {{DeflatedEntry("ok.txt", "1"), DeflatedEntry("a", "file"), DeflatedEntry("a/b", "below")},
         "contém \"a\" como arquivo e como pasta."},
        {{DeflatedEntry("a/b/c", "below"), DeflatedEntry("a/b", "file")}, "contém \"a/b\" como arquivo e como pasta."},
        {{DeflatedEntry("a/", ""), DeflatedEntry("a", "file")}, "contém \"a\" como arquivo e como pasta."},
        {{DeflatedEntry("x.txt", "1"), DeflatedEntry("x.txt", "2")}, "está danificado: entrada duplicada."},
        {{DeflatedEntry("d/x.txt", "1"), DeflatedEntry("d\\x.txt", "2")},
         "está danificado: entrada duplicada \"d\\x.txt\"."},
    };
    const auto out = dir / "out";
    // Writes the archive of the case and unpacks it into the shared target, expecting exactly the
    // archive's name followed by the message of the case.
    const auto refused = [&](const Case& c) {
        qk::test::WriteRawZip(archive, c.entries);
        try {
            qk::UnzipAll(archive, out, qk::kNoUnpackLimits);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ZipError& e) {
            EXPECT_EQ(std::string(e.what()), "O arquivo compactado \"" + archive.string() + "\" " + c.message);
        }
    };
    for (const Case& c : cases) {
        refused(c);
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
    // What the folder already holds counts too, and is left as it was.
    fs::create_directories(out / "pasta");
    WriteFile(out / "a", "mine");
    // These archives are consistent in themselves; they clash only with the file "a" and the
    // folder "pasta" made above.
    const Case onDisk[] = {
        {{DeflatedEntry("ok.txt", "1"), DeflatedEntry("a/b", "x")},
         "traz a pasta \"a\", mas já existe um arquivo com esse nome em \"" + out.string() + "\"."},
        {{DeflatedEntry("ok.txt", "1"), DeflatedEntry("pasta", "x")},
         "traz o arquivo \"pasta\", mas já existe uma pasta com esse nome em \"" + out.string() + "\"."},
    };
    for (const Case& c : onDisk) {
        refused(c);
        // Were the clash noticed only on reaching its entry, "ok.txt" would already be listed
        // here.
        EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"a", "pasta"}));
        EXPECT_EQ(ReadFile(out / "a"), "mine");
    }
}

}  // namespace
