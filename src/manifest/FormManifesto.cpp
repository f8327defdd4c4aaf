/*
 * Builds the window that edits one fiscal manifest and sends it. The constructor lays out six tabs
 * whose controls are bound, through data sources, to the queries held by Engine, then wires the
 * buttons and loads ID 0. A click first moves the typed text into its column, then calls an engine
 * method, and usually ends in UpdateButtons, which works out from the queries' states what may be
 * pressed next. Saving runs a fixed chain: check, weight question, save, send question, build,
 * store the XML, send. Rows marked inactive stay in their queries and are only hidden in the
 * grids.
 */
#include "manifest/FormManifesto.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormSelecionaNota.h"
#include "invoicing/StatusDisplay.h"
#include "manifest/FormSelecionaManifesto.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImageList.h"
#include "registry/FormHelpers.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/RegistryCommon.h"
#include "dfe/mdfe/QkMDFe.h"

namespace qk::manifest {

namespace {

invoicing::TDM_DFE& FiscalModule() {
    // The constructor calls this from its initializer list, so without a fiscal module the window
    // fails with this message instead of dereferencing null.
    if (!invoicing::DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    return *invoicing::DM_DFE;
}

ui::DBEdit* Edit(ui::DataSource* source, const char* field, QWidget* parent) {
    auto* e = new ui::DBEdit(source, field, parent);
    // The object name is made from the column: PLACA gives "DBEditPLACA". Two edits on one column
    // would share a name, so callers rename where that matters.
    e->setObjectName(QString("DBEdit") + field);
    return e;
}

ui::DBText* Text(ui::DataSource* source, const char* field, QWidget* parent) {
    auto* t = new ui::DBText(source, field, parent);
    t->setObjectName(QString("DBText") + field);
    return t;
}

// Items and values run in parallel: the n-th caption stands for the n-th stored value, so both
// lists must have the same length and order. With {"01-KG", "02-TON"} and {"01", "02"}, the second
// button stands for "02".
ui::DBRadioGroup* Choice(ui::DataSource* source, const char* field, const char* caption,
                         const std::vector<std::string>& items, const std::vector<std::string>& values,
                         QWidget* parent, int columns = 1) {
    auto* g = new ui::DBRadioGroup(QString::fromUtf8(caption), items, values, parent);
    g->setObjectName(QString("DBRadioGroup") + field);
    g->Bind(source, field);
    g->setColumns(columns);
    return g;
}

// A button of the program's glyphs that Enter does not press.
QPushButton* Button(const char* name, const char* caption, QWidget* parent, int glyph = -1) {
    return registry::NewButton(name, caption, parent, glyph);
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Adding a widget to the layout makes the row its parent, whatever parent it was created with.
    // The stretch after the loop keeps the widgets together at the left.
    for (QWidget* x : widgets) l->addWidget(x);
    l->addStretch(1);
    return w;
}

// The picker's chosen row: its ID, 0 when nothing was chosen.
int Picked(registry::TFormBaseSeleciona& picker) {
    // All three conditions are needed: the dialog can be accepted with its search never run or
    // with no rows found, and then there is no current row to read an ID from.
    if (picker.ShowModal() != ui::ModalResult::Ok || !picker.QRY.Active() || picker.QRY.IsEmpty()) return 0;
    return picker.QRY.FieldByName("ID").AsInteger();
}

}  // namespace

// Members are initialized in the order the class declares them, not in the order written here.
// Engine has to stay declared before the data sources that take the addresses of its queries, and
// QRYCIDADE before DTSCIDADE.
TFormManifesto::TFormManifesto(int seriesId, QWidget* parent)
    : ui::Form(parent),
      Engine(registry::Dm(), FiscalModule(), FiscalModule().QkMDFe1, seriesId),
      DTSMANIFESTO(&Engine.QRYMANIFESTO),
      DTSMANIFESTO_MODALRODO(&Engine.QRYMANIFESTO_MODALRODO),
      DTSMANIFESTO_CONDUTOR(&Engine.QRYMANIFESTO_CONDUTOR),
      DTSMANIFESTO_MUNCARREGA(&Engine.QRYMANIFESTO_MUNCARREGA),
      DTSMANIFESTO_NFEDESCARREGA(&Engine.QRYMANIFESTO_NFEDESCARREGA),
      QRYCIDADE(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYCIDADE", "FormManifesto"),
      DTSCIDADE(&QRYCIDADE) {
    setObjectName("FormManifesto");
    setCaption("Manifesto de Documentos Fiscais (MDF-e)");
    // Each picker is a local of its lambda and goes when the lambda returns, so Picked reads the
    // ID while the picker and its query still exist.
    PickManifest = [this](int series) {
        TFormSelecionaManifesto picker(series, this);
        return Picked(picker);
    };
    PickNote = [this] {
        invoicing::TFormSelecionaNota picker(0, this);
        return Picked(picker);
    };
    PickNaturalPerson = [this] {
        registry::TFormSelecionaPessoa picker(this);
        picker.FilterNaturalPersons();
        return Picked(picker);
    };

    // The unloading list of the notes page refers to ID and NOME by these names, as its key and
    // its shown text.
    QRYCIDADE.AddField("ID", db::FieldType::Integer);
    QRYCIDADE.AddField("ID_PAIS", db::FieldType::Integer);
    QRYCIDADE.AddField("NOME", db::FieldType::String, 100);
    QRYCIDADE.AddField("UF", db::FieldType::FixedChar, 2);

    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // every tab whole: the window grows to its tabs rather than scroll them
    PageControl1->setUsesScrollButtons(false);
    // The order of these calls is the order of the tabs. They must all run before the click table
    // below, which copies the button pointers they set.
    BuildEmissionPage();
    BuildVehiclePage();
    BuildDriverPage();
    BuildLoadingPage();
    BuildDocumentsPage();
    BuildProductPage();
    root->addWidget(PageControl1, 1);

    auto* bar = new QWidget(this);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(0, 0, 0, 0);
    BTNCONSULTA = Button("BTNCONSULTA", "Consultar Manifestos", bar, 7);
    BTNINCLUSAO = Button("BTNINCLUSAO", "Incluir Manifesto", bar, 0);
    BTNALTERACAO = Button("BTNALTERACAO", "Alterar", bar, 1);
    BTNEXCLUSAO = Button("BTNEXCLUSAO", "Excluir", bar, 2);
    BTNCANCELAR = Button("BTNCANCELAR", "Cancelar", bar, 3);
    BTNGRAVAR = Button("BTNGRAVAR", "Gravar", bar, 4);
    BTNSAIR = Button("BTNSAIR", "Sair", bar, 5);
    // BTNSAIR is left out of this loop, so that the stretch added next pushes it to the right end
    // of the bar.
    for (QPushButton* b : {BTNCONSULTA, BTNINCLUSAO, BTNALTERACAO, BTNEXCLUSAO, BTNCANCELAR, BTNGRAVAR}) bl->addWidget(b);
    bl->addStretch(1);
    bl->addWidget(BTNSAIR);
    root->addWidget(bar);

    // every button first leaves the focused control, so that what it holds reaches its column
    const std::pair<QPushButton*, void (TFormManifesto::*)()> clicks[] = {
        {BTNCONSULTA, &TFormManifesto::BTNCONSULTAClick},
        {BTNINCLUSAO, &TFormManifesto::BTNINCLUSAOClick},
        {BTNALTERACAO, &TFormManifesto::BTNALTERACAOClick},
        {BTNEXCLUSAO, &TFormManifesto::BTNEXCLUSAOClick},
        {BTNCANCELAR, &TFormManifesto::BTNCANCELARClick},
        {BTNGRAVAR, &TFormManifesto::BTNGRAVARClick},
        {BTNINCLUSAONFEDESCARREGA, &TFormManifesto::BTNINCLUSAONFEDESCARREGAClick},
        {BTNEXCLUSAONFEDESCARREGA, &TFormManifesto::BTNEXCLUSAONFEDESCARREGAClick},
        {BTNINCLUSAOCONDUTOR, &TFormManifesto::BTNINCLUSAOCONDUTORClick},
        {BTNALTERACAOCONDUTOR, &TFormManifesto::BTNALTERACAOCONDUTORClick},
        {BTNEXCLUSAOCONDUTOR, &TFormManifesto::BTNEXCLUSAOCONDUTORClick},
        {BTNCANCELARCONDUTOR, &TFormManifesto::BTNCANCELARCONDUTORClick},
        {BTNGRAVARCONDUTOR, &TFormManifesto::BTNGRAVARCONDUTORClick},
        {BTNBUSCACONDUTOR, &TFormManifesto::BTNBUSCACONDUTORClick},
        {BTNALTERAVEICULO, &TFormManifesto::BTNALTERAVEICULOClick},
        {BTNDICATIPOCARGA, &TFormManifesto::BTNDICATIPOCARGAClick},
        {BTNLIMPATIPOCARGA, &TFormManifesto::BTNLIMPATIPOCARGAClick},
    };
    // The handler is captured by value, since the table is a local array that is gone once the
    // constructor ends.
    for (auto [button, handler] : clicks)
        ConnectClick(button, [this, handler] {
            ClearFocusedControl();
            (this->*handler)();
        });
    // Sair does not go through the table, so it closes without first making the focused control
    // give up its text.
    ConnectClick(BTNSAIR, [this] { Close(); });
    DBEditPLACA->OnExit = [this] { DBEditPLACAExit(); };
    // Takes the state from the box's text, so the city list follows the new choice without
    // depending on the text having reached the UFFIM column.
    DBComboBoxUFFIM->OnChange = [this] { LoadCities(0, DBComboBoxUFFIM->currentText().toStdString()); };
    // Sources are connected only now because their handlers touch grids and buttons from every
    // page. LoadManifest comes last, so the events it raises already find those handlers in place.
    ConnectSources();
    LoadManifest(0);
}

void TFormManifesto::BuildEmissionPage() {
    // Created without a parent: addTab at the end of the method hands the page to PageControl1,
    // which owns it from then on. The other pages do the same.
    TabSheetEMISSAO = new QWidget;
    TabSheetEMISSAO->setObjectName("TabSheetEMISSAO");
    auto* l = new QFormLayout(TabSheetEMISSAO);
    ui::DataSource* m = &DTSMANIFESTO;
    QWidget* p = TabSheetEMISSAO;
    l->addRow("Série / Número", Row(p, {Text(m, "SERIE", p), Text(m, "NUMERO", p)}));
    auto* date = new ui::DBDateEdit(m, "DATA_EMISSAO", p);
    date->setObjectName("DBDateEditDATA_EMISSAO");
    l->addRow("Data / Hora Emissão", Row(p, {date, Edit(m, "HORA_EMISSAO", p)}));
    l->addRow(Choice(m, "TPEMIT", "Tipo do Emitente",
                     {"1 - Prestador de serviço de transporte", "2 - Carga própria", "3 - CT-e globalizado"},
                     {"1", "2", "3"}, p, 3));
    l->addRow(Choice(m, "TPTRANSP", "Tipo do Transportador", {"0 - não informar", "1 - ETC", "2 - TAC", "3 - CTC"},
                     {"0", "1", "2", "3"}, p, 4));
    // Both state boxes take their items from registry::States(). They are kept in members, and the
    // constructor hooks the final state to the city list.
    DBComboBoxUFINI = new ui::DBComboBox(m, "UFINI", registry::States(), p);
    DBComboBoxUFINI->setObjectName("DBComboBoxUFINI");
    DBComboBoxUFFIM = new ui::DBComboBox(m, "UFFIM", registry::States(), p);
    DBComboBoxUFFIM->setObjectName("DBComboBoxUFFIM");
    l->addRow("UF Início / UF Fim", Row(p, {DBComboBoxUFINI, DBComboBoxUFFIM}));
    auto* start = new ui::DBDateEdit(m, "DATA_INIVIAGEM", p);
    start->setObjectName("DBDateEditDATA_INIVIAGEM");
    l->addRow(QString::fromUtf8("Data e Hora Previsto para início da viagem"),
              Row(p, {start, Edit(m, "HORA_INIVIAGEM", p)}));
    // The stored values keep both digits here, "01" and "02", unlike the one-digit values of the
    // other choices on this page.
    l->addRow(Choice(m, "UNID_CARGA", "Unidade de Peso", {"01-KG", "02-TON"}, {"01", "02"}, p, 2));
    l->addRow("Chave de Acesso", Text(m, "CHAVE", p));
    l->addRow(QString::fromUtf8("Protocolo de Autorização"), Text(m, "NPROT", p));
    l->addRow("Recebimento", Text(m, "DHRECBTO", p));
    l->addRow("Status", Row(p, {Text(m, "CSTAT", p), Text(m, "XMOTIVO", p)}));
    // A failed send names the step, the cause and the address: the page's whole width, room for it kept
    // from the start so nothing above moves, and a longer answer scrolls.
    auto* failure = new QScrollArea(p);
    failure->setObjectName("ScrollBoxSTATUS_ENVIO");
    failure->setFrameShape(QFrame::NoFrame);
    failure->setWidgetResizable(true);
    // With no horizontal bar and a resizable widget, the label takes the width of the viewport,
    // wraps its words there and can only grow downwards.
    failure->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LabelSTATUS_ENVIO = new QLabel(failure);
    LabelSTATUS_ENVIO->setObjectName("LabelSTATUS_ENVIO");
    LabelSTATUS_ENVIO->setWordWrap(true);
    LabelSTATUS_ENVIO->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the user select the failure text with the mouse and copy it.
    LabelSTATUS_ENVIO->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelSTATUS_ENVIO->setStyleSheet("color: red");
    failure->setWidget(LabelSTATUS_ENVIO);
    failure->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which turns the background filling of its widget on. With both
    // fills off, the page shows through behind the red text.
    LabelSTATUS_ENVIO->setAutoFillBackground(false);
    constexpr int kFailureLines = 4;
    // Four lines of the label's font plus 4 pixels: with a line spacing of 15 pixels the height is
    // 15 * 4 + 4 = 64.
    failure->setFixedHeight(LabelSTATUS_ENVIO->fontMetrics().lineSpacing() * kFailureLines + 4);
    l->addRow(failure);
    PageControl1->addTab(TabSheetEMISSAO, QString::fromUtf8("Emissão / Autorização"));
}

void TFormManifesto::BuildVehiclePage() {
    TabSheetVEICULO = new QWidget;
    TabSheetVEICULO->setObjectName("TabSheetVEICULO");
    auto* l = new QFormLayout(TabSheetVEICULO);
    ui::DataSource* v = &DTSMANIFESTO_MODALRODO;
    QWidget* p = TabSheetVEICULO;
    // This is the only free-text edit of the page. Leaving it triggers DBEditPLACAExit, which
    // passes the plate to the engine.
    DBEditPLACA = Edit(v, "PLACA", p);
    BTNALTERAVEICULO = Button("BTNALTERAVEICULO", "Incluir/Alterar Veículo", p, 1);
    l->addRow("Placa", Row(p, {DBEditPLACA, BTNALTERAVEICULO}));
    l->addRow("RENAVAM / UF", Row(p, {Text(v, "RENAVAM", p), Text(v, "UFLICENCIADO", p)}));
    l->addRow("Tara / Cap. KG / Cap. M3", Row(p, {Text(v, "TARA", p), Text(v, "CAPKG", p), Text(v, "CAPM3", p)}));
    // The captions show two digits but the column holds one: "03 - Cavalo Mecânico" is stored as
    // "3".
    l->addRow(Choice(v, "TPROD", "Tipo de Rodado",
                     {"01 - Truck", "02 - Toco", "03 - Cavalo Mecânico", "04 - Van", "05 - Utilitário", "06 - Outros"},
                     {"1", "2", "3", "4", "5", "6"}, p, 3));
    // The values count from 0 here, so the first caption stands for "0" and "05 - Sider" for "5".
    l->addRow(Choice(v, "TPCAR", "Tipo de Carroceria",
                     {"00 - Não Aplicável", "01 - Aberta", "02 - Fechada/Baú", "03 - Granelera", "04 - Porta Container",
                      "05 - Sider"},
                     {"0", "1", "2", "3", "4", "5"}, p, 3));
    l->addRow(QString::fromUtf8("Proprietário"), Text(v, "PROP_NOME", p));
    l->addRow("CPF / CNPJ", Row(p, {Text(v, "PROP_CPF", p), Text(v, "PROP_CNPJ", p)}));
    l->addRow("RNTRC / IE / UF", Row(p, {Text(v, "PROP_RNTRC", p), Text(v, "PROP_IE", p), Text(v, "PROP_UF", p)}));
    l->addRow(Choice(v, "PROP_TPPROP", "Tipo Proprietário", {"0 - TAC - Agregado", "1 - TAC Independente", "2 - Outros"},
                     {"0", "1", "2"}, p, 3));
    PageControl1->addTab(TabSheetVEICULO, QString::fromUtf8("Veículo"));
}

void TFormManifesto::BuildDriverPage() {
    TabSheetCONDUTOR = new QWidget;
    TabSheetCONDUTOR->setObjectName("TabSheetCONDUTOR");
    auto* l = new QVBoxLayout(TabSheetCONDUTOR);
    ui::DataSource* d = &DTSMANIFESTO_CONDUTOR;
    QWidget* p = TabSheetCONDUTOR;
    // The grid and the two edits below share one data source, so the edits work on the driver that
    // is current in the grid.
    DBGridCONDUTOR = new ui::DBGrid(d, p);
    DBGridCONDUTOR->setObjectName("DBGridCONDUTOR");
    DBGridCONDUTOR->AddColumn("CPF", "CPF", 120);
    DBGridCONDUTOR->AddColumn("NOME", "Nome", 300);
    l->addWidget(DBGridCONDUTOR, 1);
    DBEditCONDUTOR_CPF = Edit(d, "CPF", p);
    // Edit would leave the name "DBEditCPF"; the longer name says which table the column belongs
    // to. The name edit below is renamed likewise.
    DBEditCONDUTOR_CPF->setObjectName("DBEditCONDUTOR_CPF");
    DBEditCONDUTOR_NOME = Edit(d, "NOME", p);
    DBEditCONDUTOR_NOME->setObjectName("DBEditCONDUTOR_NOME");
    BTNBUSCACONDUTOR = Button("BTNBUSCACONDUTOR", "", p, 7);
    l->addWidget(Row(p, {new QLabel("CPF", p), DBEditCONDUTOR_CPF, BTNBUSCACONDUTOR, new QLabel("Nome", p),
                         DBEditCONDUTOR_NOME}));
    BTNINCLUSAOCONDUTOR = Button("BTNINCLUSAOCONDUTOR", "Incluir Condutor", p, 0);
    BTNALTERACAOCONDUTOR = Button("BTNALTERACAOCONDUTOR", "Alterar Condutor", p, 1);
    BTNEXCLUSAOCONDUTOR = Button("BTNEXCLUSAOCONDUTOR", "Excluir Condutor", p, 2);
    BTNCANCELARCONDUTOR = Button("BTNCANCELARCONDUTOR", "Cancelar", p, 3);
    BTNGRAVARCONDUTOR = Button("BTNGRAVARCONDUTOR", "Gravar", p, 4);
    l->addWidget(Row(p, {BTNINCLUSAOCONDUTOR, BTNALTERACAOCONDUTOR, BTNEXCLUSAOCONDUTOR, BTNCANCELARCONDUTOR,
                         BTNGRAVARCONDUTOR}));
    PageControl1->addTab(TabSheetCONDUTOR, "Condutores");
}

void TFormManifesto::BuildLoadingPage() {
    TabSheetCARREGA = new QWidget;
    TabSheetCARREGA->setObjectName("TabSheetCARREGA");
    auto* l = new QVBoxLayout(TabSheetCARREGA);
    // This page has only the grid, with no buttons of its own. Its rows come from the engine's
    // query, and HideRemovedRows filters them as on the other grids.
    DBGridMUNCARREGA = new ui::DBGrid(&DTSMANIFESTO_MUNCARREGA, TabSheetCARREGA);
    DBGridMUNCARREGA->setObjectName("DBGridMUNCARREGA");
    DBGridMUNCARREGA->AddColumn("ID_CIDADE", QString::fromUtf8("Código").toStdString(), 90);
    DBGridMUNCARREGA->AddColumn("CALC_NOME_MUNICIPIO", QString::fromUtf8("Município de Carregamento").toStdString(), 300);
    l->addWidget(DBGridMUNCARREGA, 1);
    PageControl1->addTab(TabSheetCARREGA, QString::fromUtf8("Município de Carregamento"));
}

void TFormManifesto::BuildDocumentsPage() {
    TabSheetNFE = new QWidget;
    TabSheetNFE->setObjectName("TabSheetNFE");
    auto* l = new QVBoxLayout(TabSheetNFE);
    QWidget* p = TabSheetNFE;
    DBGridNFEDESCARREGA = new ui::DBGrid(&DTSMANIFESTO_NFEDESCARREGA, p);
    DBGridNFEDESCARREGA->setObjectName("DBGridNFEDESCARREGA");
    DBGridNFEDESCARREGA->AddColumn("NFE_CHAVE", "Chave de Acesso NF-e", 320);
    DBGridNFEDESCARREGA->AddColumn("CALC_NOME_MUNICIPIO", "Município de Descarregamento", 200);
    DBGridNFEDESCARREGA->AddColumn("PESO_BRUTO", "Peso Bruto", 90);
    DBGridNFEDESCARREGA->AddColumn("VALOR_NFE", "Valor NF-e", 90);
    l->addWidget(DBGridNFEDESCARREGA, 1);
    DBLookupComboBoxMUNDESCARREGA = new ui::DBLookupComboBox(p);
    DBLookupComboBoxMUNDESCARREGA->setObjectName("DBLookupComboBoxMUNDESCARREGA");
    // Two sources meet in this box: it keeps the city's ID in the current note's row, and takes
    // the names to show from the city list that LoadCities fills.
    DBLookupComboBoxMUNDESCARREGA->Bind(&DTSMANIFESTO_NFEDESCARREGA, "ID_CIDADE");
    DBLookupComboBoxMUNDESCARREGA->setListSource(&DTSCIDADE);
    DBLookupComboBoxMUNDESCARREGA->setKeyField("ID");
    DBLookupComboBoxMUNDESCARREGA->setListField("NOME");
    // UpdateButtons does not enable this box again, so it shows the unloading city of the current
    // note and is not used to change it.
    DBLookupComboBoxMUNDESCARREGA->setEnabled(false);
    auto* unloading = new QLabel(QString::fromUtf8("Município de Descarregamento"), p);
    BTNINCLUSAONFEDESCARREGA = Button("BTNINCLUSAONFEDESCARREGA", "Incluir NF-e", p, 0);
    BTNEXCLUSAONFEDESCARREGA = Button("BTNEXCLUSAONFEDESCARREGA", "Excluir NF-e", p, 2);
    l->addWidget(Row(p, {unloading, DBLookupComboBoxMUNDESCARREGA, BTNINCLUSAONFEDESCARREGA, BTNEXCLUSAONFEDESCARREGA}));
    ui::DataSource* m = &DTSMANIFESTO;
    // the notes' volumes give the weight; notes without them leave it to be typed
    DBEditPESOBRUTO_CARGA = Edit(m, "PESOBRUTO_CARGA", p);
    // The totals belong to the manifest row, not to the notes, hence the other data source. The
    // weight edit is kept in a member because saving may send the user back to it.
    l->addWidget(Row(p, {new QLabel("Qtde NF-e", p), Text(m, "QTDE_NFE", p), new QLabel("Valor da Carga R$", p),
                         Text(m, "VALOR_CARGA", p), new QLabel("Peso Bruto", p), DBEditPESOBRUTO_CARGA}));
    PageControl1->addTab(TabSheetNFE, "Notas Fiscais (NF-e)");
}

void TFormManifesto::BuildProductPage() {
    TabSheetPRODUTO = new QWidget;
    TabSheetPRODUTO->setObjectName("TabSheetPRODUTO");
    auto* l = new QFormLayout(TabSheetPRODUTO);
    ui::DataSource* m = &DTSMANIFESTO;
    QWidget* p = TabSheetPRODUTO;
    // each cargo type shown with what it is, read from the one list the hint shows
    std::vector<std::string> types, captions;
    std::string hint = kCargoTypesHint;
    // Without this the last entry would keep the full stop that ends the sentence: "11-Perigosa
    // (carga geral)." loses it here.
    if (!hint.empty() && hint.back() == '.') hint.pop_back();
    // Line breaks go first, so that no entry starts with one and the text before its dash is a
    // plain number.
    for (const std::string& entry : Split(Replace(hint, ";\r\n", ";"), ';')) {
        const size_t dash = entry.find('-');
        if (dash == std::string::npos) continue;
        // Only the first dash splits the entry, and the number loses its leading zero: "01-Granel
        // sólido" gives the value "1" and the caption "01 - Granel sólido". An entry whose dash is
        // not preceded by a number would make stoi throw.
        types.push_back(std::to_string(std::stoi(entry.substr(0, dash))));
        captions.push_back(entry.substr(0, dash) + " - " + entry.substr(dash + 1));
    }
    auto* type = new ui::DBComboBox(m, "PRODPRED_TIPO_CARGA", {}, p);
    // The box is created with no items because value and caption differ here; setItems passes the
    // two parallel lists.
    type->setItems(types, captions);
    type->setObjectName("DBComboBoxPRODPRED_TIPO_CARGA");
    BTNDICATIPOCARGA = Button("BTNDICATIPOCARGA", "?", p);
    BTNLIMPATIPOCARGA = Button("BTNLIMPATIPOCARGA", "Limpar", p);
    l->addRow("Tipo de Carga", Row(p, {type, BTNDICATIPOCARGA, BTNLIMPATIPOCARGA}));
    l->addRow("Produto Predominante", Edit(m, "PRODPRED_PRODUTO", p));
    l->addRow("GTIN / NCM", Row(p, {Edit(m, "PRODPRED_CEAN", p), Edit(m, "PRODPRED_NCM", p)}));
    l->addRow("CEP Carregamento / Descarregamento",
              Row(p, {Edit(m, "PRODPRED_CEP_CARREGA", p), Edit(m, "PRODPRED_CEP_DESCARREGA", p)}));
    PageControl1->addTab(TabSheetPRODUTO, "Produto Predominante");
}

void TFormManifesto::ConnectSources() {
    // The city source is left out, as no button and no hidden row depends on it.
    for (ui::DataSource* s : {&DTSMANIFESTO, &DTSMANIFESTO_MODALRODO, &DTSMANIFESTO_CONDUTOR, &DTSMANIFESTO_MUNCARREGA,
                              &DTSMANIFESTO_NFEDESCARREGA}) {
        s->OnStateChange = [this](ui::DataSource&) { UpdateButtons(); };
        // A change that names a field concerns one column, so the hidden rows stand. Without a
        // field the rows themselves may have changed, and they have to be hidden anew.
        s->OnDataChange = [this](ui::DataSource&, db::Field* field) {
            if (!field) HideRemovedRows();
        };
    }
}

// Looks at the manifest row alone. A driver or vehicle being edited does not count by itself.
bool TFormManifesto::Editing() const { return Engine.QRYMANIFESTO.IsEditing(); }

// The user has to save or cancel the manifest first; the window can then close.
bool TFormManifesto::CanClose() { return !Editing(); }

void TFormManifesto::FormClose() {
    // a send that failed leaves its step shown; the window goes with the form
    invoicing::StatusPort->HideStatus();
    ui::Form::FormClose();
}

void TFormManifesto::FormShow() {
    setCaption("Manifesto de Documentos Fiscais - Modelo 58 - Série " + IntToStr(Engine.SeriesNumber));
}

// The engine loads first, because the final state that chooses the city list is read from the
// loaded row. With no row, an empty state is passed instead of reading a field.
void TFormManifesto::LoadManifest(int manifestId) {
    Engine.LoadManifest(manifestId);
    const db::Query& m = Engine.QRYMANIFESTO;
    LoadCities(0, m.IsEmpty() ? std::string() : Trim(m.FieldByName("UFFIM").AsString()));
    HideRemovedRows();
    UpdateButtons();
}

void TFormManifesto::LoadCities(int cityId, const std::string& uf) {
    app::TDM::OpenCityList(QRYCIDADE, cityId, Trim(uf));
}

// The grids show the active rows only: a row removed while editing leaves at once.
void TFormManifesto::HideRemovedRows() {
    const std::pair<ui::DBGrid*, db::Query*> grids[] = {
        {DBGridCONDUTOR, &Engine.QRYMANIFESTO_CONDUTOR},
        {DBGridMUNCARREGA, &Engine.QRYMANIFESTO_MUNCARREGA},
        {DBGridNFEDESCARREGA, &Engine.QRYMANIFESTO_NFEDESCARREGA},
    };
    for (auto [grid, q] : grids) {
        // A closed query has neither rows nor an ATIVO column to look at, so its grid is left
        // alone.
        if (!grid || !q->Active()) continue;
        const db::Field& active = q->FieldByName("ATIVO");
        // Each row is set to hidden or shown, not only hidden. If row 2 was removed in the last
        // manifest, row 2 of the next one has to appear again.
        for (int row = 0; row < q->RecordCount(); ++row)
            grid->setRowHidden(row, Trim(q->ValueAt(row, active).AsString()) == "N");
    }
}

// Everything follows from the queries' states. With the manifest in edit and one driver being
// browsed, the driver buttons for include, change and delete are on, and save and cancel are off;
// once that driver is edited, the two groups swap. A closed manifest query is neither browsing nor
// editing, so all the buttons set here go off.
void TFormManifesto::UpdateButtons() {
    // BTNSAIR is created after every other button used here, so when it exists they all do. An
    // earlier call returns without touching a null pointer.
    if (!BTNSAIR) return;
    // Refreshed here because the actions that change the manifest end in this method; an empty
    // text from the engine clears the label.
    if (LabelSTATUS_ENVIO) LabelSTATUS_ENVIO->setText(QString::fromStdString(Engine.SendFailure()));
    const db::Query& m = Engine.QRYMANIFESTO;
    const bool browsing = m.State() == db::DatasetState::Browse;
    const bool editing = m.IsEditing();
    BTNCONSULTA->setEnabled(browsing);
    BTNINCLUSAO->setEnabled(browsing);
    BTNALTERACAO->setEnabled(browsing && !m.IsEmpty());
    BTNEXCLUSAO->setEnabled(browsing && !m.IsEmpty());
    BTNCANCELAR->setEnabled(editing);
    BTNGRAVAR->setEnabled(editing);
    BTNLIMPATIPOCARGA->setEnabled(editing);

    const db::Query& d = Engine.QRYMANIFESTO_CONDUTOR;
    const bool driversBrowsed = d.State() == db::DatasetState::Browse;
    BTNINCLUSAOCONDUTOR->setEnabled(editing && driversBrowsed);
    BTNALTERACAOCONDUTOR->setEnabled(editing && driversBrowsed && !d.IsEmpty());
    BTNEXCLUSAOCONDUTOR->setEnabled(editing && driversBrowsed && !d.IsEmpty());
    BTNCANCELARCONDUTOR->setEnabled(editing && d.IsEditing());
    BTNGRAVARCONDUTOR->setEnabled(editing && d.IsEditing());
    // The search for a person fills the driver being typed, so it needs a driver in edit, not just
    // an open manifest.
    BTNBUSCACONDUTOR->setEnabled(editing && d.IsEditing());

    // Off while the vehicle row is already in edit, so the edit cannot be started twice.
    BTNALTERAVEICULO->setEnabled(editing && Engine.QRYMANIFESTO_MODALRODO.State() == db::DatasetState::Browse);
    const db::Query& n = Engine.QRYMANIFESTO_NFEDESCARREGA;
    const bool documentsBrowsed = n.State() == db::DatasetState::Browse;
    BTNINCLUSAONFEDESCARREGA->setEnabled(editing && documentsBrowsed);
    BTNEXCLUSAONFEDESCARREGA->setEnabled(editing && documentsBrowsed && !n.IsEmpty());
}

void TFormManifesto::BTNCONSULTAClick() {
    const int id = PickManifest(Engine.SeriesId);
    // A cancelled search gives 0 and leaves the manifest on screen as it is.
    if (id > 0) LoadManifest(id);
}

void TFormManifesto::BTNINCLUSAOClick() {
    Engine.NewManifest();
    // The new row brings its own final state, so the cities of the manifest shown before have to
    // be replaced.
    LoadCities(0, Trim(Engine.QRYMANIFESTO.FieldByName("UFFIM").AsString()));
    UpdateButtons();
    PageControl1->setCurrentWidget(TabSheetEMISSAO);
}

void TFormManifesto::BTNALTERACAOClick() {
    Engine.EditManifest();
    UpdateButtons();
}

void TFormManifesto::BTNEXCLUSAOClick() {
    Engine.DeactivateManifest();
    UpdateButtons();
}

void TFormManifesto::BTNCANCELARClick() {
    Engine.CancelEdit();
    // With neither a city ID nor a state the list is left empty.
    LoadCities(0, "");
    UpdateButtons();
}

// Each step can stop the rest. A failed check or a "no" to the weight question leaves before
// anything is saved, with the manifest still in edit.
void TFormManifesto::BTNGRAVARClick() {
    try {
        Engine.CheckManifest();
    } catch (const ManifestCheckError& e) {
        QWidget* const pages[] = {TabSheetVEICULO, TabSheetCONDUTOR, TabSheetCARREGA, TabSheetNFE};
        // The page number of the error indexes this array, so the array must keep the order of
        // that enumeration: 0 opens the vehicle, 1 the drivers, 2 the loading towns, 3 the notes.
        // The rethrow lets the message still reach the user.
        PageControl1->setCurrentWidget(pages[static_cast<int>(e.page)]);
        throw;
    }
    if (Engine.QRYMANIFESTO.FieldByName("PESOBRUTO_CARGA").AsFloat() <= 0) {
        // The page is changed before the question, so the weight is in view while the user decides
        // and can take the focus if the answer is no. A weight of 0 asks; 0.5 does not.
        PageControl1->setCurrentWidget(TabSheetNFE);
        if (!Funcoes::ConfirmContinue("Peso Bruto da Carga igual a ZERO!")) {
            DBEditPESOBRUTO_CARGA->setFocus();
            return;
        }
    }
    // Saved before the question about sending, so answering no keeps a stored manifest that was
    // not sent.
    Engine.SaveManifest();
    UpdateButtons();
    if (ui::Confirm("Confirma enviar ?")) {
        // The order matters: the manifest is first built in the fiscal module's shared component,
        // then its XML is stored, and only then is it sent.
        Engine.BuildMDFe();
        FiscalModule().SaveMDFeXml();
        Engine.SendMDFe(Engine.ManifestId());
    }
    PageControl1->setCurrentWidget(TabSheetEMISSAO);
    UpdateButtons();
}

void TFormManifesto::BTNINCLUSAONFEDESCARREGAClick() {
    // The button is already off in this case, but the method is public and can be called without
    // it.
    if (!Editing()) return;
    // When no note is chosen nothing is added, but the totals are still worked out again.
    const int note = PickNote();
    if (note > 0)
        Engine.AddNFe(note);
    else
        Engine.RecalculateTotals();
    UpdateButtons();
}

void TFormManifesto::BTNEXCLUSAONFEDESCARREGAClick() {
    Engine.RemoveCurrentNFe();
    // A removed note can stay in the query with ATIVO "N", so the grid has to be told to hide it.
    HideRemovedRows();
    UpdateButtons();
}

void TFormManifesto::BTNINCLUSAOCONDUTORClick() {
    Engine.NewDriver();
    UpdateButtons();
    // The engine may have started no new driver, so the focus moves only when the query is really
    // in edit.
    if (Engine.QRYMANIFESTO_CONDUTOR.IsEditing()) {
        PageControl1->setCurrentWidget(TabSheetCONDUTOR);
        DBEditCONDUTOR_CPF->setFocus();
    }
}

void TFormManifesto::BTNALTERACAOCONDUTORClick() {
    db::Query& d = Engine.QRYMANIFESTO_CONDUTOR;
    // Edits the driver row directly in the query. An empty query has no row to edit, and a driver
    // may change only while the manifest does.
    if (!Editing() || d.IsEmpty()) return;
    d.Edit();
    UpdateButtons();
    DBEditCONDUTOR_CPF->setFocus();
}

void TFormManifesto::BTNEXCLUSAOCONDUTORClick() {
    Engine.RemoveCurrentDriver();
    HideRemovedRows();
    UpdateButtons();
}

void TFormManifesto::BTNCANCELARCONDUTORClick() {
    db::Query& d = Engine.QRYMANIFESTO_CONDUTOR;
    // Answering no keeps what was typed and the driver stays in edit. Only this row is cancelled;
    // the manifest's own edit goes on.
    if (!d.IsEditing() || !ui::Confirm("Deseja mesmo Cancelar ?")) return;
    d.Cancel();
    UpdateButtons();
}

void TFormManifesto::BTNGRAVARCONDUTORClick() {
    Engine.SaveDriver();
    UpdateButtons();
}

void TFormManifesto::BTNBUSCACONDUTORClick() {
    // PickDriver fills the row being typed, so without one the search is not even opened.
    if (!Engine.QRYMANIFESTO_CONDUTOR.IsEditing()) return;
    const int person = PickNaturalPerson();
    if (person > 0) Engine.PickDriver(person);
}

void TFormManifesto::BTNALTERAVEICULOClick() {
    Engine.EditVehicle();
    UpdateButtons();
    // Same caution as with a new driver: the page and the focus change only if the vehicle row
    // went into edit.
    if (Engine.QRYMANIFESTO_MODALRODO.IsEditing()) {
        PageControl1->setCurrentWidget(TabSheetVEICULO);
        DBEditPLACA->setFocus();
    }
}

void TFormManifesto::DBEditPLACAExit() {
    // The box is also left while the user is just reading or moving between controls; the plate is
    // acted on only when the vehicle is in edit.
    if (!Engine.QRYMANIFESTO_MODALRODO.IsEditing()) return;
    // Read from the column, not from the box, so the edit must have passed its text on before
    // OnExit runs.
    const std::string plate = Engine.QRYMANIFESTO_MODALRODO.FieldByName("PLACA").AsString();
    try {
        Engine.VehiclePlateEntered(plate);
    } catch (...) {
        // The engine may have changed the row's state before it refused the plate, so the buttons
        // are brought in step before the error goes on.
        UpdateButtons();
        throw;
    }
    UpdateButtons();
}

void TFormManifesto::BTNDICATIPOCARGAClick() { ui::ShowMessage(kCargoTypesHint); }

void TFormManifesto::BTNLIMPATIPOCARGAClick() {
    // Clears the column to null, which a choice in the box cannot do. Outside an edit nothing
    // happens.
    if (Editing()) Engine.QRYMANIFESTO.FieldByName("PRODPRED_TIPO_CARGA").Clear();
}

}  // namespace qk::manifest
