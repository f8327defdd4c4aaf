/*
 * Edits groups of stock items and acts on all the items of the current group at once. Opening or
 * scrolling QRY runs RefreshSummary, which counts the group's items by ICMS tax situation; the row
 * selected in that summary then decides which items the two update buttons change. Both buttons
 * check the selection, ask for a code, validate it and end in UpdateItems, which runs one UPDATE
 * in a transaction. The online button reads the group's items and posts them as numbered form
 * fields. QRYCONTA is shared between that posting and the item count calculated for the groups.
 */
#include "registry/InputPrompt.h"
#include "registry/FormEstoqueGrupo.h"

#include "registry/FormEstoqueItem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QLabel>
#include <QFormLayout>

#include <algorithm>
#include <stdexcept>

#include "dfe/runtime/pcnConversao.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "registry/FormHelpers.h"
#include "registry/OnlineOrder.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

using db::FieldType;

// Handed to the TFormBase constructor, so the fields exist before this form's own constructor body
// binds controls to them. CALC_QTDE_ITENS is no table column; QRY.OnCalcFields fills it.
void DeclareColumns(db::Dataset& q) {
    q.AddFields(tables::ESTOQUE_GRUPO,
                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "NOME", "PERC_LUCRO", "BLOQUEIO_SALDO",
                 "MOVIMENTA_PEDIDO", "MOVIMENTA_NOTA", "BCICMS_SOMAFRETE", "BCICMS_SOMAOUTROS", "BCICMS_SOMASEGURO",
                 "BCICMS_DESCONTO"});
    q.AddField("CALC_QTDE_ITENS", db::FieldType::Integer, 0, false, db::FieldKind::Calculated);
}

struct Default {
    const char* column;
    const char* value;
};
// Written into a new record by BTNINCLUSAOClick. The values must be the "S" and "N" that the radio
// groups store, or a switch would show no choice.
constexpr Default kNewGroup[] = {
    {"BLOQUEIO_SALDO", "N"},  {"MOVIMENTA_NOTA", "S"},    {"MOVIMENTA_PEDIDO", "N"},  {"BCICMS_DESCONTO", "N"},
    {"BCICMS_SOMAFRETE", "N"}, {"BCICMS_SOMAOUTROS", "N"}, {"BCICMS_SOMASEGURO", "N"},
};

struct YesNo {
    const char* column;
    const char* caption;
};
// Each entry becomes one radio group on the edit tab, in this order. The column name serves both
// as the data field and as the ending of the control's object name.
constexpr YesNo kSwitches[] = {
    {"BLOQUEIO_SALDO", " Bloquear Saídas quando Saldo Insuficiente ? "},
    {"MOVIMENTA_PEDIDO", " PEDIDO/Pré-venda: Movimentar Estoque ? "},
    {"MOVIMENTA_NOTA", " Notas Fiscais: Movimentar Estoque ? "},
    {"BCICMS_SOMAFRETE", " BC do ICMS na NF-e: SOMAR Valor FRETE do Item ? "},
    {"BCICMS_SOMAOUTROS", " BC do ICMS na NF-e: SOMAR Outras Despesas do Item ? "},
    {"BCICMS_DESCONTO", " BC do ICMS na NF-e: SUBTRAIR DESCONTO do Item ? "},
};

const char* const kInputTitle = "Atualizar Itens do Estoque";

}  // namespace

