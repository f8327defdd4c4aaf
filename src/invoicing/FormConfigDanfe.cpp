/*
 * Builds the settings forms for printing the A4 and receipt versions of the fiscal documents, and
 * the form for the text of their e-mails. The two print forms share one constructor, which turns a
 * table of PrintSetting rows into controls, each named after its key in the settings file. That
 * name ties the parts together: the constructor checks it against the file's rows, and FormShow
 * finds the control by it. Both FormShow methods call the base class first, because they decide by
 * what the controls hold afterwards whether to fill in initial values.
 */
#include "invoicing/FormConfigDanfe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <stdexcept>

#include "invoicing/DM_DFE.h"
#include "invoicing/PrintSettingsFiles.h"
#include "operations/FormConfigESCPOS.h"
#include "platform/text/Strings.h"
#include "platform/ui/MemoText.h"
#include "platform/ui/QtText.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Tag.h"
#include "platform/pos/PosPrinter.h"

namespace qk::invoicing {

namespace {

using K = PrintSetting::Kind;

constexpr const char* kPreview = "Exibir \"Preview\" antes da impressão";

// The order of the rows is the order on the form, and each name must be a key of kDanfeFile with
// the type that TypeOf gives for its kind. The margins stay together because a single title is
// placed, above the first of them. With 26 rows and the title there are 27 slots, 14 to a column,
// so cbxExibeResumo in slot 14 opens the second column.
constexpr PrintSetting kDanfeSettings[] = {
    {K::Margin, "fspeMargemInf", "Inferior"},
    {K::Margin, "fspeMargemSup", "Superior"},
    {K::Margin, "fspeMargemDir", "Direita"},
    {K::Margin, "fspeMargemEsq", "Esquerda"},
    {K::Check, "cbxMostrarPreview", kPreview},
    {K::Choice, "rgTipoFonte", "Tipo de Fonte", "Times|Courier|Arial"},
    {K::Number, "speAlturaCampos", "Altura Campos"},
    {K::Number, "speFonteCampos", "Fonte Demais Campos"},
    {K::Number, "speFonteEndereco", "Fonte Endereço"},
    {K::Number, "speFonteRazao", "Fonte Razão Social"},
    {K::Number, "speLargCodProd", "Largura Código Produto"},
    {K::Choice, "rgNfeTpImp", "NF-e Formato Impressão", "Retrato|Paisagem"},
    {K::Choice, "rgLocalCanhoto", "Local Canhoto ", "Cabeçalho|Rodapé"},
    {K::Check, "cbxExibeResumo", "Exibir Resumo no Canhoto"},
    {K::Printer, "cbxImpressoraNFe", "Impressora Padrão"},
    {K::Number, "edtQtdeCopiaNFe", "Cópias"},
    {K::Check, "cbxExibirEAN", "Imprimir Código EAN/GTIN nos Itens"},
    {K::Check, "cbxExibirCampoFatura", "Imprimir Campo Fatura"},
    {K::Check, "cbxImpDetEspNFe", "Imprimir Detalhamento Específico dos itens"},
    {K::Check, "cbxExibirInfAdicProduto", "Imprimir Inf. Adicionais dos Produtos"},
    {K::Check, "cbxImpDocsReferenciados", "Imprimir Documentos Referenciados"},
    {K::Check, "cbxExibirLogoEmCima", "Imprimir Logotipo em Cima"},
    {K::Check, "cbxImpValLiq", "Imprimir Valor Líquido do Produto"},
    {K::Check, "cbxQuebrarLinhasDetalhesItens", "Quebra de linhas em detalhes dos itens"},
    {K::Check, "cbxImprimirNomeFantasia", "Imprimir Nome Fantasia"},
    {K::Logo, "edtLogoTipoNFe", "Logotipo NF-e"},
};

// Here the margins start at the sixth row, so their title takes slot 5 and they take slots 6 to 9.
// The 10 that ends each margin row is its first-use value, which FormShow prefers to the default
// in kDanfceFile.
constexpr PrintSetting kDanfceSettings[] = {
    {K::Choice, "rgModeloDANFeNFCE", " Modelo impressão NFC-e ",
     "Modelo 1 - Papel A4 ou Bobina, permite \"Preview\"|Modelo 2 - Impressora Térmica/Bobina (ESC/POS)"},
    {K::Check, "cbxImprimirLogoLateralNFCe", "Imprimir Logotipo na Lateral"},
    {K::Check, "cbxImprimirItem1LinhaNFCe", "Imprimir itens em somente UMA linha"},
    {K::Check, "cbxImprimirDescAcresItemNFCe", "Imprimir desconto/acréscimo por item"},
    {K::Check, "cbxImprimirQRCodeLateralNFCe", "Imprimir QRCode na Lateral"},
    {K::Margin, "fspeMargemInf", "Inferior", "", 10},
    {K::Margin, "fspeMargemSup", "Superior", "", 10},
    {K::Margin, "fspeMargemDir", "Direita", "", 10},
    {K::Margin, "fspeMargemEsq", "Esquerda", "", 10},
    {K::Check, "cbxMostrarPreview", kPreview},
    {K::Printer, "cbxImpressoraNFCe", "Impressora Padrão"},
    {K::Number, "edtQtdeCopiaNFCe", "Cópias"},
    {K::Choice, "rgTipoFonte", "Tipo de Fonte", "Times|Courier|Arial"},
    {K::Check, "cbxImprimirNomeFantasia", "Imprimir Nome Fantasia"},
    {K::Check, "cbxExibirEAN", "Imprimir Código EAN/GTIN nos Itens"},
    {K::Check, "cbxImpDetEspNFe", "Imprimir Detalhamento Específico dos itens"},
    {K::Check, "cbxExibirInfAdicProduto", "Imprimir Inf. Adicionais dos Produtos"},
    {K::Check, "cbxQuebrarLinhasDetalhesItens", "Quebra de linhas em detalhes dos itens"},
    {K::Check, "cbxImpValLiq", "Imprimir Valor Líquido do Produto"},
    {K::Logo, "edtLogotipoNFCe", "Logotipo NFC-e"},
};

using qk::ui::Q;

// Gives the type a control's value must have in the settings file. A choice is an Integer because
// its item index is kept, while printer and logo leave the switch and end as Text. A new kind
// without a case would also count as Text.
SettingType TypeOf(PrintSetting::Kind kind) {
    switch (kind) {
        case K::Margin: return SettingType::Float;
        case K::Check: return SettingType::Bool;
        case K::Number:
        case K::Choice: return SettingType::Integer;
        case K::Printer:
        case K::Logo: break;
    }
    return SettingType::Text;
}

}  // namespace

// file_ and settings_ are spans that refer to the tables without owning them. FormShow reads them
// again later, so both arrays must outlive the form.
TFormConfigImpressaoDocumento::TFormConfigImpressaoDocumento(const std::string& settingsName,
                                                             const std::string& caption,
                                                             std::span<const SettingRow> file,
                                                             std::span<const PrintSetting> settings,
                                                             const char* firstChoice, std::string basePath)
    : TFormBaseConfig(settingsName, std::move(basePath)), file_(file), settings_(settings) {
    // A mismatch between the two tables is a programming error, so it stops the form before any
    // control exists. A Check row whose key is an Integer in the file, for example, throws with
    // that key in the message.
    for (const PrintSetting& s : settings_)
        if (Settings::Find(file_, s.name).type != TypeOf(s.kind))
            throw std::logic_error(std::string("Configuração lida com outro tipo: ") + s.name);
    BindRows(file_);
    setObjectName(QString::fromStdString("Form" + settingsName));
    setCaption(caption);
    Label2->setText(QString::fromStdString(caption));
    QWidget* g = GroupBoxCONFIG;
    // two columns of settings, so that the form fits a laptop's screen
    auto* grid = new QGridLayout(g);
    // one slot more for the margins' title
    const int perColumn = int(settings_.size() + 2) / 2;
    // Slots run down the first column and then down the second. For 26 settings perColumn is (26 +
    // 2) / 2 = 14, which is 27 slots halved and rounded up. Slot 15 then gives row 15 % 14 = 1 and
    // grid column 3 * (15 / 14) = 3.
    int slot = 0;
    int row = 0, column = 0;
    auto next = [&] {
        row = slot % perColumn;
        // One form column is three grid columns wide: the label, the control and a button beside
        // it.
        column = 3 * (slot / perColumn);
        ++slot;
    };
    bool marginsTitled = false;
    for (const PrintSetting& s : settings_) {
        QWidget* control = nullptr;
        QWidget* beside = nullptr;
        // The title takes a slot of its own before the first margin takes one, so it stands right
        // above that margin unless a column ends between them.
        if (s.kind == K::Margin && !marginsTitled) {
            next();
            grid->addWidget(new QLabel("Margens (milimetros)", g), row, column, 1, 3);
            marginsTitled = true;
        }
        next();
        // FormShow casts each control by the same kind without checking, so another widget class
        // here needs the same change there.
        switch (s.kind) {
            case K::Margin: {
                auto* spin = new QDoubleSpinBox(g);
                // Millimetres. The spin box clips values to this range, including the first-use
                // values that FormShow sets.
                spin->setRange(0, 50);
                spin->setDecimals(1);
                control = spin;
                break;
            }
            case K::Check: control = new QCheckBox(Q(s.caption), g); break;
            case K::Number: {
                auto* spin = new QSpinBox(g);
                spin->setRange(0, 999);
                control = spin;
                break;
            }
            case K::Choice: {
                auto* choice = new ui::RadioGroup(Q(s.caption), Split(s.items, '|'), g);
                // Compared as strings, since equal literals need not share an address. If no
                // choice has this name, firstChoice_ stays null and FormShow leaves out the
                // first-use values.
                if (std::string(s.name) == firstChoice) firstChoice_ = choice;
                control = choice;
                break;
            }
            case K::Printer: {
                auto* combo = new QComboBox(g);
                // The names are read once, while the form is built, so a printer installed later
                // appears only in a new form.
                combo->addItems(QPrinterInfo::availablePrinterNames());
                // stored by its name, as the printers read it
                ui::SetTag(combo, 1);
                control = combo;
                break;
            }
            case K::Logo: {
                auto* edit = new QLineEdit(g);
                auto* pick = new QToolButton(g);
                // Skipping 11 characters turns edtLogoTipoNFe into NFe and edtLogotipoNFCe into
                // NFCe, so the buttons become sbLogotipoNFe and sbLogotipoNFCe. A Logo row
                // therefore needs a name of at least 11 characters.
                pick->setObjectName(QString("sbLogotipo") + (s.name + 11));  // after "edtLogo?ipo"
                pick->setText("...");
                ConnectClick(pick, [this, edit] { ChooseLogo(edit); });
                control = edit;
                beside = pick;
                break;
            }
        }
        control->setObjectName(s.name);
        // Check boxes and choices show their own caption, so they span the label's and the
        // control's grid columns. The other kinds get a separate label.
        const bool labelled = s.kind != K::Check && s.kind != K::Choice;
        if (labelled) grid->addWidget(new QLabel(Q(s.caption), g), row, column);
        grid->addWidget(control, row, labelled ? column + 1 : column, 1, labelled ? 1 : 2);
        if (beside) grid->addWidget(beside, row, column + 2);
    }
}

// Searches only the direct children of the group box, so widgets nested inside a control are not
// considered. An unknown name gives null; FormShow asks only for names the constructor has set.
QWidget* TFormConfigImpressaoDocumento::Control(const std::string& name) const {
    return GroupBoxCONFIG->findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
}

// The first choice tells whether the form was ever saved: with an index of 0 or more the loaded
// values stay untouched, and below 0 the controls are filled in.
void TFormConfigImpressaoDocumento::FormShow() {
    TFormBaseConfig::FormShow();
    if (!firstChoice_ || firstChoice_->ItemIndex() >= 0) return;
    // never saved: the first-use values, stored only by "Gravar"
    for (const PrintSetting& s : settings_) {
        QWidget* w = Control(s.name);
        // A receipt margin has firstUse 10 and shows 10.0, while a row left at kFileDefault shows
        // the default number of its file row. As -1 marks "not given", it can't serve as a real
        // first-use value.
        const double value = s.firstUse != kFileDefault ? s.firstUse : Settings::Find(file_, s.name).number;
        switch (s.kind) {
            case K::Margin: static_cast<QDoubleSpinBox*>(w)->setValue(value); break;
            case K::Check: static_cast<QCheckBox*>(w)->setChecked(value != 0); break;
            case K::Number: static_cast<QSpinBox*>(w)->setValue(int(value)); break;
            case K::Choice: static_cast<ui::RadioGroup*>(w)->setItemIndex(int(value)); break;
            // Printer and logo are text, so the number has no meaning for them and they keep what
            // they hold.
            case K::Printer:
            case K::Logo: break;
        }
    }
}

// rgNfeTpImp is what FormShow tests, so it must remain a Choice row of kDanfeSettings.
TFormConfigImpressaoDANFe::TFormConfigImpressaoDANFe(std::string basePath)
    : TFormConfigImpressaoDocumento("ConfigDANFe", "Documento Auxiliar da Nota Fiscal Eletrônica (DANF-e)",
                                    kDanfeFile, kDanfeSettings, "rgNfeTpImp", std::move(basePath)) {}

TFormConfigImpressaoDANFCe::TFormConfigImpressaoDANFCe(std::string basePath)
    : TFormConfigImpressaoDocumento("ConfigDANFCe",
                                    "Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica (DANFC-e)",
                                    kDanfceFile, kDanfceSettings, "rgModeloDANFeNFCE", std::move(basePath)) {
    BTNCONFIGURAESCPOS = new QPushButton("NFC-e Configurar ESC/POS", this);
    BTNCONFIGURAESCPOS->setObjectName("BTNCONFIGURAESCPOS");
    // The settings fill grid rows 0 to 10, so row 99 puts the button beneath them. The cast holds
    // because the base constructor gave the group box a QGridLayout.
    static_cast<QGridLayout*>(GroupBoxCONFIG->layout())->addWidget(BTNCONFIGURAESCPOS, 99, 0, 1, 3);
    ConnectClick(BTNCONFIGURAESCPOS, [this] {
        // Tested at the click and not in the constructor, so the form can be built before the
        // fiscal module exists.
        if (!DM_DFE) throw std::runtime_error("Módulo fiscal não iniciado");
        operations::TFormConfigESCPOS form(DM_DFE->QkPosPrinter1, IniFile->FileName().parent_path().string() + "/");
        form.ShowModal();
    });
}

// The bracketed names are plain text to this form, which shows them as they stand. A change to
// these defaults reaches only fields that are blank when the form is shown.
const char* const TFormConfigEmailDanfe::kDefaultSubject = "NF-e Série [SerieNF] Nº [NumeroNF] - [EmitNome]";
const char* const TFormConfigEmailDanfe::kDefaultMessage =
    "Envio Automático de Nota Fiscal Eletrônica\n"
    "\n"
    "Segue NF-e em Anexo (Arquivo XML + DANFe em PDF)\n"
    "\n"
    "NF-e Série [SerieNF] Nº [NumeroNF]\n"
    "Emitente: [EmitNome]\n"
    "Destinatário: [DestNome]\n"
    "\n"
    "Operação: [ES] - [naturezaOperacao]\n"
    "\n"
    "Versão do Aplicativo: [versaoProc]\n"
    "www.qk52.com.br";

TFormConfigEmailDanfe::TFormConfigEmailDanfe(std::string basePath)
    : TFormBaseConfig("ConfigEmailDanfe", std::move(basePath)) {
    setObjectName("FormConfigEmailDanfe");
    setCaption("Configurar DANFe enviada por E-mail");
    Label2->setText("Configurar DANFe enviada por E-mail");
    QWidget* g = GroupBoxCONFIG;
    auto* grid = new QGridLayout(g);
    edtEmailAssuntoNFe = new QLineEdit(g);
    edtEmailAssuntoNFe->setObjectName("edtEmailAssuntoNFe");
    mmEmailMsgNFe = new QPlainTextEdit(g);
    mmEmailMsgNFe->setObjectName("mmEmailMsgNFe");
    CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE =
        new QCheckBox(Q("Enviar Nota Fiscal Eletrônica por e-mail automaticamente ?"), g);
    CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE->setObjectName("CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE");
    btnEnviarEmail1 = new QPushButton("Enviar NF-e por Email", g);
    btnEnviarEmailEvento = new QPushButton("Enviar Evento por Email", g);
    grid->addWidget(new QLabel("Assunto do Email", g), 0, 0);
    grid->addWidget(edtEmailAssuntoNFe, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Mensagem do Email", g), 1, 0);
    grid->addWidget(mmEmailMsgNFe, 1, 1, 1, 2);
    grid->addWidget(CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE, 2, 0, 1, 3);
    grid->addWidget(btnEnviarEmail1, 3, 1);
    grid->addWidget(btnEnviarEmailEvento, 3, 2);
    BindRows(kEmailDanfeFile);
}

// Blank is judged after trimming, so a subject of spaces is replaced too. The fields are tested
// separately: a saved subject stays while an emptied message gets its default again.
void TFormConfigEmailDanfe::FormShow() {
    TFormBaseConfig::FormShow();
    if (Trim(edtEmailAssuntoNFe->text().toStdString()).empty()) edtEmailAssuntoNFe->setText(Q(kDefaultSubject));
    if (Trim(ui::MemoText(*mmEmailMsgNFe)).empty()) ui::SetMemoText(*mmEmailMsgNFe, kDefaultMessage);
}

}  // namespace qk::invoicing
