// The EFD ICMS/IPI screen offscreen: its settings file, the proposed month,
// and an export from the button to the accountant's mailbox.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "sped/screens/FormSPED1.h"
#include "sped/screens/SpedFixture.h"
#include "support/LocalSmtpServer.h"
#include "support/MailAccount.h"

namespace qk::sped::screens {
namespace {

namespace fs = std::filesystem;

// Drives the EFD ICMS/IPI screen through its own widgets, on a shell that supplies the data
// module, a working directory and scripted dialogs. Today is set before show(), because the
// proposed year and month come from it, and the answers are queued before the click, because the
// click returns with the export already over. Results are read from the dialogs shown, the file on
// disk, the memo and the local mail server. The settings test opens several forms on one
// directory, so values pass between them through the ini file.
struct FormSPED1Test : ::testing::Test {
    test::Shell shell;
    fs::path Ini() const { return shell.dir / "FormSPED1.ini"; }
};

// The key goes to the year box, not to the form, so Esc has to close the screen even while a child
// widget holds the input.
TEST_F(FormSPED1Test, EscClosesTheScreen) {
    TFormSPED1 form(*shell.dm);
    form.show();
    QTest::keyClick(form.SpinEditANO, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// Each inner block destroys its form, so the next form can get the earlier values from
// FormSPED1.ini and not from live widgets.
TEST_F(FormSPED1Test, FirstRunDefaultsAndSettingsRoundTrip) {
    {
        TFormSPED1 form(*shell.dm);
        form.Today = DateTime::FromDate(2025, 1, 10);
        form.show();
        EXPECT_EQ(form.SpedFolder(), shell.dir.str() + "SPED1/");
        // January proposes December of the year before
        EXPECT_EQ(form.SpinEditANO->value(), 2024);
        EXPECT_EQ(form.ComboBoxMES->currentText().toStdString(), "12-Dezembro");
        // the period's version, or the last one written when the period's is later
        EXPECT_EQ(form.SpinEditCOD_VER->value(), 16);
        // The month is still December here; changing the year alone must work the version out
        // again, from 16 to 15.
        form.SpinEditANO->setValue(2021);
        EXPECT_EQ(form.SpinEditCOD_VER->value(), 15);
        // The combo index counts from zero, so 5 is June; with the year 2012 the version falls to
        // 5.
        form.ComboBoxMES->setCurrentIndex(5);
        form.SpinEditANO->setValue(2012);
        EXPECT_EQ(form.SpinEditCOD_VER->value(), 5);
        // Going back to 2024 brings the version to 16 again, which is the value the ini is
        // expected to hold after Close().
        form.SpinEditANO->setValue(2024);
        EXPECT_EQ(form.ComboBoxCOD_FIN->currentText().toStdString(), "Original");
        EXPECT_EQ(form.ComboBoxIND_PERFIL->currentText().toStdString(), "Perfil A");
        EXPECT_EQ(form.ComboBoxIND_ATIV->currentText().toStdString(), "Outros");
        EXPECT_FALSE(form.CHECKBOX_C170->isChecked());
        EXPECT_EQ(form.EditBlocoE_COD_REC->text().toStdString(), "0217");
        EXPECT_EQ(form.EditBlocoE_COD_OR->text().toStdString(), "000");
        form.Close();
    }
    {
        const IniFile ini(Ini());
        EXPECT_EQ(ini.ReadString("GroupBoxBloco0", "SpinEditCOD_VER", ""), "16");
        // Combos are kept as their index and not their caption ("Outros" is 1), check boxes as 0
        // or 1, and the codes as text, so "0217" and "000" keep their leading zeros.
        EXPECT_EQ(ini.ReadString("GroupBoxBloco0", "ComboBoxIND_ATIV", ""), "1");
        EXPECT_EQ(ini.ReadString("GroupBoxBlocoC", "CHECKBOX_C170", ""), "0");
        EXPECT_EQ(ini.ReadString("GroupBoxRegistroE116", "EditBlocoE_COD_REC", ""), "0217");
        EXPECT_EQ(ini.ReadString("GroupBoxRegistroE116", "EditBlocoE_COD_OR", ""), "000");
    }
    {
        TFormSPED1 form(*shell.dm);
        // 2 April proposes March, index 2. The first run was closed on June, so this also shows
        // that the month follows Today and is not restored from the settings.
        form.Today = DateTime::FromDate(2024, 4, 2);
        form.show();
        EXPECT_EQ(form.SpinEditANO->value(), 2024);
        EXPECT_EQ(form.ComboBoxMES->currentIndex(), 2);
        // the box shows only the versions the file is written in, as they are typed: a later one shows as
        // the last, never as its first digit
        const std::pair<const char*, const char*> typing[] = {{"17", "16"}, {"18", "16"}, {"99", "16"},
                                                              {"9", "9"}, {"12", "12"}};
        for (const auto& [typed, shown] : typing) {
            form.SpinEditCOD_VER->setFocus();
            // Selecting the whole text makes the first key replace the old number instead of being
            // added to it.
            form.SpinEditCOD_VER->selectAll();
            // keyClicks sends one key at a time, so "17" passes through "1" before the 7 arrives;
            // a box that merely refused the 7 would be left showing 1 instead of 16.
            QTest::keyClicks(form.SpinEditCOD_VER, typed);
            EXPECT_EQ(form.SpinEditCOD_VER->text().toStdString(), shown) << typed;
            // Tab leaves the box and ends the typing; the text must not change at that point, and
            // value() must agree with it.
            QTest::keyClick(form.SpinEditCOD_VER, Qt::Key_Tab);
            EXPECT_EQ(form.SpinEditCOD_VER->text().toStdString(), shown) << typed;
            EXPECT_EQ(std::to_string(form.SpinEditCOD_VER->value()), shown) << typed;
        }
        form.SpinEditCOD_VER->setValue(kLastLayoutVersion);
        // One step up from the last version stays there and does not wrap round to the lowest.
        QTest::keyClick(form.SpinEditCOD_VER, Qt::Key_Up);
        EXPECT_EQ(form.SpinEditCOD_VER->value(), kLastLayoutVersion);
        // These values differ from the first run's defaults, so the next form cannot pass by
        // showing defaults. Index -1, nothing chosen, has to survive the round trip as well.
        form.SpinEditCOD_VER->setValue(15);
        form.ComboBoxCOD_FIN->setCurrentIndex(1);
        form.ComboBoxIND_PERFIL->setCurrentIndex(-1);
        form.ComboBoxIND_ATIV->setCurrentIndex(0);
        form.CHECKBOX_C170->setChecked(true);
        form.EditBlocoE_COD_REC->setText("1287");
        form.EditBlocoE_COD_OR->setText("003");
        form.Close();
    }
    TFormSPED1 again(*shell.dm);
    again.show();
    EXPECT_EQ(again.SpinEditCOD_VER->value(), 15);
    EXPECT_EQ(again.ComboBoxCOD_FIN->currentIndex(), 1);
    EXPECT_EQ(again.ComboBoxIND_PERFIL->currentIndex(), -1);
    EXPECT_EQ(again.ComboBoxIND_ATIV->currentIndex(), 0);
    EXPECT_TRUE(again.CHECKBOX_C170->isChecked());
    EXPECT_EQ(again.EditBlocoE_COD_REC->text().toStdString(), "1287");
    EXPECT_EQ(again.EditBlocoE_COD_OR->text().toStdString(), "003");
    // Settings() hands the export what the widgets show, and an empty profile box goes through as
    // -1 rather than as the first profile.
    const EfdSettings s = again.Settings();
    EXPECT_EQ(s.codVer, 15);
    EXPECT_EQ(s.indPerfil, -1);
    EXPECT_TRUE(s.c170);
    // This form is closed before the ini is edited below, so that its own saving does not come
    // after the 17 is written.
    again.Close();
    // a version kept by an older run that the file cannot be written in shows as the last one it can
    {
        // The block ends the IniFile's life before the next form opens the same file.
        IniFile ini(Ini());
        ini.WriteInteger("GroupBoxBloco0", "SpinEditCOD_VER", 17);
    }
    TFormSPED1 older(*shell.dm);
    older.show();
    EXPECT_EQ(older.Settings().codVer, kLastLayoutVersion);
}

// Adds what an export needs: a company, a month of notes, a mail account and a server to receive
// the message.
struct FormSPED1Export : FormSPED1Test {
    test::LocalSmtpServer smtp;
    // Forms are locals of the test bodies, so they are gone before TearDown() releases this
    // module.
    std::unique_ptr<invoicing::TDM_DFE> dfe;
    void SetUp() override {
        shell.AddCompanyUser();
        test::FillSpedMonth(shell.dm->CONEXAO, shell.dm->Trans);
        // a company of the normal regime, which is asked nothing of its regime
        shell.Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 3");
        // The UPDATE goes straight to the database, past the row this query already holds;
        // reopening it is what lets the screen see regime 3.
        shell.dm->QRYUSUARIO.Close();
        shell.dm->QRYUSUARIO.Open();
        smtp.RequireLogin("loja", "segredo");
        IniFile ini(shell.dir / "ConfigEmail.ini");
        // The account carries the port of the local server, so whatever the screen sends arrives
        // in smtp.Messages().
        test::WriteMailAccount(ini, smtp.Port());
        dfe = std::make_unique<invoicing::TDM_DFE>();
    }
    void TearDown() override { dfe.reset(); }
    // The name ends in year and month, 202403, so this path can only speak of exports of March
    // 2024; another period writes under another name.
    fs::path File() const { return shell.dir / "SPED1" / "11222333000181_202403.txt"; }
    // The screen on March 2024, its button pressed.
    void Press(TFormSPED1& form) {
        form.Today = DateTime::FromDate(2024, 4, 15);
        form.show();
        form.BTNARQUIVO->click();
        // The button must be usable again however the export ended: written, refused or answered
        // No.
        EXPECT_TRUE(form.BTNARQUIVO->isEnabled());
    }
};

TEST_F(FormSPED1Export, TheFileIsShownAndMailedOnYesOnly) {
    TFormSPED1 form(*shell.dm);
    // the version, the note saved only, and No to the mail
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::No};
    Press(form);
    ASSERT_TRUE(fs::exists(File()));
    // the version the period needs is said before the file is started
    EXPECT_EQ(shell.dialogs.shown.front().text,
              "O período 03/2024 é escriturado na versão 018 do leiaute; este programa gera até a versão 016.\r\n\r\n"
              "Deseja Continuar mesmo Assim ?");
    const std::string memo = form.Memo1->toPlainText().toStdString();
    // rfind with position 0 matches only at the very start, so this is a prefix check. The version
    // is written with three digits, 016, and the period as the month's first and last day.
    EXPECT_EQ(memo.rfind("|0000|016|0|01032024|31032024|LOJA EXEMPLO|", 0), 0u) << memo.substr(0, 80);
    // 9999 is the record that closes a SPED file, so with the prefix above the memo holds the file
    // from its first record to its last.
    EXPECT_NE(memo.find("|9999|"), std::string::npos);
    ASSERT_FALSE(shell.dialogs.shown.empty());
    EXPECT_EQ(shell.dialogs.shown.back().text,
              "Arquivo SPED (EFD ICMS/IPI) Gerado com Sucesso!\r\nEnviar agora para o E-mail do Contador ?");
    EXPECT_TRUE(smtp.Messages().empty());

    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::Yes};
    form.BTNARQUIVO->click();
    const std::vector<test::ReceivedMail> mails = smtp.Messages();
    // Messages() gathers all mail since SetUp(), so a count of one also confirms that the first
    // press, answered No, sent nothing.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(std::find(mails[0].recipients.begin(), mails[0].recipients.end(), "contador@escritorio.com.br"),
              mails[0].recipients.end());
    // The attachment must equal the file on disk byte for byte.
    EXPECT_EQ(test::Attachment(mails[0], "11222333000181_202403.txt"), test::ReadFile(File()));
}

// The month's notes the file leaves out are named, with why, before the file:
// No starts none, Yes writes it without them.
TEST_F(FormSPED1Export, TheMonthsNotesLeftOutAreNamedBeforeTheFile) {
    test::SpedRows rows(shell.dm->CONEXAO, shell.dm->Trans);
    // Model 65 is an NFC-e. With note 104 of the seeded month, this one numbered 502 makes the "2
    // notas" of the message.
    rows.Note(7, 65, 502, "N", false, "'2024-03-12'", "");
    // Emission code 9 is what gives this note the "contingência OFFLINE" wording, while 104 is
    // just not yet transmitted.
    shell.Exec("UPDATE NOTA SET CODIGO_EMISSAO = '9' WHERE ID = 7");
    TFormSPED1 form(*shell.dm);
    // Yes passes the version question and No stops at the list of notes, so exactly two dialogs
    // appear.
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::No};
    Press(form);
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_EQ(shell.dialogs.shown.size(), 2u);
    EXPECT_EQ(shell.dialogs.shown[1].text,
              "2 notas do período 03/2024 não estarão no arquivo, por não terem o Protocolo de Autorização:\r\n"
              "NF-e Nº 104 série 1 de 08/03/2024: ainda não transmitida\r\n"
              "NFC-e Nº 502 série 1 de 12/03/2024: emitida em contingência OFFLINE, ainda não transmitida\r\n\r\n"
              "Só entram no arquivo as notas que a SEFAZ autorizou, cancelou ou denegou: transmita a NF-e pela Nota "
              "Fiscal e a NFC-e OFFLINE em Enviar Notas OFFLINE Pendentes, no caixa, e gere o arquivo de novo.\r\n\r\n"
              "Deseja Continuar mesmo Assim ?");
    EXPECT_EQ(shell.dialogs.shown[1].title, "Confirmação");