TFormEstoqueGrupo::TFormEstoqueGrupo()
    : TFormBase("FormEstoqueGrupo", "ESTOQUE_GRUPO", false, DeclareColumns),
      QRYITENS_ICMS_TRIBUTACAO(Dm().CONEXAO, Dm().Trans, "QRYITENS_ICMS_TRIBUTACAO", "FormEstoqueGrupo"),
      DTSITENS_ICMS_TRIBUTACAO(&QRYITENS_ICMS_TRIBUTACAO),
      QRYCONTA(Dm().CONEXAO, Dm().Trans, "QRYCONTA", "FormEstoqueGrupo") {
    // Held in a member so that the prompt can be replaced by a caller; the two update buttons go
    // through it and stop without a change when it returns false.
    InputQuery = &QtInputQuery;
    SetFormCaption("Estoque - Grupos");
    SetHelpTopic("estoquegrupo");
    SetHeaderImage(27);  // the stock's picture, as the item form shows
    QRYITENS_ICMS_TRIBUTACAO.AddFields(tables::ESTOQUE_ITEM, {"ICMS_TRIBUTACAO"});
    QRYITENS_ICMS_TRIBUTACAO.AddField("CONTA", FieldType::LargeInt);
    QRYITENS_ICMS_TRIBUTACAO.AddField("CALC_ICMS_TRIB_DESCRICAO", FieldType::String, 100, false,
                                      db::FieldKind::Calculated);
    QRYITENS_ICMS_TRIBUTACAO.OnCalcFields = [](db::Dataset& ds) {
        ds.FieldByName("CALC_ICMS_TRIB_DESCRICAO").SetAsString(
            std::string(codes::DescriptionOfCode(pcnConversao::CSTICMSDescricoes(),
                                                 ds.FieldByName("ICMS_TRIBUTACAO").AsString())));
    };
    // Runs one COUNT query for a calculated row, so long group lists cost as many queries. A
    // record with no ID yet, as during an insert, gets 0 without asking the database. The count
    // uses QRYCONTA, which Button1Click also walks through: QRY must not recalculate inside that
    // loop.
    QRY.OnCalcFields = [this](db::Dataset& ds) {
        db::Field& id = ds.FieldByName("ID");
        ds.FieldByName("CALC_QTDE_ITENS")
            .SetAsInteger(id.IsNull() ? 0
                                      : CountRows(QRYCONTA, {"SELECT COUNT(*) CONTA FROM ESTOQUE_ITEM", "WHERE ID_GRUPO = :ID"},
                                                  {{"ID", id.GetValue()}}));
    };
    // Both events are needed: AfterOpen covers a new search result, AfterScroll a move to another
    // group. Without them the summary would keep the items of the previous group, and the update
    // buttons act on the summary's selected row.
    QRY.AfterOpen = [this](db::Dataset&) { RefreshSummary(); };
    QRY.AfterScroll = [this](db::Dataset&) { RefreshSummary(); };

    EDTPESQUISA = AddSearchRow("Descrição", NewLineEdit("EDTPESQUISA", SearchPanel));
    DBGrid1->AddColumn("ID", "Código / ID", 80);
    DBGrid1->AddColumn("NOME", "Nome / Descrição do Grupo", 300);
    DBGrid1->AddColumn("MOVIMENTA_PEDIDO", "Pedido Mov Estoque", 110);
    DBGrid1->AddColumn("MOVIMENTA_NOTA", "Nota Mov Estoque", 110);
    DBGrid1->AddColumn("CALC_QTDE_ITENS", "Qtde Itens", 80);

    AddGeneratedIdBox();
    DBEditNOME = AddDBEdit("Descrição do Grupo", "NOME");
    TypeUpperCase(DBEditNOME);
    AddDBEdit("Percentual (%) Lucro Padrão", "PERC_LUCRO");
    AddEditRow("", NewActiveCheckBox(*this));
    for (auto& s : kSwitches) {
        auto* r = new ui::DBRadioGroup(s.caption, {"Não", "Sim"}, {"N", "S"}, TabSheetMANUTENCAO);
        r->setObjectName(QString::fromStdString(std::string("DBRadioGroup") + s.column));
        r->setSource(&DTS);
        r->setDataField(s.column);
        // The stored value stays visible, but this form does not let the user change it.
        if (std::string(s.column) == "BLOQUEIO_SALDO") r->setEnabled(false);
        AddEditRow("", r);
    }

    TabSheetTRIBUTACAO = new QWidget;
    TabSheetTRIBUTACAO->setObjectName("TabSheetTRIBUTACAO");
    PageControl1->addTab(TabSheetTRIBUTACAO, "Tributação x Benefício Fiscal");
    auto* layout = new QVBoxLayout(TabSheetTRIBUTACAO);
    auto* head = new QFormLayout;
    head->addRow("Código / ID", new ui::DBText(&DTS, "ID", TabSheetTRIBUTACAO));
    head->addRow("Descrição do Grupo", new ui::DBText(&DTS, "NOME", TabSheetTRIBUTACAO));
    layout->addLayout(head);
    layout->addWidget(new QLabel(
        "Selecione o Código de Tributação e clique no botão abaixo para atualizar o Código de Benefício Fiscal.",
        TabSheetTRIBUTACAO));
    DBGridTRIBUTACAO = new ui::DBGrid(&DTSITENS_ICMS_TRIBUTACAO, TabSheetTRIBUTACAO);
    DBGridTRIBUTACAO->setObjectName("DBGridTRIBUTACAO");
    DBGridTRIBUTACAO->AddColumn("ICMS_TRIBUTACAO", "Código Trib. ICMS", 110);
    DBGridTRIBUTACAO->AddColumn("CALC_ICMS_TRIB_DESCRICAO", "Descrição Tributação ICMS", 420);
    DBGridTRIBUTACAO->AddColumn("CONTA", "Qtde de Itens", 90);
    layout->addWidget(DBGridTRIBUTACAO, 1);
    BTNATUALIZARITENS_CBENEF = new QPushButton("Atualizar Código de Benefício Fiscal", TabSheetTRIBUTACAO);
    BTNATUALIZARITENS_CBENEF->setObjectName("BTNATUALIZARITENS_CBENEF");
    BTNATUALIZARITENS_CSOSN = new QPushButton("Atualizar CSOSN", TabSheetTRIBUTACAO);
    BTNATUALIZARITENS_CSOSN->setObjectName("BTNATUALIZARITENS_CSOSN");
    layout->addWidget(BTNATUALIZARITENS_CBENEF);
    layout->addWidget(BTNATUALIZARITENS_CSOSN);
    ConnectClick(BTNATUALIZARITENS_CBENEF, [this] { BTNATUALIZARITENS_CBENEFClick(); });
    ConnectClick(BTNATUALIZARITENS_CSOSN, [this] { BTNATUALIZARITENS_CSOSNClick(); });

    Button1 = new QPushButton("ONLINE", this);
    Button1->setObjectName("Button1");
    BTNSAIR->parentWidget()->layout()->addWidget(Button1);
    ConnectClick(Button1, [this] { Button1Click(); });

    // Opening comes last, so that the handlers assigned above fill the calculated count and the
    // first summary.
    QRY.Close();
    QRY.Open();
}

