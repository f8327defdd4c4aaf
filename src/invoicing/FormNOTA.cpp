#include "invoicing/FormNOTA.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/Installation.h"
#include "app/Tables.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormNOTADestinatario.h"
#include "invoicing/FormNOTAItem.h"
#include "invoicing/FormNotaParcela.h"
#include "invoicing/FormSelecionaNota.h"
#include "invoicing/NotaRows.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Browser.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScrollBox.h"
#include "registry/FormCFOP.h"
#include "registry/FormFormaPagamento.h"
#include "registry/FormPrazoParcelamento.h"
#include "invoicing/NoteSituation.h"
#include "registry/FormHelpers.h"
#include "registry/FormPESSOA.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"
#include "registry/RegistryCommon.h"

namespace qk::invoicing {

using namespace rows;

namespace {

constexpr const char* kFreightCaptions[] = {
    "0=Contratação do Frete por conta do Remetente (CIF);",
    "1=Contratação do Frete por conta do Destinatário (FOB);",
    "2=Contratação do Frete por conta de Terceiros;",
    "3=Transporte Próprio por conta do Remetente;",
    "4=Transporte Próprio por conta do Destinatário;",
    "9=Sem Ocorrência de Transporte.",
};

std::vector<std::string> States() { return registry::States(); }

// The data-aware controls of a page, laid in two columns of caption and control.
struct Fields {
    QWidget* on;
    QGridLayout* grid;
    int cell = 0;
    explicit Fields(QWidget* w) : on(w), grid(new QGridLayout(w)) {}
    template <class W>
    W* Add(const char* caption, W* w) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), on), (cell / 2) * 2, cell % 2);
        grid->addWidget(w, (cell / 2) * 2 + 1, cell % 2);
        ++cell;
        return w;
    }
    // A control across both columns, on a row of its own.
    template <class W>
    W* AddWide(const char* caption, W* w) {
        cell += cell % 2;
        grid->addWidget(new QLabel(QString::fromUtf8(caption), on), (cell / 2) * 2, 0, 1, 2);
        grid->addWidget(w, (cell / 2) * 2 + 1, 0, 1, 2);
        cell += 2;
        return w;
    }
    ui::DBEdit* Edit(const char* caption, ui::DataSource* src, const char* field, bool enabled = true) {
        auto* e = new ui::DBEdit(src, field, on);
        e->setObjectName(QString("DBEdit") + field);
        e->setEnabled(enabled);
        return Add(caption, e);
    }
    QHBoxLayout* Row() {
        auto* row = new QHBoxLayout();
        grid->addLayout(row, 1000 + cell++, 0, 1, 2);
        return row;
    }
};

ui::DBRadioGroup* Coded(const char* caption, std::vector<std::string> items, std::vector<std::string> values,
                        ui::DataSource* src, const char* field, QWidget* parent, const char* name) {
    auto* g = new ui::DBRadioGroup(QString::fromUtf8(caption), items, values, parent);
    g->setObjectName(name);
    g->setSource(src);
    g->setDataField(field);
    return g;
}

ui::DBLookupComboBox* Lookup(ui::DataSource* src, const char* field, ui::DataSource* list, const char* key,
                             const char* shown, QWidget* parent, const char* name) {
    auto* l = new ui::DBLookupComboBox(parent);
    l->setObjectName(name);
    l->setSource(src);
    l->setDataField(field);
    l->setListSource(list);
    l->setKeyField(key);
    l->setListField(shown);
    return l;
}

ui::DBComboBox* Combo(ui::DataSource* src, const char* field, const std::vector<std::string>& items, QWidget* parent,
                      const char* name) {
    auto* c = new ui::DBComboBox(src, field, items, parent);
    c->setObjectName(name);
    return c;
}

// Inactive rows stay in the cache for the save but leave the list.
void HideInactive(ui::DBGrid* grid, const db::Dataset& q) {
    if (!grid || !q.Active()) return;
    const db::Field* active = q.FindField("ATIVO");
    if (!active) return;
    for (int row = 0; row < q.RecordCount(); ++row)
        grid->setRowHidden(row, Trim(q.ValueAt(row, *active).AsString()) == "N");
}

}  // namespace

