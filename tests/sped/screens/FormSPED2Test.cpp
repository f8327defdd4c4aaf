// The contributions screen offscreen: its first run, the proposed month, its
// settings file, the block-A page and the export with the mail offer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include "platform/ui/ScrollBox.h"
#include "app/ShellFixture.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DBGrid.h"
#include "sped/screens/FormSPED2.h"
#include "sped/screens/SpedFixture.h"
#include "support/LocalSmtpServer.h"
#include "support/MailAccount.h"
#include "support/PreviewTaker.h"

namespace qk::sped::screens {
namespace {

// Runs the EFD Contribuições screen against a seeded May 2024, from its first-run proposals to the
// mailed file. Open() gives a shown form with a fixed date. Closing it writes FormSPED2.ini, and
// the service invoices of block A go to a CSV named after the month, so a second form on the same
// shell shows what was kept. Exports queue dialog answers, click the button and then compare the
// dialogs, the file, the memo and the mails. An export gets past its first checks only with an
// account name typed and a company outside the Simples Nacional.
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
// Combos are compared by caption, so a list that is reordered or reworded fails even where the
// index still fits.
std::string Text(const QComboBox* c) { return c->currentText().toStdString(); }

struct FormSPED2Test : ::testing::Test {
    test::Shell shell;
    test::PreviewTaker previews;
    test::LocalSmtpServer smtp;
    // The fixture owns this module and the form gets a plain pointer to it, so it has to outlive
    // each form. The forms are held by the test bodies and are gone before TearDown() resets it.
    std::unique_ptr<invoicing::TDM_DFE> dfe;