void TFormEstoqueGrupo::FormShow() {
    TFormBase::FormShow();
    ui::ButtonGlyphs().AssignTo(BTNATUALIZARITENS_CBENEF, 4);
    ui::ButtonGlyphs().AssignTo(BTNATUALIZARITENS_CSOSN, 4);
    auto& user = Dm().QRYUSUARIO;
    // The CSOSN button works for tax regime 1 alone. With no user record open, or an empty one, it
    // stays disabled.
    BTNATUALIZARITENS_CSOSN->setEnabled(user.Active() && !user.IsEmpty() &&
                                        user.FieldByName("REGIME_TRIBUTARIO").AsInteger() == 1);
}

void TFormEstoqueGrupo::UpdateButtons() {
    TFormBase::UpdateButtons();
    // The generated code concerns a record being inserted, so its label is hidden in the other
    // states. The null check covers a call made while the label does not exist.
    if (LabelCODIGO_GERADO) LabelCODIGO_GERADO->setVisible(QRY.State() == db::DatasetState::Insert);
}

void TFormEstoqueGrupo::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // "WHERE 0 = 0" is true for all rows and lets the filter below start with AND, whether or not
    // it is added. An empty search box therefore lists all groups, ordered by name.
    std::vector<std::string> lines = {"SELECT * FROM ESTOQUE_GRUPO", "WHERE 0 = 0"};
    Params params;
    const std::string text = EDTPESQUISA->text().toStdString();
    if (!text.empty()) {
        lines.push_back("AND " + TextMatch(params, "NOME", text, TextAt::Start, {"NOME"}));
    }
    lines.push_back("ORDER BY NOME");
    Reopen(QRY, lines, params);
}