TFormNOTA::TFormNOTA(app::TDM& dm, TDM_DFE& dfe, int seriesId, QWidget* parent)
    : ui::Form(parent),
      dm_(dm),
      dfe_(dfe),
      engine_(std::make_unique<NotaEngine>(dm, dfe, seriesId)),
      actions_(std::make_unique<NotaActions>(*engine_, dfe)),
      QRYPRAZO(dm.CONEXAO, dm.Trans, "QRYPRAZO", "FormNOTA"),
      QRYCIDADE1(dm.CONEXAO, dm.Trans, "QRYCIDADE1", "FormNOTA"),
      QRYCIDADE2(dm.CONEXAO, dm.Trans, "QRYCIDADE2", "FormNOTA"),
      QRYCIDADE3(dm.CONEXAO, dm.Trans, "QRYCIDADE3", "FormNOTA"),
      DTSNOTA(&engine_->QRYNOTA),
      DTSNOTA_ITEM(&engine_->QRYNOTA_ITEM),
      DTSNOTA_DESTINATARIO(&engine_->QRYNOTA_DESTINATARIO),
      DTSNOTA_REFERENCIA(&engine_->QRYNOTA_REFERENCIA),
      DTSNOTA_PAGAMENTO(&engine_->QRYNOTA_PAGAMENTO),
      DTSNOTA_PARCELA(&engine_->QRYNOTA_PARCELA),
      DTSNOTA_TRANSPORTADOR(&engine_->QRYNOTA_TRANSPORTADOR),
      DTSNOTA_TRANSPVOLUME(&engine_->QRYNOTA_TRANSPVOLUME),
      DTSNOTA_RETIRADA(&engine_->QRYNOTA_RETIRADA),
      DTSNOTA_ENTREGA(&engine_->QRYNOTA_ENTREGA),
      DTSCFOP(&engine_->QRYCFOP),
      DTSPRAZO(&QRYPRAZO),
      DTSFORMAGTO(&engine_->QRYFORMAGTO),
      DTSVENDEDOR(&engine_->QRYVENDEDOR),
      DTSCIDADE1(&QRYCIDADE1),
      DTSCIDADE2(&QRYCIDADE2),
      DTSCIDADE3(&QRYCIDADE3),
      DTSTIPOPESSOA(&dm.MEMTIPOPESSOA) {
    setObjectName("FormNOTA");
    engine_->View = this;
    engine_->RecipientEditor = this;
    actions_->Editors = this;
    InputQueryFn = &registry::QtInputQuery;
    for (db::Query* q : {&QRYCIDADE1, &QRYCIDADE2, &QRYCIDADE3})
        q->AddFields(app::tables::CIDADE, {"ID", "ID_PAIS", "NOME", "UF"});
    QRYPRAZO.SQL.Add("SELECT ID, PRAZO, PERC_JURO, ID_FORMAPAGAMENTO, MANUAL, ID_BANCO FROM PRAZO_PARCELAMENTO");
    QRYPRAZO.SQL.Add("WHERE ATIVO = 'S' ORDER BY PRAZO");
    QRYPRAZO.Open();
    for (db::Query* q : {&QRYCIDADE1, &QRYCIDADE2, &QRYCIDADE3}) LoadCities(*q, 0, "", nullptr, nullptr);
    const db::Query& company = dm.QRYUSUARIO;
    if (company.Active() && !company.IsEmpty()) regime_ = company.FieldByName("REGIME_TRIBUTARIO").AsInteger();

    auto* layout = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    header->setObjectName("PanelCabecalho");
    layout->addWidget(header);
    BuildHeader(header);
    PageControlNOTA = new QTabWidget(this);
    PageControlNOTA->setObjectName("PageControlNOTA");
    // every tab whole: the window grows to its tabs rather than scroll them
    PageControlNOTA->setUsesScrollButtons(false);
    layout->addWidget(PageControlNOTA, 1);
    BuildItemsPage();
    BuildSituationPage();
    BuildTotalsPage();
    BuildPaymentPage();
    BuildReferencePage();
    BuildTransportPage();
    BuildPlacesPage();
    layout->addWidget(new QLabel(QString::fromUtf8("Informações Complementares"), this));
    DBMemo1 = new ui::DBMemo(&DTSNOTA, "OBS_COMPLEMENTAR", this);
    DBMemo1->setObjectName("DBMemo1");
    DBMemo1->setMaximumHeight(80);
    DBMemo1->installEventFilter(this);
    layout->addWidget(DBMemo1);
    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    NewButton("BTNCONSULTA", "Consultar Notas Fiscais", this, [this] { BTNCONSULTAClick(); });
    NewButton("BTNINCLUSAO", "F1 - Incluir Nota Fiscal", this, [this] { BTNINCLUSAOClick(); });
    NewButton("BTNALTERACAO", "Alterar", this, [this] { BTNALTERACAOClick(); });
    NewButton("BTNEXCLUSAO", "Excluir", this, [this] { BTNEXCLUSAOClick(); });
    NewButton("BTNCANCELAR", "Cancelar", this, [this] { BTNCANCELARClick(); });
    NewButton("BTNGRAVAR", "Gravar", this, [this] { BTNGRAVARClick(); });
    NewButton("BTNAJUDA", "Ajuda", this, [this] { BTNAJUDAClick(); });
    NewButton("BTNSAIR", "Sair", this, [this] { Close(); });
    for (const char* name : {"BTNCONSULTA", "BTNINCLUSAO", "BTNALTERACAO", "BTNEXCLUSAO", "BTNCANCELAR", "BTNGRAVAR",
                             "BTNAJUDA", "BTNSAIR"})
        buttons->addWidget(Button(name));

    for (ui::DataSource* s : {&DTSNOTA, &DTSNOTA_ITEM, &DTSNOTA_DESTINATARIO, &DTSNOTA_REFERENCIA, &DTSNOTA_PAGAMENTO,
                              &DTSNOTA_PARCELA, &DTSNOTA_TRANSPORTADOR, &DTSNOTA_TRANSPVOLUME, &DTSNOTA_RETIRADA,
                              &DTSNOTA_ENTREGA}) {
        s->OnStateChange = [this](ui::DataSource&) { UpdateButtons(); };
        s->OnDataChange = [this](ui::DataSource&, db::Field* f) {
            if (!f) RowsChanged();
        };
    }
    // another note: the city lists of its carrier and places
    DTSNOTA.OnDataChange = [this](ui::DataSource&, db::Field* f) {
        if (f) return;
        RowsChanged();
        auto city = [](const db::Query& q) { return q.Active() && !q.IsEmpty() ? q.FieldByName("ID_CIDADE").AsInteger() : 0; };
        auto uf = [](const db::Query& q) { return q.Active() && !q.IsEmpty() ? Text(q, "UF_CIDADE") : std::string(); };
        LoadCarrierCities(city(engine_->QRYNOTA_TRANSPORTADOR), uf(engine_->QRYNOTA_TRANSPORTADOR));
        LoadPickupCities(city(engine_->QRYNOTA_RETIRADA), uf(engine_->QRYNOTA_RETIRADA));
        LoadDeliveryCities(city(engine_->QRYNOTA_ENTREGA), uf(engine_->QRYNOTA_ENTREGA));
    };
    UpdateButtons();
}

TFormNOTA::~TFormNOTA() = default;

std::unique_ptr<TFormNOTA> TFormNOTA::CreateForSeries(int seriesId) {
    if (!app::DM || !DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    return std::make_unique<TFormNOTA>(*app::DM, *DM_DFE, seriesId);
}

QPushButton* TFormNOTA::Button(const std::string& name) const { return FindControl<QPushButton>(name); }

QPushButton* TFormNOTA::NewButton(const char* name, const char* caption, QWidget* parent, std::function<void()> click) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    ConnectClick(b, std::move(click));
    return b;
}

// Each page scrolls when the screen is shorter than it: the buttons below stay in view.
QWidget* TFormNOTA::Page(const char* name, const char* caption) {
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* box = new ui::ScrollBox(w, PageControlNOTA);
    box->setObjectName(QString("ScrollBox") + name);
    PageControlNOTA->addTab(box, QString::fromUtf8(caption));
    return w;
}

// ------------------------------------------------------------------ layout

void TFormNOTA::BuildHeader(QWidget* parent) {
    Fields f(parent);
    f.Edit("Número Nota Fiscal", &DTSNOTA, "NUMERO", false);
    f.Edit("Série", &DTSNOTA, "SERIE", false);
    f.Edit("Modelo", &DTSNOTA, "MODELO", false);
    f.Edit("Entrada/Saída", &DTSNOTA, "ES", false);
    f.Add("Data Emissão", new ui::DBDateEdit(&DTSNOTA, "DATA_EMISSAO", parent))->setObjectName("DBDateEditDATA_EMISSAO");
    f.Edit("Hora", &DTSNOTA, "HORA_EMISSAO");
    auto* recipient = new QWidget(parent);
    auto* row = new QHBoxLayout(recipient);
    row->setContentsMargins(0, 0, 0, 0);
    EditDESTINATARIO = new QLineEdit(recipient);
    EditDESTINATARIO->setObjectName("EditDESTINATARIO");
    EditDESTINATARIO->setReadOnly(true);
    row->addWidget(EditDESTINATARIO, 1);
    row->addWidget(NewButton("BTNBUSCADESTINATARIO", "...", recipient, [this] { BTNBUSCADESTINATARIOClick(); }));
    row->addWidget(NewButton("BTNALTERADEST", "Incluir/Alterar Dest.", recipient, [this] { BTNALTERADESTClick(); }));
    // a company's name is long: the box takes the width of the window
    f.AddWide("Destinatário", recipient);
    auto* cfop = new QWidget(parent);
    auto* cfopRow = new QHBoxLayout(cfop);
    cfopRow->setContentsMargins(0, 0, 0, 0);
    DBEditCFOP1 = new ui::DBEdit(&DTSNOTA, "CFOP1", cfop);
    DBEditCFOP1->setObjectName("DBEditCFOP1");
    DBEditCFOP1->OnExit = [this] {
        if (engine_->QRYNOTA.IsEditing() && !Trim(Text(engine_->QRYNOTA, "CFOP1")).empty())
            engine_->ApplyOperationNature(Text(engine_->QRYNOTA, "CFOP1"));
    };
    DBLookupComboBoxCFOP =
        Lookup(&DTSNOTA, "CFOP1", &DTSCFOP, "CFOP", "DESCRICAO", cfop, "DBLookupComboBoxCFOP");
    DBLookupComboBoxCFOP->OnSelect = [this] {
        const db::Value key = DBLookupComboBoxCFOP->KeyValue();
        if (engine_->QRYNOTA.IsEditing() && !key.IsNull()) engine_->ApplyOperationNature(key.AsString());
    };
    cfopRow->addWidget(DBEditCFOP1);
    cfopRow->addWidget(DBLookupComboBoxCFOP, 1);
    cfopRow->addWidget(NewButton("BTNTABELACFOP", "...", cfop, [this] { BTNTABELACFOPClick(); }));
    f.Add("CFOP 1", cfop);
    f.Edit("CFOP 2 (ST)", &DTSNOTA, "CFOP2");
    f.Edit("Natureza da Operação", &DTSNOTA, "NATUREZA_OPERACAO");
    f.Edit("Valor Total Nota Fiscal R$", &DTSNOTA, "VALOR_TOTAL_NOTA", false);
}