    void SetUp() override {
        shell.AddCompanyUser();
        // May 2024 is asked for explicitly, because the default date of Open() proposes that
        // month.
        test::FillSpedMonth(shell.dm->CONEXAO, shell.dm->Trans, 2024, 5);
        // a company of the regular regime files this return
        shell.Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 3");
        // Without reopening, the query would keep the row it read before the UPDATE, and the
        // screen would not see regime 3.
        shell.dm->QRYUSUARIO.Close();
        shell.dm->QRYUSUARIO.Open();
        smtp.RequireLogin("loja", "segredo");
        IniFile ini(shell.dir / "ConfigEmail.ini");
        test::WriteMailAccount(ini, smtp.Port());
        dfe = std::make_unique<invoicing::TDM_DFE>();
    }
    void TearDown() override { dfe.reset(); }
    // The default day, 10 June 2024, proposes May, the seeded month, which by then is over. Tests
    // of an unfinished month pass a day within May instead.
    std::unique_ptr<TFormSPED2> Open(DateTime today = DateTime::FromDate(2024, 6, 10)) {
        auto form = std::make_unique<TFormSPED2>(*shell.dm, dfe.get());
        // On this screen Today is a function the form calls. The date is captured by copy because
        // the form lives on after this parameter is gone. It has to be set before show(), which
        // makes the proposals.
        form->Today = [today] { return today; };
        form->show();
        return form;
    }
};

// January is used here too, with the key sent to a child widget rather than to the form.
TEST_F(FormSPED2Test, EscClosesTheScreen) {
    auto form = Open(DateTime::FromDate(2025, 1, 15));
    QTest::keyClick(form->SpinEditANO, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// The directory holds no FormSPED2.ini yet, so what appears is either a fixed default or a
// proposal drawn from the date and the company's data.
TEST_F(FormSPED2Test, AFirstRunShowsTheDefaultsAndProposesThePreviousMonth) {
    auto form = Open(DateTime::FromDate(2025, 1, 15));
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->SpinEditANO->value(), 2024);
    // The limit follows the current year, 2025, and not the proposed one, so the year in progress
    // can be picked but not a later one.
    EXPECT_EQ(form->SpinEditANO->maximum(), 2025);
    EXPECT_EQ(Text(form->ComboBoxMES), "12-Dezembro");
    EXPECT_EQ(Text(form->ComboBoxIND_ATIV), "2 - Atividade de comércio") << "the items are goods for resale";
    EXPECT_EQ(Text(form->ComboBoxIND_NAT_PJ), "00 - Sociedade empresária em geral") << "Portuguese captions, not enumeration names";
    EXPECT_EQ(Text(form->ComboBoxCOD_INC_TRIB), "1 - Exclusivamente no regime não-cumulativo");
    EXPECT_EQ(Text(form->ComboBoxIND_REG_CUM), "1 - Regime de caixa (escrituração consolidada)");
    EXPECT_EQ(Text(form->ComboBoxCOD_CONT), "01 - Não-cumulativa à alíquota básica");
    EXPECT_EQ(form->ComboBoxCOD_CONT->count(), 14);
    EXPECT_EQ(Text(form->ComboBoxIND_CTA), "A - Analítica") << "the box holds the analytic account";
    for (QComboBox* cst : {form->ComboBoxCST_PIS_ENTRADA, form->ComboBoxCST_PIS_SAIDA,
                           form->ComboBoxCST_COFINS_ENTRADA, form->ComboBoxCST_COFINS_SAIDA}) {
        EXPECT_EQ(Text(cst), "01");
        // There are 33 codes and one blank entry at the end, index 33, by which a user can choose
        // no code.
        EXPECT_EQ(cst->count(), 34);
        EXPECT_EQ(cst->itemText(33).toStdString(), "");
    }
    // the layout version of the month proposed, as of any month picked
    EXPECT_EQ(Text(form->EditCOD_VER), "006");
    // A typed version is replaced as soon as another month is picked: index 10 is November 2024,
    // whose version is 006.
    form->EditCOD_VER->setText("004");
    form->ComboBoxMES->setCurrentIndex(10);
    EXPECT_EQ(Text(form->EditCOD_VER), "006");
    // the sales account the records name is a result account, at the first level
    EXPECT_EQ(Text(form->ComboBoxCOD_NAT_CC), "04 - Resultado");
    EXPECT_EQ(Text(form->EditNIVEL), "1");
    EXPECT_EQ(Text(form->EditCOD_CTA), "01");
    EXPECT_EQ(Text(form->EditNOME_CTA), "") << "the account's name is the user's to type";
    EXPECT_EQ(Text(form->EditALIQPIS), "1,65");
    EXPECT_EQ(Text(form->EditALIQCOFINS), "7,60");
    EXPECT_EQ(Text(form->EditCOD_REC_PIS), "810902");
    EXPECT_EQ(Text(form->EditCOD_REC_COFINS), "217201");
    EXPECT_EQ(Text(form->Edit_CFOP_ENTRADA), "1102");
    // findChildren also reaches boxes inside pages and groups, so a check box added to the screen
    // must start checked or this fails.
    for (QCheckBox* box : form->findChildren<QCheckBox*>()) EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(form->LabelTOTAL_BLOCOA->text().toStdString(), "Valor Total R$ 0,00");
    // With no invoice in the list there is nothing to alter or save, so of these three buttons
    // just the one for a new row is enabled.
    EXPECT_TRUE(form->BTNINCLUSAO_BLOCOA->isEnabled());
    EXPECT_FALSE(form->BTNALTERACAO_BLOCOA->isEnabled());
    EXPECT_FALSE(form->BTNGRAVAR_BLOCOA->isEnabled());

    shell.dialogs.shown.clear();
    form->SpeedButton4->click();  // COFINS entrada
    // Index 10 is code 50, as the second message shows. The button reads the box at the moment of
    // the click, so the change made here is what it explains.
    form->ComboBoxCST_PIS_SAIDA->setCurrentIndex(10);
    form->SpeedButton2->click();
    ASSERT_EQ(shell.dialogs.shown.size(), 2u);
    EXPECT_EQ(shell.dialogs.shown[0].text, "01 stcofinsValorAliquotaNormal");
    EXPECT_EQ(shell.dialogs.shown[1].text, "50 stpisOperCredExcRecTribMercInt");
}

// Where the settings file keeps nothing the screen proposes what the company's
// items say: the regime whose basic rates they carry. The account the records
// reference is an analytic one, and a synthetic one is refused.
TEST_F(FormSPED2Test, AFirstRunProposesTheRegimeOfTheItemsRatesAndAnAnalyticAccount) {
    // The rates 0.65 and 3 are the basic ones of the cumulative regime. They move the regime, the
    // contribution code and both rate boxes away from the non-cumulative first run.
    shell.Exec("UPDATE ESTOQUE_ITEM SET PIS_ALIQUOTA = 0.65, COFINS_ALIQUOTA = 3");
    const std::filesystem::path file = shell.dir / "SPED1" / "EFD_CONTRIB_11222333000181_202405.txt";
    {
        auto form = Open();
        EXPECT_EQ(Text(form->ComboBoxCOD_INC_TRIB), "2 - Exclusivamente no regime cumulativo");
        EXPECT_EQ(Text(form->ComboBoxCOD_CONT), "51 - Cumulativa à alíquota básica");
        EXPECT_EQ(Text(form->EditALIQPIS), "0,65");
        EXPECT_EQ(Text(form->EditALIQCOFINS), "3,00");
        // Both codes are the same as in the non-cumulative first run, so the regime proposal does
        // not touch them.
        EXPECT_EQ(Text(form->EditCOD_REC_PIS), "810902");
        EXPECT_EQ(Text(form->EditCOD_REC_COFINS), "217201");
        EXPECT_EQ(Text(form->ComboBoxIND_CTA), "A - Analítica");
        // No name is proposed for the account, and the export is refused without one.
        form->EditNOME_CTA->setText("RECEITA DE VENDAS");
        // Yes lets the file go on without the note left out, and No declines the mail. The version
        // is the period's own, so nothing is asked about it.
        shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::No};
        form->BTNARQUIVO->click();
        ASSERT_TRUE(std::filesystem::exists(file));
        const std::string memo = form->Memo1->toPlainText().toStdString();
        // The leading line break ties the match to the start of a record. The 2 is the cumulative
        // regime chosen in the box.
        EXPECT_NE(memo.find("\n|0110|2||1|"), std::string::npos) << memo.substr(0, 600);
        // The record is put together from the settings boxes: nature 04, type A, level 1, account
        // 01 and the name typed above.
        EXPECT_NE(memo.find("\n|0500|01052024|04|A|1|01|RECEITA DE VENDAS|"), std::string::npos);

        // The file just written is removed, so that finding none after the refusal below means
        // something.
        std::filesystem::remove(file);
        form->ComboBoxIND_CTA->setCurrentIndex(0);
        shell.dialogs.shown.clear();
        // A refusal is a plain message, so no answer is queued, and one dialog in all shows that
        // no question followed it.
        shell.dialogs.answers.clear();
        form->BTNARQUIVO->click();
        ASSERT_EQ(shell.dialogs.shown.size(), 1u);
        EXPECT_EQ(shell.dialogs.shown[0].text,
                  "O Indicador do Tipo de Conta (Registro 0500) deve ser \"A - Analítica\": a Conta Analítica é a "
                  "que os registros do arquivo informam. Corrija-o na aba Configurações.");
        EXPECT_FALSE(std::filesystem::exists(file));
        form->ComboBoxIND_CTA->setCurrentIndex(1);
        // The form is closed on the non-cumulative regime, against what the items say, so that the
        // next form shows which of the two wins.
        form->ComboBoxCOD_INC_TRIB->setCurrentIndex(0);
        form->Close();
    }
    // what the user left stays: a proposal fills only what the file does not keep
    auto again = Open();
    // The items still carry 0.65 and 3, which would propose regime 2 again; the value kept in the
    // ini goes before the proposal.
    EXPECT_EQ(Text(again->ComboBoxCOD_INC_TRIB), "1 - Exclusivamente no regime não-cumulativo");
    EXPECT_EQ(Text(again->EditALIQPIS), "0,65");
}

// Where the settings file keeps no activity the screen proposes the one most
// of the company's active items tell by their type, and the file declares it:
// a shop reselling goods is no industry. Items that tell none leave the first.
TEST_F(FormSPED2Test, AFirstRunProposesTheActivityTheItemsTell) {
    // Three resold against one made gives commerce, while two against two gives industry, so a tie
    // does not go to commerce. Types that tell no activity fall back to the first entry, industry
    // as well.
    const struct {
        const char* what;
        // Two-digit types separated by one space; the loop below relies on that spacing to cut
        // them apart.
        const char* types;  // of the four products
        const char* shown;
        const char* declared;  // the end of the 0000 line: IND_NAT_PJ, IND_ATIV
    } cases[] = {
        {"a shop reselling goods", "00 00 00 00", "2 - Atividade de comércio", "|00|2|"},
        {"a shop reselling most of its goods", "04 00 00 00", "2 - Atividade de comércio", "|00|2|"},
        {"a maker of its products and their inputs", "04 01 02 04", "0 - Industrial ou equiparado", "|00|0|"},
        {"as many made as resold", "04 04 00 00", "0 - Industrial ou equiparado", "|00|0|"},
        {"a service provider", "09 09 09 00", "1 - Prestador de serviços", "|00|1|"},
        {"items of no activity", "07 08 99 10", "0 - Industrial ou equiparado", "|00|0|"},
    };
    const std::filesystem::path file = shell.dir / "SPED1" / "EFD_CONTRIB_11222333000181_202405.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each type starts three characters after the one before. In "04 01 02 04" the product
        // with ID 3 reads two characters from offset 6, which gives "02".
        for (int id = 1; id <= 4; ++id)
            shell.Exec("UPDATE ESTOQUE_ITEM SET TIPO_ITEM = '" + std::string(c.types + 3 * (id - 1), 2) +
                       "' WHERE ID = " + std::to_string(id));
        // Closing the form in the round before wrote its activity to the ini. Unless it is
        // removed, that value would be kept and no proposal made. The export is removed so that
        // the check for it speaks of this round.
        std::filesystem::remove(shell.dir / "FormSPED2.ini");
        std::filesystem::remove(file);
        auto form = Open();
        EXPECT_EQ(Text(form->ComboBoxIND_ATIV), c.shown);
        form->EditNOME_CTA->setText("RECEITA DE VENDAS");
        shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::No};
        form->BTNARQUIVO->click();
        ASSERT_TRUE(std::filesystem::exists(file));
        const std::string memo = form->Memo1->toPlainText().toStdString();
        // toPlainText() parts lines with a bare line feed, so the cut leaves the 0000 record
        // ending in its last bar, as ends_with needs.
        const std::string first = memo.substr(0, memo.find('\n'));
        EXPECT_TRUE(first.ends_with(c.declared)) << first;
        form->Close();
    }
    // what the user chose stays, whatever the items tell
    shell.Exec("UPDATE ESTOQUE_ITEM SET TIPO_ITEM = '00'");
    {
        auto form = Open();
        // Index 5 is "9 - Outros": the position in the list and the code in the caption are
        // different numbers.
        form->ComboBoxIND_ATIV->setCurrentIndex(5);
        form->Close();
    }
    // All items are now goods for resale and would propose commerce. The temporary form lives
    // until the end of this statement, long enough for its box to be read.
    EXPECT_EQ(Text(Open()->ComboBoxIND_ATIV), "9 - Outros");
}