    shell.dialogs.shown.clear();
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::No};
    form.BTNARQUIVO->click();
    ASSERT_TRUE(fs::exists(File()));
    const std::string file = test::ReadFile(File());
    // The bars on both sides match a whole field, so a longer number that contains 502 does not
    // count.
    EXPECT_EQ(file.find("|502|"), std::string::npos);
    EXPECT_EQ(file.find("|104|"), std::string::npos);
}

TEST_F(FormSPED1Export, ContentWarningsAreListedAfterTheFileBeforeTheQuestion) {
    // The last two digits of a CNPJ are check digits. For 607011900001 they work out to 04, so the
    // ending 00 makes the number invalid.
    shell.Exec("UPDATE PESSOA SET DOCUMENTO = '60701190000100' WHERE ID = 11");
    TFormSPED1 form(*shell.dm);
    // The answers are for the version, the note left out, the list of warnings and the mail. The
    // warnings take a plain Ok, since by then the file is written and there is nothing to decide.
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::Ok, ui::MsgButton::No};
    Press(form);
    EXPECT_TRUE(fs::exists(File()));
    ASSERT_EQ(shell.dialogs.shown.size(), 4u);
    EXPECT_EQ(shell.dialogs.shown[2].text,
              "Avisos do conteúdo do arquivo:\r\n"
              "(0-0150) 60701190000100-FORNECEDOR GAUCHO SA, o CNPJ \"60701190000100\" digitado é inválido!");
    EXPECT_EQ(shell.dialogs.shown[3].title, "Confirmação");
}

