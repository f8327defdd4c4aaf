/*
 * Edits the one row that a person has in a role table, under a read-only summary of the person.
 * The constructor loads the person into QRYPESSOA, then opens the role row in QRY and puts it
 * straight into edit, or appends one when the person has none, so the window works on a row in
 * progress from the start. Descendants fill the entity group through the Add methods. Saving
 * validates, posts and closes; cancelling compares the row with the values kept by FormShow to
 * decide whether to ask.
 */
#include "registry/FormBasePessoa.h"

#include "app/Tables.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Funcoes.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"

namespace qk::registry {

namespace {

ui::DBEdit* ReadOnlyBox(ui::DataSource* source, const char* field, QWidget* parent) {
    auto* e = new ui::DBEdit(source, field, parent);
    e->setObjectName(QString("DBEdit") + field);
    e->setEnabled(false);
    return e;
}

}  // namespace

// The table passed in must have ID_PESSOA, ATIVO, DATA_CADASTRO and ULTIMA_EDICAO, which are
// filled or searched here by name. Controls are created before the fields are declared and bind to
// them by name through the data sources.
TFormBasePessoa::TFormBasePessoa(const std::string& formName, int personId, const db::TableDecl& table)
    : QRYPESSOA(Dm().CONEXAO, Dm().Trans, "QRYPESSOA", formName),
      DTSPESSOA(&QRYPESSOA),
      QRY(Dm().CONEXAO, Dm().Trans, "QRY", formName),
      DTS(&QRY),
      tableName_(table.name) {
    setObjectName(QString::fromStdString(formName));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    PanelTOPO = new QLabel(this);
    PanelTOPO->setObjectName("PanelTOPO");
    PanelTOPO->setStyleSheet("background: white; font-weight: bold; padding: 8px;");
    root->addWidget(PanelTOPO);
    GroupBoxPESSOA = new QGroupBox(" Cadastro Geral ", this);
    auto* person = new QFormLayout(GroupBoxPESSOA);
    person->addRow("Nome Completo", ReadOnlyBox(&DTSPESSOA, "NOME", GroupBoxPESSOA));
    person->addRow("Número do Documento", ReadOnlyBox(&DTSPESSOA, "CALC_DOCUMENTO", GroupBoxPESSOA));
    auto* city = new QWidget(GroupBoxPESSOA);
    auto* cl = new QHBoxLayout(city);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(ReadOnlyBox(&DTSPESSOA, "UF_CIDADE", city));
    cl->addWidget(ReadOnlyBox(&DTSPESSOA, "NOME_CIDADE", city), 1);
    person->addRow("Cidade", city);
    root->addWidget(GroupBoxPESSOA);
    GroupBoxENTIDADE = new QGroupBox(" Dados da entidade ", this);
    EntityLayout = new QFormLayout(GroupBoxENTIDADE);
    root->addWidget(GroupBoxENTIDADE);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BTNGRAVAR = new QPushButton("Gravar", this);
    BTNGRAVAR->setObjectName("BTNGRAVAR");
    BTNCANCELAR = new QPushButton("Cancelar", this);
    BTNCANCELAR->setObjectName("BTNCANCELAR");
    ui::ButtonGlyphs().AssignTo(BTNGRAVAR, 4);
    ui::ButtonGlyphs().AssignTo(BTNCANCELAR, 3);
    buttons->addWidget(BTNGRAVAR);
    buttons->addWidget(BTNCANCELAR);
    root->addLayout(buttons);
    ConnectClick(BTNGRAVAR, [this] { BTNGRAVARClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });

    QRYPESSOA.AddFields(app::tables::PESSOA, {"ID", "TIPO", "DOCUMENTO", "NOME", "UF_CIDADE"});
    // The alias keeps the city's name apart from the person's, since both tables call the column
    // NOME.
    QRYPESSOA.AddFields(app::tables::CIDADE, {"NOME AS NOME_CIDADE"});
    QRYPESSOA.AddField("CALC_DOCUMENTO", db::FieldType::String, 100, false, db::FieldKind::Calculated);
    // Set before the query opens so that the first row already gets its formatted document. Type F
    // is formatted as a CPF, J as a CNPJ, and any other type shows the stored text as it is.
    QRYPESSOA.OnCalcFields = [](db::Dataset& ds) {
        const std::string kind = ds.FieldByName("TIPO").AsString();
        const std::string doc = ds.FieldByName("DOCUMENTO").AsString();
        ds.FieldByName("CALC_DOCUMENTO")
            .SetAsString(kind == "F" ? Funcoes::FormatCpf(doc) : kind == "J" ? Funcoes::FormatCnpj(doc) : doc);
    };
    // The inner join gives no row for a person without a matching city; the summary is then empty
    // and PersonKind returns an empty string.
    Reopen(QRYPESSOA,
           {"SELECT P.ID,P.TIPO,P.DOCUMENTO,P.NOME, P.UF_CIDADE, ", " C.NOME NOME_CIDADE", "FROM PESSOA P",
            " JOIN CIDADE C ON (C.ID = P.ID_CIDADE)", "WHERE P.ID = :IDPESSOA"},
           {{"IDPESSOA", personId}});

    const std::string& tableName = tableName_;
    QRY.AddFields(table);
    Dm().BuildInsertSQL(QRY, tableName);
    // The person's ID is the key of the role row, so updates go by ID_PESSOA and no generator
    // value is needed.
    Dm().BuildUpdateSQL(QRY, tableName, "ID_PESSOA");
    Reopen(QRY, {"SELECT * FROM " + tableName, "WHERE ID_PESSOA = :IDPESSOA"}, {{"IDPESSOA", personId}});
    // A new row starts active with its registration date, while an existing one only gets a new
    // edit time. Either way QRY is left editing, which BTNGRAVARClick and BTNCANCELARClick count
    // on.
    if (QRY.IsEmpty()) {
        QRY.Append();
        QRY.FieldByName("ID_PESSOA").SetAsInteger(personId);
        QRY.FieldByName("ATIVO").SetAsString("S");
        QRY.FieldByName("DATA_CADASTRO").SetAsString(NowText());
    } else {
        QRY.Edit();
        QRY.FieldByName("ULTIMA_EDICAO").SetAsString(NowText());
    }
}

TFormBasePessoa::~TFormBasePessoa() = default;

void TFormBasePessoa::SetHeaderText(const std::string& text) { PanelTOPO->setText(QString::fromStdString(text)); }

std::string TFormBasePessoa::PersonKind() const {
    return QRYPESSOA.IsEmpty() ? "" : QRYPESSOA.FieldByName("TIPO").AsString();
}

ui::DBEdit* TFormBasePessoa::AddDBEdit(const std::string& label, const std::string& field) {
    auto* e = new ui::DBEdit(&DTS, field, GroupBoxENTIDADE);
    e->setObjectName(QString::fromStdString("DBEdit" + field));
    EntityLayout->addRow(QString::fromStdString(label), e);
    return e;
}

ui::DBCheckBox* TFormBasePessoa::AddDBCheckBox(const std::string& field, const std::string& caption) {
    auto* c = new ui::DBCheckBox(&DTS, field, QString::fromStdString(caption), GroupBoxENTIDADE);
    c->setObjectName(QString::fromStdString("DBCheckBox" + field));
    EntityLayout->addRow(c);
    return c;
}

// The window closes with Ok only after the row is stored; an exception from validation or posting
// skips that line and leaves the editor open.
void TFormBasePessoa::BTNGRAVARClick() {
    ClearFocusedControl();
    ValidateRecord();
    PostAndApply(QRY);
    SetModalResult(ui::ModalResult::Ok);
}

// Takes the row as text in field order, so two snapshots can be compared directly; they match only
// if each data field reads the same.
std::vector<std::string> TFormBasePessoa::RowValues() const {
    std::vector<std::string> values;
    for (db::Field* f : QRY.DataFields()) values.push_back(f->AsString());
    return values;
}

// The snapshot is taken at show time, after the constructor has set the defaults and the edit
// time. Those values therefore do not count as changes, and a new editor cancelled untouched
// closes without a question.
void TFormBasePessoa::FormShow() {
    Form::FormShow();
    shownValues_ = RowValues();
}

// Escape acts as the Cancelar button, including its question when something was changed, and the
// key is cleared so that it is not handled again.
void TFormBasePessoa::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    Form::FormKeyDown(key, modifiers);
    if (key != Qt::Key_Escape) return;
    key = 0;
    BTNCANCELAR->click();
}

void TFormBasePessoa::BTNCANCELARClick() {
    ClearFocusedControl();
    // nothing changed since the editor was shown: nothing to lose, no question
    if (RowValues() != shownValues_ && !ui::Confirm("Deseja mesmo Cancelar ?")) return;
    QRY.Cancel();
    Close();
}

}  // namespace qk::registry