TEST_F(FormSPED2Test, TheSettingsComeBackAsTheyWereLeft) {
    {
        auto form = Open();
        EXPECT_EQ(form->SpinEditANO->value(), 2024);
        EXPECT_EQ(Text(form->ComboBoxMES), "05-Maio");
        // Clearing leaves the box at -1, nothing chosen. That is not the same as the blank last
        // entry, index 33, picked for a CST box below, and both have to come back as they were.
        form->BTNLIMPAR_IND_REG_CUM->click();
        form->ComboBoxIND_NAT_PJ->setCurrentIndex(6);
        form->ComboBoxCOD_CONT->setCurrentIndex(13);
        form->ComboBoxCST_COFINS_SAIDA->setCurrentIndex(33);
        form->EditCOD_VER->setText("006");
        // Text that is no number is kept as "0" and comes back as "0,00".
        form->EditALIQPIS->setText("um e meio");
        // The comma is the decimal mark. The ini keeps the text as typed, "1234,5", and the
        // thousands point and second decimal in "1.234,50" appear when it is loaded.
        form->EditALIQCOFINS->setText("1234,5");
        form->EditNOME_CTA->setText("RECEITA DE SERVIÇOS");
        // another chart's account, which the proposal does not overwrite
        form->ComboBoxCOD_NAT_CC->setCurrentIndex(0);
        form->EditNIVEL->setText("4");
        form->CheckBoxBLOCO_A->setChecked(false);
        form->CheckBoxREGISTRO_M605->setChecked(false);
        form->Close();
    }
    const IniFile ini(shell.dir / "FormSPED2.ini");
    EXPECT_EQ(ini.ReadString("CONFIG", "ComboBoxIND_REG_CUM", ""), "-1");
    EXPECT_EQ(ini.ReadString("CONFIG", "EditALIQPIS", ""), "0");
    EXPECT_EQ(ini.ReadString("CONFIG", "EditALIQCOFINS", ""), "1234,5");
    // The key drops the CheckBox prefix of the widget's name, so BLOCO_A stands for
    // CheckBoxBLOCO_A. REGISTRO_C170 was not touched and keeps its checked state, 1.
    EXPECT_EQ(ini.ReadString("CONFIG", "BLOCO_A", ""), "0");
    EXPECT_EQ(ini.ReadString("CONFIG", "REGISTRO_C170", ""), "1");

    auto form = Open();
    EXPECT_EQ(form->ComboBoxIND_REG_CUM->currentIndex(), -1);
    EXPECT_EQ(Text(form->ComboBoxIND_NAT_PJ), "Nenhum");
    EXPECT_EQ(Text(form->ComboBoxCOD_CONT), "99 - PIS/Pasep sobre a folha de salários");
    EXPECT_EQ(form->ComboBoxCST_COFINS_SAIDA->currentIndex(), 33);
    EXPECT_EQ(Text(form->EditCOD_VER), "006");
    EXPECT_EQ(Text(form->EditALIQPIS), "0,00");
    EXPECT_EQ(Text(form->EditALIQCOFINS), "1.234,50");
    EXPECT_EQ(Text(form->EditNOME_CTA), "RECEITA DE SERVIÇOS");
    EXPECT_EQ(Text(form->ComboBoxCOD_NAT_CC), "01 - Ativo");
    EXPECT_EQ(Text(form->EditNIVEL), "4");
    EXPECT_FALSE(form->CheckBoxBLOCO_A->isChecked());
    EXPECT_FALSE(form->CheckBoxREGISTRO_M605->isChecked());
    // M610 was left alone, which shows that clearing M605 does not carry over to its neighbour.
    EXPECT_TRUE(form->CheckBoxREGISTRO_M610->isChecked());
}