void TFormNOTA::BuildItemsPage() {
    QWidget* page = Page("TabSheetITENS", "Itens / Produtos");
    auto* layout = new QVBoxLayout(page);
    DBGridITENS = new ui::DBGrid(&DTSNOTA_ITEM, page);
    DBGridITENS->setObjectName("DBGridITENS");
    DBGridITENS->AddColumn("NUM_ITEM", "Item", 40);
    DBGridITENS->AddColumn("CODIGO_PRODUTO", "Código", 100);
    DBGridITENS->AddColumn("NOME_PRODUTO", "Descrição", 300);
    DBGridITENS->AddColumn("QUANTIDADE_COM", "Quantidade", 80);
    DBGridITENS->AddColumn(regime_ == 1 ? "ICMSSN_TRIBUTACAO" : "ICMS_TRIBUTACAO", regime_ == 1 ? "CSOSN" : "CST", 60);
    DBGridITENS->AddColumn("VALOR_COM_UNITARIO", "Valor Unitário", 90);
    DBGridITENS->AddColumn("VALOR_COM_TOTAL", "Valor Total", 90);
    DBGridITENS->OnDblClick = [this] {
        if (Button("BTNALTERACAOITEM")->isEnabled()) Button("BTNALTERACAOITEM")->click();
    };
    layout->addWidget(DBGridITENS, 1);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    row->addWidget(NewButton("BTNINCLUSAOITEM", "F4 - Incluir Item", page, [this] {
        ClearFocusedControl();
        actions_->AddItem();
    }));
    row->addWidget(NewButton("BTNALTERACAOITEM", "Alterar Item", page, [this] {
        ClearFocusedControl();
        actions_->AlterItem();
    }));
    row->addWidget(NewButton("BTNEXCLUSAOITEM", "Excluir Item", page, [this] {
        ClearFocusedControl();
        actions_->DeleteItem();
    }));
    row->addWidget(NewButton("BTNCONSULTAITEM", "Consultar Item", page, [this] {
        ClearFocusedControl();
        actions_->ViewItem();
    }));
    row->addWidget(new ui::DBText(&DTSNOTA_ITEM, "NOME_PRODUTO", page), 1);
    auto* total = new ui::DBEdit(&DTSNOTA, "TOTAL_VALOR_ITENS", page);
    total->setObjectName("DBEditTOTAL_VALOR_ITENS");
    total->setEnabled(false);
    row->addWidget(total);
}

void TFormNOTA::BuildSituationPage() {
    QWidget* page = Page("TabSheetEMISSAO", "Emissão / Situação");
    Fields f(page);
    // the authority's answer first: the page opens on it, the note's codes below
    f.Edit("Chave de Acesso", &DTSNOTA, "NFE_CHAVE", false);
    f.Edit("Protocolo de Autorização", &DTSNOTA, "NFE_PROTOCOLO", false);
    // the authority's status code with the note's state in words; a note not sent has no code but a state
    auto* situation = f.Add("Situação", new QLineEdit(page));
    situation->setObjectName("EditSITUACAO");
    situation->setReadOnly(true);
    situation->setEnabled(false);
    // the note's state in words, and how to send a note not sent
    f.Add("", new QLabel(page))->setObjectName("LabelSITUACAO");
    f.Edit("", &DTSNOTA, "NFE_XMOTIVO", false);
    f.Edit("", &DTSNOTA, "NFE_PROTDATAHORA", false);
    f.Edit("Motivo Cancelamento", &DTSNOTA, "OBS_CANCELAMENTO", false);
    f.Add("", Coded(" Finalidade ", {"Normal", "Complementar", "Ajuste", "Devolução"}, {"1", "2", "3", "4"}, &DTSNOTA,
                    "CODIGO_FINALIDADE", page, "DBRadioGroupFINALIDADE"));
    f.Add("", Coded("Presença do comprador",
                    {"Não se aplica", "Operação presencial;", "Operação não presencial, pela Internet;",
                     "Operação não presencial, Teleatendimento;", "NFC-e em operação com entrega a domicílio;",
                     "Operação não presencial, outros."},
                    {"0", "1", "2", "3", "4", "9"}, &DTSNOTA, "CODIGO_PRESENCA", page, "DBRadioGroupPRESENCA"));
    f.Add("", Coded("Consumidor Final", {"Operação Normal", "Consumidor Final"}, {"0", "1"}, &DTSNOTA,
                    "CODIGO_CONSFINAL", page, "DBRadioGroupCONSFINAL"));
    f.Add("", Coded(" Destino ", {"Operação interna", "Operação interestadual", "Operação com exterior"},
                    {"1", "2", "3"}, &DTSNOTA, "CODIGO_DESTINO", page, "DBRadioGroupDESTINO"));
    f.Row()->addWidget(
        NewButton("BTNCONSULTAPORTALNFE1", "Consultar NF-e no Portal", page, [this] { BTNCONSULTAPORTALNFE1Click(); }));
}

