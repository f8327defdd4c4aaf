#pragma once
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "registry/RegistryCommon.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qk::ui {
class DBCheckBox;
class DBEdit;
}  // namespace qk::ui

namespace qk::registry {

// The small editor of one role of a person (company user, operator,
// accountant, carrier, seller, technical responsible): one row of the role's
// table keyed by the person's ID. A role row is never deleted; while the
// editor is shown the row is always being edited or inserted.
class TFormBasePessoa : public ui::Form {
public:
    // table: the role's table, keyed by ID_PESSOA.
    TFormBasePessoa(const std::string& formName, int personId, const db::TableDecl& table);
    ~TFormBasePessoa() override;

    db::Query QRYPESSOA;
    ui::DataSource DTSPESSOA;
    db::Query QRY;
    ui::DataSource DTS;

    QLabel* PanelTOPO = nullptr;
    QGroupBox* GroupBoxPESSOA = nullptr;
    QGroupBox* GroupBoxENTIDADE = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    void SetHeaderText(const std::string& text);
    // The role row was just created (no row existed for the person).
    bool IsNewRow() const { return QRY.State() == db::DatasetState::Insert; }
    // The person's kind ('F', 'J', 'E').
    std::string PersonKind() const;

    virtual void ValidateRecord() {}
    virtual void BTNGRAVARClick();
    void BTNCANCELARClick();

    const std::string& TableName() const { return tableName_; }

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

    // The role's controls, inside GroupBoxENTIDADE.
    QFormLayout* EntityLayout = nullptr;
    ui::DBEdit* AddDBEdit(const std::string& label, const std::string& field);
    ui::DBCheckBox* AddDBCheckBox(const std::string& field, const std::string& caption);

private:
    std::vector<std::string> RowValues() const;

    std::string tableName_;
    // the row as the editor was shown: cancelling then loses nothing
    std::vector<std::string> shownValues_;
};

}  // namespace qk::registry
