/*
 * One form for tables that are little more than an ID and a name: the NameFormSpec supplies the
 * table, column, texts and optional behaviour, and the base does the editing. Searching has no
 * filter and lists the whole table.
 */
#include "registry/FormCadastroNome.h"

#include <stdexcept>

#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

namespace qk::registry {

TFormCadastroNome::TFormCadastroNome(const NameFormSpec& spec,
                                     const std::function<void(db::Dataset&)>& declareMore)
    : TFormBase(spec.formName, std::string(spec.table->name), spec.openEmpty,
                [&](db::Dataset& q) {
                    // Uses the parameter, not spec_, because members are initialised only after
                    // the base constructor.
                    q.AddFields(*spec.table, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", spec.column});
                    if (declareMore) declareMore(q);
                }),
      spec_(spec) {
    SetFormCaption(spec.caption);
    SetHelpTopic(spec.helpTopic);
    SetHeaderImage(spec.headerImage);
    DBGrid1->AddColumn("ID", "Código", 80);
    DBGrid1->AddColumn(spec.column, spec.label, 320);
    AddGeneratedIdBox();
    DBEditNome = AddDBEdit(spec.label, spec.column);
}

void TFormCadastroNome::ValidateRecord() {
    if (spec_.callsBaseValidation) TFormBase::ValidateRecord();
    // Emptiness is tested before uniqueness, so an empty name gets its own message.
    if (QRY.FieldByName(spec_.column).AsString().empty()) throw std::runtime_error(spec_.emptyMessage);
    CheckUnique(spec_.column, spec_.uniqueMessage);
}

void TFormCadastroNome::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    if (spec_.focusNameOnInsert) DBEditNome->setFocus(Qt::OtherFocusReason);
}

void TFormCadastroNome::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM " + std::string(spec_.table->name)});
}

}  // namespace qk::registry