TEST_F(FormSPED1Export, NoToTheVersionQuestionStartsNoFile) {
    TFormSPED1 form(*shell.dm);
    shell.dialogs.answers = {ui::MsgButton::No};
    Press(form);
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    // the period's own version asks nothing
    form.ComboBoxMES->setCurrentIndex(2);
    // March 2022 has a version this program can write, so whatever dialog comes first must not be
    // the one about the layout.
    form.SpinEditANO->setValue(2022);
    shell.dialogs.answers = {ui::MsgButton::No};
    shell.dialogs.shown.clear();
    form.BTNARQUIVO->click();
    ASSERT_FALSE(shell.dialogs.shown.empty());
    EXPECT_EQ(shell.dialogs.shown[0].text.find("leiaute"), std::string::npos) << shell.dialogs.shown[0].text;
}

TEST_F(FormSPED1Export, AMonthNotYetEndedIsAskedAboutFirstAndNotToldAgain) {
    TFormSPED1 form(*shell.dm);
    // Press() is not used because it would set 15 April. On 20 March the screen proposes February,
    // so March has to be picked by hand, and its last day, the 31st, is still ahead.
    form.Today = DateTime::FromDate(2024, 3, 20);
    form.show();
    form.ComboBoxMES->setCurrentIndex(2);
    const std::string question =
        "CHECAGEM INICIAL: A data final \"31/03/2024\" não pode ser superior a data atual \"20/03/2024\"!\r\n\r\n"
        "O arquivo não terá o que ainda entrar neste mês.\r\n\r\nDeseja Continuar mesmo Assim ?";
    shell.dialogs.answers = {ui::MsgButton::No};
    form.BTNARQUIVO->click();
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text, question);

    // past it and the questions of the version and the note left out, the file and its success only
    shell.dialogs.shown.clear();
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::No};
    form.BTNARQUIVO->click();
    EXPECT_TRUE(fs::exists(File()));
    // Four dialogs for four answers: a second telling of the unfinished month would make it five.
    ASSERT_EQ(shell.dialogs.shown.size(), 4u);
    EXPECT_EQ(shell.dialogs.shown[0].text, question);
    EXPECT_EQ(shell.dialogs.shown[3].text,
              "Arquivo SPED (EFD ICMS/IPI) Gerado com Sucesso!\r\nEnviar agora para o E-mail do Contador ?");
}

