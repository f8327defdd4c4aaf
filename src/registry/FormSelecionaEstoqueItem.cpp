/*
 * Lets the user find a stock item by code, name or group and shows its fiscal data and balance.
 * The constructor declares the columns and binds the grid and the detail panel to the same query,
 * so the panel follows the selected row. BTNBUSCAClick gathers the filters into one statement, and
 * the balance, which that statement doesn't return, is worked out for each row by the OnCalcFields
 * handler. FormShow fits the panel to the tax regime of the system user.
 */
#include "registry/FormSelecionaEstoqueItem.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "registry/FormHelpers.h"
#include "registry/RegistryCommon.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

using db::FieldType;

// The names must match the columns selected in BTNBUSCAClick, including the alias SIGLA_UNIDADE.
// CALC_SALDO is the exception: it is calculated, not selected.
void DeclareColumns(db::Dataset& q) {
    q.AddFields(tables::ESTOQUE_ITEM, {"ID", "CODIGO_PRODUTO", "CODIGO_BARRAS", "NOME", "NCM", "VALOR_UNITARIO_VENDA",
                                       "CEST", "CODIGO_BENEFFISCAL", "ORIGEM", "ICMS_TRIBUTACAO", "ICMSSN_TRIBUTACAO",
                                       "ID_UNIDADE"});
    q.AddFields(tables::UNIDADE_MEDIDA, {"SIGLA AS SIGLA_UNIDADE"});
    q.AddField("CALC_SALDO", db::FieldType::Float, 0, false, db::FieldKind::Calculated);
}

// Pairs of caption and column; a column used here must also be declared in DeclareColumns.
const std::vector<PanelField> kPanel = {
    {"Nome / Descrição do Item", "NOME"}, {"Saldo Estoque", "CALC_SALDO"},   {"CST ICMS", "ICMS_TRIBUTACAO"},
    {"NCM", "NCM"},                       {"CEST", "CEST"},                  {"Cód. Benefício Fiscal", "CODIGO_BENEFFISCAL"},
    {"Origem", "ORIGEM"},
};

}  // namespace

TFormSelecionaEstoqueItem::TFormSelecionaEstoqueItem(QWidget* parent)
    : TFormBaseSeleciona("FormSelecionaEstoqueItem", parent),
      QRYSALDO(Dm().CONEXAO, Dm().Trans, "QRYSALDO", "FormSelecionaEstoqueItem") {
    setCaption("Selecionar Item do Estoque");
    SetHeaderText("Selecionar Item do Estoque");
    DeclareColumns(QRY);
    // The balance is looked up through QRYSALDO, a query of its own, so that QRY isn't reopened
    // while its rows are being calculated.
    QRY.OnCalcFields = [this](db::Dataset& ds) {
        ds.FieldByName("CALC_SALDO").SetAsFloat(LatestItemBalance(QRYSALDO, ds.FieldByName("ID").GetValue()));
    };
    EDTPESQUISACOD = AddRowTo(SearchLayout, "Código / EAN", NewLineEdit("EDTPESQUISACOD", GroupBox1));
    EDTPESQUISANOME = AddRowTo(SearchLayout, "Descrição Item", NewLineEdit("EDTPESQUISANOME", GroupBox1));
    EDTPESQUISAGRUPO = AddRowTo(SearchLayout, "Grupo", NewLineEdit("EDTPESQUISAGRUPO", GroupBox1));
    DBGrid1->AddColumn("CODIGO_PRODUTO", "Código do Item", 100);
    DBGrid1->AddColumn("CODIGO_BARRAS", "EAN / GTIN", 110);
    DBGrid1->AddColumn("NOME", "Nome / Descrição do Item", 300);
    DBGrid1->AddColumn("NCM", "NCM", 80);
    DBGrid1->AddColumn("SIGLA_UNIDADE", "Unidade", 60);
    DBGrid1->AddColumn("VALOR_UNITARIO_VENDA", "Valor Venda", 90);
    DBGrid1->AddColumn("CALC_SALDO", "Saldo Estoque", 90);

    auto* panel = new QWidget(this);
    auto* grid = AddFieldPanel(panel, &DTS, kPanel);
    // Read once, after the panel is filled, so the CSOSN title and value share the first row below
    // the fields. They are kept out of kPanel because FormShow needs their pointers to hide them.
    const int row = grid->rowCount();
    LabelTituloCSOSN = new QLabel("CSOSN", panel);
    LabelTituloCSOSN->setObjectName("LabelTituloCSOSN");
    DBTextCSOSN = new ui::DBText(&DTS, "ICMSSN_TRIBUTACAO", panel);
    DBTextCSOSN->setObjectName("DBTextCSOSN");
    grid->addWidget(LabelTituloCSOSN, row, 0);
    grid->addWidget(DBTextCSOSN, row, 1);
    BelowGrid->addWidget(panel);
}

void TFormSelecionaEstoqueItem::FormShow() {
    TFormBaseSeleciona::FormShow();
    auto& user = Dm().QRYUSUARIO;
    // True only for regime "1"; regimes "2" and "3", or no user row, hide the CSOSN pair.
    const bool simples =
        user.Active() && !user.IsEmpty() && user.FieldByName("REGIME_TRIBUTARIO").AsString() == "1";
    LabelTituloCSOSN->setVisible(simples);
    DBTextCSOSN->setVisible(simples);
    EDTPESQUISACOD->setFocus(Qt::OtherFocusReason);
}

void TFormSelecionaEstoqueItem::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    Dm().SetMoneyFormats(QRY);
    const std::string code = EDTPESQUISACOD->text().toStdString();
    // The condition 0 = 0 holds for every row and lets each filter follow as a line starting with
    // AND. The joins are inner ones, so an item without a matching unit or group is not listed.
    std::vector<std::string> lines = {
        "SELECT I.ID, I.CODIGO_PRODUTO, I.CODIGO_BARRAS, I.NOME, I.VALOR_UNITARIO_VENDA,",
        " I.NCM, I.CEST, I.CODIGO_BENEFFISCAL, I.ORIGEM, I.ICMS_TRIBUTACAO, I.ICMSSN_TRIBUTACAO,",
        " I.ID_UNIDADE, U.SIGLA SIGLA_UNIDADE",
        "FROM ESTOQUE_ITEM I",
        " JOIN UNIDADE_MEDIDA U ON (U.ID = I.ID_UNIDADE)",
        "JOIN ESTOQUE_GRUPO G ON (G.ID = I.ID_GRUPO)",
        "WHERE 0 = 0"};
    Params params;
    lines.push_back("AND " + TextMatch(params, "NOME", EDTPESQUISANOME->text().toStdString(), TextAt::Anywhere, {"I.NOME"}));
    // Shares lines and params with the name filter above; both must reach Reopen together, or a
    // placeholder would lack its value.
    AddItemFilters(lines, params, EDTPESQUISAGRUPO->text().toStdString(), code);
    lines.push_back("");
    Reopen(QRY, lines, params);
}

}  // namespace qk::registry
