// What both SPED exports share, on the program's own database and mailer.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "sped/screens/SpedExportCommon.h"
#include "sped/screens/SpedFixture.h"
#include "support/LocalSmtpServer.h"
#include "support/MailAccount.h"

namespace qk::sped::screens {
namespace {

// The month proposed is the one before today's whatever the day: 15 January 2025 goes back over
// the year to 12/2024, and 31 March 2024 gives February although that month has no 31st.
TEST(SpedCompetence, ProposesThePreviousMonthAndSpansWholeDays) {
    EXPECT_EQ(MonthNames().front(), "01-Janeiro");
    EXPECT_EQ(MonthNames()[2], "03-Março");
    EXPECT_EQ(MonthNames().back(), "12-Dezembro");
    const struct {
        DateTime today;
        int year, month;
    } cases[] = {{DateTime::FromDate(2025, 1, 15), 2024, 12},
                 {DateTime::FromDate(2024, 3, 31), 2024, 2},
                 {DateTime::FromDate(2024, 12, 1), 2024, 11}};
    for (const auto& c : cases) {
        const Competence p = PreviousMonth(c.today);
        EXPECT_EQ(p.year, c.year);
        EXPECT_EQ(p.month, c.month);
    }
    // February of a leap year shows that the last day is computed: the 29th. The end is its last
    // millisecond, so a row stamped late on that day still falls inside the period.
    const SpedPeriod feb = PeriodOf(2024, 2);
    EXPECT_EQ(feb.ini, DateTime::FromDate(2024, 2, 1));
    EXPECT_EQ(feb.fin, DateTime::FromDateTime(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(feb.mm, "02");
    EXPECT_EQ(feb.yyyy, "2024");
    // no month chosen
    EXPECT_THROW(PeriodOf(2024, 0), std::invalid_argument);
}

// A blank after the letter is ignored ("D " gives 04), while an unknown letter throws instead of
// going into the file under some default code.
TEST(SpedCodes, SituationAndParticipantCodes) {
    EXPECT_EQ(NoteSituationCode("N"), "00");
    EXPECT_EQ(NoteSituationCode("C"), "02");
    EXPECT_EQ(NoteSituationCode("D "), "04");
    EXPECT_THROW(NoteSituationCode("X"), std::runtime_error);
    // Blanks around the document are dropped, then what is left is filled with zeros on the left
    // up to 14 digits, so an 11-digit CPF gains three. An empty document stays empty rather than
    // becoming fourteen zeros, and a longer one is not cut.
    const std::pair<const char*, const char*> parts[] = {{"", ""},
                                                         {"   ", ""},
                                                         {"52998224725", "00052998224725"},
                                                         {" 33000167000101 ", "33000167000101"},
                                                         {"123456789012345", "123456789012345"}};
    for (const auto& [document, code] : parts) EXPECT_EQ(ParticipantCode(document), code) << document;
    // Only the first digit changes, by 4, to suit our side of the operation: on an entry 5, 6 and
    // 7 become 1, 2 and 3, and on an exit the reverse. A code already on the right side stays, as
    // 1202 on an entry, and so does an empty one.
    const struct {
        const char *es, *cfop, *expected;
    } cfops[] = {{"E", "5102", "1102"}, {"E", "6102", "2102"}, {"E", "7101", "3101"}, {"E", "1202", "1202"},
                 {"S", "6202", "6202"}, {"S", "5102", "5102"}, {"E", "", ""},
                 // a return the supplier noted as its entry: our exit of the same reach
                 {"S", "1202", "5202"}, {"S", "2202", "6202"}, {"S", "3201", "7201"}};
    for (const auto& c : cfops) EXPECT_EQ(ReceivedItemCfop(c.es, c.cfop), c.expected) << c.es << c.cfop;
}

TEST(SpedFolder, SitsUnderTheProgramFolderAndIsMadeWithItsParents) {
    test::TempDir dir;
    const std::string base = dir.str() + "a/b/";
    // SpedFolder only composes the path, with its closing slash; nothing is on disk until
    // EnsureFolder makes it, here with the missing parents a and b too.
    const std::string folder = SpedFolder(base);
    EXPECT_EQ(folder, base + "SPED1/");
    EnsureFolder(folder);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/SPED1"));
    EnsureFolder(folder);  // again: nothing to do
}

TEST(SpedContentMessages, AreListedInOneBoxAfterTheFile) {
    test::ScriptedDialogs dialogs;
    ContentMessages messages;
    // With nothing gathered, Show opens no box, so an export may call it without first asking
    // whether there were messages.
    messages.Show();
    EXPECT_TRUE(dialogs.shown.empty());
    // The handler adds to the object it came from: what is reported through it comes out in the
    // next Show, in the order reported and under one heading.
    const TErrorEvent report = messages.Handler();
    report("Registro 0150: primeiro aviso");
    report("Registro C100: segundo aviso");
    messages.Show();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Avisos do conteúdo do arquivo:\r\nRegistro 0150: primeiro aviso\r\nRegistro C100: segundo aviso");
}

// The company and its user must be there before the month is filled, since the month updates the
// company's row and does not create it. Tests may change rows freely, each having its own shell.
struct SpedMonthDb : ::testing::Test {
    test::Shell shell;
    void SetUp() override {
        shell.AddCompanyUser();
        test::FillSpedMonth(shell.dm->CONEXAO, shell.dm->Trans);
    }
    // Gives the first column of each row as text, with the company and March 2024 bound as the
    // parameters of the SQL. Results are compared as ordered lists, so a query giving several rows
    // needs its own ORDER BY.
    std::vector<std::string> Column(const std::string& sql) {
        db::Query q(shell.dm->CONEXAO, shell.dm->Trans, "QRYTESTE");
        q.SQL.Add(sql);
        BindPeriod(q, "11222333000181", PeriodOf(2024, 3));
        q.Open();
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
        return out;
    }
};

TEST_F(SpedMonthDb, OwnNotesAreTheAnsweredActiveOnesAndReceivedTheActiveMovements) {
    // saved only (104), inactive (105) and other issuers' or months' notes stay out
    EXPECT_EQ(Column(std::string("SELECT N.NUMERO FROM NOTA N WHERE ") + kOwnNoteCondition + " ORDER BY N.NUMERO"),
              (std::vector<std::string>{"101", "102", "103", "501"}));
    // Note 103 keeps its protocol and leaves by its date alone, one day after the period ends.
    shell.Exec("UPDATE NOTA SET DATA_EMISSAO = '2024-04-01' WHERE NUMERO = 103");
    // An empty protocol counts as none, just as the NULL of note 104 does. The new number would
    // show in the list if the note were still taken.
    shell.Exec("UPDATE NOTA SET NUMERO = 106, NFE_PROTOCOLO = '' WHERE NUMERO = 102");
    EXPECT_EQ(Column(std::string("SELECT N.NUMERO FROM NOTA N WHERE ") + kOwnNoteCondition + " ORDER BY N.NUMERO"),
              (std::vector<std::string>{"101", "501"}));
    // Movement 3 is inactive and movement 5 has no access key, so neither is taken. Movement 4 is
    // an exit and stays: the condition does not look at the direction.
    EXPECT_EQ(Column(std::string("SELECT EM.ID FROM ESTOQUE_MOVIMENTO EM WHERE ") + kReceivedMovementCondition +
                     " ORDER BY EM.ID"),
              (std::vector<std::string>{"1", "2", "4"}));
    // the balances of the month by its year and month
    EXPECT_EQ(Column("SELECT COUNT(*) FROM ESTOQUE_SALDO WHERE ANO = :ANO AND MES = :MES"),
              (std::vector<std::string>{"5"}));
}

// The notes a file leaves out are the company's other active notes of the
// period: together with those it takes, every one of them.
TEST_F(SpedMonthDb, TheNotesLeftOutAreTheCompanysOtherActiveNotesOfThePeriod) {
    const std::string leftOut = std::string("SELECT N.NUMERO FROM NOTA N WHERE ") + kOwnNoteLeftOutCondition +
                                " ORDER BY N.NUMERO";
    // Note 105 also stays out of the file, but it is inactive and so is not announced as missing.
    EXPECT_EQ(Column(leftOut), (std::vector<std::string>{"104"}));
    // Note 102 is cancelled, yet without its protocol it joins the list: the protocol decides
    // here, not the situation.
    shell.Exec("UPDATE NOTA SET NFE_PROTOCOLO = '' WHERE NUMERO = 102");
    EXPECT_EQ(Column(leftOut), (std::vector<std::string>{"102", "104"}));
    // rfind with position 0 compares the start of the text only, giving 0 on a match. The notice
    // goes on after the blank line, and that part is not checked here.
    EXPECT_EQ(NotesLeftOutNotice(shell.dm->CONEXAO, shell.dm->Trans, "11222333000181", PeriodOf(2024, 3))
                  .rfind("2 notas do período 03/2024 não estarão no arquivo, por não terem o Protocolo de "
                         "Autorização:\r\nNF-e Nº 102 série 1 de 06/03/2024: ainda não transmitida\r\n"
                         "NF-e Nº 104 série 1 de 08/03/2024: ainda não transmitida\r\n\r\n",
                         0),
              0u);
    // another month, another issuer: nothing to say
    EXPECT_EQ(NotesLeftOutNotice(shell.dm->CONEXAO, shell.dm->Trans, "11222333000181", PeriodOf(2024, 4)), "");
    // This document is the supplier's, whose notes are in the stock movements and not among the
    // company's own.
    EXPECT_EQ(NotesLeftOutNotice(shell.dm->CONEXAO, shell.dm->Trans, "60701190000104", PeriodOf(2024, 3)), "");
}

TEST_F(SpedMonthDb, TheAccountantIsTheFirstActiveOne) {
    // Person 2 comes first by number but is no longer an accountant, and person 4 is active too,
    // so this checks both the filter and the order.
    const Accountant a = ReadAccountant(shell.dm->QRYCONTABILISTA);
    EXPECT_EQ(a.NOME, "CONTADOR");
    EXPECT_EQ(a.DOCUMENTO, "52998224725");
    EXPECT_EQ(a.CONTATO_EMAIL1, "contador@escritorio.com.br");
    EXPECT_EQ(a.ID_CIDADE, 4314902);
    EXPECT_EQ(a.REGISTRO_CONSELHO, "RS-012345/O-1");
    EXPECT_EQ(a.CEP, "90020000");

    // none active: refused, the query closed
    shell.Exec("UPDATE CONTABILISTA SET ATIVO = 'N' WHERE ID_PESSOA = 4");
    // Person 3 is switched off in the person's row while the accountant row stays active; person 4
    // was the other way round. Both flags must be active for an accountant to be read.
    shell.Exec("UPDATE PESSOA SET ATIVO = 'N' WHERE ID = 3");
    // Caught by hand because the whole message is compared. FAIL leaves the test at once if
    // nothing is thrown.
    try {
        ReadAccountant(shell.dm->QRYCONTABILISTA);
        FAIL() << "an accountant was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Dados do Contabilista não encontrados!\r\n\r\nCadastre-o em F1 - Cadastros > Cadastro Geral: selecione a pessoa do contabilista e, no botão Categorias, escolha Contabilista.");
    }
    // The query belongs to the shared data module and outlives the call, so a failed reading must
    // not leave it open.
    EXPECT_FALSE(shell.dm->QRYCONTABILISTA.Active());
}

// Adds a mail server on this machine and an account pointing to it. The port is known only once
// the server runs, so the account file is written in SetUp, before the mail module is created.
struct SpedMail : SpedMonthDb {
    test::LocalSmtpServer smtp;
    std::unique_ptr<invoicing::TDM_DFE> dfe;
    std::string file;
    void SetUp() override {
        SpedMonthDb::SetUp();
        smtp.RequireLogin("loja", "segredo");
        IniFile ini(shell.dir / "ConfigEmail.ini");
        test::WriteMailAccount(ini, smtp.Port());
        dfe = std::make_unique<invoicing::TDM_DFE>();
        file = (shell.dir / "11222333000181_202403.txt").string();
        test::WriteFile(file, "|0000|conteudo|\r\n");
    }
    // Lets the module go while the shell and the mail server still exist.
    void TearDown() override { dfe.reset(); }
};

TEST_F(SpedMail, YesSendsTheFileToTheAccountantNoSendsNothing) {
    Accountant a = ReadAccountant(shell.dm->QRYCONTABILISTA);
    const std::string question = "Arquivo Gerado com Sucesso!\r\nEnviar agora ?";
    // The answer is queued before the call, as the dialog takes it without waiting. No is also the
    // default button, so a hasty Enter sends nothing.
    shell.dialogs.answers = {ui::MsgButton::No};
    EXPECT_FALSE(OfferMailToAccountant(a, file, question, *dfe));
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].title, "Confirmação");
    EXPECT_EQ(shell.dialogs.shown[0].text, question);
    EXPECT_EQ(shell.dialogs.shown[0].defaultButton, ui::MsgButton::No);
    EXPECT_TRUE(smtp.Messages().empty());

    shell.dialogs.answers = {ui::MsgButton::Yes};
    EXPECT_TRUE(OfferMailToAccountant(a, file, question, *dfe));
    const std::vector<test::ReceivedMail> mails = smtp.Messages();
    ASSERT_EQ(mails.size(), 1u);
    // Looks for the accountant among the recipients without requiring that there be no others.
    EXPECT_NE(std::find(mails[0].recipients.begin(), mails[0].recipients.end(), "contador@escritorio.com.br"),
              mails[0].recipients.end());
    EXPECT_EQ(test::Attachment(mails[0], "11222333000181_202403.txt"), "|0000|conteudo|\r\n");

    // no e-mail: no question, only the success
    a.CONTATO_EMAIL1 = " ";
    // Forgets the earlier dialogs so that the count below is of this call alone. The server's
    // messages are not cleared: still one means nothing more was sent. A blank address counts as
    // none, and the text shown is then the first line of the question.
    shell.dialogs.shown.clear();
    EXPECT_FALSE(OfferMailToAccountant(a, file, question, *dfe));
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text, "Arquivo Gerado com Sucesso!");
    EXPECT_EQ(smtp.Messages().size(), 1u);
}

}  // namespace
}  // namespace qk::sped::screens