void TFormNOTA::BuildTotalsPage() {
    QWidget* page = Page("TabSheetTOTAIS", "Totais da Nota Fiscal");
    Fields f(page);
    const std::pair<const char*, const char*> totals[] = {
        {"Base ICMS R$", "TOTAL_ICMS_VALOR_BASE"},       {"Valor ICMS R$", "TOTAL_ICMS_VALOR"},
        {"ICMS Desonerado R$", "TOTAL_ICMS_VALOR_DESON"}, {"FCP R$", "TOTAL_FCP_VALOR"},
        {"Base ICMS ST R$", "TOTAL_ICMSST_VALOR_BASE"},   {"Valor ICMS ST R$", "TOTAL_ICMSST_VALOR"},
        {"FCP ST R$", "TOTAL_FCPST_VALOR"},               {"FCP ST Retido Anteriormente R$", "TOTAL_FCPSTRET_VALOR"},
        {"PIS R$", "TOTAL_PIS_VALOR"},                    {"COFINS R$", "TOTAL_COFINS_VALOR"},
        {"Tributos Aproximados R$", "TOTAL_TRIBUTOS_VALOR"}, {"Produtos R$", "TOTAL_VALOR_ITENS"},
        {"Frete R$", "TOTAL_VALOR_FRETE"},                {"Outras Despesas R$", "TOTAL_VALOR_OUTRO"},
        {"Seguro R$", "TOTAL_VALOR_SEGURO"},              {"Desconto R$", "TOTAL_VALOR_DESCONTO"},
    };
    for (auto [caption, field] : totals) f.Edit(caption, &DTSNOTA, field, false);
    f.Add("", new QLabel("(Conforme Lei 12.741/2012 \"De olho no imposto\")", page));
    LabelACRESCIMO = f.Add("Acréscimos R$", new QLabel(page));
    LabelACRESCIMO->setObjectName("LabelACRESCIMO");
    QHBoxLayout* row = f.Row();
    row->addWidget(NewButton("BTNDESCONTOPERC", "Desconto (%)", page, [this] {
        ClearFocusedControl();
        actions_->ApplyPercentDiscount();
    }));
    // a discount by value is not offered
    QPushButton* byValue = NewButton("BTNDESCONTOVALOR", "Desconto (R$)", page, [] {});
    byValue->setEnabled(false);
    row->addWidget(byValue);
}

void TFormNOTA::BuildPaymentPage() {
    QWidget* page = Page("TabSheetCOBRPAGTO", "Cobrança / Pagamento");
    auto* layout = new QVBoxLayout(page);
    DBGridPAGTO = new ui::DBGrid(&DTSNOTA_PAGAMENTO, page);
    DBGridPAGTO->setObjectName("DBGridPAGTO");
    DBGridPAGTO->AddColumn("CALC_TIPO", "Tipo", 200);
    DBGridPAGTO->AddColumn("VALOR_PAGAMENTO", "Valor Pago R$", 100);
    DBGridPAGTO->AddColumn("VALOR_TROCO", "Troco R$", 80);
    layout->addWidget(DBGridPAGTO, 1);
    auto* form = new QWidget(page);
    Fields f(form);
    auto* paymentForm = new QWidget(form);
    auto* paymentRow = new QHBoxLayout(paymentForm);
    paymentRow->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBoxFORMAPAGTO = Lookup(&DTSNOTA_PAGAMENTO, "ID_FORMA_PAGAMENTO", &DTSFORMAGTO, "ID", "NOME",
                                        paymentForm, "DBLookupComboBoxFORMAPAGTO");
    paymentRow->addWidget(DBLookupComboBoxFORMAPAGTO, 1);
    paymentRow->addWidget(
        NewButton("BTNTABELAFORMAPAGTO", "...", paymentForm, [this] { BTNTABELAFORMAPAGTOClick(); }));
    f.Add("Forma de Pagamento", paymentForm);
    DBLookupComboBoxFORMAPAGTO->OnSelect = [this] {
        db::Query& p = engine_->QRYNOTA_PAGAMENTO;
        if (p.IsEditing() && engine_->QRYFORMAGTO.Active() && !engine_->QRYFORMAGTO.IsEmpty())
            Set(p, "CODIGO_TIPO", Text(engine_->QRYFORMAGTO, "CODIGO_NFE"));
    };
    f.Edit("Valor Pago R$", &DTSNOTA_PAGAMENTO, "VALOR_PAGAMENTO")->setObjectName("DBEditVALOR_PAGAMENTO");
    layout->addWidget(form);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    row->addWidget(NewButton("BTNINCLUSAOPAGTO", "Incluir Pagamento", page, [this] { actions_->AddPayment(); }));
    row->addWidget(NewButton("BTNALTERACAOPAGTO", "Alterar Pagamento", page, [this] { actions_->AlterPayment(); }));
    row->addWidget(NewButton("BTNEXCLUSAOPAGTO", "Excluir Pagamento", page, [this] {
        ClearFocusedControl();
        actions_->DeletePayment();
    }));
    row->addWidget(NewButton("BTNCANCELARPAGTO", "Cancelar", page, [this] {
        ClearFocusedControl();
        actions_->CancelPayment();
    }));
    row->addWidget(NewButton("BTNGRAVARPAGTO", "Gravar", page, [this] {
        ClearFocusedControl();
        actions_->SavePayment();
        UpdateButtons();
    }));

    auto* terms = new QHBoxLayout();
    layout->addLayout(terms);
    RadioGroupVISTAPRAZO = new ui::RadioGroup(" Cobrança ", {"A Vista", "A Prazo"}, page);
    RadioGroupVISTAPRAZO->setObjectName("RadioGroupVISTAPRAZO");
    RadioGroupVISTAPRAZO->setItemIndex(0);
    RadioGroupVISTAPRAZO->OnClick = [this] {
        const bool term = RadioGroupVISTAPRAZO->ItemIndex() == 1;
        if (term != engine_->TermSale) ui::Guarded([&] { actions_->ChooseTermSale(term); });
        UpdateButtons();
    };
    terms->addWidget(RadioGroupVISTAPRAZO);
    terms->addWidget(new QLabel("Prazo de Parcelamento", page));
    DBLookupComboBoxPRAZO = Lookup(&DTSNOTA, "ID_PRAZO", &DTSPRAZO, "ID", "PRAZO", page, "DBLookupComboBoxPRAZO");
    terms->addWidget(DBLookupComboBoxPRAZO, 1);
    // a term is registered where it is chosen, as the forms of payment
    terms->addWidget(NewButton("BTNTABELAPRAZO", "...", page, [this] {
        registry::OpenRegistration<registry::TFormPrazoParcelamento>(&QRYPRAZO);
    }));
    terms->addWidget(NewButton("BTNLIMPAPRAZO", "Limpar", page, [this] { actions_->ClearTerm(); }));
    terms->addWidget(NewButton("BTNGERAPARCELAS", "Gerar Parcelas", page, [this] {
        ClearFocusedControl();
        actions_->GenerateInstalments();
        UpdateButtons();
    }));
    DBEditVALORENTRADA = new ui::DBEdit(&DTSNOTA, "VALOR_ENTRADA", page);
    DBEditVALORENTRADA->setObjectName("DBEditVALORENTRADA");
    DBEditVALORENTRADA->setToolTip("Valor Entrada R$ - DESATIVADO");
    terms->addWidget(DBEditVALORENTRADA);

    DBGridPARCELA = new ui::DBGrid(&DTSNOTA_PARCELA, page);
    DBGridPARCELA->setObjectName("DBGridPARCELA");
    DBGridPARCELA->AddColumn("DATA_VENCIMENTO", "Vencimento", 100);
    DBGridPARCELA->AddColumn("VALOR_PARCELA", "Valor da Parcela R$", 120);
    layout->addWidget(DBGridPARCELA, 1);
    auto* instalments = new QHBoxLayout();
    layout->addLayout(instalments);
    instalments->addWidget(NewButton("BTNINCLUSAOPARCELA", "Incluir Parcela", page, [this] { actions_->AddInstalment(); }));
    instalments->addWidget(
        NewButton("BTNALTERACAOPARCELA", "Alterar Parcela", page, [this] { actions_->AlterInstalment(); }));
    instalments->addWidget(NewButton("BTNEXCLUSAOPARCELA", "Excluir Parcela", page, [this] {
        ClearFocusedControl();
        actions_->DeleteInstalment();
    }));
    instalments->addStretch();
}