// A Simples Nacional company is told first that its state may not ask for this
// return; it may go on.
TEST_F(FormSPED1Export, ASimplesNacionalCompanyIsToldBeforeTheFileAndMayGoOn) {
    const std::string notice =
        "Empresa optante pelo Simples Nacional entrega a EFD ICMS/IPI somente se o seu Estado a exigir.\r\n\r\n"
        "Confirme com o Contador se a empresa está obrigada antes de entregar o arquivo.\r\n\r\n"
        "Deseja Continuar mesmo Assim ?";
    // the first question of a press answered No, for a company of that regime
    auto firstQuestion = [&](int regime) {
        shell.Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = " + std::to_string(regime));
        shell.dm->QRYUSUARIO.Close();
        shell.dm->QRYUSUARIO.Open();
        TFormSPED1 form(*shell.dm);
        shell.dialogs.shown.clear();
        shell.dialogs.answers = {ui::MsgButton::No};
        Press(form);
        return shell.dialogs.shown.empty() ? std::string() : shell.dialogs.shown[0].text;
    };
    for (int regime : {1, 2}) {
        EXPECT_EQ(firstQuestion(regime), notice) << regime;
        EXPECT_FALSE(fs::exists(File()));
        TFormSPED1 form(*shell.dm);
        shell.dialogs.shown.clear();
        // The same press with one more Yes in front: the notice, the version, the note left out,
        // then No to the mail.
        shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::No};
        Press(form);
        EXPECT_TRUE(fs::exists(File())) << regime;
        // The file is removed so that the "no file" check of the next regime does not find this
        // one.
        fs::remove(File());
    }
    // a company of the normal regime is asked nothing of it
    EXPECT_NE(firstQuestion(3), notice);
}

