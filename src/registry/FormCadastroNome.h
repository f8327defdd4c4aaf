#pragma once

#include <functional>

#include "platform/db/ColumnDecl.h"
#include "registry/FormBase.h"

namespace qk::registry {

// What sets one of the small forms over a table of names apart.
struct NameFormSpec {
    const char* formName;
    const db::TableDecl* table;
    const char* column;  // the name column, unique in the table
    const char* label;
    bool openEmpty;
    const char* caption;
    const char* helpTopic;  // "" for none
    int headerImage;        // -1 for none
    bool callsBaseValidation;
    bool focusNameOnInsert;
    const char* emptyMessage;
    const char* uniqueMessage;
};

// A registration form over ID and one unique name column, with the generated
// code shown beside its note.
class TFormCadastroNome : public TFormBase {
public:
    // declareMore adds the descendant's calculated fields.
    explicit TFormCadastroNome(const NameFormSpec& spec,
                               const std::function<void(db::Dataset&)>& declareMore = {});

    void ValidateRecord() override;
    void BTNINCLUSAOClick() override;
    void BTNBUSCAClick() override;

    ui::DBEdit* DBEditNome = nullptr;

protected:
    const NameFormSpec& Spec() const { return spec_; }

private:
    const NameFormSpec& spec_;
};

}  // namespace qk::registry