// The imported XML brings no tax data, so the CST codes and rates of the new row have to come from
// the boxes, which are set before the import.
TEST_F(FormSPED2Test, AnImportedServiceInvoiceTakesTheScreensCstAndRates) {
    auto form = Open();
    form->ComboBoxCST_PIS_SAIDA->setCurrentIndex(10);     // 50
    form->ComboBoxCST_COFINS_SAIDA->setCurrentIndex(10);  // 50
    form->EditALIQPIS->setText("0,65");
    // Typed without decimals, it is written to the row as "3,00".
    form->EditALIQCOFINS->setText("3");
    const auto xml = shell.dir / "nota.xml";
    test::WriteFile(xml,
                    "<nfse><nf><serie>1</serie><numero>77</numero><s>N</s><v>X</v><data>20/05/2024</data><h>1</h>"
                    "<total>1000,00</total></nf><prestador/><tomador><tipo>F</tipo><doc>52998224725</doc><ie/>"
                    "<nome>JOSE</nome><a/><b/><c/><d/><e/><f/><cidade>PORTO ALEGRE</cidade></tomador><itens><item>"
                    "<a>1</a><b>2</b><descricao>LAVAGEM</descricao></item></itens></nfse>");
    // This queues the path that the file dialog will return, as answers does for message boxes.
    shell.dialogs.files = {xml.string()};
    form->MenuItem2Click();
    // The XML gives the city by name alone. The import finds its code, 4314902, and the state box
    // follows from it.
    EXPECT_EQ(Text(form->ComboBoxUF), "RS");
    EXPECT_EQ(form->LabelTOTAL_BLOCOA->text().toStdString(), "Valor Total R$ 1.000,00");
    EXPECT_TRUE(form->BTNALTERACAO_BLOCOA->isEnabled());
    // The text after the first line end is the single row below the header. The amounts are worked
    // out from the total: 1000,00 at 0,65% gives 6,50 and at 3% gives 30,00, each behind its code
    // 50.
    EXPECT_EQ(test::ReadFile(shell.dir / "BLOCOA_202405.csv").substr(test::ReadFile(shell.dir / "BLOCOA_202405.csv").find("\r\n") + 2),
              "0|52998224725|JOSE|4314902|00|77|20/05/2024|1000,00|50|1000,00|0,65|6,50|50|1000,00|3,00|30,00|0,00|"
              "999999|LAVAGEM||\r\n");

    // deleting it, after a No and a Yes
    shell.dialogs.answers = {ui::MsgButton::No};
    form->BTNEXCLUSAO_BLOCOA->click();
    EXPECT_EQ(form->BlocoA.CDSTEMP_BLOCOA.RecordCount(), 1);
    shell.dialogs.answers = {ui::MsgButton::Yes};
    form->BTNEXCLUSAO_BLOCOA->click();
    EXPECT_TRUE(form->BlocoA.CDSTEMP_BLOCOA.IsEmpty());
    EXPECT_EQ(shell.dialogs.shown.back().title, " Aviso ");
    EXPECT_EQ(shell.dialogs.shown.back().text, " Deseja EXCLUIR ? ");
    EXPECT_EQ(form->LabelTOTAL_BLOCOA->text().toStdString(), "Valor Total R$ 0,00");
}