// A month whose stock went below zero cannot be written: that is said first,
// before any question, whatever the company's regime.
TEST_F(FormSPED1Export, ANegativeStockIsRefusedBeforeAnyQuestion) {
    shell.Exec("UPDATE ESTOQUE_SALDO SET SALDO = -6 WHERE ID = 1");
    // Regime 1 would bring up the Simples Nacional notice, so seeing the stock message alone shows
    // that the stock is checked ahead of it.
    for (int regime : {3, 1}) {
        SCOPED_TRACE(regime);
        shell.Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = " + std::to_string(regime));
        shell.dm->QRYUSUARIO.Close();
        shell.dm->QRYUSUARIO.Open();
        TFormSPED1 form(*shell.dm);
        shell.dialogs.shown.clear();
        // No question should use these. They are queued so that one asked by mistake would be let
        // through and raise the count of dialogs above one.
        shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::Yes};
        Press(form);
        EXPECT_FALSE(fs::exists(File()));
        ASSERT_EQ(shell.dialogs.shown.size(), 1u);
        EXPECT_EQ(shell.dialogs.shown[0].text,
                  "1 item está com saldo negativo no estoque de 03/2024:\r\nP001 - PARAFUSO SEXTAVADO: saldo -6\r\n\r\n"
                  "O inventário do arquivo não aceita saldo negativo: lance as entradas que faltam em F3 - Estoque > "
                  "Movimentos do Estoque e gere o arquivo de novo.");
    }
}

TEST_F(FormSPED1Export, AMonthWithoutInventoryIsReportedWithoutAFile) {
    // With all balances inactive there is no stock to list. Unlike the negative balance, this is
    // told as the third dialog, after the version and the notes have been answered.
    shell.Exec("UPDATE ESTOQUE_SALDO SET ATIVO = 'N'");
    TFormSPED1 form(*shell.dm);
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes};
    Press(form);
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_EQ(shell.dialogs.shown.size(), 3u);
    EXPECT_EQ(shell.dialogs.shown[2].text, "Dados de Inventário NÃO Encontrados!\r\n\r\nO arquivo lista o estoque do mês: lance as entradas dos itens em F3 - Estoque > Movimentos do Estoque.");
    // A failed export leaves the memo empty, with no half-written text in it.
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
}

}  // namespace
}  // namespace qk::sped::screens