void TFormNOTA::BuildReferencePage() {
    QWidget* page = Page("TabSheetREFERENCIADO", "Documento Referenciado");
    auto* layout = new QVBoxLayout(page);
    DBGridNFREF = new ui::DBGrid(&DTSNOTA_REFERENCIA, page);
    DBGridNFREF->setObjectName("DBGridNFREF");
    DBGridNFREF->AddColumn("REFNFE_CHAVE", "Chave de Acesso NF-e", 320);
    DBGridNFREF->AddColumn("REFNFP_NUMERO", "Número", 80);
    layout->addWidget(DBGridNFREF, 1);
    LabelREFERENCIA = new QLabel(page);
    LabelREFERENCIA->setObjectName("LabelREFERENCIA");
    layout->addWidget(LabelREFERENCIA);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    row->addWidget(NewButton("BTNINCLUSAONFREF", "Incluir Documento", page, [this] {
        PageControlTIPONFREF->setCurrentIndex(0);
        actions_->AddReference();
    }));
    row->addWidget(NewButton("BTNALTERACAONFREF", "Alterar Documento", page, [this] { actions_->AlterReference(); }));
    row->addWidget(NewButton("BTNEXCLUSAONFREF", "Excluir Documento", page, [this] { actions_->DeleteReference(); }));
    row->addWidget(NewButton("BTNCANCELARNFREF", "Cancelar", page, [this] { actions_->CancelReference(); }));
    row->addWidget(NewButton("BTNGRAVARNFREF", "Gravar", page, [this] {
        ClearFocusedControl();
        actions_->SaveReference();
    }));
    PageControlTIPONFREF = new QTabWidget(page);
    PageControlTIPONFREF->setObjectName("PageControlTIPONFREF");
    layout->addWidget(PageControlTIPONFREF);
    auto* nfe = new QWidget(PageControlTIPONFREF);
    Fields key(nfe);
    key.Edit("Chave de Acesso NF-e", &DTSNOTA_REFERENCIA, "REFNFE_CHAVE");
    key.Add("", NewButton("BTNCONSULTAPORTALNFE2", "Consultar NF-e no Portal", nfe,
                          [this] { BTNCONSULTAPORTALNFE2Click(); }));
    PageControlTIPONFREF->addTab(nfe, QString::fromUtf8("Referenciar Nota Fiscal eletrônica (NF-e)"));
    auto* producer = new QWidget(PageControlTIPONFREF);
    Fields p(producer);
    p.Add("Data Emissão", new ui::DBDateEdit(&DTSNOTA_REFERENCIA, "REFNFP_DATA_EMISSAO", producer));
    p.Edit("Série", &DTSNOTA_REFERENCIA, "REFNFP_SERIE");
    p.Edit("Número Nota Fiscal", &DTSNOTA_REFERENCIA, "REFNFP_NUMERO");
    p.Edit("Número do CNPJ / CPF", &DTSNOTA_REFERENCIA, "REFNFP_CNPJCPF");
    p.Edit("Inscrição Estadual", &DTSNOTA_REFERENCIA, "REFNFP_IE");
    p.Add("UF", Combo(&DTSNOTA_REFERENCIA, "REFNFP_CODIGO_UF", States(), producer, "DBComboBoxREFNFP_UF"));
    PageControlTIPONFREF->addTab(producer, "Referenciar Nota Fiscal de PRODUTOR RURAL");
}