TEST_F(FormSPED2Test, TheFileIsShownAndMailedToTheAccountantOnlyOnYes) {
    auto form = Open();
    form->EditNOME_CTA->setText("RECEITA DE VENDAS");
    // the note saved only is left out, and No to the mail
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::No};
    form->BTNARQUIVO->click();
    EXPECT_TRUE(form->BTNARQUIVO->isEnabled());
    const std::filesystem::path file = shell.dir / "SPED1" / "EFD_CONTRIB_11222333000181_202405.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string memo = form->Memo1->toPlainText().toStdString();
    // The file starts with the version and the first and last day of May; rfind from position 0
    // matches nowhere but at the start.
    EXPECT_EQ(memo.rfind("|0000|006|0|0||01052024|31052024|LOJA EXEMPLO|", 0), 0u) << memo.substr(0, 80);
    // the period's version writes the base adjustments of its contribution lines
    EXPECT_NE(memo.find("|M210|01|60,00|60,00|0,00|0,00|60,00|1,6500|"), std::string::npos) << memo;
    EXPECT_NE(memo.find("|9999|"), std::string::npos);
    // Calling back() on an empty list is undefined, so the test stops here if no dialog appeared.
    ASSERT_FALSE(shell.dialogs.shown.empty());
    EXPECT_EQ(shell.dialogs.shown.back().title, "Confirmação");
    EXPECT_EQ(shell.dialogs.shown.back().text,
              "Arquivo SPED (EFD Contribuições) Gerado com Sucesso!\r\nEnviar agora para o E-mail do Contador ?");
    // With No as the default button, a stray Enter does not send the company's file.
    EXPECT_EQ(shell.dialogs.shown.back().defaultButton, ui::MsgButton::No);
    EXPECT_TRUE(smtp.Messages().empty());

    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes};
    form->BTNARQUIVO->click();
    const std::vector<test::ReceivedMail> mails = smtp.Messages();
    // One mail in all, so the first export, answered No, sent none.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(std::find(mails[0].recipients.begin(), mails[0].recipients.end(), "contador@escritorio.com.br"),
              mails[0].recipients.end());
    EXPECT_EQ(test::Attachment(mails[0], "EFD_CONTRIB_11222333000181_202405.txt"), test::ReadFile(file));

    // another version is told, naming both, before anything is started; No starts nothing
    form->EditCOD_VER->setText("004");
    shell.dialogs.answers = {ui::MsgButton::No};
    shell.dialogs.shown.clear();
    // The file of the export before is removed, so that one found afterwards could only come from
    // this press.
    std::filesystem::remove(file);
    form->BTNARQUIVO->click();
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text,
              "O período 05/2024 é escriturado na versão 006 do leiaute, e foi escolhida a versão 004.\r\n\r\n"
              "Deseja Continuar mesmo Assim ?");
    EXPECT_FALSE(std::filesystem::exists(file));

    // a refused export keeps the memo and the button
    form->EditCOD_VER->setText("010");
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes};
    shell.dialogs.shown.clear();
    form->BTNARQUIVO->click();
    EXPECT_TRUE(form->BTNARQUIVO->isEnabled());
    // The memo still shows the last good export, as a refused one does not clear it.
    EXPECT_EQ(form->Memo1->toPlainText().toStdString(), memo);
    ASSERT_EQ(shell.dialogs.shown.size(), 3u);
    EXPECT_EQ(shell.dialogs.shown[2].text,
              "Valor informado [010] deve estar entre ['001', '002', '003', '004', '005', '006']");
    // The one mail is from the earlier Yes; the refused export adds none.
    EXPECT_EQ(smtp.Messages().size(), 1u);
}

