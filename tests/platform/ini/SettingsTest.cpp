// A settings file read through its table of keys, and the program's sources
// reading no key of a settings file by a name of their own.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "support/TempDir.h"

namespace qk {
namespace {

namespace fs = std::filesystem;

constexpr SettingRow kFile[] = {
    {"cbxMostrarPreview", SettingType::Bool, 1},
    {"edtQtdeCopiaNFe", SettingType::Integer, 1},
    {"fspeMargemEsq", SettingType::Float, 6},
    {"edtLogoTipoNFe", SettingType::Text, 0, "logo.png"},
    {"edtPathPDF", SettingType::Path, 0, "ArqsPDF"},
    {"edtPathSchemas", SettingType::Path},
};

std::string Failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST(Settings, AKeyReadsTypedWithItsRowsDefaultAndAnUndeclaredKeyRaises) {
    const MemIniFile empty("", "ConfigDANFe.ini");
    const Settings fresh(empty, "ConfigDANFe", kFile);
    EXPECT_TRUE(fresh.Bool("cbxMostrarPreview"));
    EXPECT_EQ(fresh.Integer("edtQtdeCopiaNFe"), 1);
    EXPECT_EQ(fresh.Float("fspeMargemEsq"), 6.0);
    EXPECT_EQ(fresh.Text("edtLogoTipoNFe"), "logo.png");

    // names compare as the file's reader compares them, whatever the case
    const MemIniFile saved("[configdanfe]\r\nCBXMOSTRARPREVIEW=0\r\nedtQtdeCopiaNFe=3\r\nfspeMargemEsq=2,5\r\n",
                           "ConfigDANFe.ini");
    const Settings stored(saved, "ConfigDANFe", kFile);
    EXPECT_FALSE(stored.Bool("cbxMostrarPreview"));
    EXPECT_EQ(stored.Integer("edtQtdeCopiaNFe"), 3);
    EXPECT_EQ(stored.Float("fspeMargemEsq"), 2.5);

    EXPECT_EQ(Failure([&] { fresh.Bool("cbxMostrarPrevew"); }), "Configuração não declarada: cbxMostrarPrevew");
    EXPECT_EQ(Failure([&] { fresh.Text("edtPathPDF"); }), "Configuração lida com outro tipo: edtPathPDF");
    EXPECT_EQ(Failure([&] { fresh.Integer("cbxMostrarPreview"); }),
              "Configuração lida com outro tipo: cbxMostrarPreview");
}

TEST(Settings, AFolderKeyDefaultsToItsNameInTheGivenFolder) {
    struct Case {
        const char* file;
        const char* key;
        bool has;
        std::string path;
    };
    const Case cases[] = {
        {"", "edtPathPDF", false, "/programa/ArqsPDF"},
        {"", "edtPathSchemas", false, ""},  // no default folder
        {"[ConfigDANFe]\r\nedtPathPDF=/pdf\r\n", "edtPathPDF", true, "/pdf"},
        {"[ConfigDANFe]\r\nedtPathPDF=\r\n", "edtPathPDF", true, ""},  // written blank, read blank
    };
    for (const Case& c : cases) {
        const MemIniFile file(c.file, "ConfigDANFe.ini");
        const Settings settings(file, "ConfigDANFe", kFile, "/programa/");
        EXPECT_EQ(settings.Has(c.key), c.has) << c.file;
        EXPECT_EQ(settings.Path(c.key), c.path) << c.file;
    }
}

TEST(Settings, AWriterChecksEachKeyAndTypeAgainstTheTableAsTheReaderDoes) {
    const test::TempDir dir;
    IniFile ini(dir / "ConfigDANFe.ini");
    SettingsWriter writer(ini, "ConfigDANFe", kFile);
    writer.Text("edtPathPDF", "/pdf");  // a folder row takes a text
    writer.Bool("cbxMostrarPreview", false);
    const Settings settings(ini, "ConfigDANFe", kFile, "/programa/");
    EXPECT_EQ(settings.Path("edtPathPDF"), "/pdf");
    EXPECT_FALSE(settings.Bool("cbxMostrarPreview"));

    EXPECT_EQ(Failure([&] { writer.Text("edtNaoDeclarada", "x"); }), "Configuração não declarada: edtNaoDeclarada");
    EXPECT_EQ(Failure([&] { writer.Integer("cbxMostrarPreview", 1); }),
              "Configuração gravada com outro tipo: cbxMostrarPreview");
    EXPECT_EQ(Failure([&] { writer.Text("cbxMostrarPreview", "1"); }),
              "Configuração gravada com outro tipo: cbxMostrarPreview");
    EXPECT_FALSE(ini.ValueExists("ConfigDANFe", "edtNaoDeclarada"));
}

// A call of the file's reading or writing API whose key is a literal name.
struct Read {
    const char* call;
    size_t keyArgument;
};
constexpr Read kReads[] = {
    {"ReadString", 1},  {"ReadInteger", 1},  {"ReadBool", 1},  {"ReadFloat", 1},  {"ReadScrambledIni", 2},
    {"WriteString", 1}, {"WriteInteger", 1}, {"WriteBool", 1}, {"WriteFloat", 1}, {"WriteScrambledIni", 2},
};

// The arguments of the call whose "(" is at open, split at the top-level commas.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t end = text.find('"', i + 1);
            args.back() += text.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && depth-- == 0) break;
        if (c == ',' && depth == 0) {
            args.emplace_back();
            continue;
        }
        if (!(args.back().empty() && std::isspace(static_cast<unsigned char>(c)))) args.back() += c;
    }
    return args;
}

