/*
 * Builds a picker dialog: a search box whose layout starts empty, a grid fed by QRY through DTS,
 * and the select and cancel buttons. BTNBUSCAClick does nothing here, so a descendant overrides it
 * to fill QRY from the controls it adds to SearchLayout. A double click and Enter on the grid both
 * press the select button, so the check in BTNSELECIONARClick covers each way of choosing. Only
 * that method sets the Ok result; cancel and Esc just close the form.
 */
#include "registry/FormBaseSeleciona.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/ui/DBGrid.h"
#include "platform/ui/ProgramImages.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

TFormBaseSeleciona::TFormBaseSeleciona(const std::string& formName, QWidget* parent)
    : ui::Form(parent), QRY(Dm().CONEXAO, Dm().Trans, "QRY", formName), DTS(&QRY) {
    setObjectName(QString::fromStdString(formName));
    setCaption("Selecionar Registro");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    Panel1 = new QLabel("Formulário para seleção de um registro...", this);
    Panel1->setObjectName("Panel1");
    Panel1->setStyleSheet("#Panel1 { background: white; font-weight: bold; padding: 8px; }");
    root->addWidget(Panel1);

    GroupBox1 = new QGroupBox(" Consultar ", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* search = new QHBoxLayout(GroupBox1);
    SearchLayout = new QFormLayout;
    search->addLayout(SearchLayout, 1);
    BTNBUSCA = new QPushButton("Consultar", GroupBox1);
    BTNBUSCA->setObjectName("BTNBUSCA");
    // Without autoDefault, Enter in a search field does not press the button as the default of a
    // dialog.
    BTNBUSCA->setAutoDefault(false);
    search->addWidget(BTNBUSCA, 0, Qt::AlignBottom);
    root->addWidget(GroupBox1);

    DBGrid1 = new ui::DBGrid(&DTS, this);
    DBGrid1->setObjectName("DBGrid1");
    root->addWidget(DBGrid1, 1);
    BelowGrid = new QVBoxLayout;
    root->addLayout(BelowGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNSELECIONAR = new QPushButton("Selecionar", this);
    BTNSELECIONAR->setObjectName("BTNSELECIONAR");
    BTNCANCELAR = new QPushButton("Cancelar", this);
    BTNCANCELAR->setObjectName("BTNCANCELAR");
    for (auto* b : {BTNSELECIONAR, BTNCANCELAR}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // The lambda makes a virtual call at click time, so it reaches the override of a descendant
    // although it is connected in the base constructor.
    ConnectClick(BTNBUSCA, [this] { BTNBUSCAClick(); });
    ConnectClick(BTNSELECIONAR, [this] { BTNSELECIONARClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
    // Esc closes, wherever the focus is; Enter on the list picks its row
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            key = 0;
            Close();
            return;
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter counts only while the grid itself has the focus, so in a search control it selects
        // nothing. On a closed or empty query the key is left unchanged.
        if (enter && focusWidget() == DBGrid1 && QRY.Active() && !QRY.IsEmpty()) {
            key = 0;
            BTNSELECIONAR->click();
        }
    };
    // Runs last because it puts images on buttons that must already exist.
    FormCreate();
}

TFormBaseSeleciona::~TFormBaseSeleciona() = default;

void TFormBaseSeleciona::FormCreate() {
    ui::ButtonGlyphs().AssignTo(BTNBUSCA, 7);
    ui::ButtonGlyphs().AssignTo(BTNCANCELAR, 3);
    ui::ButtonGlyphs().AssignTo(BTNSELECIONAR, 8);
}

void TFormBaseSeleciona::SetHeaderText(const std::string& text) { Panel1->setText(QString::fromStdString(text)); }

void TFormBaseSeleciona::BTNBUSCAClick() {}

void TFormBaseSeleciona::BTNSELECIONARClick() {
    if (!QRY.Active() || QRY.IsEmpty()) throw std::runtime_error("Selecione um Registro na Lista!");
    SetModalResult(ui::ModalResult::Ok);
}

void TFormBaseSeleciona::BTNCANCELARClick() { Close(); }

// QPushButton::click() does nothing on a disabled button, so disabling BTNSELECIONAR also blocks
// the double click.
void TFormBaseSeleciona::DBGrid1DblClick() { BTNSELECIONAR->click(); }

}  // namespace qk::registry