// The month's notes the file leaves out are named before the file; No starts none.
TEST_F(FormSPED2Test, TheMonthsNotesLeftOutAreNamedBeforeTheFile) {
    // A status and reason on note 104 change its line from "not yet transmitted" to "not
    // authorised", with both quoted. With one note left out the sentence is in the singular.
    shell.Exec("UPDATE NOTA SET NFE_CSTAT = 539, NFE_XMOTIVO = 'Rejeicao: Duplicidade de NF-e' WHERE NUMERO = 104");
    auto form = Open();
    form->EditNOME_CTA->setText("RECEITA DE VENDAS");
    // The list of notes is the first dialog here, because the proposed version is the period's
    // own, so this No answers it.
    shell.dialogs.answers = {ui::MsgButton::No};
    form->BTNARQUIVO->click();
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "SPED1" / "EFD_CONTRIB_11222333000181_202405.txt"));
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text,
              "1 nota do período 05/2024 não estará no arquivo, por não ter o Protocolo de Autorização:\r\n"
              "NF-e Nº 104 série 1 de 08/05/2024: não autorizada (539 - Rejeicao: Duplicidade de NF-e)\r\n\r\n"
              "Só entram no arquivo as notas que a SEFAZ autorizou, cancelou ou denegou: transmita a NF-e pela Nota "
              "Fiscal e a NFC-e OFFLINE em Enviar Notas OFFLINE Pendentes, no caixa, e gere o arquivo de novo.\r\n\r\n"
              "Deseja Continuar mesmo Assim ?");
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
}