int LiteralKeyReads(const std::string& text) {
    int count = 0;
    for (const Read& r : kReads) {
        const std::string call = std::string(r.call) + "(";
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
            const std::vector<std::string> args = Arguments(text, at + call.size() - 1);
            if (args.size() > r.keyArgument && !args[r.keyArgument].empty() && args[r.keyArgument][0] == '"')
                ++count;
        }
    }
    return count;
}

// Files that read keys by name but hold no settings: the web-service table is
// data shipped with the program, looked up by service and version.
const std::map<std::string, int> kNotSettingsFiles = {
    {"dfe/runtime/QkDFe.cpp", 3},
};

// A file whose table holds a secret is its owner's alone from its first
// write, and one left open to all by an earlier version is narrowed at its
// next write, whatever that write changes; other files keep the usual mode.
TEST(Settings, AFileWithASecretRowIsReadableByItsOwnerOnly) {
    static constexpr SettingRow kSecretFile[] = {
        {"HOST", SettingType::Text},
        {"PASW", SettingType::Secret},
    };
    test::TempDir dir;
    const auto mode = [&](const char* f) { return fs::status(dir / f).permissions(); };
    {
        IniFile ini(dir / "CONEXAO.ini");
        SettingsWriter(ini, "CONEXAO", kSecretFile).Text("HOST", "servidor");
    }
    EXPECT_EQ(mode("CONEXAO.ini"), kOwnerOnly) << "created private, before any secret is in it";
    {
        IniFile ini(dir / "Outro.ini");
        SettingsWriter(ini, "Outro", kFile).Bool("cbxMostrarPreview", true);
    }
    EXPECT_NE(mode("Outro.ini") & fs::perms::others_read, fs::perms::none) << "no secret: the usual mode";

    fs::permissions(dir / "CONEXAO.ini", fs::perms(0644), fs::perm_options::replace);
    {
        IniFile ini(dir / "CONEXAO.ini");
        SettingsWriter(ini, "CONEXAO", kSecretFile).Text("HOST", "servidor");  // the same value
    }
    EXPECT_EQ(mode("CONEXAO.ini"), kOwnerOnly);
    // a write that knows nothing of the secret keeps the file as private
    IniFile(dir / "CONEXAO.ini").WriteString("CONEXAO", "HOST", "outro");
    EXPECT_EQ(mode("CONEXAO.ini"), kOwnerOnly);
    EXPECT_EQ(IniFile(dir / "CONEXAO.ini").ReadString("CONEXAO", "HOST", ""), "outro");
}

TEST(Settings, TheProgramReadsAndWritesNoKeyOfASettingsFileByANameOfItsOwn) {
    const fs::path src = test::SourceDir() / "src";
    std::map<std::string, int> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        const std::string name = fs::relative(p, src).generic_string();
        if (name.starts_with("platform/ini/")) continue;  // the reader itself
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (const int n = LiteralKeyReads(text.str())) found[name] = n;
    }
    EXPECT_EQ(found, kNotSettingsFiles) << "a key read or written by a literal name belongs in its settings file's table";
}

TEST(Settings, TheScanFindsALiteralKeyWhereverTheCallBreaksItsLine) {
    struct Case {
        const char* text;
        int reads;
    };
    const Case cases[] = {
        {R"(x = ini.ReadBool(section, "cbxMostrarPreview", true);)", 1},
        {"x = ini.ReadString(\n    \"ConfigWS\",\n    \"cbUF\", \"\");", 1},
        {R"(x = ini.ReadInteger(Section(a, b), "edtPorta", 0);)", 1},
        {R"(x = Funcoes::ReadScrambledIni(ini, section, "edtSenha", "");)", 1},
        {R"(ini.WriteInteger("GroupBoxBloco0", "SpinEditCOD_VER", 19);)", 1},
        {R"(Funcoes::WriteScrambledIni(ini, section, "edtToken", token);)", 1},
        {R"(file.Integer("SpinEditCOD_VER", 19);)", 0},
        {R"(x = ini.ReadBool(section, key, true);)", 0},
        {R"(x = file.Bool("cbxMostrarPreview");)", 0},
        {R"(bool ReadBool(const std::string& section, const std::string& key, bool def) const;)", 0},
        {R"(x = MyReadBool(section, "a", true);)", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LiteralKeyReads(c.text), c.reads) << c.text;
}

}  // namespace
}  // namespace qk
