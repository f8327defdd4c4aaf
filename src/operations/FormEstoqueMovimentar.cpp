/*
 * Brings the items of a supplier's invoice into stock, or shows one existing movement. Entry owns
 * the movement and batch queries and does the stock work; the form shows them through data
 * sources, asks the user for input and passes the answers on. After construction, call
 * ImportNFeIntoStock or ShowSingleMovement to load the data. For an invoice, page one lists the
 * items with the batches of the current one, page two links and converts that item, and
 * BTNCONFIRMARClick hands the result to Entry. The buttons act on the current record of
 * QRYESTOQUE_MOVIMENTO.
 */
#include "operations/FormEstoqueMovimentar.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Funcoes.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "operations/FiscalLinks.h"
#include "operations/FormParts.h"
#include "operations/OperationsCommon.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormEstoqueItem.h"
#include "registry/StockBalance.h"
#include "registry/FormInputData.h"
#include "registry/FormInputDecimal.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/ItemFromNFe.h"
#include "registry/Tables.h"
#include "registry/TaxHints.h"

namespace qk::operations {

namespace {

// The quantity's share of an amount; nothing to share without a quantity.
qk::Money PerUnit(double amount, double quantity) {
    // The test is made on the quantity as Money, so one that rounds to zero there also gives an
    // empty amount instead of a huge quotient. An amount of 30 over a quantity of 12 gives 2.50.
    if (qk::Money::FromDouble(quantity).IsZero()) return {};
    return qk::Money::FromDouble(amount / quantity);
}

}  // namespace

// The data sources are given the addresses of Entry's queries and of QRYUNIDADE, so those must
// live as long as the sources do.
TFormEstoqueMovimentar::TFormEstoqueMovimentar()
    : Entry(registry::Dm()),
      DTSESTOQUE_MOVIMENTO(&Entry.QRYESTOQUE_MOVIMENTO),
      DTSMOVRASTRO(&Entry.QRYMOVRASTRO),
      QRYUNIDADE(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYUNIDADE", "FormEstoqueMovimentar"),
      DTSUNIDADE(&QRYUNIDADE) {
    setObjectName("FormEstoqueMovimentar");
    setCaption("Movimentar Estoque");
    // Entry calls this with a year, a month and an item; the balance form is made for that one
    // call and not shown.
    Entry.RecalculateBalance = [](int year, int month, int item) {
        registry::TFormEstoqueSaldo balance;
        balance.RecalculateItemBalance(year, month, item);
    };
    // The fields named here and the columns of the SELECT below must be kept the same.
    QRYUNIDADE.AddFields(registry::tables::UNIDADE_MEDIDA, {"ID", "SIGLA", "NOME"});
    Reopen(QRYUNIDADE, {"SELECT ID, SIGLA, NOME", "FROM UNIDADE_MEDIDA", "ORDER BY SIGLA"});

    auto* root = new QVBoxLayout(this);
    auto* banner = new QLabel("Movimentar Estoque a partir de Nota Fiscal emitida por Terceiro / Fornecedor", this);
    banner->setObjectName("Panel1");
    root->addWidget(banner);
    LabelFORNECEDOR = new QLabel(this);
    LabelFORNECEDOR->setObjectName("LabelFORNECEDOR");
    root->addWidget(LabelFORNECEDOR);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    auto* list = new QWidget;
    auto* ll = new QVBoxLayout(list);
    DBGridITENS = new ui::DBGrid(&DTSESTOQUE_MOVIMENTO, list);
    DBGridITENS->setObjectName("DBGridITENS");
    // The list is read-only; values are edited on the second page, which is bound to the same data
    // source.
    DBGridITENS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first entry spells out its type so that the bare braces after it can convert to it; the
    // loop below for labels and fields does the same with a pair.
    for (auto [field, title, width] :
         {std::tuple{"NUM_ITEM", "Nº Item", 50}, {"CODIGO_PRODUTO", "Código", 80}, {"CODIGO_BARRAS", "EAN", 100},
          {"NOME_PRODUTO", "Descrição Produto", 220}, {"QUANTIDADE", "Quantidade", 80}, {"UNIDADE_COM", "Unidade", 55},
          {"VALOR_UNITARIO", "Valor Unitário", 90}, {"VALOR_TOTAL", "Valor Total", 90}, {"NCM", "NCM", 70},
          {"CFOP", "CFOP", 45}, {"CALC_TRIBUTACAO", "Tributação", 70}, {"ICMS_VALOR", "ICMS R$", 70},
          {"PIS_VALOR", "PIS R$", 60}, {"COFINS_VALOR", "COFINS R$", 70}})
        DBGridITENS->AddColumn(field, title, width);
    // rows still without a stock item stand out
    DBGridITENS->RowTextColor = [this](int row) {
        // ValueAt reads the row being painted, which need not be the current record. QColor() is
        // Qt's invalid colour, so a linked row asks for no colour of its own.
        const db::Dataset& d = Entry.QRYESTOQUE_MOVIMENTO;
        return d.ValueAt(row, d.FieldByName("ID_ITEM")).AsInt64() == 0 ? QColor(Qt::red) : QColor();
    };
    DBGridITENS->OnDblClick = [this] {
        if (!Entry.QRYESTOQUE_MOVIMENTO.IsEmpty()) PageControl1->setCurrentIndex(1);
    };
    ll->addWidget(DBGridITENS, 2);
    DBGridLOTE = new ui::DBGrid(&DTSMOVRASTRO, list);
    DBGridLOTE->setObjectName("DBGridLOTE");
    DBGridLOTE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLOTE->AddColumn("NUMERO_LOTE", "Número Lote", 140);
    DBGridLOTE->AddColumn("QUANTIDADE_LOTE", "Quantidade", 90);
    DBGridLOTE->AddColumn("DATA_PRODUCAO", "Data Produção", 100);
    DBGridLOTE->AddColumn("DATA_VALIDADE", "Data Validade", 100);
    DBGridLOTE->AddColumn("CODIGO_AGREGACAO", "Código Agregação", 140);
    // Links the batch grid to the item list: QRYMOVRASTRO may hold batches of several items, and
    // only those of the current one are shown. With the current item's ID at 7, a batch with
    // ID_MOVIMENTO 7 is shown and one with 8 is hidden. With filterBatches_ off each batch is
    // shown.
    DBGridLOTE->RowShown = [this](int row) {
        const db::Dataset& items = Entry.QRYESTOQUE_MOVIMENTO;
        const db::Dataset& batches = Entry.QRYMOVRASTRO;
        if (!filterBatches_) return true;
        // The Active test matters after BTNCANCELARClick has closed the item query, when there is
        // no current record to compare with.
        if (!items.Active() || items.IsEmpty()) return false;
        return batches.ValueAt(row, batches.FieldByName("ID_MOVIMENTO")).AsInt64() ==
               items.FieldByName("ID").AsInteger();
    };
    DTSESTOQUE_MOVIMENTO.OnDataChange = [this](ui::DataSource&, db::Field* field) {
        // The shown batches depend only on the current item's ID, so a change to another named
        // field, such as the quantity, needs no new filtering. A change that names no field does.
        if (!field || field->FieldName == "ID") FilterBatches();
    };
    ll->addWidget(DBGridLOTE, 1);
    PageControl1->addTab(list, "1 - ITENS da Nota Fiscal");

    auto* row = new QWidget;
    auto* rl = new QFormLayout(row);
    for (auto [label, field] : {std::pair{"Item da Nota", "NOME_PRODUTO"}, {"Unidade da Nota", "UNIDADE_COM"},
                                {"Item do Estoque", "CALC_ITEM_NOME"}, {"Código", "CALC_ITEM_CODIGO"},
                                {"Fator de Conversão", "FATOR_MULTIPLICA"}}) {
        auto* t = new ui::DBText(&DTSESTOQUE_MOVIMENTO, field, row);
        t->setObjectName(QString("DBText") + field);
        rl->addRow(QString::fromUtf8(label), t);
    }
    rl->addRow("Unidade", NewLookup(row, &DTSESTOQUE_MOVIMENTO, "ID_UNIDADE", &DTSUNIDADE, "SIGLA"));
    for (auto [label, field] : {std::pair{"Quantidade", "QUANTIDADE"}, {"Valor Unitário R$", "VALOR_UNITARIO"},
                                {"Valor Total R$", "VALOR_TOTAL"}}) {
        auto* e = new ui::DBEdit(&DTSESTOQUE_MOVIMENTO, field, row);
        e->setObjectName(QString("DBEdit") + field);
        rl->addRow(QString::fromUtf8(label), e);
    }
    BTNBUSCAESTOQUEITEM1 = NewButton(nullptr, "BTNBUSCAESTOQUEITEM1", "Associar Item do Estoque");
    BTNINCLUIRESTOQUEITEM1 = NewButton(nullptr, "BTNINCLUIRESTOQUEITEM1", "Incluir Item do Estoque");
    BTNALTERARESTOQUEITEM1 = NewButton(nullptr, "BTNALTERARESTOQUEITEM1", "Alterar Cadastro do Item");
    BTNCONVERTEQTDE = NewButton(nullptr, "BTNCONVERTEQTDE", "Converter");
    rl->addRow(InRow(row, {new QWidget, BTNBUSCAESTOQUEITEM1, BTNINCLUIRESTOQUEITEM1, BTNALTERARESTOQUEITEM1,
                           BTNCONVERTEQTDE}));
    // the note's tax codes of the row, each with its code list
    const struct {
        const char* label;
        const char* field;
        const char* button;
        // A function and not a text, so the code list is fetched when the button is clicked and
        // not while the form is being built.
        std::string (*hint)();
    } taxes[] = {
        {"Origem", "ORIGEM", "BTNDICAORIGEM", &registry::OriginCodesHint},
        {"CST ICMS", "ICMS_TRIBUTACAO", "BTNDICAICMSTRIBUTACAO", &registry::IcmsCstHint},
        {"CSOSN", "ICMSSN_TRIBUTACAO", "BTNDICACSOSN", &registry::CsosnHint},
        {"Modalidade BC ICMS", "ICMS_MODBC", "BTNDICAICMSMODBC", &registry::BaseModeHint},
        {"Modalidade BC ICMS ST", "ICMSST_MODBC", "BTNDICAICMSSTMODBC", &registry::BaseModeHint},
        {"CST PIS", "PIS_TRIBUTACAO", "BTNDICAPISTRIBUTACAO", &registry::PisCofinsCstHint},
        {"CST COFINS", "COFINS_TRIBUTACAO", "BTNDICACOFINSTRIBUTACAO", &registry::PisCofinsCstHint},
    };
    // Adds one line with the field's value and a question-mark button. The click handler outlives
    // this constructor, so it must not refer to the constructor's local variables.
    auto hinted = [&](const char* label, const char* field, const char* name, std::function<void()> click) {
        auto* t = new ui::DBText(&DTSESTOQUE_MOVIMENTO, field, row);
        t->setObjectName(QString("DBText") + field);
        QPushButton* b = NewButton(nullptr, name, "?");
        ConnectClick(b, std::move(click));
        rl->addRow(QString::fromUtf8(label), InRow(row, {t, b}));
    };
    hinted("NCM", "NCM", "BTNDICANCM", [this] { BTNDICANCMClick(); });
    // Copies the function pointer into the handler, because the taxes table is gone by the time a
    // button is clicked.
    for (const auto& t : taxes) hinted(t.label, t.field, t.button, [hint = t.hint] { ui::ShowMessage(hint()); });
    PageControl1->addTab(row, "2 - Movimentar ITEM no Estoque");
    root->addWidget(PageControl1, 1);

    BTNALTERADATAMOVIMENTO = NewButton(nullptr, "BTNALTERADATAMOVIMENTO", "Ajustar Data Movimento");
    BTNPREVIEWNFE = NewButton(nullptr, "BTNPREVIEWNFE", "Visualizar DANF-e");
    BTNCONSULTAPORTALNFE = NewButton(nullptr, "BTNCONSULTAPORTALNFE", "Consultar NF-e no Portal");
    BTNCONFIRMAR = NewButton(nullptr, "BTNCONFIRMAR", "Confirmar");
    BTNCANCELAR = NewButton(nullptr, "BTNCANCELAR", "Cancelar");
    root->addWidget(InRow(this, {new QWidget, BTNALTERADATAMOVIMENTO, BTNPREVIEWNFE, BTNCONSULTAPORTALNFE,
                                 BTNCONFIRMAR, BTNCANCELAR}));
    ConnectClick(BTNBUSCAESTOQUEITEM1, [this] { BTNBUSCAESTOQUEITEM1Click(); });
    ConnectClick(BTNINCLUIRESTOQUEITEM1, [this] { BTNINCLUIRESTOQUEITEM1Click(); });
    ConnectClick(BTNALTERARESTOQUEITEM1, [this] { BTNALTERARESTOQUEITEM1Click(); });
    ConnectClick(BTNCONVERTEQTDE, [this] { BTNCONVERTEQTDEClick(); });
    ConnectClick(BTNALTERADATAMOVIMENTO, [this] { BTNALTERADATAMOVIMENTOClick(); });
    ConnectClick(BTNPREVIEWNFE, [this] { BTNPREVIEWNFEClick(); });
    ConnectClick(BTNCONSULTAPORTALNFE, [this] { BTNCONSULTAPORTALNFEClick(); });
    ConnectClick(BTNCONFIRMAR, [this] { BTNCONFIRMARClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });

    // The three questions to the user are replaceable callbacks, so the click methods don't depend
    // on these dialogs. Each returns false to mean no answer, with the arguments left as they
    // were. Pressing Ok on an empty item list also counts as no answer.
    PickItem = [this](int& item, int& unitId, std::string& unitCode) {
        registry::TFormSelecionaEstoqueItem picker(this);
        if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return false;
        item = int(picker.QRY.FieldByName("ID").AsInteger());
        unitId = int(picker.QRY.FieldByName("ID_UNIDADE").AsInteger());
        unitCode = picker.QRY.FieldByName("SIGLA_UNIDADE").AsString();
        return true;
    };
    // The factor passed in is the value the prompt starts with, and it is overwritten only on Ok.
    AskFactor = [](double& factor) {
        registry::TFormInputDecimal prompt("Informe o Fator de Conversão", 4, factor);
        if (prompt.ShowModal() != ui::ModalResult::Ok) return false;
        factor = prompt.GetValue();
        return true;
    };
    AskDate = [](qk::DateTime& date) {
        registry::TFormInputData prompt("Ajustar Data Movimento", date);
        if (prompt.ShowModal() != ui::ModalResult::Ok) return false;
        date = prompt.GetDate();
        return true;
    };
}

// Takes in only the first note of the list; an empty list is refused before anything changes. The
// list is kept by address for BTNPREVIEWNFEClick, so the caller must keep it alive as long as the
// form is in use.
void TFormEstoqueMovimentar::ImportNFeIntoStock(TNotasFiscais& notes, int supplierId) {
    if (notes.Count() == 0) throw std::runtime_error("Nenhuma Nota Fiscal Eletrônica foi carregada !");
    const TNFe& nfe = notes.GetItem(0).NFe;
    notes_ = &notes;
    // Set before the import, so that batches are matched to the current item from the first
    // refresh on.
    filterBatches_ = true;
    Entry.Import(nfe, supplierId);
    // Filters again once Import is done, whatever change events came up while it ran.
    FilterBatches();
    LabelFORNECEDOR->setText(QString::fromStdString(qk::UpperCase(
        Funcoes::DescribePerson(nfe.Emit.EnderEmit.UF, nfe.Emit.CNPJCPF, nfe.Emit.xNome))));
    PageControl1->setCurrentIndex(0);
}

// Shows a stored movement on the second page alone: with the tab bar hidden the user can't click
// back to the list, and the actions for linking, converting, dating and confirming are hidden or
// disabled. Nothing here brings them back, so use a new form for an import.
void TFormEstoqueMovimentar::ShowSingleMovement(int id) {
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentIndex(1);
    for (QPushButton* b : {BTNALTERADATAMOVIMENTO, BTNPREVIEWNFE, BTNINCLUIRESTOQUEITEM1, BTNBUSCAESTOQUEITEM1})
        b->hide();
    BTNCONVERTEQTDE->setEnabled(false);
    BTNCONFIRMAR->setEnabled(false);
    // Batches are no longer matched to the current item here, so the grid shows each one that
    // Entry has loaded.
    filterBatches_ = false;
    Entry.ShowSingleMovement(id);
    FilterBatches();
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    std::string supplier;
    // The supplier text stays empty when there is no movement, no ID_PESSOA or no matching row in
    // PESSOA, and setting the label then clears what it showed before.
    if (!q.IsEmpty() && !q.FieldByName("ID_PESSOA").IsNull()) {
        db::Query p(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYPESSOA", "FormEstoqueMovimentar");
        Reopen(p, {"SELECT ID,UF_CIDADE,DOCUMENTO,NOME", "FROM PESSOA ", "WHERE ID = :ID"},
               {{"ID", q.FieldByName("ID_PESSOA").GetValue()}});
        if (!p.IsEmpty())
            supplier = p.FieldByName("UF_CIDADE").AsString() + " " +
                       Funcoes::FormatDocument(p.FieldByName("DOCUMENTO").AsString()) + " " +
                       p.FieldByName("NOME").AsString();
    }
    LabelFORNECEDOR->setText(QString::fromStdString(supplier));
}

void TFormEstoqueMovimentar::BTNBUSCAESTOQUEITEM1Click() {
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    if (q.IsEmpty()) throw std::runtime_error("Nenhum Item encontrado!");
    int item = 0, unit = 0;
    std::string unitCode;
    // Leaving the picker without an item ends the click with the link unchanged.
    if (!PickItem(item, unit, unitCode)) return;
    const std::string noteUnit = q.FieldByName("UNIDADE_COM").AsString();
    // A different unit only warns; the link is made all the same once the message is closed. The
    // comparison is exact, so CX against UN gives the warning, and so does UN against un.
    if (noteUnit != unitCode)
        ui::ShowMessage("ATENÇÃO: foi detectada diferença na Unidade de Medida!\r\n\r\nUnidade do Item da Nota: " +
                        noteUnit + "\r\n" + "Unidade do Item do Estoque: " + unitCode + "\r\n\r\n" +
                        "Clique em OK para Continuar.");
    Entry.Associate(item, unit);
    // RowTextColor depends on ID_ITEM, so the grid is repainted for the colour to follow the new
    // link.
    DBGridITENS->viewport()->update();
}

void TFormEstoqueMovimentar::BTNINCLUIRESTOQUEITEM1Click() {
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    if (q.IsEmpty()) throw std::runtime_error("Nenhum Item encontrado!");
    // An item that is already linked can be given a new stock item, but only after the user
    // agrees; an unlinked one, with ID_ITEM 0, goes straight on.
    if (q.FieldByName("ID_ITEM").AsInteger() >= 1 &&
        !Funcoes::ConfirmContinue("Este Item da Nota Fiscal já está Associado a um Item do Estoque !"))
        return;
    auto s = [&](const char* f) { return q.FieldByName(f).AsString(); };
    auto m = [&](const char* f) { return AsMoney(q.FieldByName(f).AsFloat()); };
    const double quantity = q.FieldByName("QUANTIDADE").AsFloat();
    // Prefills the new stock item from the note's row. The code, the price and the ICMS reduction
    // go in empty. VALOR_UNITARIO is already a unit value, but the ST base and value belong to the
    // whole row and are shared out over the quantity: a base of 120 for 10 units becomes 12.
    registry::NFeItem source{.code = {},
                             .name = s("NOME_PRODUTO"),
                             .ean = s("CODIGO_BARRAS"),
                             .eanTrib = s("CODIGO_BARRAS_TRIB"),
                             .ncm = s("NCM"),
                             .cest = s("CEST"),
                             .anp = s("CODIGO_ANP"),
                             .benefit = s("CODIGO_BENEFFISCAL"),
                             .unit = s("UNIDADE_COM"),
                             .origin = s("ORIGEM"),
                             .cst = s("ICMS_TRIBUTACAO"),
                             .csosn = s("ICMSSN_TRIBUTACAO"),
                             .pisCst = s("PIS_TRIBUTACAO"),
                             .cofinsCst = s("COFINS_TRIBUTACAO"),
                             .cost = m("VALOR_UNITARIO"),
                             .price = {},
                             .icmsRate = m("ICMS_ALIQUOTA"),
                             .icmsReduction = {},
                             .stRetBase = PerUnit(q.FieldByName("ICMSST_VALOR_BASE").AsFloat(), quantity),
                             .stRetValue = PerUnit(q.FieldByName("ICMSST_VALOR").AsFloat(), quantity),
                             .pisRate = m("PIS_ALIQUOTA"),
                             .cofinsRate = m("COFINS_ALIQUOTA")};
    registry::TFormEstoqueItem form;
    form.FillFromNFeItem(source);
    if (form.ShowModal() != ui::ModalResult::Ok) return;
    // The ids come from the dialog's own query, so they must be read while form still exists.
    // After a cancelled dialog this is not reached, and the note's item keeps the link it had.
    Entry.Associate(int(form.QRY.FieldByName("ID").AsInteger()), int(form.QRY.FieldByName("ID_UNIDADE").AsInteger()));
}

void TFormEstoqueMovimentar::BTNALTERARESTOQUEITEM1Click() {
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    if (q.IsEmpty()) throw std::runtime_error("Nenhum Item encontrado!");
    if (q.FieldByName("ID_ITEM").AsInteger() == 0)
        throw std::runtime_error("Item da Nota não foi associado a um Item do Estoque!");
    registry::TFormEstoqueItem form;
    form.EditItem(int(q.FieldByName("ID_ITEM").AsInteger()));
    if (form.ShowModal() != ui::ModalResult::Ok) return;
    // Links the same item again, because its unit may have been changed in the dialog and the
    // movement needs the present ID_UNIDADE.
    Entry.Associate(int(q.FieldByName("ID_ITEM").AsInteger()), int(form.QRY.FieldByName("ID_UNIDADE").AsInteger()));
}

void TFormEstoqueMovimentar::BTNCONVERTEQTDEClick() {
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    if (q.IsEmpty()) return;
    // The prompt starts from the row's present factor.
    double factor = q.FieldByName("FATOR_MULTIPLICA").AsFloat();
    if (!AskFactor(factor)) return;
    // The row must be in edit mode while ApplyConversionFactor works on it, and Post then stores
    // the result. The question comes before Edit, so cancelling it leaves the row untouched.
    q.Edit();
    Entry.ApplyConversionFactor(factor);
    q.Post();
}

// The current record's date is the starting value of the question, and Entry is called only with
// an answer.
void TFormEstoqueMovimentar::BTNALTERADATAMOVIMENTOClick() {
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    if (q.IsEmpty()) return;
    qk::DateTime date = q.FieldByName("DATA_MOVIMENTO").AsDateTime();
    if (!AskDate(date)) return;
    Entry.AdjustDate(date);
}

// Makes the batch grid ask RowShown again for its rows; call it whenever filterBatches_ or the
// current item changes.
void TFormEstoqueMovimentar::FilterBatches() { DBGridLOTE->RefreshRows(); }

void TFormEstoqueMovimentar::BTNPREVIEWNFEClick() {
    // notes_ is null until ImportNFeIntoStock has run, and the click then does nothing.
    if (!notes_ || notes_->Count() == 0) return;
    FiscalLinksPort->PreviewDANFE(*notes_);
}

void TFormEstoqueMovimentar::BTNDICANCMClick() {
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    // With no record, or a record without an NCM, the text is empty and no message appears.
    const std::string ncm = q.IsEmpty() ? "" : q.FieldByName("NCM").AsString();
    if (!ncm.empty()) ui::ShowMessage(registry::Dm().DescribeNcmIbpt(ncm));
}

void TFormEstoqueMovimentar::BTNCONSULTAPORTALNFEClick() {
    db::Query& q = Entry.QRYESTOQUE_MOVIMENTO;
    const std::string key = q.IsEmpty() ? "" : q.FieldByName("NFE_CHAVE").AsString();
    // The address is built from the note's access key, so without one there is no page to open.
    if (key.empty()) return;
    ui::BrowserPort->OpenUrl(FiscalLinksPort->PortalConsultUrl(key));
}

void TFormEstoqueMovimentar::BTNCONFIRMARClick() {
    // Takes the focus off the edit in use before Entry.Confirm, so that a value still being typed
    // is not left behind in the control.
    ClearFocusedControl();
    Entry.Confirm();
    // Comes last: if Confirm throws, the modal result is not set and the form stays open for a
    // correction.
    SetModalResult(ui::ModalResult::Ok);
}

void TFormEstoqueMovimentar::BTNCANCELARClick() {
    // Answering no leaves both the form and the loaded movement as they are; only a yes closes the
    // query and ends the dialog.
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    Entry.QRYESTOQUE_MOVIMENTO.Close();
    SetModalResult(ui::ModalResult::Cancel);
}

}  // namespace qk::operations