TEST_F(FormSPED2Test, AMonthNotYetEndedIsAskedAboutFirstAndNotToldAgain) {
    auto form = Open(DateTime::FromDate(2024, 5, 20));
    // On 20 May the screen proposes April, so May, index 4, is picked by hand to get a month whose
    // last day is still ahead.
    form->ComboBoxMES->setCurrentIndex(4);
    form->EditNOME_CTA->setText("RECEITA DE VENDAS");
    const std::filesystem::path file = shell.dir / "SPED1" / "EFD_CONTRIB_11222333000181_202405.txt";
    const std::string question =
        "CHECAGEM INICIAL: A data final \"31/05/2024\" não pode ser superior a data atual \"20/05/2024\"!\r\n\r\n"
        "O arquivo não terá o que ainda entrar neste mês.\r\n\r\nDeseja Continuar mesmo Assim ?";
    shell.dialogs.shown.clear();
    shell.dialogs.answers = {ui::MsgButton::No};
    form->BTNARQUIVO->click();
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text, question);

    // answered, the component's own check of it is not shown again beside the success
    shell.dialogs.shown.clear();
    // The answers are for the unfinished month, the note left out and the mail. Three dialogs in
    // all leave no room for a second telling of the month.
    shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes, ui::MsgButton::No};
    form->BTNARQUIVO->click();
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(shell.dialogs.shown.size(), 3u);
    EXPECT_EQ(shell.dialogs.shown[0].text, question);
    EXPECT_EQ(shell.dialogs.shown[2].text,
              "Arquivo SPED (EFD Contribuições) Gerado com Sucesso!\r\nEnviar agora para o E-mail do Contador ?");
}

// Told before any question about the month, and no file written.
TEST_F(FormSPED2Test, ASimplesNacionalCompanyAndAnUntypedAccountAreToldBeforeTheFile) {
    // May is still running on this day, so its question would be due. Seeing just the refusal
    // shows that the refusal comes ahead of it.
    auto form = Open(DateTime::FromDate(2024, 5, 20));
    form->ComboBoxMES->setCurrentIndex(4);
    const std::filesystem::path file = shell.dir / "SPED1" / "EFD_CONTRIB_11222333000181_202405.txt";
    // Presses the button and returns the text of the one dialog expected. With none or more than
    // one it returns "(several)", which matches none of the expected texts. The queued Yes would
    // let a question through, so that it shows up in the count.
    auto exportTold = [&] {
        shell.dialogs.shown.clear();
        shell.dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::No};
        form->BTNARQUIVO->click();
        EXPECT_TRUE(form->BTNARQUIVO->isEnabled());
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(form->Memo1->toPlainText().toStdString(), "");
        return shell.dialogs.shown.size() == 1u ? shell.dialogs.shown[0].text : std::string("(several)");
    };
    EXPECT_EQ(exportTold(),
              "Informe o Nome da Conta Analítica (Registro 0500) na aba Configurações, como está no plano de contas "
              "do Contador.");
    // This caption typed as a name is refused just as an empty box is.
    form->EditNOME_CTA->setText("NOME DA CONTA");
    EXPECT_EQ(exportTold(),
              "Informe o Nome da Conta Analítica (Registro 0500) na aba Configurações, como está no plano de contas "
              "do Contador.");
    form->EditNOME_CTA->setText("RECEITA DE VENDAS");
    // The form stays open while the regime changes, so the export has to read it from the reopened
    // query at each press and not keep the value from when the screen was built.
    shell.Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = 1");
    shell.dm->QRYUSUARIO.Close();
    shell.dm->QRYUSUARIO.Open();
    EXPECT_EQ(exportTold(),
              "Empresa optante pelo Simples Nacional não entrega a EFD Contribuições (PIS/COFINS).\r\n\r\nO arquivo "
              "não foi gerado. Se a empresa mudou de regime, altere o Regime Tributário no cadastro do Usuário do "
              "Sistema / Emitente.");
}

