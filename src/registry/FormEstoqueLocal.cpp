/*
 * Lists, searches and edits the stock locations, adding to the common name form a calculated count
 * of items per location and a search by name.
 */
#include "registry/FormEstoqueLocal.h"

#include <QLineEdit>

#include "platform/ui/DBGrid.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

// The values are matched by position, so their order must follow NameFormSpec; the column is NOME
// although the screen labels it "Descrição".
constexpr NameFormSpec kLocal = {
    "FormEstoqueLocal", &tables::ESTOQUE_LOCAL, "NOME", "Descrição", false, "Estoque - Locais", "estoquelocal", 27, false,
    true, "Informe o Nome!", "Nome já cadastrado em outro registro !",
};

}  // namespace

TFormEstoqueLocal::TFormEstoqueLocal()
    : TFormCadastroNome(kLocal,
                        [](db::Dataset& q) {
                            q.AddField("QTDE_ITENS", db::FieldType::Integer, 0, false, db::FieldKind::Calculated);
                        }),
      QRYCONTA(Dm().CONEXAO, Dm().Trans, "QRYCONTA", "FormEstoqueLocal") {
    // The query is reopened after the counting is attached, so that the rows listed first pass
    // through it too.
    CountItemsPerRow(QRY, QRYCONTA, "ID_LOCAL");
    QRY.Close();
    QRY.Open();
    DBGrid1->AddColumn("QTDE_ITENS", "Qtde Itens", 80);
    EDTPESQUISA = AddSearchRow("Descrição", new QLineEdit(SearchPanel));
    EDTPESQUISA->setObjectName("EDTPESQUISA");
}

void TFormEstoqueLocal::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    const std::string name = EDTPESQUISA->text().toStdString();
    // The condition 0 = 0 lets the name filter be appended with AND; an empty box lists all
    // locations.
    std::vector<std::string> lines = {"SELECT * FROM ESTOQUE_LOCAL", "WHERE 0 = 0"};
    Params params;
    if (!name.empty()) {
        lines.push_back("AND " + TextMatch(params, "NOME", name, TextAt::Start, {"NOME"}));
    }
    lines.push_back("ORDER BY NOME");
    Reopen(QRY, lines, params);
}

}  // namespace qk::registry
