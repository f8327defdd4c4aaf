#pragma once
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "registry/RegistryCommon.h"

class QFormLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qk::ui {
class DBEdit;
class DBGrid;
class DBNavigator;
}  // namespace qk::ui

namespace qk::registry {

// The base of every registration form over one table: the rows in a list on
// one tab, one row's fields on the other, the same buttons and button states,
// and the same save, delete and cancel sequences with generator ids and
// retaining commits. Three modes: normal browse-and-edit, single insert (another
// screen opens the form to create one row) and many records (another screen
// hands over prepared rows that "Gravar Todos" saves together).
//
// A descendant passes its form name, its table and what declares its columns,
// places its controls on SearchLayout and EditLayout, and overrides the
// search, the validation, the button states and any button it changes.
// Letters typed into the edit become capitals.
void TypeUpperCase(ui::DBEdit* edit);

class TFormBase : public ui::Form {
public:
    // declare adds the query's fields: columns picked from the table's
    // declaration (Dataset::AddFields) and any calculated ones.
    TFormBase(const std::string& formName, const std::string& tableName, bool openEmpty,
              const std::function<void(db::Dataset&)>& declare);
    ~TFormBase() override;

    db::Query QRY;
    ui::DataSource DTS;

    QWidget* Panel1 = nullptr;
    QLabel* ImageLOGOTOPO = nullptr;
    QLabel* LabelTITULO_TOPO = nullptr;
    ui::DBNavigator* DBNavigator1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetCONSULTA = nullptr;
    QWidget* TabSheetMANUTENCAO = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    QPushButton* BTNBUSCA = nullptr;
    QPushButton* BTNINCLUSAO = nullptr;
    QPushButton* BTNALTERACAO = nullptr;
    QPushButton* BTNEXCLUSAO = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNGRAVARVARIOS = nullptr;
    QPushButton* BTNAJUDA = nullptr;
    QPushButton* BTNSAIR = nullptr;

    // The window caption and the header title.
    void SetFormCaption(const std::string& caption);
    void SetHelpTopic(const std::string& topic);
    void SetHeaderImage(int index);
    void StartSingleInsert();
    void EnableMultiRecordMode();
    void CheckRequiredFields();

    // Called by "Gravar" (and for each row by "Gravar Todos") before the row
    // is posted; raises to refuse.
    virtual void ValidateRecord();
    // The buttons' states from the dataset state.
    virtual void UpdateButtons();

    virtual void BTNINCLUSAOClick();
    virtual void BTNALTERACAOClick();
    virtual void BTNEXCLUSAOClick();
    // Runs in the delete's transaction before the row goes: a descendant holds
    // what the delete must not race and raises to stop it.
    virtual void HoldForDelete() {}
    virtual void BTNCANCELARClick();
    virtual void BTNGRAVARClick();
    virtual void BTNGRAVARVARIOSClick();
    virtual void BTNBUSCAClick();
    void BTNAJUDAClick();
    void BTNSAIRClick();

    // The edit control of a column (null for a column without one).
    QWidget* ControlOf(const std::string& field) const;

    const std::string& TableName() const { return FTableName; }
    const std::string& HelpTopic() const { return FHelpTopic; }
    const std::string& SortField() const { return FSortField; }
    bool SingleInsert() const { return FSingleInsert; }
    bool MultiRecord() const { return FVariosRegistros; }

    // The help page: the installation's help address followed by the topic.
    static inline std::string HelpBaseAddress;
    std::string HelpAddress() const;

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    bool CanClose() override;

    void DBGrid1DblClick();
    void DBGrid1TitleClick(const std::string& fieldName);
    void DTSStateChange();

    // The field when the table has that column.
    db::Field* Column(const std::string& name) const;
    // Fails with message when another row of the table holds the current
    // row's value of column (the row itself excluded while it is edited).
    void CheckUnique(const std::string& column, const std::string& message);
    // Rows of the table under a condition line, the edited row excluded.
    int64_t CountOtherRows(const std::string& condition, Params params = {});
    // Gives a new row with an empty ID the table's next generator value.
    void TakeGeneratorId();

    // A labelled control on the edit tab or in the search area.
    template <class W>
    W* AddEditRow(const std::string& label, W* control) {
        return AddRowTo(EditLayout, label, control);
    }
    template <class W>
    W* AddSearchRow(const std::string& label, W* control) {
        return AddRowTo(SearchLayout, label, control);
    }
    ui::DBEdit* AddDBEdit(const std::string& label, const std::string& field);
    // The generated code, shown disabled, with its note while inserting.
    void AddGeneratedIdBox();

    QFormLayout* SearchLayout = nullptr;
    QFormLayout* EditLayout = nullptr;
    QWidget* SearchPanel = nullptr;
    QLabel* LabelCODIGO_GERADO = nullptr;

private:
    class ScreenNames;
    // A database failure of the action told with this screen's title and the
    // labels of its fields.
    void WithScreenNames(const std::function<void()>& action);
    void BuildLayout();
    void SaveAllRows();

    std::string FHelpTopic;
    std::string FTableName;
    bool FSingleInsert = false;
    bool FVariosRegistros = false;
    std::string FSortField;
};

}  // namespace qk::registry