TEST_F(FormSPED2Test, ATypedInvoiceIsCheckedBeforeItIsKept) {
    auto form = Open();
    // The page is looked up by its widget, so the test holds if tabs are added or moved.
    form->PageControl1->setCurrentIndex(qk::ui::PageIndex(*form->PageControl1, form->TabSheet4));
    form->MenuItem1Click();
    EXPECT_EQ(form->BlocoA.CDSTEMP_BLOCOA.State(), db::DatasetState::Insert);
    EXPECT_EQ(Text(form->ComboBoxUF), "RS");
    EXPECT_EQ(form->BlocoA.QRYCIDADE.RecordCount(), 1);  // Porto Alegre, the only city of RS here
    EXPECT_TRUE(form->BTNGRAVAR_BLOCOA->isEnabled());
    EXPECT_FALSE(form->BTNINCLUSAO_BLOCOA->isEnabled());
    // The grid is locked during the insert, so the user cannot move to another row with this one
    // unfinished.
    EXPECT_FALSE(form->DBGridBLOCOA->isEnabled());
    // Values are set on the dataset's fields, as bound edits would do, so the checks run by the
    // save button are what is tested.
    db::Dataset& t = form->BlocoA.CDSTEMP_BLOCOA;
    t.FieldByName("NUM_DOC").SetAsString("9");
    t.FieldByName("DT_DOC").SetAsString("02/05/2024");
    t.FieldByName("VL_DOC").SetAsString("250,5");
    // The CPF is one digit short, ten instead of eleven.
    t.FieldByName("COD_PART").SetAsString("529.982.247-2");
    shell.dialogs.shown.clear();
    form->BTNGRAVAR_BLOCOA->click();
    ASSERT_EQ(shell.dialogs.shown.size(), 1u);
    EXPECT_EQ(shell.dialogs.shown[0].text, "CPF ou CNPJ informado invalido! ");
    // A refused save leaves the row open with what was typed, and the month's CSV is not written.
    EXPECT_EQ(t.State(), db::DatasetState::Insert);
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "BLOCOA_202405.csv"));

    // another state lists its cities and forgets the city chosen
    t.FieldByName("COD_MUN_PART").SetAsInteger(4314902);
    form->ComboBoxUF->setCurrentText("SP");
    // The handler is called directly after the text is set from code, standing in for the user's
    // choice in the list.
    form->ComboBoxUFChange();
    EXPECT_TRUE(t.FieldByName("COD_MUN_PART").IsNull());
    EXPECT_EQ(form->BlocoA.QRYCIDADE.FieldByName("NOME").AsString(), "SAO PAULO");

    t.FieldByName("COD_PART").SetAsString("529.982.247-25");
    form->BTNGRAVAR_BLOCOA->click();
    // The city emptied above is not set again, and the row is still accepted.
    EXPECT_EQ(t.State(), db::DatasetState::Browse);
    // The dots and the dash are taken off, so the row keeps the eleven digits alone.
    EXPECT_EQ(t.FieldByName("COD_PART").AsString(), "52998224725");
    EXPECT_EQ(form->LabelTOTAL_BLOCOA->text().toStdString(), "Valor Total R$ 250,50");
    EXPECT_TRUE(std::filesystem::exists(shell.dir / "BLOCOA_202405.csv"));

    // altering and then giving up, after a No
    form->BTNALTERACAO_BLOCOA->click();
    t.FieldByName("VL_DOC").SetAsString("1");
    // No to giving up keeps the row in edit with the changed value, and the Yes that follows
    // brings back 250,5.
    shell.dialogs.answers = {ui::MsgButton::No};
    form->BTNCANCELAR_BLOCOA->click();
    EXPECT_EQ(t.State(), db::DatasetState::Edit);
    EXPECT_EQ(shell.dialogs.shown.back().text, " Deseja Cancelar? ");
    shell.dialogs.answers = {ui::MsgButton::Yes};
    form->BTNCANCELAR_BLOCOA->click();
    EXPECT_EQ(t.FieldByName("VL_DOC").AsString(), "250,5");
}

TEST_F(FormSPED2Test, AMonthsFileThatCannotBeReadLeavesTheSettingsAlone) {
    {
        // A first run leaves a value of its own in the ini, which the failed load further down
        // could overwrite.
        auto form = Open();
        form->EditCOD_CTA->setText("3.1.1");
        form->Close();
    }
    // The row has a number but an empty VL_DOC, which cannot be read as an amount; the message
    // names that field and its empty value.
    test::WriteFile(shell.dir / "BLOCOA_202405.csv", "NUM_DOC|VL_DOC\r\n1|\r\n");
    shell.dialogs.shown.clear();
    {
        auto form = Open();
        ASSERT_EQ(shell.dialogs.shown.size(), 1u);
        EXPECT_EQ(shell.dialogs.shown[0].text, "não carregou valores...\r\nVL_DOC=''");
        // The settings are loaded even though the month's rows are not, so the account box shows
        // its kept value and not the proposed "01".
        EXPECT_EQ(Text(form->EditCOD_CTA), "3.1.1");
        form->Close();
    }
    // Closing writes the settings again. Had the failed load left the boxes unfilled, this close
    // would have replaced the kept account.
    EXPECT_EQ(IniFile(shell.dir / "FormSPED2.ini").ReadString("CONFIG", "EditCOD_CTA", ""), "3.1.1");
}

}  // namespace
}  // namespace qk::sped::screens
