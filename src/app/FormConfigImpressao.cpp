/*
 * Builds the order-printing settings form in code, with its controls parented to the base form's
 * group box, then ties them to kOrderPrintFile through BindRows. On each show the base class runs
 * first, and this form then fills in the choices that are still open. The logo button hands its
 * edit box to ChooseLogo.
 */
#include "app/FormConfigImpressao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "app/DM.h"
#include "app/SettingsFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/RadioGroup.h"

namespace qk::app {

namespace {


// An empty path falls back to DM->BasePath, so DM must exist by then; a path that is given is used
// without touching DM.
std::string FolderOf(const std::string& basePath) { return basePath.empty() ? DM->BasePath : basePath; }

// Sets the object name and returns the same pointer, so one expression creates, names and stores a
// control.
template <class W>
W* Child(const char* name, W* w) {
    w->setObjectName(name);
    return w;
}

}  // namespace

// basePath is copied into the base class, not moved, because FolderOf reads it again for
// basePath_.
TFormConfigImpressao::TFormConfigImpressao(std::string basePath)
    : TFormBaseConfig("ConfigDA", basePath), basePath_(FolderOf(basePath)) {
    setObjectName("FormConfigImpressao");
    setCaption("Configurações de Impressão");
    Label2->setText("Configurações de Impressão de Pedidos/Orçamentos/Pré-venda");
    // The group box is the Qt parent of the controls below and deletes them with itself; the
    // members are plain pointers that own nothing.
    QWidget* g = GroupBoxCONFIG;
    Label3 = Child("Label3", new QLabel("Pedidos / Orçamentos / Pré-venda", g));
    // The order of the captions fixes the indexes: 0 is A4 paper and 1 the thermal printer.
    // FormShow selects by these numbers.
    RadioGroupPEDIDO = Child("RadioGroupPEDIDO",
                             new ui::RadioGroup(" Modelo ",
                                                {"Papel A4 (Permite enviar por e-mail)",
                                                 "ESC/POS: Impressora Térmica/Bobina (40 colunas)"},
                                                g));
    EditPEDIDOIMPRESSORA = Child("EditPEDIDOIMPRESSORA", new QLineEdit(g));
    SpinEditPEDIDOLINHASFIM = Child("SpinEditPEDIDOLINHASFIM", new QSpinBox(g));
    SpinEditPEDIDOLINHASFIM->setRange(0, 20);
    SpinEditPEDIDOCOPIAS = Child("SpinEditPEDIDOCOPIAS", new QSpinBox(g));
    // A new spin box holds 0, and setRange lifts it to the minimum, so the number of copies starts
    // at 1.
    SpinEditPEDIDOCOPIAS->setRange(1, 4);
    RadioGroupPEDIDOCORTE = Child("RadioGroupPEDIDOCORTE",
                                  new ui::RadioGroup(" Corte do papel / Guilhotina ",
                                                     {"Não Enviar", "Enviar comando (Epson)", "Enviar comando (Daruma)"},
                                                     g));
    CheckBoxPEDIDOITEMACRESCIMO = Child(
        "CheckBoxPEDIDOITEMACRESCIMO",
        new QCheckBox("Imprimir Acréscimos (Frete e Outras Despesas) nos Itens", g));
    edtLogoTipo = Child("edtLogoTipo", new QLineEdit(g));
    sbLogoTipo = Child("sbLogoTipo", new QToolButton(g));
    CheckBoxIMPRIMEAUTOMATICO =
        Child("CheckBoxIMPRIMEAUTOMATICO", new QCheckBox("Imprimir automaticamente ao gravar ?", g));
    CheckBoxIMPRIMEAUTOMATICO->setChecked(true);
    CheckBoxITEMFOTO = Child("CheckBoxITEMFOTO", new QCheckBox("Incluir Foto dos Itens (Versão A4)", g));

    // Three columns: only the logo row uses the third, for its button, so the wide controls span
    // all three.
    auto* grid = new QGridLayout(g);
    grid->addWidget(Label3, 0, 0, 1, 3);
    grid->addWidget(RadioGroupPEDIDO, 1, 0, 1, 3);
    grid->addWidget(new QLabel("Porta / Caminho da Impressora Térmica", g), 2, 0);
    grid->addWidget(EditPEDIDOIMPRESSORA, 2, 1, 1, 2);
    grid->addWidget(new QLabel("Quantidade de Linhas em Branco após impressão", g), 3, 0);
    grid->addWidget(SpinEditPEDIDOLINHASFIM, 3, 1);
    grid->addWidget(new QLabel("Qtde. Cópias", g), 4, 0);
    grid->addWidget(SpinEditPEDIDOCOPIAS, 4, 1);
    grid->addWidget(RadioGroupPEDIDOCORTE, 5, 0, 1, 3);
    grid->addWidget(CheckBoxPEDIDOITEMACRESCIMO, 6, 0, 1, 3);
    grid->addWidget(new QLabel("Logotipo Pedidos / Orçamentos / Pré-venda", g), 7, 0);
    grid->addWidget(edtLogoTipo, 7, 1);
    grid->addWidget(sbLogoTipo, 7, 2);
    grid->addWidget(CheckBoxIMPRIMEAUTOMATICO, 8, 0, 1, 3);
    grid->addWidget(CheckBoxITEMFOTO, 9, 0, 1, 3);

    ConnectClick(sbLogoTipo, [this] { sbLogoTipoClick(); });
    // Comes last, when the controls exist and carry their names.
    BindRows(kOrderPrintFile);
}

// An index below 0 means that nothing is selected once the base class has run. With no paper
// model, A4 is chosen and automatic printing is switched on, whatever its box held.
void TFormConfigImpressao::FormShow() {
    TFormBaseConfig::FormShow();
    if (RadioGroupPEDIDO->ItemIndex() < 0) {
        RadioGroupPEDIDO->setItemIndex(0);
        CheckBoxIMPRIMEAUTOMATICO->setChecked(true);
    }
    // Tested apart from the model, so settings with a model but no paper cut gain only "Não
    // Enviar".
    if (RadioGroupPEDIDOCORTE->ItemIndex() < 0) RadioGroupPEDIDOCORTE->setItemIndex(0);
    ui::ButtonGlyphs().AssignTo(sbLogoTipo, 18);
}

void TFormConfigImpressao::sbLogoTipoClick() { ChooseLogo(edtLogoTipo); }

}  // namespace qk::app
