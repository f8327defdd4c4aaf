/*
 * Pins down how IniFile and MemIniFile parse and rewrite ini text, often by comparing whole files
 * byte for byte, because line ends, blank lines and comments count as part of the result. A case
 * typically seeds Config.ini through WriteFile, which goes around the class, then acts through
 * IniFile and looks at the disk with ReadFile. Nothing closes or flushes an IniFile in between, so
 * a write has to be on disk when its call returns, and a read has to notice changes made behind
 * the object's back. Later cases cover refused names, failed writes, permissions and links, and
 * the last one feeds the parser from memory.
 */
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::IniFile;
using qk::MemIniFile;
using qk::test::ReadFile;
using qk::test::WriteFile;

namespace {

// googletest builds a new fixture object for each test, so each one starts with its own folder and
// no Config.ini in it.
class IniFileTest : public ::testing::Test {
protected:
    qk::test::TempDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above file. This
    // is only a path; the file appears when a test writes it.
    fs::path file = dir / "Config.ini";

    // Only the file itself: no temporary files left behind.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        // A directory iterator gives names in no fixed order, so they are sorted before being
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreatedByReadsOrRemovals) {
    IniFile ini(file);
    // The defaults here differ from what a blank value would give (no empty text, zero or false),
    // so a getter that ignored its default would be caught.
    EXPECT_EQ(ini.ReadString("S", "k", "padrão"), "padrão");
    EXPECT_EQ(ini.ReadInteger("S", "k", -1), -1);
    EXPECT_TRUE(ini.ReadBool("S", "k", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "k", 2.5), 2.5);
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_FALSE(ini.ValueExists("S", "k"));
    EXPECT_TRUE(ini.ReadSection("S").empty());
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_TRUE(ini.ReadSectionValues("S").empty());
    ini.DeleteKey("S", "k");
    ini.EraseSection("S");
    // Checked after both removals: a DeleteKey or EraseSection that saved an empty result would
    // have created the file by now.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ini.FileName(), file);
}

TEST_F(IniFileTest, FirstWriteCreatesFileWithCrLf) {
    IniFile ini(file);
    ini.WriteString("CONEXAO", "BASE", "C:\\Dados\\BANCO.FDB");
    ini.WriteString("CONEXAO", "HOST", "");
    ini.WriteInteger("Outra", "N", -42);
    // The second write finds the section made by the first and adds to it. An empty value still
    // gets its line, "HOST=", backslashes are stored without escaping, and a new section follows
    // without a blank line.
    EXPECT_EQ(ReadFile(file), "[CONEXAO]\r\nBASE=C:\\Dados\\BANCO.FDB\r\nHOST=\r\n[Outra]\r\nN=-42\r\n");
    // Any helper file used for saving must be gone again once the write has returned.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Config.ini"});
}

TEST_F(IniFileTest, WritesKeepOrderCommentsBlankLinesAndLineEnds) {
    const std::string original =
        "; settings\r\n"
        "\r\n"
        "[A]\r\n"
        "x = 1\r\n"
        "; note about y\r\n"
        "y=2\r\n"
        "\r\n"
        "[B]\r\n"
        "z=3\r\n";
    WriteFile(file, original);
    // One object makes all four writes and the file is compared only at the end, so each write has
    // to build on the text left by the one before.
    IniFile ini(file);
    ini.WriteString("A", "y", "20");    // in place
    ini.WriteString("A", "x", "10");    // keeps the blanks around "="
    ini.WriteString("A", "new", "n");   // after the last key of A, before the blank line
    ini.WriteString("C", "c", "c");     // new section at the end
    EXPECT_EQ(ReadFile(file),
              "; settings\r\n"
              "\r\n"
              "[A]\r\n"
              "x = 10\r\n"
              "; note about y\r\n"
              "y=20\r\n"
              "new=n\r\n"
              "\r\n"
              "[B]\r\n"
              "z=3\r\n"
              "[C]\r\n"
              "c=c\r\n");
}

TEST_F(IniFileTest, LfFileStaysLfAndAMissingLastLineEndIsAdded) {
    // The last line has no line end. Adding y has to complete that line first, or the result would
    // read "x=1y=2".
    WriteFile(file, "[A]\nx=1");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    ini.WriteString("A", "y", "2");
    EXPECT_EQ(ReadFile(file), "[A]\nx=1\ny=2\n");

    // The same object now meets a CRLF file. The line end has to be worked out from the current
    // text at each write; one remembered from the LF file above would give mixed ends here.
    WriteFile(file, "[A]\r\nx=1");
    ini.WriteString("B", "k", "v");
    EXPECT_EQ(ReadFile(file), "[A]\r\nx=1\r\n[B]\r\nk=v\r\n");
}

TEST_F(IniFileTest, EmptySectionGetsItsFirstKeyRightAfterTheHeader) {
    WriteFile(file, "[A]\r\n\r\n[B]\r\nb=1\r\n");
    // The name "a" matches [A], so no second section is made. With no last key to follow, the new
    // line goes directly under the header and the blank line stays in front of [B].
    IniFile(file).WriteString("a", "k", "v");
    EXPECT_EQ(ReadFile(file), "[A]\r\nk=v\r\n\r\n[B]\r\nb=1\r\n");
}

TEST_F(IniFileTest, NamesCompareWithoutRegardToCaseAndKeepTheFilesSpelling) {
    WriteFile(file, "[ConfigWS]\r\ncbUF=RS\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("CONFIGWS", "CBUF", ""), "RS");
    EXPECT_EQ(ini.ReadString("configws", "cbuf", ""), "RS");
    EXPECT_TRUE(ini.SectionExists("configWS"));
    EXPECT_TRUE(ini.ValueExists("CONFIGWS", "cbuf"));
    // The write spells both names in capitals, yet only the value changes in the file: a match
    // keeps the header and key as they were first written.
    ini.WriteString("CONFIGWS", "CBUF", "SP");
    EXPECT_EQ(ReadFile(file), "[ConfigWS]\r\ncbUF=SP\r\n");
    // Accented letters fold too, as the program's other text comparisons do.
    WriteFile(file, "[Seção]\r\nAção=1\r\n");
    EXPECT_EQ(ini.ReadString("SEÇÃO", "aÇÃo", "-"), "1");
    // Folding covers case only. "acao" lacks the cedilla and the tilde, so it is a different key
    // and the default comes back.
    EXPECT_EQ(ini.ReadString("seção", "acao", "-"), "-");
}

// One line placed under [S], the key to ask for and the value expected back. The key may be asked
// for in another case than the line has.
struct ValueCase {
    const char* line;
    const char* key;
    const char* value;
};

// The first "=" divides the line and later ones belong to the value: "k=a=b==c" gives key "k" and
// value "a=b==c". Blanks and tabs go at both ends but stay inside, quotes are ordinary characters,
// and a ";" after the "=" starts no comment.
TEST_F(IniFileTest, ValueIsTextAfterFirstEqualsTrimmedOfBlanks) {
    const ValueCase cases[] = {
        {"k=v", "k", "v"},
        {"k = v ", "k", "v"},
        {"k=\tv w\t", "k", "v w"},
        {"  k  =x", "k", "x"},
        {"k=a=b==c", "k", "a=b==c"},
        {"k=", "k", ""},
        {"k=\"quoted\"", "k", "\"quoted\""},
        {"k='x'", "k", "'x'"},
        {"k=; not a comment", "k", "; not a comment"},
        {"url=https://h/p?uf=RS&x=1", "url", "https://h/p?uf=RS&x=1"},
        {"Download.PathDownload=C:\\X\\", "download.pathdownload", "C:\\X\\"},
        {"k=Olá, ação", "k", "Olá, ação"},
    };
    for (const auto& c : cases) {
        WriteFile(file, std::string("[S]\r\n") + c.line + "\r\n");
        EXPECT_EQ(IniFile(file).ReadString("S", c.key, "<none>"), c.value) << c.line;
    }
}

TEST_F(IniFileTest, LinesThatAreNoKeys) {
    // "[Broken" has no closing bracket, so it neither opens a section nor ends the current one,
    // and "after" still belongs to S. "=no key" is passed over because its name is empty, and
    // "orphan" because no section is open yet.
    WriteFile(file,
              "orphan=before any section\r\n"
              "[S]\r\n"
              ";k=commented\r\n"
              "   ; indented=comment\r\n"
              "no equals sign\r\n"
              "=no key\r\n"
              "real=1\r\n"
              "[Broken\r\n"
              "after=2\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"real", "after"}));
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"S"});
    EXPECT_FALSE(ini.ValueExists("S", "orphan"));
    // The line ";k=commented" does contain an "=", so a parser that looked for that before the
    // semicolon would offer ";k" as a key.
    EXPECT_FALSE(ini.ValueExists("S", ";k"));
}

TEST_F(IniFileTest, FirstOccurrenceOfARepeatedSectionOrKeyCounts) {
    // K=2 repeats k, and [s] repeats [S]. Lookup stays in the first matching section and does not
    // merge the copies, so m=4 under [s] cannot be reached although no other line defines m.
    WriteFile(file, "[S]\r\nk=1\r\nK=2\r\nj=3\r\n[T]\r\n[s]\r\nk=9\r\nm=4\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"k", "j"}));
    EXPECT_EQ(ini.ReadSectionValues("S"), (std::vector<std::string>{"k=1", "j=3"}));
    EXPECT_FALSE(ini.ValueExists("S", "m"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S", "T"}));
    // Removal takes every copy, so nothing older shows through afterwards.
    ini.DeleteKey("S", "k");
    EXPECT_FALSE(ini.ValueExists("S", "k"));
    ini.EraseSection("S");
    EXPECT_FALSE(ini.SectionExists("S"));
    // The first [S] and the later [s] are both gone with their lines, while the empty [T] that
    // stood between them is kept.
    EXPECT_EQ(ReadFile(file), "[T]\r\n");
}

TEST_F(IniFileTest, DeleteKeyAndEraseSectionLeaveTheRestAsItWas) {
    WriteFile(file, "; top\r\n[A]\r\na=1\r\nb=2\r\n\r\n[B]\r\nc=3\r\n\r\n[C]\r\nd=4\r\n");
    IniFile ini(file);
    ini.DeleteKey("a", "A");
    EXPECT_EQ(ReadFile(file), "; top\r\n[A]\r\nb=2\r\n\r\n[B]\r\nc=3\r\n\r\n[C]\r\nd=4\r\n");
    ini.EraseSection("b");
    // Erasing B takes its header, its key and the blank line after them, up to the next header.
    // The blank line before [B] counts as part of A and stays.
    EXPECT_EQ(ReadFile(file), "; top\r\n[A]\r\nb=2\r\n\r\n[C]\r\nd=4\r\n");
    // Removing what is not there has to leave the bytes as they are, whether the key or the whole
    // section is missing.
    ini.DeleteKey("A", "missing");
    ini.DeleteKey("Missing", "b");
    ini.EraseSection("Missing");
    EXPECT_EQ(ReadFile(file), "; top\r\n[A]\r\nb=2\r\n\r\n[C]\r\nd=4\r\n");
    EXPECT_TRUE(ini.SectionExists("A"));
    EXPECT_TRUE(ini.ReadSection("A") == std::vector<std::string>{"b"});
}

TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
    // Both objects exist before the file does, so neither can rely on anything it learned when it
    // was constructed.
    IniFile first(file), second(file);
    first.WriteString("S", "a", "1");
    EXPECT_EQ(second.ReadString("S", "a", ""), "1");
    second.WriteString("S", "b", "2");
    // second has added b since first last wrote. If first saved a copy it had kept, b=2 would be
    // lost; it has to start from the file as it is now.
    first.WriteString("S", "c", "3");
    EXPECT_EQ(ReadFile(file), "[S]\r\na=1\r\nb=2\r\nc=3\r\n");
    second.EraseSection("S");
    EXPECT_FALSE(first.SectionExists("S"));
    // A change made by another program between two reads is seen at once.
    WriteFile(file, "[S]\r\na=outside\r\n");
    EXPECT_EQ(first.ReadString("S", "a", ""), "outside");
}

TEST_F(IniFileTest, SnapshotHoldsTheFileAsItWasWhenTaken) {
    EXPECT_FALSE(MemIniFile::Snapshot(file).SectionExists("S"));  // a missing file reads as empty
    IniFile(file).WriteString("S", "a", "1");
    // Taken between the writes of 1 and 2. This copy must go on answering 1, while a snapshot
    // taken after the second write answers 2.
    const MemIniFile snapshot = MemIniFile::Snapshot(file);
    IniFile(file).WriteString("S", "a", "2");
    EXPECT_EQ(snapshot.ReadString("s", "A", ""), "1");
    EXPECT_EQ(snapshot.FileName(), file);
    EXPECT_EQ(MemIniFile::Snapshot(file).ReadString("S", "a", ""), "2");
}

TEST_F(IniFileTest, ReadIntegerTakesOnlyWholeDecimalNumbers) {
    // The default -1 marks a refused text, and no accepted row has that value. 2147483647 is the
    // largest int; 2147483648 is one more and must give the default instead of wrapping or being
    // cut to the limit.
    const std::pair<const char*, int> cases[] = {
        {"12", 12},       {"-5", -5},         {"+7", 7},        {"  3  ", 3},        {"0", 0},
        {"2147483647", 2147483647},           {"-2147483648", -2147483648LL},
        {"2147483648", -1}, {"abc", -1},      {"12abc", -1},    {"1.5", -1},         {"", -1},
        {"1 2", -1},      {"0x10", -1},       {"--1", -1},
    };
    for (auto [text, expected] : cases) {
        WriteFile(file, std::string("[S]\r\nn=") + text + "\r\n");
        EXPECT_EQ(IniFile(file).ReadInteger("S", "n", -1), expected) << '"' << text << '"';
    }
}

TEST_F(IniFileTest, ReadBoolTakesNumbersAndTrueFalse) {
    const std::pair<const char*, int> cases[] = {
        // expected: 1 true, 0 false, -1 the default
        {"1", 1}, {"0", 0}, {"2", 1}, {"-1", 1}, {"true", 1}, {"TRUE", 1}, {"False", 0},
        {"yes", -1}, {"S", -1}, {"", -1}, {"1x", -1},
    };
    for (auto [text, expected] : cases) {
        WriteFile(file, std::string("[S]\r\nb=") + text + "\r\n");
        IniFile ini(file);
        // Reading with both defaults shows whether the text was understood. For "2" both calls
        // return true; for "yes" each returns its own default, so a is false and b is true.
        bool a = ini.ReadBool("S", "b", false), b = ini.ReadBool("S", "b", true);
        if (expected == -1) {
            EXPECT_TRUE(!a && b) << text;
        } else {
            EXPECT_TRUE(a == b && a == (expected == 1)) << text;
        }
    }
    IniFile ini(file);
    // Booleans are written as the digits 1 and 0 and not as words, though the reader takes both
    // forms.
    ini.WriteBool("S", "on", true);
    ini.WriteBool("S", "off", false);
    EXPECT_EQ(ini.ReadString("S", "on", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "off", ""), "0");
}

TEST_F(IniFileTest, FloatsRoundTripWithPointAndReadCommaToo) {
    IniFile ini(file);
    // The values are compared exactly after the round trip, so the text needs enough digits to
    // rebuild the same double. 1.0 / 3.0 cut to six digits would come back as another number.
    for (double d : {0.0, 0.1, -3.0, 1234.5678, 1e-7, 123456789.125, 1.0 / 3.0}) {
        ini.WriteFloat("S", "f", d);
        auto text = ini.ReadString("S", "f", "");
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_EQ(ini.ReadFloat("S", "f", -99), d) << text;
    }
    ini.WriteFloat("S", "f", 2.5);
    // Exactness must not cost brevity: a simple value is written without padding zeros or spare
    // digits.
    EXPECT_EQ(ini.ReadString("S", "f", ""), "2.5");

    // With a comma as the decimal mark, points before it are grouping: "1.234,5" gives 1234.5. The
    // reverse order, "1,234.5", is refused. So are "nan", "inf" and "1e999", which is beyond the
    // range of a double; -99 marks a refusal.
    const std::pair<const char*, double> cases[] = {
        {"3,25", 3.25}, {"3.25", 3.25}, {"-0,5", -0.5}, {"10", 10}, {" 7.5 ", 7.5},
        {"1.234,5", 1234.5}, {"1,234.5", -99}, {"abc", -99}, {"", -99}, {"nan", -99}, {"inf", -99}, {"1e999", -99},
    };
    for (auto [text, expected] : cases) {
        WriteFile(file, std::string("[S]\r\nf=") + text + "\r\n");
        EXPECT_EQ(IniFile(file).ReadFloat("S", "f", -99), expected) << '"' << text << '"';
    }
}

TEST_F(IniFileTest, RequestsTheFormatCannotHoldAreRefusedAndLeaveTheFile) {
    WriteFile(file, "[S]\r\nk=v\r\n");
    IniFile ini(file);
    struct Bad {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each row would read back as something else. A line break in a value starts a new line, "k=x"
    // would split into key "k" and value "x=v", a leading ";" or "[" turns the key into a comment
    // or header, and "a]b" closes its header early. Blank names could not be found again.
    const Bad cases[] = {
        {"S", "k", "two\r\nlines"}, {"S", "k", "injected\n[Other]"}, {"S", "k=x", "v"}, {"S", "", "v"},
        {"S", "  ", "v"},           {"S", ";k", "v"},                {"S", "[k", "v"},  {"", "k", "v"},
        {"a]b", "k", "v"},          {"S\nT", "k", "v"},              {"S", "a\nb", "v"},
    };
    for (const auto& c : cases) {
        try {
            ini.WriteString(c.section, c.key, c.value);
            // ADD_FAILURE records the failure and lets the loop go on to the next row, where FAIL
            // would leave the test.
            ADD_FAILURE() << "accepted " << c.section << "/" << c.key;
        } catch (const qk::IniError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // One comparison after the loop covers all the rows, since a change made by any of them would
    // still be in the file.
    EXPECT_EQ(ReadFile(file), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, WriteFailureRaisesNamingTheFile) {
    WriteFile(dir / "plain", "x");
    // Two parents that cannot take a file: a folder that does not exist, which the write must not
    // create, and an ordinary file standing where a folder is needed.
    for (const fs::path& target : {dir / "missing-folder" / "Config.ini", dir / "plain" / "Config.ini"}) {
        IniFile ini(target);
        try {
            ini.WriteString("S", "k", "v");
            ADD_FAILURE() << "no failure for " << target;
        } catch (const qk::FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Não foi possível gravar o arquivo \"" + target.string() + "\".");
        }
        // The object stays usable after the failure and does not answer with the value it could
        // not save.
        EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
    }
}

TEST_F(IniFileTest, ReadOnlyFolderRaises) {
    // Root may write whatever the permission bits say, so the failure expected below would not
    // happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    fs::create_directory(dir / "ro");
    auto target = dir / "ro" / "Config.ini";
    WriteFile(target, "[S]\r\nk=v\r\n");
    // Only the folder is closed to writing; the file keeps its own write permission. The failure
    // expected below therefore depends on saving through a new entry in the folder and not by
    // opening the file in place.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(IniFile(target).WriteString("S", "k", "w"), qk::FileError);
    // Write permission has to come back before the temporary folder is cleared, because removing a
    // file needs it on the folder that holds it.
    fs::permissions(dir / "ro", fs::perms::owner_all);
    EXPECT_EQ(ReadFile(target), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, ByteOrderMarkIsKeptAndIgnored) {
    // The mark sits directly before "[". Unless it is skipped, the first line does not begin with
    // a bracket and section S is not recognised.
    WriteFile(file, "\xEF\xBB\xBF[S]\r\nk=v\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
    ini.WriteString("S", "k", "w");
    EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBF[S]\r\nk=w\r\n");
}

TEST_F(IniFileTest, WritingKeepsPermissionsAndWritesThroughALink) {
    WriteFile(file, "[S]\r\nk=v\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(file, dir / "link.ini");
    IniFile(dir / "link.ini").WriteString("S", "k", "w");
    // Renaming a new file over the link's own name would turn the link into an ordinary file and
    // leave Config.ini with the old value. The save has to go to the file the link points to.
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(ReadFile(file), "[S]\r\nk=w\r\n");
    // The mask leaves only the read, write and execute bits, so special mode bits do not enter the
    // comparison.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Config.ini", "link.ini"}));
}

TEST(MemIniFileTest, ReadsTextWithTheSameRules) {
    // The text is given directly, and the second argument is only the name that FileName returns.
    // The row of semicolons is an ordinary comment, and the dots and underscores are plain parts
    // of the key names.
    MemIniFile mem(
        ";;;;;;;;;;;;;; ENDERECOS DA NFe ;;;;;;;;;;;;;;;;\r\n"
        "[NFe_AC_P]\r\n"
        "Usar=NFe_SVRS_P\r\n"
        "\r\n"
        "[NFe_SVRS_P]\r\n"
        "NfeStatusServico_4.00=https://svrs/ws/NfeStatusServico4.asmx\r\n"
        "NfeAutorizacao_4.00 = https://svrs/ws/NfeAutorizacao4.asmx\r\n",
        "QkNFeServicos.ini");
    EXPECT_EQ(mem.FileName(), fs::path("QkNFeServicos.ini"));
    EXPECT_EQ(mem.ReadString("nfe_ac_p", "USAR", ""), "NFe_SVRS_P");
    EXPECT_EQ(mem.ReadSection("NFe_SVRS_P"),
              (std::vector<std::string>{"NfeStatusServico_4.00", "NfeAutorizacao_4.00"}));
    EXPECT_EQ(mem.ReadSections(), (std::vector<std::string>{"NFe_AC_P", "NFe_SVRS_P"}));
    EXPECT_EQ(mem.ReadString("NFe_SVRS_P", "nfeautorizacao_4.00", ""), "https://svrs/ws/NfeAutorizacao4.asmx");
    EXPECT_FALSE(mem.SectionExists("NFe_XX_P"));

    // SetText replaces the whole text and does not add to it, so the earlier sections must be
    // gone. Lines ended by LF alone are read too.
    mem.SetText("[X]\nk=1\n");
    EXPECT_FALSE(mem.SectionExists("NFe_AC_P"));
    EXPECT_EQ(mem.ReadInteger("x", "K", 0), 1);
    EXPECT_TRUE(MemIniFile().ReadSections().empty());
}

}  // namespace
