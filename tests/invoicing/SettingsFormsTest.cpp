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
#include "invoicing/FormConfigDanfe.h"
#include "platform/ui/MemoText.h"
#include "platform/ui/RadioGroup.h"

using namespace qk;
using namespace qk::invoicing;
namespace fs = std::filesystem;

namespace {

struct SettingsForms : test::FiscalSettings {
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
    dialogs.answers.push_back(ui::MsgButton::Yes);
    form.BTNCANCELARClick();
    EXPECT_FALSE(fs::exists(dir.path() / "ConfigDANFe.ini"));

    // a saved form shows what was saved, not the first-use values
    Settings("ConfigDANFe", [](IniFile& ini, const std::string& s) {
        ini.WriteInteger(s, "rgNfeTpImp", 1);
        ini.WriteFloat(s, "fspeMargemInf", 3);
    });
    TFormConfigImpressaoDANFe saved;
    saved.show();
    EXPECT_EQ(Choice(saved, "rgNfeTpImp"), 1);
    EXPECT_EQ(Margin(saved, "fspeMargemInf"), 3);
    EXPECT_FALSE(Ticked(saved, "cbxMostrarPreview"));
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
        form.BTNGRAVARClick();
    }
    const IniFile ini(dir.path() / "ConfigDANFCe.ini");
    EXPECT_EQ(ini.ReadInteger("ConfigDANFCe", "rgModeloDANFeNFCE", -1), 0);
    EXPECT_EQ(ini.ReadFloat("ConfigDANFCe", "fspeMargemInf", 0), 10);
    EXPECT_TRUE(ini.ReadBool("ConfigDANFCe", "cbxMostrarPreview", false));
    dfe->LoadPrinterSettings();
    EXPECT_EQ(dfe->DanfceModel, 0);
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
        form.BTNGRAVARClick();
    }
    TFormConfigEmailDanfe again;
    again.edtEmailAssuntoNFe->clear();
    again.show();
    const IniFile ini(dir.path() / "ConfigEmailDanfe.ini");
    EXPECT_EQ(ini.ReadString("ConfigEmailDanfe", "edtEmailAssuntoNFe", ""),
              "NF-e Série [SerieNF] Nº [NumeroNF] - [EmitNome]");
    EXPECT_NE(Funcoes::UnescapeMemoText(ini.ReadString("ConfigEmailDanfe", "mmEmailMsgNFe", "")).find("Versão do Aplicativo"),
              std::string::npos);
    EXPECT_FALSE(dfe->IsAutoEmailNFeEnabled());
}