void TFormNOTA::BuildTransportPage() {
    QWidget* page = Page("TabSheetTRANSPORTE", "Frete / Transporte");
    auto* layout = new QVBoxLayout(page);
    std::vector<std::string> freight(std::begin(kFreightCaptions), std::end(kFreightCaptions));
    layout->addWidget(Coded("Modalidade de Frete", freight, {"0", "1", "2", "3", "4", "9"}, &DTSNOTA, "CODIGO_FRETE",
                            page, "DBRadioGroupFRETE"));
    auto* general = new QWidget(page);
    Fields g(general);
    g.Add("Data Entrada/Saída", new ui::DBDateEdit(&DTSNOTA, "DATA_ENTSAI", general));
    g.Edit("Hora", &DTSNOTA, "HORA_ENTSAI");
    g.Add("Vendedor / Representante",
          Lookup(&DTSNOTA, "ID_VENDEDOR", &DTSVENDEDOR, "ID", "NOME", general, "DBLookupComboBoxVENDEDOR"));
    g.Add("", NewButton("BTNLIMPAVENDEDOR", "Limpar", general, [this] { actions_->ClearSeller(); }));
    layout->addWidget(general);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName("PageControlTRANSPORTE");
    layout->addWidget(tabs, 1);

    auto* carrier = new QWidget(tabs);
    Fields c(carrier);
    c.Add("Tipo do Cadastro", Lookup(&DTSNOTA_TRANSPORTADOR, "TIPO", &DTSTIPOPESSOA, "ID", "NOME", carrier,
                                     "DBLookupComboBoxTIPOTRANSP"));
    c.Edit("Número do CNPJ / CPF", &DTSNOTA_TRANSPORTADOR, "DOCUMENTO");
    c.Edit("Nome Completo", &DTSNOTA_TRANSPORTADOR, "NOME");
    c.Edit("Inscrição Estadual", &DTSNOTA_TRANSPORTADOR, "IE");
    DBComboBoxUF = c.Add("UF", Combo(&DTSNOTA_TRANSPORTADOR, "UF_CIDADE", registry::kStatesAndAbroad, carrier,
                                     "DBComboBoxUF"));
    DBComboBoxUF->OnChange = [this] {
        if (!engine_->QRYNOTA_TRANSPORTADOR.IsEditing()) return;
        const std::string uf = DBComboBoxUF->currentText().toStdString();
        LoadCarrierCities(0, uf);
        actions_->CarrierStateChanged(uf);
    };
    DBLookupComboBoxCIDADE = c.Add("Cidade", Lookup(&DTSNOTA_TRANSPORTADOR, "ID_CIDADE", &DTSCIDADE1, "ID", "NOME",
                                                    carrier, "DBLookupComboBoxCIDADE"));
    DBEditEX_NOME_CIDADE = c.Edit("Cidade (exterior)", &DTSNOTA_TRANSPORTADOR, "EX_NOME_CIDADE");
    c.Edit("Endereço", &DTSNOTA_TRANSPORTADOR, "ENDERECO");
    c.Edit("Veículo - Placas", &DTSNOTA_TRANSPORTADOR, "VEICULO_PLACA");
    c.Add("UF Veículo", Combo(&DTSNOTA_TRANSPORTADOR, "VEICULO_UF", States(), carrier, "DBComboBoxVEICULO_UF"));
    c.Edit("RNTC", &DTSNOTA_TRANSPORTADOR, "VEICULO_RNTC");
    QHBoxLayout* cb = c.Row();
    cb->addWidget(NewButton("BTNBUSCATRANSPORTADOR", "Buscar Pessoa", carrier, [this] {
        actions_->CarrierFromPerson();
        const db::Query& c = engine_->QRYNOTA_TRANSPORTADOR;
        if (!c.IsEmpty()) LoadCarrierCities(c.FieldByName("ID_CIDADE").AsInteger(), Text(c, "UF_CIDADE"));
    }));
    cb->addWidget(NewButton("BTNALTERACAOTRANSPORTADOR", "Incluir / Alterar", carrier, [this] { actions_->AlterCarrier(); }));
    cb->addWidget(NewButton("BTNEXCLUSAOTRANSPORTADOR", "Excluir", carrier, [this] {
        ClearFocusedControl();
        actions_->DeleteCarrier();
    }));
    cb->addWidget(NewButton("BTNCANCELARTRANSPORTADOR", "Cancelar", carrier, [this] { actions_->CancelCarrier(); }));
    cb->addWidget(NewButton("BTNGRAVARTRANSPORTADOR", "Gravar", carrier, [this] {
        ClearFocusedControl();
        actions_->SaveCarrier();
    }));
    tabs->addTab(carrier, "Transportador");

    auto* volumes = new QWidget(tabs);
    auto* vl = new QVBoxLayout(volumes);
    DBGridVOLUME = new ui::DBGrid(&DTSNOTA_TRANSPVOLUME, volumes);
    DBGridVOLUME->setObjectName("DBGridVOLUME");
    vl->addWidget(DBGridVOLUME, 1);
    auto* vf = new QWidget(volumes);
    Fields v(vf);
    v.Edit("Quantidade", &DTSNOTA_TRANSPVOLUME, "QUANTIDADE");
    v.Edit("Espécie", &DTSNOTA_TRANSPVOLUME, "ESPECIE");
    v.Edit("Marca", &DTSNOTA_TRANSPVOLUME, "MARCA");
    v.Edit("Numeração", &DTSNOTA_TRANSPVOLUME, "NUMERACAO");
    v.Edit("Peso Líquido (KG)", &DTSNOTA_TRANSPVOLUME, "PESO_LIQUIDO_KG");
    v.Edit("Peso Bruto (KG)", &DTSNOTA_TRANSPVOLUME, "PESO_BRUTO_KG");
    vl->addWidget(vf);
    auto* vb = new QHBoxLayout();
    vl->addLayout(vb);
    vb->addWidget(NewButton("BTNINCLUSAOVOLUME", "Incluir Volume", volumes, [this] { actions_->AddVolume(); }));
    vb->addWidget(NewButton("BTNALTERACAOVOLUME", "Alterar Volume", volumes, [this] { actions_->AlterVolume(); }));
    vb->addWidget(NewButton("BTNEXCLUSAOVOLUME", "Excluir Volume", volumes, [this] {
        ClearFocusedControl();
        actions_->DeleteVolume();
    }));
    vb->addWidget(NewButton("BTNGRAVARVOLUME", "Gravar", volumes, [this] {
        ClearFocusedControl();
        actions_->SaveVolume();
        UpdateButtons();
    }));
    vb->addWidget(NewButton("BTNCANCELARVOLUME", "Cancelar", volumes, [this] { actions_->CancelVolume(); }));
    tabs->addTab(volumes, "Volumes transportados");
}

void TFormNOTA::BuildPlacesPage() {
    QWidget* page = Page("TabSheetRETIRAENTREGA", "Retirada / Entrega");
    auto* layout = new QVBoxLayout(page);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName("PageControlRETIRAENTREGA");
    layout->addWidget(tabs);
    for (bool pickup : {true, false}) {
        ui::DataSource* src = pickup ? &DTSNOTA_RETIRADA : &DTSNOTA_ENTREGA;
        const std::string suffix = pickup ? "RETIRADA" : "ENTREGA";
        auto* w = new QWidget(tabs);
        Fields f(w);
        f.Add("Tipo do Cadastro",
              Lookup(src, "TIPO", &DTSTIPOPESSOA, "ID", "NOME", w, ("DBLookupComboBoxTIPO" + suffix).c_str()));
        f.Edit("Número do CNPJ / CPF", src, "DOCUMENTO");
        f.Edit("Nome Completo", src, "NOME");
        f.Edit("Inscrição Estadual", src, "IE");
        auto* uf = f.Add("UF", Combo(src, "UF_CIDADE", registry::kStatesAndAbroad, w, ("DBComboBoxUF" + suffix).c_str()));
        auto* city = f.Add("Cidade", Lookup(src, "ID_CIDADE", pickup ? &DTSCIDADE2 : &DTSCIDADE3, "ID", "NOME", w,
                                            ("DBLookupComboBoxCIDADE" + suffix).c_str()));
        ui::DBEdit* abroad = f.Edit("Cidade (exterior)", src, "EX_NOME_CIDADE");
        abroad->setObjectName(QString::fromStdString("DBEditEX_NOME_CIDADE" + suffix));
        f.Edit("Endereço", src, "ENDERECO");
        f.Edit("Número", src, "ENDER_NUMERO");
        auto* cep = f.Edit("CEP", src, "CEP");
        f.Edit("Complemento", src, "ENDER_COMPLEMENTO");
        f.Edit("Bairro", src, "ENDER_BAIRRO");
        f.Edit("E-mail", src, "EMAIL");
        f.Edit("Telefone", src, "TELEFONE");
        auto* country = f.Edit("Código País", src, "ID_PAIS");
        for (ui::DBEdit* digits : {cep, country}) digits->OnKeyPress = ui::AsciiKeyFilter(&Funcoes::FilterDigitKey);
        uf->OnChange = [this, pickup, uf] {
            if (!(pickup ? engine_->QRYNOTA_RETIRADA : engine_->QRYNOTA_ENTREGA).IsEditing()) return;
            const std::string state = uf->currentText().toStdString();
            if (pickup) LoadPickupCities(0, state);
            else LoadDeliveryCities(0, state);
            actions_->PlaceStateChanged(pickup, state);
        };
        city->OnSelect = [this, pickup, city] {
            const db::Value id = city->KeyValue();
            if (!id.IsNull()) actions_->PlaceCityChosen(pickup, int(id.AsInt64()));
        };
        if (pickup) {
            DBComboBoxUFRETIRADA = uf;
            DBLookupComboBoxCIDADERETIRADA = city;
            DBEditEX_NOME_CIDADERETIRADA = abroad;
        } else {
            DBComboBoxUFENTREGA = uf;
            DBLookupComboBoxCIDADEENTREGA = city;
            DBEditEX_NOME_CIDADEENTREGA = abroad;
        }
        QHBoxLayout* b = f.Row();
        b->addWidget(NewButton(("BTNBUSCAPESSOA" + suffix).c_str(), "Buscar Pessoa", w,
                               [this, pickup] { actions_->PlaceFromPerson(pickup); }));
        b->addWidget(NewButton(("BTNALTERACAO" + suffix).c_str(), "Incluir / Alterar", w,
                               [this, pickup] { actions_->AlterPlace(pickup); }));
        b->addWidget(NewButton(("BTNEXCLUSAO" + suffix).c_str(), "Excluir", w, [this, pickup] {
            ClearFocusedControl();
            actions_->DeletePlace(pickup);
        }));
        b->addWidget(NewButton(("BTNCANCELAR" + suffix).c_str(), "Cancelar", w,
                               [this, pickup] { actions_->CancelPlace(pickup); }));
        b->addWidget(NewButton(("BTNGRAVAR" + suffix).c_str(), "Gravar", w, [this, pickup] {
            ClearFocusedControl();
            actions_->SavePlace(pickup);
        }));
        tabs->addTab(w, pickup ? " Local de RETIRADA " : " Local de ENTREGA ");
    }
}

