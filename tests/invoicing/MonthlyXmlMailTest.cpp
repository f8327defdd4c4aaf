/*
 * Checks the monthly mailing of a company's fiscal XML files from end to end, against a real
 * database and a local SMTP server. Notes are inserted with chosen dates and XML texts, the mailer
 * packs the month, and the tests then read the archive, the PDF reports, the message received and
 * the month's row in VIRAMES. The mailer settings must be written before a mail is sent, since
 * they carry the local server's port and password. The clock and the recipients box are replaced,
 * so folder names are predictable and nothing waits for a user. The range of a month and the form
 * that starts the mailing are tested as well.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "FiscalFixture.h"
#include "invoicing/FormEnviarEmailXML.h"
#include "support/PdfTools.h"
#include "support/LocalSmtpServer.h"

using qk::DateTime;
using qk::invoicing::MonthlyXmlMail;
using qk::invoicing::MonthOf;
using qk::invoicing::TFormEnviarEmailXML;
namespace fs = std::filesystem;

namespace {

// 30 fixed digits and the id padded to 14 make the 44 of a key. The month inside it is 2212 for
// every id, so only DATA_EMISSAO tells the notes' months apart.
std::string Key(int id) { return "432212112223330001815500100000" + qk::PadLeft(qk::IntToStr(id), 14, '0'); }

// The company and an accountant who wants the monthly mail; the mailer on a
// local server that wants a login.
struct MonthlyXmlMailTest : qk::test::FiscalSettings {
    void SetUp() override {
        FiscalSettings::SetUp();
        // The server accepts this login alone, which lets a test provoke a refusal just by writing
        // another password.
        smtp.RequireLogin("loja", "segredo");
        Mailer("segredo");
        Exec("UPDATE PESSOA SET CONTATO_EMAIL1 = 'loja@exemplo.com.br' WHERE ID = 1");
        // Two addresses on one accountant: both must come up as recipients.
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, NOME, CONTATO_EMAIL1, "
             "CONTATO_EMAIL2) VALUES (3, '2024-01-01 10:00', 'S', 'F', 'N', 'CONTADOR', 'contador@escritorio.com.br', "
             "'fiscal@escritorio.com.br')");
        Exec("INSERT INTO CONTABILISTA (ID_PESSOA, DATA_CADASTRO, ATIVO, ENVIA_EMAIL_XML_MES) "
             "VALUES (3, '2024-01-01 10:00', 'S', 'S')");
        // Comes last, after the company and the accountant have been changed by SQL.
        ReopenCompanyUser();
    }
    // Can be called again to replace the settings. The password is written in its scrambled form,
    // unlike the other values, and the port is the one the local server is listening on.
    void Mailer(const std::string& password) {
        Settings("ConfigEmail", [&](qk::IniFile& ini, const std::string& s) {
            ini.WriteString(s, "edEmailNome", "Loja Exemplo");
            ini.WriteString(s, "edEmailEndereco", "loja@exemplo.com.br");
            ini.WriteString(s, "edEmailUsuario", "loja");
            Funcoes::WriteScrambledIni(ini, s, "edEmailSenha", password);
            ini.WriteString(s, "edEmailHost", "127.0.0.1");
            ini.WriteInteger(s, "edEmailPorta", smtp.Port());
        });
    }
    // A note of the company issued on the date, with the XML texts given.
    void Note(int id, const std::string& date, const std::string& xml, const std::string& cancellation = "") {
        // The row has to exist before the UPDATE can give it its date and texts. A note without
        // XML gets no protocol either.
        qk::test::InsertIssuedNote(*this, id, Key(id), xml.empty() ? "" : "143220000000001");
        Exec("UPDATE NOTA SET DATA_EMISSAO = '" + date + "', NFE_XML = " + (xml.empty() ? "NULL" : "'" + xml + "'") +
             ", NFE_XML_CANCELA = " + (cancellation.empty() ? "NULL" : "'" + cancellation + "'") +
             " WHERE ID = " + qk::IntToStr(id));
    }
    // The XML together with its protocol, the form in which a note is expected in the archive; the
    // contingency note of the first test lacks the protNFe part.
    static std::string Authorised(int id) {
        return "<nfeProc><NFe><infNFe Id=\"NFe" + Key(id) + "\"/></NFe><protNFe><infProt><nProt>1</nProt></infProt>"
               "</protNFe></nfeProc>";
    }
    MonthlyXmlMail Mail() {
        MonthlyXmlMail mail(*dm, *dfe);
        // The three parts are recorded in one string, so a test can check the title, the prompt
        // and the proposed recipients at once. The lambda holds the fixture and not the local
        // mail, which is returned.
        mail.InputQuery = [this](const std::string& title, const std::string& prompt, std::string& value) {
            asked.push_back(title + "|" + prompt + "|" + value);
            return false;  // cancelled: the proposed list stays
        };
        // A fixed clock: the backup folder is named after it, here 20230102_083015.
        mail.Now = [] { return DateTime::FromDateTime(2023, 1, 2, 8, 30, 15); };
        return mail;
    }
    // Two flags joined in one text: NS means no longer to be asked and already sent. The result is
    // empty when the month has no row.
    std::string Virames(int anoMes) {
        return Scalar("SELECT PERGUNTAR || ENVIOU_EMAIL_XML FROM VIRAMES WHERE ANOMES = " + qk::IntToStr(anoMes));
    }
    // `unzip -l`'s file names, one a line.
    static std::vector<std::string> Listed(const fs::path& archive) {
        std::vector<std::string> names;
        // The smart pointer closes the pipe with pclose on every way out. With -Z1 unzip prints
        // bare names, without sizes or totals.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("unzip -Z1 '" + archive.string() + "'").c_str(), "r"),
                                                   pclose);
        std::array<char, 256> line{};
        // If the pipe could not be opened the list stays empty, and the comparison in the test
        // fails instead of the process crashing.
        while (pipe && fgets(line.data(), int(line.size()), pipe.get())) {
            std::string name(line.data());
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            names.push_back(name);
        }
        return names;
    }

    qk::test::LocalSmtpServer smtp;
    std::vector<std::string> asked;
};

TEST_F(MonthlyXmlMailTest, TheMonthsIssuedNotesGoZippedOnceEachToTheCompanyAndItsAccountant) {
    // Of the five notes only 1 and 5 belong in the archive, and they sit on the last and the first
    // day of the month. Note 2 has no protocol, note 3 is of November and note 4 has no XML.
    Note(1, "2022-12-31", Authorised(1), "<procEventoNFe>cancelamento</procEventoNFe>");
    Exec("INSERT INTO NOTA_CARTACORRECAO (ID, DATA_CADASTRO, ATIVO, ID_NOTA, SEQUENCIA, ARQ_XML) "
         "VALUES (1, '2022-12-31 11:00', 'S', 1, 1, '<procEventoNFe>correcao</procEventoNFe>')");
    Note(2, "2022-12-15", "<NFe><infNFe Id=\"NFe" + Key(2) + "\"/></NFe>");  // contingency, no protocol yet
    Note(3, "2022-11-30", Authorised(3));
    Note(4, "2022-12-20", "");
    Note(5, "2022-12-01", Authorised(5));
    // The month starts as to be asked and not sent; a successful mail must turn both flags round.
    Exec("INSERT INTO VIRAMES (ANOMES, PERGUNTAR, ENVIOU_EMAIL_XML) VALUES (202212, 'S', 'N')");

    MonthlyXmlMail mail = Mail();
    // True although the recipients box was cancelled: cancelling keeps the proposed list and does
    // not stop the mail.
    ASSERT_TRUE(mail.Send(2022, 12));
    EXPECT_EQ(asked, std::vector<std::string>{"Enviar E-mail|Informe o(s) destinatário(s):|loja@exemplo.com.br;"
                                              "contador@escritorio.com.br;fiscal@escritorio.com.br"});
    EXPECT_EQ(mail.Folder, fs::path(dm->BasePath) / "backup" / "20230102_083015");
    const fs::path archive = mail.Folder / "202212_11222333000181.zip";
    // The order is checked too: note 1 with its cancellation and correction, then note 5.
    EXPECT_EQ(Listed(archive), (std::vector<std::string>{Key(1) + "-nfe.xml", Key(1) + "-cancela.xml",
                                                         Key(1) + "-correcao.xml", Key(5) + "-nfe.xml"}));
    for (const auto& entry : fs::directory_iterator(mail.Folder))
        EXPECT_NE(entry.path().extension(), ".xml") << "no loose files stay: " << entry.path();

    const auto messages = smtp.Messages();
    // One message for all the recipients, not one for each. The ASSERT guards the reads of the
    // first message below.
    ASSERT_EQ(messages.size(), 1u);
    for (const char* to : {"contador@escritorio.com.br", "fiscal@escritorio.com.br"})
        EXPECT_NE(std::find(messages[0].recipients.begin(), messages[0].recipients.end(), to),
                  messages[0].recipients.end())
            << to;
    EXPECT_NE(messages[0].data.find("202212_11222333000181.zip"), std::string::npos);
    // Each report must be both in the folder and named in the message, since it could be made
    // without being attached.
    for (const char* report : {"notas.pdf", "notas_ncm.pdf", "notas_cfop.pdf"}) {
        EXPECT_TRUE(fs::exists(mail.Folder / report)) << report;
        EXPECT_NE(messages[0].data.find(report), std::string::npos) << report;
    }
    EXPECT_NE(qk::test::PdfText(mail.Folder / "notas.pdf").find("Período de 01/12/2022 a 31/12/2022"), std::string::npos);
    EXPECT_EQ(Virames(202212), "NS");
}

// The archive's names come from the notes' rows: one that would leave the
// accountant's folder stops the mail before anything is packed or sent.
TEST_F(MonthlyXmlMailTest, AKeyThatIsNoPlainFileNameStopsTheMail) {
    Note(1, "2022-12-31", Authorised(1));
    // With this key the file name would contain a path leading two folders up.
    Exec("UPDATE NOTA SET NFE_CHAVE = '../../fora' WHERE ID = 1");
    MonthlyXmlMail mail = Mail();
    try {
        mail.Send(2022, 12);
        // Reached only if Send returns. A try block is used because the text of the exception is
        // checked as well: it must name the column to be corrected.
        ADD_FAILURE() << "sent";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("NOTA.NFE_CHAVE"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(smtp.Messages().empty());
    // Searches every folder under the base path, as no archive may be left, wherever it might have
    // been written.
    for (const auto& entry : fs::recursive_directory_iterator(dm->BasePath))
        EXPECT_NE(entry.path().extension(), ".zip") << entry.path();
}

TEST_F(MonthlyXmlMailTest, ARefusedMailLeavesTheMonthToBeAskedAgain) {
    Note(1, "2022-12-31", Authorised(1));
    Exec("UPDATE CONTABILISTA SET ENVIA_EMAIL_XML_MES = 'N'");
    // Rewrites the settings with a password the server refuses, so the failure comes at sending,
    // after the archive has been made.
    Mailer("errada");
    MonthlyXmlMail mail = Mail();
    EXPECT_FALSE(mail.Send(2022, 12));
    EXPECT_EQ(asked, std::vector<std::string>{"Enviar E-mail|Informe o(s) destinatário(s):|loja@exemplo.com.br"})
        << "no accountant marked: the company alone";
    // No row for the month was inserted in this test, and a failed mail must not create one.
    EXPECT_EQ(Virames(202212), "");
    EXPECT_TRUE(fs::exists(mail.Folder / "202212_11222333000181.zip")) << "the archive stays for another try";
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().title, "ERRO");
}

TEST(MailMonth, CoversTheWholeMonth) {
    // December tries the end of a year, the two Februaries a leap year and a common one, and April
    // a month of 30 days. The last day is expected as a plain date, without a time of day.
    const struct {
        int year, month;
        const char* anoMes;
        DateTime first, last;
    } cases[] = {
        {2022, 12, "202212", DateTime::FromDate(2022, 12, 1), DateTime::FromDate(2022, 12, 31)},
        {2024, 2, "202402", DateTime::FromDate(2024, 2, 1), DateTime::FromDate(2024, 2, 29)},
        {2023, 2, "202302", DateTime::FromDate(2023, 2, 1), DateTime::FromDate(2023, 2, 28)},
        {2023, 4, "202304", DateTime::FromDate(2023, 4, 1), DateTime::FromDate(2023, 4, 30)},
    };
    for (const auto& c : cases) {
        const auto m = MonthOf(c.year, c.month);
        EXPECT_EQ(m.anoMes, c.anoMes);
        EXPECT_EQ(m.firstDay, c.first) << c.anoMes;
        EXPECT_EQ(m.lastDay, c.last) << c.anoMes;
    }
}

TEST_F(MonthlyXmlMailTest, TheFormRemembersTheAttachmentsChosen) {
    {
        // The inner scopes destroy each form before the next is made, so the choices can only pass
        // from one to the other through what was saved.
        TFormEnviarEmailXML form;
        EXPECT_TRUE(form.CheckBoxLEMBRAR->isChecked());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(form.CheckGroupANEXOS->item(i)->checkState(), Qt::Checked);
        // Only the third box is cleared; the next form must show it clear and its neighbour still
        // ticked.
        form.CheckGroupANEXOS->item(2)->setCheckState(Qt::Unchecked);
        form.show();
        form.Close();
    }
    {
        TFormEnviarEmailXML form;
        EXPECT_EQ(form.CheckGroupANEXOS->item(2)->checkState(), Qt::Unchecked);
        EXPECT_EQ(form.CheckGroupANEXOS->item(3)->checkState(), Qt::Checked);
        // The third box is still clear when this form closes, yet the next one must show it
        // ticked, because the choices are no longer remembered.
        form.CheckBoxLEMBRAR->setChecked(false);
        form.show();
        form.Close();
    }
    TFormEnviarEmailXML form;
    EXPECT_FALSE(form.CheckBoxLEMBRAR->isChecked());
    EXPECT_EQ(form.CheckGroupANEXOS->item(2)->checkState(), Qt::Checked) << "not remembering ticks them all";

    // the button sends the month chosen through the fiscal module
    form.show();
    form.SpinEditANO->setValue(2022);
    form.ComboBoxMES->setCurrentIndex(11);
    // Cancels the recipients box, so the company and the accountant proposed by default receive
    // the mail.
    form.InputQuery = [](const std::string&, const std::string&, std::string&) { return false; };
    form.BTNENVIAREMAILClick();
    // This test inserts no notes, and the mail is still sent.
    EXPECT_EQ(smtp.Messages().size(), 1u);
    // The month had no row before, so sending creates it with both flags already set.
    EXPECT_EQ(Virames(202212), "NS");
    // The button must be usable again once the sending is over.
    EXPECT_TRUE(form.BTNENVIAREMAIL->isEnabled());
    form.Close();
}

}  // namespace