void TFormEstoqueGrupo::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // The base call has to come first, since these writes need the new record it starts.
    for (auto& d : kNewGroup) QRY.FieldByName(d.column).SetAsString(d.value);
    QRY.FieldByName("PERC_LUCRO").SetAsFloat(0);
    DBEditNOME->setFocus(Qt::OtherFocusReason);
}

// Refuses by exception, with the name tested before its uniqueness, so that an empty name gets its
// own message. A missing profit percentage is no error: it is stored as 0, the same value a new
// group starts with.
void TFormEstoqueGrupo::ValidateRecord() {
    if (QRY.FieldByName("NOME").AsString().empty()) throw std::runtime_error("Informe o Nome!");
    CheckUnique("NOME", "Nome já cadastrado em outro registro !");
    if (QRY.FieldByName("PERC_LUCRO").IsNull()) QRY.FieldByName("PERC_LUCRO").SetAsFloat(0);
}

void TFormEstoqueGrupo::RefreshSummary() {
    // With no group the query is still opened, on item ID 0, which is expected to match nothing;
    // the grid then shows an empty list and SelectedSituation refuses. For a group with three
    // items of situation 00 and two of 60, the result is two rows with CONTA 3 and 2.
    const bool none = QRY.IsEmpty();
    Reopen(QRYITENS_ICMS_TRIBUTACAO,
           {"SELECT ICMS_TRIBUTACAO, COUNT(*) CONTA", "FROM ESTOQUE_ITEM",
            none ? "WHERE ID = 0" : "WHERE ID_GRUPO = :IDGRUPO", "GROUP BY ICMS_TRIBUTACAO", "ORDER BY ICMS_TRIBUTACAO"},
           none ? Params{} : Params{{"IDGRUPO", QRY.FieldByName("ID").GetValue()}});
}

// Called twice on each update: by the button before it prompts, so that the user does not type a
// code in vain, and by UpdateItems to obtain the value for its WHERE clause.
std::string TFormEstoqueGrupo::SelectedSituation() {
    if (QRY.IsEmpty()) throw std::runtime_error("Selecione um Grupo de Itens!");
    auto& s = QRYITENS_ICMS_TRIBUTACAO;
    if (!s.Active() || s.IsEmpty() || s.FieldByName("CONTA").AsLargeInt() <= 0)
        throw std::runtime_error("Selecione um Código de Tributação com Itens (Qtde > 0) !");
    return s.FieldByName("ICMS_TRIBUTACAO").AsString();
}

// The column name is joined into the SQL text, so callers must pass a fixed name and never typed
// text; the typed value travels as a parameter. The parameter is called CODIGO_BENEFFISCAL for
// that column and CSOSN for the other, and the same test must choose the name both in the SQL and
// in ParamByName.
void TFormEstoqueGrupo::UpdateItems(const std::string& column, const std::string& value, const std::string& done) {
    const std::string cst = SelectedSituation();
    db::Query& q = Dm().QRYVALIDA;
    {
        // The scope ends before the message box opens, so the transaction is not kept waiting for
        // the user. If ExecSQL throws, neither Commit nor the success message is reached. Neither
        // updated column is the one the summary groups by, so its rows and counts stay valid.
        db::TransactionScope work(Dm().Trans);
        q.Close();
        q.SQL.Clear();
        q.SQL.Add("UPDATE ESTOQUE_ITEM SET " + column + " = :" + (column == "CODIGO_BENEFFISCAL" ? column : "CSOSN"));
        q.SQL.Add(" WHERE ID_GRUPO = :IDGRUPO");
        q.SQL.Add(" AND  ICMS_TRIBUTACAO = :ICMSTRIB");
        q.ParamByName(column == "CODIGO_BENEFFISCAL" ? column : "CSOSN").SetAsString(value);
        q.ParamByName("IDGRUPO").SetValue(QRY.FieldByName("ID").GetValue());
        q.ParamByName("ICMSTRIB").SetAsString(cst);
        q.ExecSQL();
        work.Commit();
    }
    ui::ShowMessage(done);
}

