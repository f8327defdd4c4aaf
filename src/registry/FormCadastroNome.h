#pragma once

#include "registry/FormBase.h"

namespace qk::registry {

// What sets one of the small forms over a table of names apart.
struct NameFormSpec {
    const char* formName;
    const char* table;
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
    explicit TFormCadastroNome(const NameFormSpec& spec, std::vector<FieldDecl> extraColumns = {});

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
