/*
 * Lists the entry batches of one stock item that still have quantity left, for the user to pick
 * one. The item ID from the constructor is bound as IDITEM at each search, and the search runs as
 * soon as the form is shown.
 */
#include "invoicing/FormSelecionaLoteRastro.h"

#include "platform/ui/DBGrid.h"
#include "registry/RegistryCommon.h"

namespace qk::invoicing {

TFormSelecionaLoteRastro::TFormSelecionaLoteRastro(int itemId, QWidget* parent)
    : TFormBaseSeleciona("FormSelecionaLoteRastro", parent), itemId_(itemId) {
    setCaption("Selecionar Lote");
    SetHeaderText("Selecionar Lote / Rastreabilidade do Produto");
    DBGrid1->AddColumn("NUMERO_LOTE", "Número do LOTE", 120);
    DBGrid1->AddColumn("QUANTIDADE_LOTE", "Quantidade no Lote", 100);
    DBGrid1->AddColumn("SOMA_NOTA_ITEM_LOTE", "Quantidade em Notas", 100);
    DBGrid1->AddColumn("DATA_PRODUCAO", "Data de PRODUÇÃO", 100);
    DBGrid1->AddColumn("DATA_VALIDADE", "Data de VALIDADE", 100);
}

std::vector<std::string> TFormSelecionaLoteRastro::SearchSql() {
    // The conditions on IR stay in the LEFT JOIN, so a batch that no note uses is still listed.
    // Its SUM is then null, and COALESCE makes it 0. A batch of 10 with 4 in notes passes HAVING
    // as 10 > 4; with 10 in notes it drops out. The batch that expires first comes first.
    return {
        "SELECT ER.ID, ER.ID_MOVIMENTO, ER.NUMERO_LOTE, ER.QUANTIDADE_LOTE, ER.DATA_PRODUCAO, ER.DATA_VALIDADE,",
        "EM.ES, EM.QUANTIDADE, EM.VALOR_UNITARIO, EM.VALOR_TOTAL, SUM(IR.QUANTIDADE_LOTE) AS SOMA_NOTA_ITEM_LOTE",
        "FROM ESTOQUE_MOVRASTRO ER",
        "JOIN ESTOQUE_MOVIMENTO EM ON EM.ID = ER.ID_MOVIMENTO",
        // a removed traceability row no longer holds any of the batch
        "LEFT JOIN NOTA_ITEM_RASTRO IR ON IR.ID_ESTOQUE_MOVRASTRO = ER.ID AND IR.NUMERO_LOTE = ER.NUMERO_LOTE "
        "AND IR.ATIVO = 'S'",
        "WHERE EM.ID_ITEM = :IDITEM AND EM.ATIVO = 'S' AND EM.ES = 'E'",
        "GROUP BY ER.ID, ER.ID_MOVIMENTO, ER.NUMERO_LOTE, ER.QUANTIDADE_LOTE, ER.DATA_PRODUCAO, ER.DATA_VALIDADE,",
        "EM.ES, EM.QUANTIDADE, EM.VALOR_UNITARIO, EM.VALOR_TOTAL",
        "HAVING ER.QUANTIDADE_LOTE > COALESCE(SUM(IR.QUANTIDADE_LOTE), 0)",
        "ORDER BY ER.DATA_VALIDADE, ER.NUMERO_LOTE",
    };
}

void TFormSelecionaLoteRastro::BTNBUSCAClick() {
    registry::Reopen(QRY, SearchSql(), {{"IDITEM", db::Value(itemId_)}});
}

void TFormSelecionaLoteRastro::FormShow() {
    TFormBaseSeleciona::FormShow();
    // Searched at once, since the item is already known and the user has nothing to fill in.
    BTNBUSCAClick();
}

}  // namespace qk::invoicing
