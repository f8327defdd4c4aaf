// The DANFE, DANFCe and e-mail template settings forms on a fresh
// installation: what they show before they were ever saved, what "Gravar"
// stores and what the fiscal module then reads.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <filesystem>
#include <string>

#include "FiscalFixture.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "dfe/print/QkNFeDANFEClass.h"
#include "invoicing/FormConfigDanfe.h"
#include "invoicing/PrintSettingsFiles.h"
#include "platform/ui/MemoText.h"
#include "platform/ui/RadioGroup.h"

using namespace qk;
using namespace qk::invoicing;
namespace fs = std::filesystem;

namespace {

struct SettingsForms : test::FiscalSettings {
    // Controls are looked up by the name that is also their key in the settings file. A missing
    // control and one of another class both give null, and the failure prints the name.
    template <class W>
    static W* Get(const TFormConfigImpressaoDocumento& form, const char* name) {
        W* w = dynamic_cast<W*>(form.Control(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static double Margin(const TFormConfigImpressaoDocumento& f, const char* n) {
        return Get<QDoubleSpinBox>(f, n)->value();
    }
    static bool Ticked(const TFormConfigImpressaoDocumento& f, const char* n) { return Get<QCheckBox>(f, n)->isChecked(); }
    static int Choice(const TFormConfigImpressaoDocumento& f, const char* n) {
        return Get<ui::RadioGroup>(f, n)->ItemIndex();
    }
};

}  // namespace

TEST_F(SettingsForms, AFreshDanfeFormShowsItsFirstUseValuesAndCancelStoresNothing) {
    TFormConfigImpressaoDANFe form;
    form.show();
    EXPECT_EQ(Margin(form, "fspeMargemInf"), 8);
    EXPECT_EQ(Margin(form, "fspeMargemSup"), 8);
    EXPECT_EQ(Margin(form, "fspeMargemDir"), 5);
    EXPECT_EQ(Margin(form, "fspeMargemEsq"), 6);
    EXPECT_EQ(Get<QSpinBox>(form, "edtQtdeCopiaNFe")->value(), 1);
    EXPECT_EQ(Get<QSpinBox>(form, "speFonteRazao")->value(), 12);
    EXPECT_EQ(Choice(form, "rgNfeTpImp"), 0);
    EXPECT_EQ(Choice(form, "rgLocalCanhoto"), 0);
    for (const char* ticked : {"cbxMostrarPreview", "cbxExibeResumo", "cbxExibirCampoFatura", "cbxImpDetEspNFe",
                               "cbxExibirInfAdicProduto", "cbxImpDocsReferenciados", "cbxQuebrarLinhasDetalhesItens",
                               "cbxImprimirNomeFantasia"})
        EXPECT_TRUE(Ticked(form, ticked)) << ticked;
    for (const char* clear : {"cbxExibirEAN", "cbxExibirLogoEmCima", "cbxImpValLiq"})
        EXPECT_FALSE(Ticked(form, clear)) << clear;
    // The answer is queued before the click so that a question asked on cancelling finds one. Even
    // after Yes, no file may appear.
    dialogs.answers.push_back(ui::MsgButton::Yes);
    form.BTNCANCELARClick();
    EXPECT_FALSE(fs::exists(dir.path() / "ConfigDANFe.ini"));

    // a saved form shows what was saved, not the first-use values
    Settings("ConfigDANFe", [](IniFile& ini, const std::string& s) {
        // Two keys alone are written, which is enough for the form to count as saved.
        ini.WriteInteger(s, "rgNfeTpImp", 1);
        ini.WriteFloat(s, "fspeMargemInf", 3);
    });
    TFormConfigImpressaoDANFe saved;
    saved.show();
    EXPECT_EQ(Choice(saved, "rgNfeTpImp"), 1);
    EXPECT_EQ(Margin(saved, "fspeMargemInf"), 3);
    // The preview is ticked on first use but absent from this file, and it must show as clear. The
    // first-use values belong to a form without a file and do not fill the gaps of a saved one.
    EXPECT_FALSE(Ticked(saved, "cbxMostrarPreview"));
}

// The form's controls are keys of the file's table, and a fresh form shows
// what the fiscal module reads from a file never saved.
TEST_F(SettingsForms, AFreshDanfeFormShowsTheDefaultsOfItsFilesTable) {
    TFormConfigImpressaoDANFe form;
    form.show();
    int bound = 0;
    // The table is walked instead of the form, so a key added to it is compared as soon as the
    // form has a control of that name. Rows without a control are skipped.
    for (const SettingRow& row : kDanfeFile) {
        QWidget* w = form.Control(row.key);
        if (!w) continue;
        ++bound;
        // QDoubleSpinBox and QSpinBox do not derive from each other, so a control matches at most
        // one of these casts. A tick box counts as ticked for any number other than zero.
        if (auto* margin = dynamic_cast<QDoubleSpinBox*>(w)) {
            EXPECT_EQ(margin->value(), row.number) << row.key;
        }
        if (auto* check = dynamic_cast<QCheckBox*>(w)) {
            EXPECT_EQ(check->isChecked(), row.number != 0) << row.key;
        }
        if (auto* number = dynamic_cast<QSpinBox*>(w)) {
            EXPECT_EQ(number->value(), row.number) << row.key;
        }
        if (auto* choice = dynamic_cast<ui::RadioGroup*>(w)) {
            EXPECT_EQ(choice->ItemIndex(), row.number) << row.key;
        }
    }
    // The count guards the skipping above: if names stopped matching, the loop would compare
    // nothing and still pass. It has to be changed when a control with a key is added or removed.
    EXPECT_EQ(bound, 26);
    dfe->LoadPrinterSettings();
    EXPECT_TRUE(dfe->DANFeRL.MostraPreview);
    // Nothing was saved, so the fiscal module must reach the same numbers from the table by
    // itself.
    EXPECT_EQ(dfe->DANFeRL.MargemEsquerda, Settings::Find(kDanfeFile, "fspeMargemEsq").number);
    EXPECT_EQ(dfe->DANFeRL.LarguraCodProd, Settings::Find(kDanfeFile, "speLargCodProd").number);
}

TEST_F(SettingsForms, AFreshDanfceFormSavesModelOneAtTenMillimetres) {
    {
        TFormConfigImpressaoDANFCe form;
        form.show();
        EXPECT_EQ(Choice(form, "rgModeloDANFeNFCE"), 0);
        for (const char* m : {"fspeMargemInf", "fspeMargemSup", "fspeMargemDir", "fspeMargemEsq"})
            EXPECT_EQ(Margin(form, m), 10) << m;
        EXPECT_TRUE(Ticked(form, "cbxImprimirDescAcresItemNFCe"));
        EXPECT_FALSE(Ticked(form, "cbxImpValLiq"));
        // Saves without touching a control, so the file must receive the values just shown. The
        // block then closes the form before the file is read.
        form.BTNGRAVARClick();
    }
    const IniFile ini(dir.path() / "ConfigDANFCe.ini");
    // The fallback given to each read differs from the expected value (-1 against 0, 0 against 10,
    // false against true), so a key that was not written makes the test fail.
    EXPECT_EQ(ini.ReadInteger("ConfigDANFCe", "rgModeloDANFeNFCE", -1), 0);
    EXPECT_EQ(ini.ReadFloat("ConfigDANFCe", "fspeMargemInf", 0), 10);
    EXPECT_TRUE(ini.ReadBool("ConfigDANFCe", "cbxMostrarPreview", false));
    dfe->LoadPrinterSettings();
    EXPECT_EQ(dfe->DanfceModel, 0);
    // Stops the test here if the report is missing, since the lines below go through the pointer.
    ASSERT_NE(dfe->QkNFeDANFCeFortes1, nullptr);
    EXPECT_EQ(dfe->QkNFeDANFCeFortes1->MargemEsquerda, 10);
    EXPECT_TRUE(dfe->QkNFeDANFCeFortes1->ImprimeDescAcrescItem);
    EXPECT_FALSE(dfe->QkNFeDANFCeFortes1->ImprimeTotalLiquido);
}

TEST_F(SettingsForms, AnEmptyTemplateShowsTheDefaultSubjectAndMessage) {
    {
        TFormConfigEmailDanfe form;
        form.show();
        EXPECT_EQ(form.edtEmailAssuntoNFe->text().toStdString(), "NF-e Série [SerieNF] Nº [NumeroNF] - [EmitNome]");
        const std::string message = ui::MemoText(*form.mmEmailMsgNFe);
        EXPECT_TRUE(StartsWith(message, "Envio Automático de Nota Fiscal Eletrônica\r\n\r\nSegue NF-e em Anexo"))
            << message;
        EXPECT_NE(message.find("\r\nOperação: [ES] - [naturezaOperacao]\r\n"), std::string::npos);
        // Saving the untouched form stores the default subject and message, which the file is
        // searched for below.
        form.BTNGRAVARClick();
    }
    TFormConfigEmailDanfe again;
    // Emptying the field and showing the form again must leave the file alone: it still holds the
    // subject saved by the first form.
    again.edtEmailAssuntoNFe->clear();
    again.show();
    const IniFile ini(dir.path() / "ConfigEmailDanfe.ini");
    EXPECT_EQ(ini.ReadString("ConfigEmailDanfe", "edtEmailAssuntoNFe", ""),
              "NF-e Série [SerieNF] Nº [NumeroNF] - [EmitNome]");
    // The message is stored in an escaped form, so it is unescaped before it is searched.
    EXPECT_NE(Funcoes::UnescapeMemoText(ini.ReadString("ConfigEmailDanfe", "mmEmailMsgNFe", "")).find("Versão do Aplicativo"),
              std::string::npos);
    // Having a saved template does not by itself turn on the automatic sending.
    EXPECT_FALSE(dfe->IsAutoEmailNFeEnabled());
}