// ------------------------------------------------------------------ state

void TFormNOTA::UpdateButtons() {
    const ControlStates s = actions_->UpdateButtons();
    for (const auto& [name, on] : s.enabled)
        if (QWidget* w = FindControl(name)) w->setEnabled(on);
    for (const auto& [name, on] : s.visible)
        if (QWidget* w = FindControl(name)) w->setVisible(on);
    if (RadioGroupVISTAPRAZO) RadioGroupVISTAPRAZO->setItemIndex(engine_->TermSale ? 1 : 0);
    if (auto* situation = findChild<QLabel*>("LabelSITUACAO")) {
        const db::Query& n = engine_->QRYNOTA;
        const bool saved = n.Active() && !n.IsEmpty() && n.State() == db::DatasetState::Browse && engine_->NoteId() > 0;
        const std::string state = saved ? SituationText(n) : std::string();
        situation->setText(QString::fromStdString(
            state == "Não enviada" ? state + ": clique em Alterar e depois em Gravar para enviá-la." : state));
        if (auto* box = findChild<QLineEdit*>("EditSITUACAO")) {
            const std::string code = saved ? Trim(n.FieldByName("NFE_CSTAT").AsString()) : std::string();
            box->setText(QString::fromStdString(code.empty() || code == "0" ? state
                                                : state.empty()               ? code
                                                                              : code + " - " + state));
        }
    }
}

void TFormNOTA::RowsChanged() {
    HideInactive(DBGridITENS, engine_->QRYNOTA_ITEM);
    HideInactive(DBGridPAGTO, engine_->QRYNOTA_PAGAMENTO);
    HideInactive(DBGridPARCELA, engine_->QRYNOTA_PARCELA);
    HideInactive(DBGridNFREF, engine_->QRYNOTA_REFERENCIA);
    HideInactive(DBGridVOLUME, engine_->QRYNOTA_TRANSPVOLUME);
    if (LabelACRESCIMO && engine_->QRYNOTA.Active() && !engine_->QRYNOTA.IsEmpty())
        LabelACRESCIMO->setText(QString::fromStdString(FormatFloat("0,.00", NotaActions::Additions(engine_->QRYNOTA))));
    if (LabelREFERENCIA) {
        const db::Query& r = engine_->QRYNOTA_REFERENCIA;
        std::string text;
        if (r.Active() && !r.IsEmpty()) {
            const ReferenceParts p = NotaActions::ReferenceOf(r);
            if (!p.yearMonth.empty())
                text = "AAMM " + p.yearMonth + "  CNPJ/CPF " + p.document + "  Modelo " + IntToStr(p.model) +
                       "  Série " + IntToStr(p.series) + "  Número " + IntToStr(p.number);
        }
        LabelREFERENCIA->setText(QString::fromStdString(text));
    }
    ShowRecipientSummary();
}

void TFormNOTA::FormShow() {
    setCaption("Nota Fiscal Eletrônica - Modelo " + IntToStr(engine_->SeriesModel) + " - Série " +
               IntToStr(engine_->SeriesNumber));
    PageControlNOTA->setCurrentIndex(0);
    PageControlTIPONFREF->setCurrentIndex(0);
    DBEditVALORENTRADA->hide();
    RadioGroupVISTAPRAZO->setEnabled(engine_->AcceptsInstalments && engine_->QRYNOTA.IsEditing());
    if (!engine_->AcceptsInstalments) DBEditVALORENTRADA->setEnabled(false);
    RowsChanged();
    UpdateButtons();
}

void TFormNOTA::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F1) {
        key = 0;
        if (Button("BTNINCLUSAO")->isEnabled()) Button("BTNINCLUSAO")->click();
        return;
    }
    if (key == Qt::Key_F4) {
        key = 0;
        if (engine_->QRYNOTA.IsEditing()) Button("BTNINCLUSAOITEM")->click();
        return;
    }
    // Esc closes a note that is not being edited, as the other forms.
    if (key == Qt::Key_Escape && !engine_->QRYNOTA.IsEditing()) {
        key = 0;
        Close();
        return;
    }
    ui::Form::FormKeyDown(key, modifiers);
}

bool TFormNOTA::CanClose() { return !engine_->QRYNOTA.IsEditing(); }

bool TFormNOTA::eventFilter(QObject* watched, QEvent* event) {
    // Enter makes new lines in the additional information
    if (watched == DBMemo1 && event->type() == QEvent::FocusIn) EnterAsTab = false;
    if (watched == DBMemo1 && event->type() == QEvent::FocusOut) EnterAsTab = true;
    return ui::Form::eventFilter(watched, event);
}

// ------------------------------------------------------------------ handlers

void TFormNOTA::BTNINCLUSAOClick() {
    ClearFocusedControl();
    actions_->NewNote();
    RowsChanged();
    SelectRecipient();
}

void TFormNOTA::SelectRecipient() {
    if (!engine_->QRYNOTA.IsEditing()) return;
    const int person = PickPerson();
    if (person > 0) {
        engine_->CopyRecipient(person);
    } else if (engine_->SeriesModel == 65) {
        return;
    }
    const db::Query& d = engine_->QRYNOTA_DESTINATARIO;
    engine_->SetRecipientDocument(d.IsEmpty() ? std::string() : Text(d, "DOCUMENTO"),
                                  d.IsEmpty() ? std::string() : Text(d, "IE_INDICADOR"));
    engine_->SetDestinationCode();
    ShowRecipientSummary();
}