void TFormEstoqueGrupo::BTNATUALIZARITENS_CBENEFClick() {
    SelectedSituation();
    std::string code;
    if (!InputQuery(kInputTitle, "Informe o Código de Benefício Fiscal:", code)) return;
    // The length is counted in characters, not bytes, so an accented letter counts once. Seven
    // characters are refused, eight to ten pass and eleven are refused.
    const int n = qk::Utf8Length(code);
    if (n < 8) throw std::runtime_error("Informe o Código de Benefício Fiscal com no mínimo 8 (OITO) caracteres!");
    if (n > 10) throw std::runtime_error("Informe o Código de Benefício Fiscal com no máximo 10 (DEZ) caracteres!");
    UpdateItems("CODIGO_BENEFFISCAL", code, "Atualização do Código de Benefício Fiscal Concluída com Sucesso!");
}

void TFormEstoqueGrupo::BTNATUALIZARITENS_CSOSNClick() {
    SelectedSituation();
    std::string csosn;
    if (!InputQuery(kInputTitle, "Informe o CSOSN (Código de Situação da Operação – Simples Nacional):", csosn)) return;
    if (qk::Utf8Length(csosn) != 3) throw std::runtime_error("Informe o CSOSN com 3 (TRÊS) caracteres!");
    // The length test comes first and gives the plainer message; a three-character code that has
    // no description in the CSOSN table is refused here. UpdateItems is thus reached with a listed
    // code.
    if (codes::DescriptionOfCode(pcnConversao::CSOSNDescricoes(), csosn).empty())
        throw std::runtime_error("CSOSN inválido!");
    UpdateItems("ICMSSN_TRIBUTACAO", csosn, "Atualização do CSOSN Concluída com Sucesso!");
}

void TFormEstoqueGrupo::Button1Click() {
    const std::string address = OnlineOrderAddress();
    if (!ui::Confirm("Confirma Enviar os Itens para o Sistema de PEDIDOS ONLINE ?\r\n\r\n" + address)) return;
    // Closes QRYCONTA on each way out, including the refusal for an empty result and a failed
    // posting, which leaves it free for the item count.
    ClosesOnExit closes(QRYCONTA);
    Reopen(QRYCONTA,
           {"SELECT ID,CODIGO_PRODUTO,CODIGO_BARRAS,NOME,VALOR_UNITARIO_VENDA", "FROM ESTOQUE_ITEM",
            "WHERE ID_GRUPO = :IDGRUPO"},
           {{"IDGRUPO", QRY.IsEmpty() ? db::Value() : QRY.FieldByName("ID").GetValue()}});
    if (QRYCONTA.IsEmpty()) throw std::runtime_error("Nenhum Produto Encontrado!");
    auto& user = Dm().QRYUSUARIO;
    FormFields fields = {{"docreg", user.Active() && !user.IsEmpty() ? user.FieldByName("DOCUMENTO").AsString() : ""}};
    int n = 0;
    for (QRYCONTA.First(); !QRYCONTA.Eof(); QRYCONTA.Next()) {
        // Numbering starts at 1, so the first item sends item_1_cd, item_1_cdbar, item_1_nm and
        // item_1_vl, and the second starts with item_2_cd. The price is sent as text with two
        // decimals. The fields are collected for all items and go out in a single post after the
        // loop.
        const std::string item = "item_" + std::to_string(++n);
        fields.emplace_back(item + "_cd", QRYCONTA.FieldByName("CODIGO_PRODUTO").AsString());
        fields.emplace_back(item + "_cdbar", QRYCONTA.FieldByName("CODIGO_BARRAS").AsString());
        fields.emplace_back(item + "_nm", QRYCONTA.FieldByName("NOME").AsString());
        fields.emplace_back(item + "_vl", qk::FormatDecimal(QRYCONTA.FieldByName("VALOR_UNITARIO_VENDA").AsFloat(), 2));
    }
    ui::ShowMessage(PostToOnlineOrders("AtualizaProduto", fields, OnlineHttp));
}

}  // namespace qk::registry
