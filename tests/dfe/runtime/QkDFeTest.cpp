/*
 * Runs the TQkDFe component against real temporary folders and a local SMTP server, and checks
 * what reaches the disk, the log handler and the mail server. Paths come from the component's
 * Configuracoes, so a test sets the folder first and then calls the method. Failures surface as
 * EQkDFeException unless OnGerarLog takes the line, and Message turns such an exception into text
 * that can be compared whole. Every test builds its own component, so no settings pass from one to
 * the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dfe/runtime/QkDFe.h"
#include "support/LocalSmtpServer.h"
#include "support/TempDir.h"

using namespace qk;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Returns the text of the EQkDFeException the action throws, or "no failure" if it returns
// normally, so a missing exception shows up as a failed comparison. Another exception type passes
// through to the test framework.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const EQkDFeException& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace

TEST(QkDFeSaveXml, DeclarationFolderAndMarkers) {
    test::TempDir dir;
    TQkDFe dfe;
    dfe.Configuracoes().Arquivos().setPathSalvar(dir.str() + "salvar");
    struct Case {
        std::string xml;
        std::string written;
    };
    // XML without a declaration gets kDeclaration in front; a text that already declares UTF-8
    // keeps its own spelling, even with single quotes and lower case. The last case shows that
    // "<->" markers are dropped: "<a><-><->x</a>" is written as "<a>x</a>".
    const Case cases[] = {
        {"<a>1</a>", std::string(kDeclaration) + "<a>1</a>"},
        {std::string(kDeclaration) + "<a/>", std::string(kDeclaration) + "<a/>"},
        {"<?xml version='1.0' encoding='utf-8'?><a/>", "<?xml version='1.0' encoding='utf-8'?><a/>"},
        // another declaration is replaced rather than doubled
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a/>", std::string(kDeclaration) + "<a/>"},
        {"<a><-><->x</a>", std::string(kDeclaration) + "<a>x</a>"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dfe.SaveXmlFile("nota.xml", c.xml));
        EXPECT_EQ(test::ReadFile(dir / "salvar/nota.xml"), c.written) << c.xml;
    }

    // Missing folders on the way are created, here two levels at once.
    ASSERT_TRUE(dfe.SaveXmlFile("nota.xml", "<b/>", dir.str() + "pasta/sub"));
    EXPECT_TRUE(fs::exists(dir / "pasta/sub/nota.xml"));
    // A path within the file name wins over the folder argument, and the losing folder is not even
    // created.
    ASSERT_TRUE(dfe.SaveXmlFile(dir.str() + "propria/nota.xml", "<b/>", dir.str() + "ignorada"));
    EXPECT_TRUE(fs::exists(dir / "propria/nota.xml"));
    EXPECT_FALSE(fs::exists(dir / "ignorada"));
}

TEST(QkDFeSaveXml, FailuresGoThroughTheLogHandler) {
    test::TempDir dir;
    TQkDFe dfe;
    // dir.str() ends in a separator, so it names a folder but no file. With no handler set, the
    // failure is thrown.
    EXPECT_EQ(Message([&] { dfe.SaveXmlFile(dir.str(), "<a/>"); }), "Erro ao salvar.\r\nNome de arquivo não informado");

    std::vector<std::string> lines;
    dfe.OnGerarLog = [&](const std::string& line, bool& handled) {
        lines.push_back(line);
        // Setting handled marks the line as taken, which turns the exception into a false result.
        // The line carries the prefix "ERRO: " that the exception text lacks.
        handled = true;
    };
    EXPECT_FALSE(dfe.SaveXmlFile(dir.str(), "<a/>"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ERRO: Erro ao salvar.\r\nNome de arquivo não informado");

    dfe.OnGerarLog = [&](const std::string&, bool&) {};  // a handler that does not take the line
    EXPECT_THROW(dfe.RaiseError("falhou"), EQkDFeException);
    EXPECT_FALSE(dfe.WriteLog("linha"));
}

TEST(QkDFeSchemaFiles, BestVersionNotAboveTheWantedOne) {
    test::TempDir dir;
    for (const char* name : {"consStatServ_v3.10.xsd", "consStatServ_v4.10.xsd", "envEvento_v1.00.xsd", "leiaute.xsd",
                             "notas.txt"})
        test::WriteFile(dir / name, "<xs:schema/>");
    TQkDFe dfe;
    dfe.Configuracoes().Arquivos().setPathSchemas(dir.str());
    struct Case {
        std::string stem;
        double wanted;
        std::string file;
        double reported;
    };
    // FindSchemaFile takes the highest version not above the wanted one and writes it back: asked
    // for 4.00 it passes over 4.10 and reports 3.10. At 3.00 both files are too new, so the name
    // is empty and the version 0. A file without a version in its name is found with 0.
    const Case cases[] = {
        {"consStatServ", 4.00, "consStatServ_v3.10.xsd", 3.10},
        {"consStatServ", 4.10, "consStatServ_v4.10.xsd", 4.10},
        {"consStatServ", 3.00, "", 0},
        {"envEvento", 1.00, "envEvento_v1.00.xsd", 1.00},
        {"leiaute", 0, "leiaute.xsd", 0},
        {"CONSSTATSERV", 4.10, "consStatServ_v4.10.xsd", 4.10},  // without regard to case
        {"consstatserv", 4.00, "consStatServ_v3.10.xsd", 3.10},
        {"ausente", 4.00, "", 0},
    };
    for (const Case& c : cases) {
        double version = c.wanted;
        EXPECT_EQ(dfe.FindSchemaFile(c.stem, version), c.file.empty() ? "" : dir.str() + c.file) << c.stem;
        EXPECT_DOUBLE_EQ(version, c.reported) << c.stem << " " << c.wanted;
    }
    // Of the five files written, notas.txt is left out of the list because it is no .xsd.
    EXPECT_EQ(dfe.SchemaFiles.size(), 4u);
    EXPECT_EQ(dfe.ExtractSchemaVersion("envEvento_v1.00.xsd"), "1.00");
    EXPECT_EQ(dfe.ExtractSchemaVersion("leiaute.xsd"), "");
    EXPECT_EQ(dfe.FormatVersion(3.1), "3.10");
    EXPECT_EQ(dfe.FormatVersion(0), "");
    EXPECT_DOUBLE_EQ(dfe.ParseVersion("x"), 0);

    // A change of folder has to take effect although a list was already loaded from the first one.
    test::TempDir empty;
    dfe.Configuracoes().Arquivos().setPathSchemas(empty.str());
    double version = 4.0;
    EXPECT_EQ(Message([&] { dfe.FindSchemaFile("consStatServ", version); }),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + empty.str());
}

TEST(QkDFeMail, WithoutAMailerAndTheMessageTheMailerSends) {
    TQkDFe dfe;
    EXPECT_EQ(Message([&] { dfe.SendEmail("a@b", "s", {}, {}, {}, nullptr, "", {}); }),
              "Componente QkMail não associado");

    test::LocalSmtpServer server;
    test::TempDir dir;
    test::WriteFile(dir / "danfe.pdf", "%PDF-1.4 danfe");
    TQkMail mail;
    mail.Host = "127.0.0.1";
    mail.Port = std::to_string(server.Port());
    mail.From = "loja@exemplo.com.br";
    mail.Attempts = 1;
    // Subject and address stand for an earlier message. The recipients and subject checked below
    // show that SendEmail clears them before it fills in its own.
    mail.Subject = "mensagem anterior";
    mail.AddAddress("anterior@exemplo.com.br");
    dfe.MAIL = &mail;
    const std::string xml = "<NFe/>";
    dfe.SendEmail("cliente@exemplo.com.br", "NF-e", {"<b>Nota</b> anexa", "Obrigado"}, {"cc@exemplo.com.br"},
                  {(dir / "danfe.pdf").string()}, &xml, "123-nfe.xml", {"resp@exemplo.com.br"});

    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, (std::vector<std::string>{"cliente@exemplo.com.br", "cc@exemplo.com.br"}));
    EXPECT_EQ(mails[0].Header("Subject"), "NF-e");
    EXPECT_NE(mails[0].Header("Reply-To").find("resp@exemplo.com.br"), std::string::npos);
    const auto parts = test::DecodeMimeParts(mails[0].data);
    // The order is plain text, HTML, the XML, then the attached file. Both texts come from the
    // same lines joined by CR LF, the plain one with its tags removed.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].content, "Nota anexa\r\nObrigado\r\n");
    EXPECT_EQ(parts[1].content, "<b>Nota</b> anexa\r\nObrigado\r\n");
    EXPECT_EQ(parts[2].content, "<NFe/>");
    EXPECT_NE(parts[2].headers.find("123-nfe.xml"), std::string::npos);
    EXPECT_EQ(parts[3].content, "%PDF-1.4 danfe");
}
