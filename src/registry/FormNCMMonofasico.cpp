/*
 * Keeps the list of NCM codes under the single-phase regime. Each row stores the code, and its
 * description is looked up in NCM_IBPT while the row is calculated. Validation demands eight
 * characters and a code not yet registered, but lets the user keep a code that NCM_IBPT does not
 * know.
 */
#include "registry/FormNCMMonofasico.h"

#include <stdexcept>

#include "app/ExceptionHandler.h"
#include "app/Funcoes.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyPress.h"
#include "registry/FormHelpers.h"
#include "registry/Tables.h"

namespace qk::registry {

TFormNCMMonofasico::TFormNCMMonofasico()
    : TFormBase("FormNCMMonofasico", "NCM_MONOFASICO", false,
                [](db::Dataset& q) {
                    q.AddFields(tables::NCM_MONOFASICO, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "CODIGO_NCM"});
                    q.AddField("CALC_DESCRICAO_NCM", db::FieldType::String, 500, false, db::FieldKind::Calculated);
                }) {
    SetFormCaption("Códigos NCM com Regime Monofásico");
    SetHelpTopic("ncmmonofasico");
    QRY.OnCalcFields = [](db::Dataset& ds) {
        // This query belongs to the shared data module and ValidateRecord uses it as well, so it
        // is closed after each row and must not be counted on to stay open.
        db::Query& valida = Dm().QRYVALIDA;
        ClosesOnExit closes(valida);
        Reopen(valida, {"SELECT DESCRICAO FROM NCM_IBPT", "WHERE CODIGO = :CODIGO"},
               {{"CODIGO", ds.FieldByName("CODIGO_NCM").AsString()}});
        ds.FieldByName("CALC_DESCRICAO_NCM").SetAsString(valida.IsEmpty() ? "" : valida.FieldByName("DESCRICAO").AsString());
    };
    QRY.Close();
    QRY.Open();
    DBGrid1->AddColumn("CODIGO_NCM", "Código NCM", 90);
    DBGrid1->AddColumn("ATIVO", "Ativo ?", 60);
    DBGrid1->AddColumn("CALC_DESCRICAO_NCM", "Descrição NCM", 400);
    DBEditCODIGO_NCM = AddDBEdit("Código NCM", "CODIGO_NCM");
    // The filter lets digits through as they are typed; the length is checked at saving.
    DBEditCODIGO_NCM->OnKeyPress = ui::AsciiKeyFilter(&Funcoes::FilterDigitKey);
    AddEditRow("", NewActiveCheckBox(*this));
}

void TFormNCMMonofasico::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM NCM_MONOFASICO"});
}

void TFormNCMMonofasico::ValidateRecord() {
    TFormBase::ValidateRecord();
    const std::string code = QRY.FieldByName("CODIGO_NCM").AsString();
    if (code.size() != 8)
        RefuseAt(DBEditCODIGO_NCM, "Código NCM deve ser informado com 8 (OITO) caracteres numéricos!");
    // The duplicate check comes before the NCM_IBPT one, so the user is not asked to confirm a
    // code that would be refused anyway.
    if (CountOtherRows("WHERE CODIGO_NCM = :CODIGO_NCM", {{"CODIGO_NCM", code}}) > 0)
        RefuseAt(DBEditCODIGO_NCM, "Código NCM já cadastrado em outro registro !");
    // A code missing from NCM_IBPT is only a warning: "yes" lets the saving go on, "no" ends it
    // through app::Abort.
    if (CountRows(Dm().QRYVALIDA, {"SELECT COUNT(*) CONTA FROM NCM_IBPT", "WHERE CODIGO = :CODIGO"},
                  {{"CODIGO", code}}) == 0 &&
        !ui::Confirm("ATENÇÃO: Código NCM não encontrado na tabela IBPT !\r\rConfirma gravar mesmo assim ?"))
        app::Abort();
}

}  // namespace qk::registry
