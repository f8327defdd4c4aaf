/*
 * Runs the screen that exports a month of EFD Contribuições and edits the service notes of its
 * block A. The constructor builds the pages, but the settings lists are filled and the settings
 * loaded on the first FormShow. Settings travel between controls and EpcSettings through
 * EpcSettingRows, which finds controls by object name, so those names are part of the ini format.
 * Block-A rows live in the dataset of BlocoA: its events drive the buttons and the city list, and
 * saving or deleting a row writes the month's file again. An export reads the settings from the
 * screen, asks for confirmation and hands that dataset to Export.
 */
#include "sped/screens/FormSPED2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "app/DM.h"
#include "invoicing/DM_DFE.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Encoding.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"
#include "operations/FormParts.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "sped/common/SpedGenerator.h"
#include "sped/epc/EPCBlocos.h"

namespace qk::sped::screens {

namespace {

using qk::ui::Q;

// The drop-down lists of the settings page, by position (the position is
// what is kept): each value's code and what it means.
const std::vector<std::string> kIndAtiv{"0 - Industrial ou equiparado", "1 - Prestador de serviços",
                                        "2 - Atividade de comércio",    "3 - Pessoa jurídica financeira",
                                        "4 - Atividade imobiliária",    "9 - Outros"};
// "Nenhum" is an ordinary item at position 6, not the -1 of a list with no choice.
const std::vector<std::string> kIndNatPJ{"00 - Sociedade empresária em geral",
                                         "01 - Sociedade cooperativa",
                                         "02 - Entidade sujeita ao PIS/Pasep exclusivamente sobre a folha de salários",
                                         "03 - Sociedade empresária em geral participante de SCP",
                                         "04 - Sociedade cooperativa participante de SCP",
                                         "05 - Sociedade em conta de participação (SCP)",
                                         "Nenhum"};
// Codes start at 1 and positions at 0, so code 1 is kept as position 0.
const std::vector<std::string> kCodIncTrib{"1 - Exclusivamente no regime não-cumulativo",
                                           "2 - Exclusivamente no regime cumulativo",
                                           "3 - Nos regimes não-cumulativo e cumulativo"};
const std::vector<std::string> kIndAproCred{"1 - Método de apropriação direta", "2 - Método de rateio proporcional"};
const std::vector<std::string> kCodTipoCont{"1 - Exclusivamente à alíquota básica",
                                            "2 - À alíquotas específicas (diferenciadas ou por unidade)"};
// The code cannot be had by adding 1 to the position: position 2 is code 9. This list can also
// hold -1, through its clear button.
const std::vector<std::string> kIndRegCum{"1 - Regime de caixa (escrituração consolidada)",
                                          "2 - Regime de competência (escrituração consolidada)",
                                          "9 - Regime de competência (escrituração detalhada)"};
// kResultAccount in EpcSettings.h is 3, the position of "04 - Resultado" here; reordering the list
// would silently change that default account nature.
const std::vector<std::string> kCodNatCC{"01 - Ativo",       "02 - Passivo",     "03 - Patrimônio líquido",
                                         "04 - Resultado",   "05 - Compensação", "09 - Outras"};
// kAnalyticAccount is position 1 of this list, so the two must change together.
const std::vector<std::string> kIndCTA{"S - Sintética", "A - Analítica"};
// Positions run from 0 to 13 while the codes have gaps: position 4 is code 31 and position 13 is
// code 99. A new code placed in the middle would shift the meaning of positions already kept in
// the ini file.
const std::vector<std::string> kCodCont{
    "01 - Não-cumulativa à alíquota básica",
    "02 - Não-cumulativa à alíquotas diferenciadas",
    "03 - Não-cumulativa à alíquota por unidade de produto",
    "04 - Não-cumulativa à alíquota básica - atividade imobiliária",
    "31 - Apurada por substituição tributária",
    "32 - Apurada por substituição tributária - vendas à Zona Franca de Manaus",
    "51 - Cumulativa à alíquota básica",
    "52 - Cumulativa à alíquotas diferenciadas",
    "53 - Cumulativa à alíquota por unidade de produto",
    "54 - Cumulativa à alíquota básica - atividade imobiliária",
    "70 - Apurada da atividade imobiliária - RET",
    "71 - Apurada de SCP - incidência não-cumulativa",
    "72 - Apurada de SCP - incidência cumulativa",
    "99 - PIS/Pasep sobre a folha de salários"};
// Chosen by text and not by position, so the order is free here. A state missing from the list
// cannot be selected by setCurrentText, which then leaves the choice as it was.
const std::vector<std::string> kUFs{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// The 34 items of the CST lists: the codes in the order of their values,
// the empty one last.
std::vector<std::string> CstItems() {
    // The codes come from the PIS table, yet the Cofins lists use them too. ShowCstDescription
    // indexes the Cofins table with the same position, so both tables must keep their codes in the
    // same order.
    std::vector<std::string> items;
    for (const auto& row : epc::QkEPCBlocos::CstPisTable()) items.emplace_back(row.code);
    return items;
}

// Clearing and refilling also drops the current choice and ends on the first item, so a saved
// position has to be applied after this call.
void Fill(QComboBox* box, const std::vector<std::string>& items) {
    box->clear();
    for (const std::string& item : items) box->addItem(Q(item));
    // never narrower than its longest choice: a long caption goes above it instead
    box->setMinimumWidth(box->sizeHint().width());
}

// AdjustToContents makes the size hint follow the items, and Fill takes the minimum width from
// that hint. For settings, the object name is also the key by which the control is found.
QComboBox* Combo(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}
// For a setting, the name must equal its key in EpcSettingRows, because ScreenSettings and
// ShowSettings look the edit up by it.
QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
QToolButton* SmallButton(const char* name, const char* text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(Q(text));
    return b;
}

}  // namespace

// Leaves the settings lists empty and the month unset; FormShow does both. The dataset handlers
// are attached at the end because they use widgets that BuildBlockAPage creates.
TFormSPED2::TFormSPED2(app::TDM& dm, invoicing::TDM_DFE* dfe, QWidget* parent)
    : ui::Form(parent), Export(dm), BlocoA(dm), dm_(dm), dfe_(dfe) {
    setObjectName("FormSPED2");
    setCaption("Exportar Arquivo SPED (EFD Contribuições PIS/COFINS)");
    // Replaces the whole set of window flags: the form is a dialog with a system menu and a close
    // button, and on Windows it cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* period = new QGroupBox(" Competência ", this);
    period->setObjectName("GroupBox1");
    auto* pl = new QHBoxLayout(period);
    SpinEditANO = new QSpinBox(period);
    SpinEditANO->setObjectName("SpinEditANO");
    // The upper limit is provisional: FormShow lowers it to the current year.
    SpinEditANO->setRange(2020, 2099);
    ComboBoxMES = Combo("ComboBoxMES", period);
    for (const std::string& m : MonthNames()) ComboBoxMES->addItem(Q(m));
    pl->addWidget(new QLabel("ANO", period));
    pl->addWidget(SpinEditANO);
    pl->addWidget(new QLabel(Q("MÊS"), period));
    pl->addWidget(ComboBoxMES);
    pl->addStretch(1);
    root->addWidget(period);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName("TabSheet1");
    auto* memoLayout = new QVBoxLayout(TabSheet1);
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setStyleSheet("background-color: silver;");
    memoLayout->addWidget(Memo1);
    PageControl1->addTab(TabSheet1, Q("Conteúdo do Arquivo gerado"));
    TabSheet2 = BuildSettingsPage();
    // The tab holds the ScrollBox and not TabSheet2 itself, so the tab widget does not know
    // TabSheet2 as a page; select this tab by its position. The two pages added below work the
    // same way.
    PageControl1->addTab(new ui::ScrollBox(TabSheet2, PageControl1), Q("Configurações"));
    TabSheet3 = BuildBlocksPage();
    PageControl1->addTab(new ui::ScrollBox(TabSheet3, PageControl1), Q("Blocos e Registros"));
    TabSheet4 = BuildBlockAPage();
    PageControl1->addTab(new ui::ScrollBox(TabSheet4, PageControl1), Q("Bloco A - Serviços"));
    root->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    LabelPROGRESSO = new QLabel(this);
    LabelPROGRESSO->setObjectName("LabelPROGRESSO");
    BTNARQUIVO = new QPushButton(Q("Exportar Arquivo SPED Contribuições"), this);
    BTNARQUIVO->setObjectName("BTNARQUIVO");
    BTNSAIR = new QPushButton("Sair", this);
    BTNSAIR->setObjectName("BTNSAIR");
    buttons->addWidget(LabelPROGRESSO, 1);
    buttons->addWidget(BTNARQUIVO);
    buttons->addWidget(BTNSAIR);
    root->addLayout(buttons);
    ConnectClick(BTNARQUIVO, [this] { BTNARQUIVOClick(); });
    ConnectClick(BTNSAIR, [this] { Close(); });

    // The export runs on the interface thread, so the label would not repaint without this.
    // Leaving out user input keeps clicks from starting something else in the middle of a run.
    Export.OnProgress = [this](const std::string& step) {
        LabelPROGRESSO->setText(Q(step));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // A change of state, such as browse to edit, is what switches the block-A buttons; the click
    // handlers do not set them themselves.
    DTSTEMP_BLOCOA.OnStateChange = [this](ui::DataSource&) { UpdateBlockAButtons(); };
    // Opening the dataset and moving between rows both change the current city, so both reload the
    // city list.
    BlocoA.CDSTEMP_BLOCOA.AfterOpen = [this](db::Dataset&) { CitiesOfRow(); };
    BlocoA.CDSTEMP_BLOCOA.AfterScroll = [this](db::Dataset&) { CitiesOfRow(); };
}

// The handlers call back into the form. They are removed before the members are destroyed, so a
// late dataset event cannot reach a form that is half gone.
TFormSPED2::~TFormSPED2() {
    BlocoA.CDSTEMP_BLOCOA.AfterOpen = nullptr;
    BlocoA.CDSTEMP_BLOCOA.AfterScroll = nullptr;
}

// Creates the controls of the CONFIG settings other than the check boxes. Renaming one here
// without its row in EpcSettingRows breaks the lookup used to load, save and export the settings.
QWidget* TFormSPED2::BuildSettingsPage() {
    auto* page = new QWidget(PageControl1);
    page->setObjectName("TabSheet2");
    auto* grid = new QGridLayout(page);
    // Returns the form layout of a new group box placed in the page's grid. Callers get the box
    // back through parentWidget and use it as the parent of their controls.
    auto group = [&](const char* name, const char* caption, int row, int column) {
        auto* g = new QGroupBox(Q(caption), page);
        g->setObjectName(name);
        grid->addWidget(g, row, column);
        auto* rows = new QFormLayout(g);
        // Lets a long caption move above its field, which leaves the lists the full width that
        // Fill asks for.
        rows->setRowWrapPolicy(QFormLayout::WrapLongRows);
        return rows;
    };
    QFormLayout* r0000 = group("GroupBox2", "Registro 0000", 0, 0);
    QWidget* p = r0000->parentWidget();
    ComboBoxIND_ATIV = Combo("ComboBoxIND_ATIV", p);
    r0000->addRow("IND_ATIV - Ind. Tipo de Atividade", ComboBoxIND_ATIV);
    ComboBoxIND_NAT_PJ = Combo("ComboBoxIND_NAT_PJ", p);
    r0000->addRow(Q("IND_NAT_PJ - Natureza da Pessoa Jurídica"), ComboBoxIND_NAT_PJ);
    EditCOD_VER = Edit("EditCOD_VER", p);
    r0000->addRow(Q("Versão"), EditCOD_VER);

    QFormLayout* r0110 = group("GroupBox3", "Registro 0110", 1, 0);
    p = r0110->parentWidget();
    ComboBoxCOD_INC_TRIB = Combo("ComboBoxCOD_INC_TRIB", p);
    r0110->addRow(Q("COD_INC_TRIB - Incidência Tributária no Período"), ComboBoxCOD_INC_TRIB);
    ComboBoxIND_APRO_CRED = Combo("ComboBoxIND_APRO_CRED", p);
    r0110->addRow(Q("IND_APRO_CRED - Apropriação de Créditos, no caso de não cumulativo"), ComboBoxIND_APRO_CRED);
    ComboBoxCOD_TIPO_CONT = Combo("ComboBoxCOD_TIPO_CONT", p);
    r0110->addRow(Q("COD_TIPO_CONT - Tipo de Contribuição Apurada no Período"), ComboBoxCOD_TIPO_CONT);
    ComboBoxIND_REG_CUM = Combo("ComboBoxIND_REG_CUM", p);
    // The list has no empty item, so this button is the way for the user to go back to no choice.
    BTNLIMPAR_IND_REG_CUM = SmallButton("BTNLIMPAR_IND_REG_CUM", "X", p);
    r0110->addRow(Q("IND_REG_CUM - Critério de escrituração e apuração, no caso de cumulativo"),
                  operations::InRow(p, {ComboBoxIND_REG_CUM, BTNLIMPAR_IND_REG_CUM}));
    connect(BTNLIMPAR_IND_REG_CUM, &QToolButton::clicked, this, [this] { BTNLIMPAR_IND_REG_CUMClick(); });

    QFormLayout* r0500 = group("GroupBox4", "Registro 0500", 2, 0);
    p = r0500->parentWidget();
    ComboBoxCOD_NAT_CC = Combo("ComboBoxCOD_NAT_CC", p);
    r0500->addRow("Natureza da Conta", ComboBoxCOD_NAT_CC);
    ComboBoxIND_CTA = Combo("ComboBoxIND_CTA", p);
    r0500->addRow("Indicador do Tipo de Conta", ComboBoxIND_CTA);
    EditNIVEL = Edit("EditNIVEL", p);
    r0500->addRow(Q("Nível da Conta Analítica"), EditNIVEL);
    EditCOD_CTA = Edit("EditCOD_CTA", p);
    r0500->addRow(Q("Código da Conta Analítica"), EditCOD_CTA);
    EditNOME_CTA = Edit("EditNOME_CTA", p);
    r0500->addRow(Q("Nome da Conta Analítica"), EditNOME_CTA);

    QFormLayout* blockC = group("GroupBox5", " Bloco C ", 0, 1);
    Edit_CFOP_ENTRADA = Edit("Edit_CFOP_ENTRADA", blockC->parentWidget());
    // A CFOP has four digits, as in the default "1102". The limit also cuts a longer value set
    // from the ini file.
    Edit_CFOP_ENTRADA->setMaxLength(4);
    blockC->addRow("CFOP Entrada", Edit_CFOP_ENTRADA);

    QFormLayout* cst = group("GroupBox7", " CST PIS e COFINS - caso não tenha no Faturamento ", 1, 1);
    p = cst->parentWidget();
    auto cstRow = [&](QComboBox*& box, const char* name, QToolButton*& button, const char* buttonName,
                      const char* label, bool cofins) {
        box = Combo(name, p);
        button = SmallButton(buttonName, "?", p);
        button->setToolTip(Q("Descrição"));
        cst->addRow(Q(label), operations::InRow(p, {box, button}));
        // Here &box refers to the member pointer the caller passed in, not to a local variable, so
        // the handler stays valid after this method returns. The cofins flag is copied because it
        // is a plain parameter.
        connect(button, &QToolButton::clicked, this, [this, &box, cofins] { ShowCstDescription(box, cofins); });
    };
    cstRow(ComboBoxCST_PIS_ENTRADA, "ComboBoxCST_PIS_ENTRADA", SpeedButton3, "SpeedButton3", "PIS Entrada", false);
    cstRow(ComboBoxCST_PIS_SAIDA, "ComboBoxCST_PIS_SAIDA", SpeedButton2, "SpeedButton2", "PIS Saída", false);
    cstRow(ComboBoxCST_COFINS_ENTRADA, "ComboBoxCST_COFINS_ENTRADA", SpeedButton4, "SpeedButton4", "COFINS Entrada",
           true);
    cstRow(ComboBoxCST_COFINS_SAIDA, "ComboBoxCST_COFINS_SAIDA", SpeedButton5, "SpeedButton5", "COFINS Saída", true);

    QFormLayout* blockM = group("GroupBox8", "Bloco M", 2, 1);
    p = blockM->parentWidget();
    ComboBoxCOD_CONT = Combo("ComboBoxCOD_CONT", p);
    blockM->addRow(Q("COD_CONT - Código da Contribuição social apurada"), ComboBoxCOD_CONT);
    EditALIQPIS = Edit("EditALIQPIS", p);
    blockM->addRow("PIS", EditALIQPIS);
    EditALIQCOFINS = Edit("EditALIQCOFINS", p);
    blockM->addRow("COFINS", EditALIQCOFINS);
    EditCOD_REC_PIS = Edit("EditCOD_REC_PIS", p);
    blockM->addRow("COD_REC PIS", EditCOD_REC_PIS);
    EditCOD_REC_COFINS = Edit("EditCOD_REC_COFINS", p);
    blockM->addRow("COD_REC COFINS", EditCOD_REC_COFINS);
    return page;
}

// The boxes start checked, but LoadSettings replaces that with the kept or default flags. Their
// object names are "CheckBox" followed by the ini key: CheckBoxBLOCO_C belongs to key BLOCO_C.
QWidget* TFormSPED2::BuildBlocksPage() {
    auto* page = new QWidget(PageControl1);
    page->setObjectName("TabSheet3");
    auto* l = new QVBoxLayout(page);
    auto box = [&](QCheckBox*& b, const char* name, const char* caption) {
        b = new QCheckBox(Q(caption), page);
        b->setObjectName(name);
        b->setChecked(true);
        l->addWidget(b);
    };
    box(CheckBoxBLOCO_C, "CheckBoxBLOCO_C", "BLOCO C: Documentos Fiscais - I - Mercadorias (ICMS/IPI)");
    box(CheckBoxREGISTRO_C010, "CheckBoxREGISTRO_C010", "Registro  C010: Identificação do Estabelecimento");
    box(CheckBoxREGISTRO_C100, "CheckBoxREGISTRO_C100", "Registro  C100:  Documento - Nota  Fiscal");
    box(CheckBoxREGISTRO_C170, "CheckBoxREGISTRO_C170",
        "Registro C170: Complemento do Documento - Itens do Documento");
    // The user cannot change this box, yet its flag is still loaded, saved and passed to the
    // export like the others, so a value in the ini file takes effect.
    CheckBoxREGISTRO_C170->setEnabled(false);
    box(CheckBoxREGISTRO_C180, "CheckBoxREGISTRO_C180",
        "Registro  C180:  Consolidação  de  Notas  Fiscais  Eletrônicas - Operações de Vendas");
    box(CheckBoxREGISTRO_0120, "CheckBoxREGISTRO_0120",
        "Registro  0120: Identificação de EFD Contribuições sem dados a Escriturar");
    box(CheckBoxBLOCO_M, "CheckBoxBLOCO_M", "BLOCO M - Apuração da Contribuição e Crédito do PIS/Pasep e da Cofins");
    box(CheckBoxREGISTRO_M200, "CheckBoxREGISTRO_M200",
        "Registro M200: Consolidação da Contribuição para o PIS/Pasep do Período");
    box(CheckBoxREGISTRO_M205, "CheckBoxREGISTRO_M205", "Registro M205");
    box(CheckBoxREGISTRO_M210, "CheckBoxREGISTRO_M210", "Registro M210");
    box(CheckBoxREGISTRO_M600, "CheckBoxREGISTRO_M600",
        "Registro M600:  Consolidação da Contribuição para a Seguridade Social - Cofins do Período");
    box(CheckBoxREGISTRO_M605, "CheckBoxREGISTRO_M605", "Registro M605");
    box(CheckBoxREGISTRO_M610, "CheckBoxREGISTRO_M610", "Registro M610");
    l->addStretch(1);
    return page;
}

// Most fields here are bound to the current row of the block-A dataset through DTSTEMP_BLOCOA, so
// typing changes the row and not a setting. The two check boxes at the top are the exception: they
// belong to the ini settings.
QWidget* TFormSPED2::BuildBlockAPage() {
    auto* page = new QWidget(PageControl1);
    page->setObjectName("TabSheet4");
    auto* l = new QVBoxLayout(page);
    auto* boxes = new QHBoxLayout;
    CheckBoxBLOCO_A = new QCheckBox(Q("BLOCO A: Documentos Fiscais - Serviços (Sujeitos ao ISS)"), page);
    CheckBoxBLOCO_A->setObjectName("CheckBoxBLOCO_A");
    CheckBoxREGISTRO_A010 = new QCheckBox(Q("Registro  A010: Identificação do Estabelecimento"), page);
    CheckBoxREGISTRO_A010->setObjectName("CheckBoxREGISTRO_A010");
    for (QCheckBox* b : {CheckBoxBLOCO_A, CheckBoxREGISTRO_A010}) {
        b->setChecked(true);
        boxes->addWidget(b);
    }
    l->addLayout(boxes);

    auto* panel = new QWidget(page);
    panel->setObjectName("Panel2");
    auto* pl = new QHBoxLayout(panel);
    pl->addWidget(new QLabel(Q("Registro A100: Documento - Nota Fiscal de Serviço"), panel));
    LabelTOTAL_BLOCOA = new QLabel(panel);
    LabelTOTAL_BLOCOA->setObjectName("LabelTOTAL_BLOCOA");
    LabelTOTAL_BLOCOA->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pl->addWidget(LabelTOTAL_BLOCOA, 1);
    BTNCRIA_CDS_BLOCOA = SmallButton("BTNCRIA_CDS_BLOCOA", "...", panel);
    pl->addWidget(BTNCRIA_CDS_BLOCOA);
    l->addWidget(panel);

    DBGridBLOCOA = new ui::DBGrid(&DTSTEMP_BLOCOA, page);
    DBGridBLOCOA->setObjectName("DBGridBLOCOA");
    for (const char* f : {"NUM_DOC", "DT_DOC", "VL_DOC", "VL_ISS", "COD_ITEM", "COD_PART", "NOME_PART"})
        DBGridBLOCOA->AddColumn(f, f);
    l->addWidget(DBGridBLOCOA, 1);

    auto* fields = new QGridLayout;
    int cell = 0;
    // Lays the fields out three to a line, with the label in one grid row and the control in the
    // row below. The fifth field has cell 4, so its label goes to row 2, column 1, and its control
    // to row 3, column 1.
    auto place = [&](const char* label, QWidget* w) {
        fields->addWidget(new QLabel(Q(label), page), (cell / 3) * 2, cell % 3);
        fields->addWidget(w, (cell / 3) * 2 + 1, cell % 3);
        ++cell;
    };
    // The object name is derived from the field, for example DBEditNUM_DOC; the note's value gets
    // another name right after its creation.
    auto edit = [&](const char* label, const char* field) {
        auto* e = new ui::DBEdit(&DTSTEMP_BLOCOA, field, page);
        e->setObjectName(QString("DBEdit") + field);
        place(label, e);
        return e;
    };
    DBEditNUM_DOC = edit("Número Nota", "NUM_DOC");
    edit("Data Nota", "DT_DOC");
    DBEdit4 = edit("Valor (R$) Nota", "VL_DOC");
    DBEdit4->setObjectName("DBEdit4");
    // A key set to 0 is dropped. Digits, backspace and the decimal comma pass, so a point cannot
    // be typed into the amount.
    DBEdit4->OnKeyPress = [](char32_t& key) {
        if (!(key >= U'0' && key <= U'9') && key != U'\b' && key != U',') key = 0;
    };
    BTNBUSCA_ID_ITEM = SmallButton("BTNBUSCA_ID_ITEM", "...", page);
    auto* item = new ui::DBEdit(&DTSTEMP_BLOCOA, "COD_ITEM", page);
    item->setObjectName("DBEditCOD_ITEM");
    place("Código Item / Serviço", operations::InRow(page, {item, BTNBUSCA_ID_ITEM}));
    edit("Descrição Item / Serviço", "DESCR_ITEM");
    ComboBoxCST_PIS_SERVICO = new ui::DBComboBox(&DTSTEMP_BLOCOA, "CST_PIS", CstItems(), page);
    ComboBoxCST_PIS_SERVICO->setObjectName("ComboBoxCST_PIS_SERVICO");
    place("CST PIS", ComboBoxCST_PIS_SERVICO);
    edit("Base de Cálculo (R$) PIS", "VL_BC_PIS");
    edit("Alíquota (%) PIS", "ALIQ_PIS");
    edit("Valor (R$) PIS", "VL_PIS");
    ComboBoxCST_COFINS_SERVICO = new ui::DBComboBox(&DTSTEMP_BLOCOA, "CST_COFINS", CstItems(), page);
    ComboBoxCST_COFINS_SERVICO->setObjectName("ComboBoxCST_COFINS_SERVICO");
    place("CST COFINS", ComboBoxCST_COFINS_SERVICO);
    edit("Base de Cálculo (R$) COFINS", "VL_BC_COFINS");
    edit("Alíquota (%) COFINS", "ALIQ_COFINS");
    edit("Valor (R$) COFINS", "VL_COFINS");
    edit("Valor (R$)  ISS", "VL_ISS");
    edit("CPF / CNPJ Tomador", "COD_PART");
    edit("Nome / Razão Social Tomador do Serviço", "NOME_PART");
    // Not bound to the dataset: it picks the state whose cities are listed. For an existing row it
    // is set from the city, in SyncUFWithCity.
    ComboBoxUF = Combo("ComboBoxUF", page);
    Fill(ComboBoxUF, kUFs);
    place("UF", ComboBoxUF);
    DBLCBCIDADE = new ui::DBLookupComboBox(page);
    DBLCBCIDADE->setObjectName("DBLCBCIDADE");
    // The row stores the ID of the chosen city, while the list shows its NOME. The DBText beside
    // it is bound to the same field and shows the stored code.
    DBLCBCIDADE->Bind(&DTSTEMP_BLOCOA, "COD_MUN_PART");
    DBLCBCIDADE->setListSource(&DTSCIDADE);
    DBLCBCIDADE->setKeyField("ID");
    DBLCBCIDADE->setListField("NOME");
    DBTextCOD_MUN_PART = new ui::DBText(page);
    DBTextCOD_MUN_PART->setObjectName("DBTextCOD_MUN_PART");
    DBTextCOD_MUN_PART->Bind(&DTSTEMP_BLOCOA, "COD_MUN_PART");
    place("Cidade", operations::InRow(page, {DBLCBCIDADE, DBTextCOD_MUN_PART}));
    l->addLayout(fields);

    auto* radios = new QHBoxLayout;
    // Captions and codes pair up by position: choosing "Documento cancelado" stores "02". The
    // payment group below works alike, with 9 for "Sem pagamento.".
    DBRadioGroupCOD_SIT = new ui::DBRadioGroup(Q(" Situação Nota "), {"Documento regular", "Documento cancelado"},
                                               {"00", "02"}, page);
    DBRadioGroupCOD_SIT->setObjectName("DBRadioGroupCOD_SIT");
    DBRadioGroupCOD_SIT->Bind(&DTSTEMP_BLOCOA, "COD_SIT");
    DBRadioGroupIND_PGTO = new ui::DBRadioGroup(" Pagamento ", {"À vista;", "A prazo;", "Sem pagamento."},
                                                {"0", "1", "9"}, page);
    DBRadioGroupIND_PGTO->setObjectName("DBRadioGroupIND_PGTO");
    DBRadioGroupIND_PGTO->Bind(&DTSTEMP_BLOCOA, "IND_PGTO");
    radios->addWidget(DBRadioGroupCOD_SIT);
    radios->addWidget(DBRadioGroupIND_PGTO);
    l->addLayout(radios);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(Q(caption), page);
        b->setObjectName(name);
        buttons->addWidget(b);
    };
    button(BTNINCLUSAO_BLOCOA, "BTNINCLUSAO_BLOCOA", "Incluir");
    button(BTNALTERACAO_BLOCOA, "BTNALTERACAO_BLOCOA", "Alterar");
    button(BTNEXCLUSAO_BLOCOA, "BTNEXCLUSAO_BLOCOA", "Excluir");
    button(BTNCANCELAR_BLOCOA, "BTNCANCELAR_BLOCOA", "Cancelar");
    button(BTNGRAVAR_BLOCOA, "BTNGRAVAR_BLOCOA", "Gravar");
    buttons->addStretch(1);
    l->addLayout(buttons);

    PopupMenuINCLUIBLOCOA = new QMenu(page);
    PopupMenuINCLUIBLOCOA->setObjectName("PopupMenuINCLUIBLOCOA");
    MenuItem1 = PopupMenuINCLUIBLOCOA->addAction("Digitar");
    MenuItem1->setObjectName("MenuItem1");
    MenuItem2 = PopupMenuINCLUIBLOCOA->addAction(Q("Importar XML IPM/Candelária"));
    MenuItem2->setObjectName("MenuItem2");

    ConnectClick(BTNINCLUSAO_BLOCOA, [this] { BTNINCLUSAO_BLOCOAClick(); });
    ConnectClick(BTNALTERACAO_BLOCOA, [this] { BTNALTERACAO_BLOCOAClick(); });
    ConnectClick(BTNEXCLUSAO_BLOCOA, [this] { BTNEXCLUSAO_BLOCOAClick(); });
    ConnectClick(BTNCANCELAR_BLOCOA, [this] { BTNCANCELAR_BLOCOAClick(); });
    ConnectClick(BTNGRAVAR_BLOCOA, [this] { BTNGRAVAR_BLOCOAClick(); });
    ConnectClick(BTNCRIA_CDS_BLOCOA, [this] { BTNCRIA_CDS_BLOCOAClick(); });
    ConnectClick(BTNBUSCA_ID_ITEM, [this] { BTNBUSCA_ID_ITEMClick(); });
    // the menu's entries fail like buttons do: reported, the screen stays
    auto guarded = [this](void (TFormSPED2::*handler)()) {
        return [this, handler] { ui::Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(MenuItem1, &QAction::triggered, this, guarded(&TFormSPED2::MenuItem1Click));
    connect(MenuItem2, &QAction::triggered, this, guarded(&TFormSPED2::MenuItem2Click));
    // The activated signal comes from a choice by the user, not from setCurrentText. With
    // currentIndexChanged, moving to another row would run ComboBoxUFChange through SyncUFWithCity
    // and reload the cities for the whole state.
    connect(ComboBoxUF, &QComboBox::activated, this, guarded(&TFormSPED2::ComboBoxUFChange));
    return page;
}

// --- showing and closing ---------------------------------------------------

int TFormSPED2::Year() const { return SpinEditANO->value(); }
// Months count from 1; the result is 0 when no month is chosen.
int TFormSPED2::Month() const { return ComboBoxMES->currentIndex() + 1; }

// Setting the key to 0 tells the caller that Escape was used to close the form; other keys keep
// the base form's handling.
void TFormSPED2::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
        return;
    }
    ui::Form::FormKeyDown(key, modifiers);
}

void TFormSPED2::FormShow() {
    ui::Form::FormShow();
    // The setup below runs on the first show alone. Repeating it would refill the lists, discard
    // what the user changed and connect the month's signals a second time.
    if (shown_) return;
    shown_ = true;
    PageControl1->setCurrentIndex(0);
    const ui::ImageList& glyphs = ui::ButtonGlyphs();
    glyphs.AssignTo(BTNARQUIVO, 18);
    glyphs.AssignTo(BTNSAIR, 5);
    glyphs.AssignTo(BTNINCLUSAO_BLOCOA, 0);
    glyphs.AssignTo(BTNALTERACAO_BLOCOA, 1);
    glyphs.AssignTo(BTNEXCLUSAO_BLOCOA, 2);
    glyphs.AssignTo(BTNCANCELAR_BLOCOA, 3);
    glyphs.AssignTo(BTNGRAVAR_BLOCOA, 4);
    // Today is an optional function; when it is not set, the clock decides.
    const DateTime today = Today ? Today() : DateTime::Today();
    const Competence proposed = PreviousMonth(today);
    // Years after the current one cannot be chosen. In January 2025 the maximum is 2025 and the
    // month proposed is December 2024, position 11.
    SpinEditANO->setMaximum(today.Year());
    SpinEditANO->setValue(proposed.year);
    ComboBoxMES->setCurrentIndex(proposed.month - 1);
    // The lists must be filled before LoadSettings, since a position cannot be selected in an
    // empty list.
    Fill(ComboBoxIND_ATIV, kIndAtiv);
    Fill(ComboBoxIND_NAT_PJ, kIndNatPJ);
    Fill(ComboBoxCOD_INC_TRIB, kCodIncTrib);
    Fill(ComboBoxIND_APRO_CRED, kIndAproCred);
    Fill(ComboBoxCOD_TIPO_CONT, kCodTipoCont);
    Fill(ComboBoxIND_REG_CUM, kIndRegCum);
    Fill(ComboBoxCOD_NAT_CC, kCodNatCC);
    Fill(ComboBoxIND_CTA, kIndCTA);
    Fill(ComboBoxCOD_CONT, kCodCont);
    for (QComboBox* box :
         {ComboBoxCST_PIS_ENTRADA, ComboBoxCST_PIS_SAIDA, ComboBoxCST_COFINS_ENTRADA, ComboBoxCST_COFINS_SAIDA})
        Fill(box, CstItems());
    LoadSettings();
    // a version kept from an earlier run stays until another month is picked
    if (!EpcSettings::KeepsLayoutVersion(EpcSettingsFile(dm_.BasePath))) ProposeLayoutVersion();
    // Connected after the month has been set and the settings loaded; earlier, setting the
    // proposed month would itself count as a change and replace a kept version.
    connect(SpinEditANO, &QSpinBox::valueChanged, this, [this] { ProposeLayoutVersion(); });
    connect(ComboBoxMES, &QComboBox::currentIndexChanged, this, [this] { ProposeLayoutVersion(); });
    // last: a month's file that cannot be read leaves the settings shown
    UpdateBlockAButtons();
    OpenBlockAFile();
}

void TFormSPED2::FormClose() {
    SaveSettings();
    ui::Form::FormClose();
}

// Reads the controls by walking the setting rows: the kind decides both the control type and which
// member pointer is used, so each row needs the pointer that matches its kind. Rates stay text, so
// "1,65" is copied as typed and not parsed here.
EpcSettings TFormSPED2::ScreenSettings() const {
    EpcSettings s;
    for (const EpcSettingRow& r : EpcSettingRows()) {
        switch (r.kind) {
            case SettingKind::Text:
            case SettingKind::Rate: s.*r.text = FindControl<QLineEdit>(r.key)->text().toStdString(); break;
            case SettingKind::Position: s.*r.position = FindControl<QComboBox>(r.key)->currentIndex(); break;
            case SettingKind::Flag:
                s.*r.flag = FindControl<QCheckBox>(std::string("CheckBox") + r.key)->isChecked();
                break;
        }
    }
    return s;
}

// The reverse of ScreenSettings, over the same rows. A position of -1 leaves its list with no
// choice, which is how a cleared IND_REG_CUM comes back.
void TFormSPED2::ShowSettings(const EpcSettings& s) {
    for (const EpcSettingRow& r : EpcSettingRows()) {
        switch (r.kind) {
            case SettingKind::Text:
            case SettingKind::Rate: FindControl<QLineEdit>(r.key)->setText(Q(s.*r.text)); break;
            case SettingKind::Position: FindControl<QComboBox>(r.key)->setCurrentIndex(s.*r.position); break;
            case SettingKind::Flag:
                FindControl<QCheckBox>(std::string("CheckBox") + r.key)->setChecked(s.*r.flag);
                break;
        }
    }
}

void TFormSPED2::LoadSettings() {
    // Keys missing from the file take the values Export proposes, not the initial values in
    // EpcSettings. The flag is set last, so if loading fails SaveSettings leaves the existing file
    // alone.
    EpcSettings s;
    s.Load(EpcSettingsFile(dm_.BasePath), Export.ProposedSettings());
    ShowSettings(s);
    settingsShown_ = true;
}

// Overwrites the version text, including one typed by hand, whenever the month or year changes.
// With no month chosen it leaves the text as it is.
void TFormSPED2::ProposeLayoutVersion() {
    if (ComboBoxMES->currentIndex() >= 0) EditCOD_VER->setText(Q(EpcLayoutVersionOf(Year(), Month())));
}

void TFormSPED2::SaveSettings() {
    // settings never shown are not the user's: they would overwrite the file
    if (settingsShown_) ScreenSettings().Save(EpcSettingsFile(dm_.BasePath));
}

// --- the export --------------------------------------------------------------

void TFormSPED2::BTNARQUIVOClick() {
    // The guard below enables the button again on each way out: the exemption notice, a refused
    // confirmation, an exception or a finished export.
    BTNARQUIVO->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{BTNARQUIVO};
    // not an error: the company has nothing to file
    if (const std::string notice = Export.ExemptionNotice(); !notice.empty()) {
        ui::ShowMessage(notice);
        return;
    }
    // Checks the settings as they stand on the screen, not as last saved, and does so before the
    // user is asked to confirm anything.
    Export.CheckBeforeExport(ScreenSettings());
    const SpedPeriod period = PeriodOf(Year(), Month());
    const DateTime today = Today ? Today() : DateTime::Today();
    // The version is compared as typed in the edit. Both notices are built before the call is
    // entered, so the query for notes left out runs before any question appears.
    if (!ConfirmBeforeExport(period, today, EpcLayoutVersionNotice(Year(), Month(), EditCOD_VER->text().toStdString()),
                             NotesLeftOutNotice(dm_.CONEXAO, dm_.Trans,
                                                dm_.QRYUSUARIO.FieldByName("DOCUMENTO").AsString(), period)))
        return;
    // the component tells it again while the file is written
    Export.Messages.Answered(UnendedPeriodMessage(period.fin, today));
    ExportEPC(Year(), Month());
}

// Writes the file, shows its text and then turns to the mail. It asks none of the questions of
// BTNARQUIVOClick, so a direct caller skips those checks.
void TFormSPED2::ExportEPC(int year, int month) {
    struct ClearProgress {
        QLabel* l;
        ~ClearProgress() { l->clear(); }
    } clear{LabelPROGRESSO};
    // Gives the component the same clock as the screen, so both judge the end of the period by the
    // same day. Without a replacement the component keeps its own.
    if (Today) Export.QkSPEDPisCofins1.Today = Today;
    // The export asks through this callback while it runs; the answer goes back as a bool.
    Export.ConfirmCreditsLeftOut = [](const std::string& text) { return ui::Confirm(text); };
    // Settings are read again from the controls here. Block A is passed as the open dataset, so
    // the rows come from what is loaded on the screen.
    const EpcExport::Result r = Export.ExportEPC(year, month, ScreenSettings(), &BlocoA.CDSTEMP_BLOCOA);
    // An empty path means that no file was made; the memo then keeps its earlier text and no mail
    // is offered.
    if (r.path.empty()) return;
    Memo1->clear();
    // The file is in Windows-1252 and has to be converted before it is shown, or its accented
    // letters would come out wrong.
    Memo1->setPlainText(Q(Cp1252ToUtf8(ReadWholeFile(r.path))));
    Export.Messages.Show();
    // The module given to the constructor takes precedence over the global one.
    invoicing::TDM_DFE* mailer = dfe_ ? dfe_ : invoicing::DM_DFE;
    if (!mailer && !Trim(r.accountant.CONTATO_EMAIL1).empty())
        throw std::runtime_error("O módulo fiscal não foi iniciado.");
    OfferMailToAccountant(r.accountant, r.path,
                          "Arquivo SPED (EFD Contribuições) Gerado com Sucesso!\r\nEnviar agora para o E-mail do "
                          "Contador ?",
                          *mailer);
}

void TFormSPED2::BTNLIMPAR_IND_REG_CUMClick() { ComboBoxIND_REG_CUM->setCurrentIndex(-1); }

void TFormSPED2::ShowCstDescription(QComboBox* box, bool cofins) {
    const int i = box->currentIndex();
    // Without this return, -1 cast to size_t would become a huge index into the table.
    if (i < 0) return;
    // The position in the list is also the index in the table, which holds because CstItems adds
    // one item per table row without skipping or sorting.
    const std::string_view name = cofins ? epc::QkEPCBlocos::CstCofinsTable()[static_cast<size_t>(i)].name
                                         : epc::QkEPCBlocos::CstPisTable()[static_cast<size_t>(i)].name;
    ui::ShowMessage(box->currentText().toStdString() + " " + std::string(name));
}

// --- the block-A page ----------------------------------------------------------

void TFormSPED2::OpenBlockAFile() {
    // Uses the month now on the screen. Opening the dataset fires AfterOpen, which loads the
    // cities of the current row.
    BlocoA.OpenBlockAFile(Year(), Month());
    ShowBlockATotal();
}

void TFormSPED2::ShowBlockATotal() { LabelTOTAL_BLOCOA->setText(Q(BlocoA.TotalText())); }

// While a row is being edited the grid is disabled, so the user cannot move to another row there,
// and just Cancelar and Gravar are on. In browse state it is the other way round, with Alterar and
// Excluir also needing a row to act on.
void TFormSPED2::UpdateBlockAButtons() {
    const db::Dataset& t = BlocoA.CDSTEMP_BLOCOA;
    const bool browsing = t.State() == db::DatasetState::Browse;
    DBGridBLOCOA->setEnabled(browsing);
    BTNINCLUSAO_BLOCOA->setEnabled(browsing);
    BTNALTERACAO_BLOCOA->setEnabled(browsing && !t.IsEmpty());
    BTNEXCLUSAO_BLOCOA->setEnabled(browsing && !t.IsEmpty());
    BTNCANCELAR_BLOCOA->setEnabled(t.IsEditing());
    BTNGRAVAR_BLOCOA->setEnabled(t.IsEditing());
}

void TFormSPED2::CitiesOfRow() {
    const db::Dataset& t = BlocoA.CDSTEMP_BLOCOA;
    // With a closed or empty dataset there is no row to read, so 0 stands for no city.
    const int city = t.Active() && !t.IsEmpty() ? t.FieldByName("COD_MUN_PART").AsInteger() : 0;
    BlocoA.LoadCities(city, "");
    SyncUFWithCity();
}

// Shows the state of the city just loaded. If no city was found or its state is blank, the earlier
// choice stays.
void TFormSPED2::SyncUFWithCity() {
    const db::Query& cities = BlocoA.QRYCIDADE;
    if (!cities.Active() || cities.IsEmpty()) return;
    const std::string uf = Trim(cities.FieldByName("UF").AsString());
    if (!uf.empty()) ComboBoxUF->setCurrentText(Q(uf));
}

void TFormSPED2::BTNINCLUSAO_BLOCOAClick() { PopupMenuINCLUIBLOCOA->popup(QCursor::pos()); }

void TFormSPED2::MenuItem1Click() {
    ClearFocusedControl();
    // The new row comes first because moving to it can fire AfterScroll, and CitiesOfRow would
    // then replace the city list prepared below.
    BlocoA.NewRow();
    DBEditNUM_DOC->setFocus();
    // Starts the new note with the company's own state and that state's cities, a proposal the
    // user can change in the list.
    const std::string uf = Trim(dm_.QRYUSUARIO.FieldByName("UF_CIDADE").AsString());
    ComboBoxUF->setCurrentText(Q(uf));
    BlocoA.LoadCities(0, uf);
}

void TFormSPED2::MenuItem2Click() {
    const std::string path = ui::Dialogs().PickFile({"Importar XML IPM/Candelária", dm_.BasePath, "", false});
    // An empty path means the file choice was cancelled, and nothing is changed.
    if (path.empty()) return;
    ServiceTaxSettings taxes;
    // Imported notes take the CSTs set for sales (SAIDA) and the block M rates as they now stand
    // on the screen, saved or not. An edit holding "1,65" gives 1.65; one that does not read as a
    // number gives 0.
    taxes.CST_PIS = CstPisText(ComboBoxCST_PIS_SAIDA->currentIndex());
    taxes.CST_COFINS = CstCofinsText(ComboBoxCST_COFINS_SAIDA->currentIndex());
    taxes.ALIQ_PIS = Money::FromDouble(RateValue(EditALIQPIS->text().toStdString()));
    taxes.ALIQ_COFINS = Money::FromDouble(RateValue(EditALIQCOFINS->text().toStdString()));
    ClearFocusedControl();
    // The import returns a state, which is then shown in the list; setting it from code does not
    // trigger ComboBoxUFChange.
    const std::string uf = BlocoA.ImportServiceInvoice(path, Year(), Month(), taxes);
    ComboBoxUF->setCurrentText(Q(uf));
    ShowBlockATotal();
}

void TFormSPED2::BTNALTERACAO_BLOCOAClick() {
    ClearFocusedControl();
    // Entering edit state fires OnStateChange, which turns on Gravar and Cancelar and disables the
    // grid.
    BlocoA.CDSTEMP_BLOCOA.Edit();
}

namespace {

// Only Yes returns true; any other result counts as a refusal.
bool AskWarning(const std::string& text) {
    const ui::Message ask{" Aviso ", text, ui::MsgKind::Warning, {ui::MsgButton::Yes, ui::MsgButton::No},
                          ui::MsgButton::No};
    return ui::Dialogs().Show(ask) == ui::MsgButton::Yes;
}

}  // namespace

void TFormSPED2::BTNCANCELAR_BLOCOAClick() {
    ClearFocusedControl();
    // Drops the changes to the row in memory. The month's file is not touched, since the row had
    // not been saved yet.
    if (AskWarning(" Deseja Cancelar? ")) BlocoA.CDSTEMP_BLOCOA.Cancel();
}

void TFormSPED2::BTNEXCLUSAO_BLOCOAClick() {
    ClearFocusedControl();
    // The deletion is written to the month's file straight away, so Cancelar cannot bring the row
    // back; this question is the last chance to keep it.
    if (!AskWarning(" Deseja EXCLUIR ? ")) return;
    BlocoA.CDSTEMP_BLOCOA.Delete();
    BlocoA.SaveBlockAFile(Year(), Month());
    ShowBlockATotal();
}

void TFormSPED2::BTNGRAVAR_BLOCOAClick() {
    ClearFocusedControl();
    // The order counts: the controls' contents go into the row first, so the validation sees what
    // was typed last. If validation throws, nothing is posted and the file is not written, and the
    // user can correct the row.
    DTSTEMP_BLOCOA.UpdateRecord();
    BlocoA.ValidateBlockARow();
    BlocoA.CDSTEMP_BLOCOA.Post();
    BlocoA.SaveBlockAFile(Year(), Month());
    ShowBlockATotal();
}

// Loads the file of the month now chosen. Changing the month by itself only proposes a layout
// version and does not load block A again.
void TFormSPED2::BTNCRIA_CDS_BLOCOAClick() { OpenBlockAFile(); }

void TFormSPED2::BTNBUSCA_ID_ITEMClick() {
    // The product code is written into the current row, which needs an edit in progress; otherwise
    // the button does nothing.
    if (!BlocoA.CDSTEMP_BLOCOA.IsEditing()) return;
    registry::TFormSelecionaEstoqueItem picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok) return;
    // Takes the code from the picker's current record while the picker, a local object, still
    // exists. The description and the other fields are not set here.
    BlocoA.CDSTEMP_BLOCOA.FieldByName("COD_ITEM").SetAsString(picker.QRY.FieldByName("CODIGO_PRODUTO").AsString());
}

void TFormSPED2::ComboBoxUFChange() {
    // Passes 0 as the city, so the list is loaded by the chosen state instead of by a known city.
    BlocoA.LoadCities(0, ComboBoxUF->currentText().toStdString());
    // The stored city belongs to the state chosen before, so it is cleared to make the user pick
    // again. While browsing just the list changes and the row keeps its city.
    if (BlocoA.CDSTEMP_BLOCOA.IsEditing()) BlocoA.CDSTEMP_BLOCOA.FieldByName("COD_MUN_PART").Clear();
}

}  // namespace qk::sped::screens