void TFormNOTA::BTNBUSCADESTINATARIOClick() { SelectRecipient(); }

void TFormNOTA::BTNALTERADESTClick() {
    ClearFocusedControl();
    const db::Query& d = engine_->QRYNOTA_DESTINATARIO;
    engine_->SetRecipientDocument(d.IsEmpty() ? std::string() : Text(d, "DOCUMENTO"),
                                  d.IsEmpty() ? std::string() : Text(d, "IE_INDICADOR"));
    ShowRecipientSummary();
}

void TFormNOTA::BTNALTERACAOClick() {
    ClearFocusedControl();
    actions_->AlterNote();
    UpdateButtons();
}

void TFormNOTA::BTNEXCLUSAOClick() {
    ClearFocusedControl();
    actions_->DeleteNote();
    UpdateButtons();
}

void TFormNOTA::BTNCANCELARClick() {
    ClearFocusedControl();
    actions_->CancelNote();
    UpdateButtons();
}

void TFormNOTA::BTNGRAVARClick() {
    ClearFocusedControl();
    actions_->SaveNote();
    UpdateButtons();
}

void TFormNOTA::BTNCONSULTAClick() {
    TFormSelecionaNota search(engine_->SeriesId, this);
    if (search.ShowModal() != ui::ModalResult::Ok) return;
    actions_->Reload(search.QRY.FieldByName("ID").AsInteger());
    UpdateButtons();
}

void TFormNOTA::BTNCONSULTAPORTALNFE1Click() {
    const std::string key = engine_->QRYNOTA.IsEmpty() ? std::string() : Trim(Text(engine_->QRYNOTA, "NFE_CHAVE"));
    if (key.empty()) throw std::runtime_error("A Chave de Acesso não foi gerada !");
    ui::BrowserPort->OpenUrl(dfe_.GetPortalConsultUrl(key));
}

void TFormNOTA::BTNCONSULTAPORTALNFE2Click() {
    const db::Query& r = engine_->QRYNOTA_REFERENCIA;
    const std::string key = r.IsEmpty() ? std::string() : Trim(Text(r, "REFNFE_CHAVE"));
    if (key.empty()) throw std::runtime_error("Selecione um documento com Chave de Acesso !");
    ui::BrowserPort->OpenUrl(dfe_.GetPortalConsultUrl(key));
}

void TFormNOTA::BTNAJUDAClick() {
    const std::string page = app::Installation::Load(dm_.BasePath).HelpPage;
    if (page.empty()) throw std::runtime_error("Endereço da página de ajuda não configurado.");
    ui::BrowserPort->OpenUrl(page + "emitirnfe");
}

void TFormNOTA::BTNTABELACFOPClick() {
    {
        registry::TFormCFOP form;
        form.ShowModal();
    }
    engine_->QRYCFOP.Close();
    engine_->QRYCFOP.Open();
}

// The forms of payment are registered where they are chosen, so that a first
// note does not wait for another window.
void TFormNOTA::BTNTABELAFORMAPAGTOClick() {
    registry::OpenRegistration<registry::TFormFormaPagamento>(&engine_->QRYFORMAGTO);
}

void TFormNOTA::LoadCities(db::Query& q, int cityId, const std::string& uf, QWidget* cityLookup, QWidget* abroadText) {
    const bool abroad = Trim(uf) == "EX";
    if (cityLookup) cityLookup->setVisible(!abroad);
    if (abroadText) abroadText->setVisible(abroad);
    NotaActions::OpenCities(q, cityId, uf);
}

void TFormNOTA::LoadCarrierCities(int cityId, const std::string& uf) {
    LoadCities(QRYCIDADE1, cityId, uf, DBLookupComboBoxCIDADE, DBEditEX_NOME_CIDADE);
}

void TFormNOTA::LoadPickupCities(int cityId, const std::string& uf) {
    LoadCities(QRYCIDADE2, cityId, uf, DBLookupComboBoxCIDADERETIRADA, DBEditEX_NOME_CIDADERETIRADA);
}

void TFormNOTA::LoadDeliveryCities(int cityId, const std::string& uf) {
    LoadCities(QRYCIDADE3, cityId, uf, DBLookupComboBoxCIDADEENTREGA, DBEditEX_NOME_CIDADEENTREGA);
}

// ------------------------------------------------------------------ the engine's view and editors

void TFormNOTA::ShowPage(const std::string& caption) {
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).toStdString() == caption) {
                // the pages that hold it come forward too
                for (QTabWidget* outer : findChildren<QTabWidget*>())
                    if (outer != tabs && outer->isAncestorOf(tabs)) outer->setCurrentIndex(ui::PageIndex(*outer, tabs));
                tabs->setCurrentIndex(i);
                return;
            }
}

void TFormNOTA::FocusField(const db::Dataset& dataset, const std::string& column) {
    for (auto* link : findChildren<QWidget*>()) {
        auto* field = dynamic_cast<ui::FieldDataLink*>(link);
        if (field && field->DataSet() == &dataset && SameText(field->DataField(), column) && link->isEnabled()) {
            link->setFocus();
            return;
        }
    }
}

void TFormNOTA::ShowRecipientSummary() {
    if (!EditDESTINATARIO) return;
    const db::Query& d = engine_->QRYNOTA_DESTINATARIO;
    EditDESTINATARIO->setText(d.Active() && !d.IsEmpty() ? QString::fromStdString(Text(d, "NOME")) : QString());
    // a name longer than the box shows from its start
    EditDESTINATARIO->setCursorPosition(0);
}

bool TFormNOTA::EditItem() {
    TFormNOTAItem item(*engine_, this);
    return item.ShowModal() == ui::ModalResult::Ok;
}

bool TFormNOTA::EditInstalment() {
    TFormNotaParcela instalment(*engine_, this);
    return instalment.ShowModal() == ui::ModalResult::Ok;
}

int TFormNOTA::PickPerson() {
    // no one registered but the shop itself: the registration comes first
    app::TDM& dm = engine_->Dm();
    if (registry::NothingToPick(dm.CONEXAO, dm.Trans,
                                {"SELECT COUNT(*) FROM PESSOA P WHERE P.ATIVO = 'S'",
                                 "AND NOT EXISTS (SELECT 1 FROM USUARIO U WHERE U.ID_PESSOA = P.ID)"}))
        registry::OpenRegistration<registry::TFormPESSOA>();
    registry::TFormSelecionaPessoa search(this);
    if (search.ShowModal() != ui::ModalResult::Ok || search.QRY.IsEmpty()) return 0;
    return search.QRY.FieldByName("ID").AsInteger();
}

bool TFormNOTA::InputQuery(const std::string& title, const std::string& prompt, std::string& value) {
    return InputQueryFn(title, prompt, value);
}

bool TFormNOTA::EditRecipient(NotaEngine& engine, bool indicatorEnabled) {
    TFormNOTADestinatario editor(engine, indicatorEnabled, this);
    return editor.ShowModal() == ui::ModalResult::Ok;
}

}  // namespace qk::invoicing
