/*
 * Runs the dialog in which the user completes the recipient of a note. Its controls are bound
 * straight to the engine's QRYNOTA_DESTINATARIO, so edits land in the shared row and the form
 * itself keeps only the city list, QRYCIDADE. Changing the state reloads that list and resets city
 * and country, and picking a city then fills the country again. The document search copies a
 * registered person over the row. Saving runs the engine's validation before the dialog closes
 * with Ok.
 */
#include "invoicing/FormNOTADestinatario.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/Installation.h"
#include "app/Tables.h"
#include "invoicing/NotaActions.h"
#include "invoicing/EditorButtons.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/text/Strings.h"
#include "platform/ui/Browser.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/RegistryCommon.h"

namespace qk::invoicing {

using namespace rows;

namespace {

// digits and backspace only
void DigitsOnly(ui::DBEdit* edit) { edit->OnKeyPress = ui::AsciiKeyFilter(&Funcoes::FilterDigitKey); }

}  // namespace

// The initialisers read the parameter owner because owner_ is declared after the query and the
// data sources, so it is not yet bound while they are built. QRYCIDADE likewise has to be declared
// before DTSCIDADE, which takes its address.
TFormNOTADestinatario::TFormNOTADestinatario(NotaEngine& owner, bool indicatorEnabled, QWidget* parent)
    : ui::Form(parent),
      QRYCIDADE(owner.Dm().CONEXAO, owner.Dm().Trans, "QRYCIDADE", "FormNOTADestinatario"),
      DTSNOTA_DESTINATARIO1(&owner.QRYNOTA_DESTINATARIO),
      DTSCIDADE(&QRYCIDADE),
      DTSTIPOPESSOA(&owner.Dm().MEMTIPOPESSOA),
      owner_(owner) {
    setObjectName("FormNOTADestinatario");
    setCaption("Destinatário da Nota Fiscal");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // ID_PAIS is in the list because choosing a city copies its country to the recipient.
    QRYCIDADE.AddFields(app::tables::CIDADE, {"ID", "ID_PAIS", "NOME", "UF"});
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    layout->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    int cell = 0;
    // Lays the fields out two across, each caption in the row above its control. Cell 5, for
    // example, gets its caption at row 4, column 1, and its control at row 5, column 1.
    auto place = [&](const char* caption, QWidget* w) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), (cell / 2) * 2, cell % 2);
        grid->addWidget(w, (cell / 2) * 2 + 1, cell % 2);
        ++cell;
        return w;
    };
    auto edit = [&](const char* caption, const char* field) {
        auto* e = new ui::DBEdit(&DTSNOTA_DESTINATARIO1, field, panel);
        e->setObjectName(QString("DBEdit") + field);
        place(caption, e);
        return e;
    };
    auto* document = new QWidget(panel);
    auto* row = new QHBoxLayout(document);
    row->setContentsMargins(0, 0, 0, 0);
    auto* documentEdit = new ui::DBEdit(&DTSNOTA_DESTINATARIO1, "DOCUMENTO", document);
    documentEdit->setObjectName("DBEditDOCUMENTO");
    row->addWidget(documentEdit, 1);
    BTNBUSCADESTINATARIO = new QPushButton("...", document);
    BTNBUSCADESTINATARIO->setObjectName("BTNBUSCADESTINATARIO");
    // An auto-default button in a Qt dialog can be pressed by Enter, which here would start a
    // search in the middle of typing.
    BTNBUSCADESTINATARIO->setAutoDefault(false);
    ConnectClick(BTNBUSCADESTINATARIO, [this] { BTNBUSCADESTINATARIOClick(); });
    row->addWidget(BTNBUSCADESTINATARIO);
    place("Número do CNPJ / CPF", document);
    auto* kind = new ui::DBLookupComboBox(panel);
    kind->setObjectName("DBLookupComboBoxTIPO");
    kind->setSource(&DTSNOTA_DESTINATARIO1);
    kind->setDataField("TIPO");
    kind->setListSource(&DTSTIPOPESSOA);
    kind->setKeyField("ID");
    kind->setListField("NOME");
    place("Tipo do Cadastro", kind);
    edit("Nome Completo", "NOME");
    DigitsOnly(edit("Inscrição Estadual", "IE"));
    edit("Inscrição Municipal", "IM");
    // The captions and stored values pair up by position, so the third option writes 9. The
    // document search writes 0, which is none of these values.
    DBRadioGroupIE_INDICADOR = new ui::DBRadioGroup(" Indicador da Inscrição Estadual ",
                                                    {"Contribuinte", "Isento", "Não Contribuinte"}, {"1", "2", "9"},
                                                    panel);
    DBRadioGroupIE_INDICADOR->setObjectName("DBRadioGroupIE_INDICADOR");
    DBRadioGroupIE_INDICADOR->setSource(&DTSNOTA_DESTINATARIO1);
    DBRadioGroupIE_INDICADOR->setDataField("IE_INDICADOR");
    DBRadioGroupIE_INDICADOR->setEnabled(indicatorEnabled);
    place("", DBRadioGroupIE_INDICADOR);
    DBComboBoxUF = new ui::DBComboBox(&DTSNOTA_DESTINATARIO1, "UF_CIDADE", registry::kStatesAndAbroad, panel);
    DBComboBoxUF->setObjectName("DBComboBoxUF");
    DBComboBoxUF->OnChange = [this] { DBComboBoxUFChange(); };
    place("UF", DBComboBoxUF);
    DBLookupComboBoxCIDADE = new ui::DBLookupComboBox(panel);
    DBLookupComboBoxCIDADE->setObjectName("DBLookupComboBoxCIDADE");
    DBLookupComboBoxCIDADE->setSource(&DTSNOTA_DESTINATARIO1);
    DBLookupComboBoxCIDADE->setDataField("ID_CIDADE");
    DBLookupComboBoxCIDADE->setListSource(&DTSCIDADE);
    DBLookupComboBoxCIDADE->setKeyField("ID");
    DBLookupComboBoxCIDADE->setListField("NOME");
    DBLookupComboBoxCIDADE->OnSelect = [this] { DBLookupComboBoxCIDADEChange(); };
    place("Cidade", DBLookupComboBoxCIDADE);
    // The typed city and the city lookup both exist from the start; LoadCities shows one and hides
    // the other, so it may only run once both have been created.
    DBEditEX_NOME_CIDADE = edit("Cidade (exterior)", "EX_NOME_CIDADE");
    DBEditID_PAIS = edit("Código País", "ID_PAIS");
    DigitsOnly(edit("CEP", "CEP"));
    edit("Endereço", "ENDERECO");
    edit("Número", "ENDER_NUMERO");
    edit("Complemento", "ENDER_COMPLEMENTO");
    edit("Bairro", "ENDER_BAIRRO");
    edit("Telefone", "TELEFONE");
    edit("E-mail", "EMAIL");

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    auto* consult = new QPushButton("Consultar Cadastro na SEFAZ", this);
    consult->setObjectName("BTNCONSULTASEFAZ");
    consult->setAutoDefault(false);
    ConnectClick(consult, [this] { BTNCONSULTASEFAZClick(); });
    buttons->addWidget(consult);
    buttons->addStretch();
    AddSaveCancel(*this, buttons, BTNGRAVAR, BTNCANCELAR, [this] { BTNGRAVARClick(); },
                  [this] { BTNCANCELARClick(); });
}

// The state decides which cities are loaded first. A row with state SP loads by SP, even if it has
// a city; without a state the city's ID is used, and an empty row passes 0 and no state.
void TFormNOTADestinatario::FormShow() {
    const db::Query& d = owner_.QRYNOTA_DESTINATARIO;
    const std::string uf = d.IsEmpty() ? std::string() : Trim(Text(d, "UF_CIDADE"));
    if (!uf.empty()) LoadCities(0, uf);
    else LoadCities(d.IsEmpty() ? 0 : d.FieldByName("ID_CIDADE").AsInteger(), "");
}

// Only switches controls and reopens the list; it writes nothing to the recipient, so FormShow can
// call it whatever state the row is in. The country code can be typed only for EX, since otherwise
// it comes from the chosen city.
void TFormNOTADestinatario::LoadCities(int cityId, const std::string& uf) {
    const bool abroad = Trim(uf) == "EX";
    DBEditEX_NOME_CIDADE->setVisible(abroad);
    DBEditID_PAIS->setEnabled(abroad);
    DBLookupComboBoxCIDADE->setVisible(!abroad);
    NotaActions::OpenCities(QRYCIDADE, cityId, uf);
}

// The old city belongs to the previous state, so it cannot stay. Going from SP to EX stores
// kCityAbroad as the city, while going from SP to RJ leaves it null until one is picked. Outside
// editing nothing is written or reloaded.
void TFormNOTADestinatario::DBComboBoxUFChange() {
    db::Query& d = owner_.QRYNOTA_DESTINATARIO;
    if (!d.IsEditing()) return;
    const std::string uf = Trim(DBComboBoxUF->currentText().toStdString());
    Set(d, "UF_CIDADE", uf);
    LoadCities(0, uf);
    if (uf == "EX") d.FieldByName("ID_CIDADE").SetAsInteger(NotaActions::kCityAbroad);
    else d.FieldByName("ID_CIDADE").Clear();
    // The country is dropped in both cases: a city picked later supplies it, or the user types it
    // for a recipient abroad.
    d.FieldByName("ID_PAIS").Clear();
}

void TFormNOTADestinatario::DBLookupComboBoxCIDADEChange() {
    db::Query& d = owner_.QRYNOTA_DESTINATARIO;
    // An empty list has no current row to take a country from. Otherwise the country is read from
    // the current row of QRYCIDADE, which therefore has to be the city just picked.
    if (!d.IsEditing() || QRYCIDADE.IsEmpty()) return;
    d.FieldByName("ID_PAIS").SetValue(QRYCIDADE.FieldByName("ID_PAIS").GetValue());
}

void TFormNOTADestinatario::BTNBUSCADESTINATARIOClick() {
    ClearFocusedControl();
    db::Query& d = owner_.QRYNOTA_DESTINATARIO;
    const std::string document = d.IsEmpty() ? std::string() : Trim(Text(d, "DOCUMENTO"));
    if (document.empty() || !d.IsEditing()) return;
    registry::TFormSelecionaPessoa search(this);
    int person = search.FindByDocument(document);
    // Zero ends the search without a change, a negative result opens the selection window, and a
    // positive one is already the person's ID.
    if (person == 0) return;
    if (person < 0) {
        if (search.ShowModal() != ui::ModalResult::Ok || search.QRY.IsEmpty()) return;
        person = search.QRY.FieldByName("ID").AsInteger();
    }
    // Both paths end with just an ID, so the whole person is read here before the note's row is
    // touched. If no such person is found, the recipient stays as it was.
    db::Query p(owner_.Dm().CONEXAO, owner_.Dm().Trans, "QRYPESSOA", "FormNOTADestinatario");
    p.SQL.Add("SELECT * FROM PESSOA WHERE ID = :ID");
    p.ParamByName("ID").SetAsInteger(person);
    p.Open();
    if (p.IsEmpty()) return;
    // The columns in the loop have the same name in PESSOA and in the recipient row; a column
    // added there must exist in both. Values already typed in them are overwritten.
    d.FieldByName("ID_PESSOA").SetAsInteger(person);
    for (const char* column : {"NOME", "TIPO", "IE", "IM", "CEP", "ENDERECO", "ENDER_BAIRRO", "ENDER_COMPLEMENTO",
                               "ENDER_NUMERO", "EX_NOME_CIDADE", "UF_CIDADE", "ID_CIDADE", "ID_PAIS"})
        d.FieldByName(column).SetValue(p.FieldByName(column).GetValue());
    // the user chooses the indicator for this note
    Set(d, "IE_INDICADOR", "0");
    // Phone and e-mail have other names in PESSOA, so they are copied outside the loop.
    d.FieldByName("TELEFONE").SetValue(p.FieldByName("CONTATO_FONE1").GetValue());
    d.FieldByName("EMAIL").SetValue(p.FieldByName("CONTATO_EMAIL1").GetValue());
}

// The address is read from the installation settings at each click. An empty one raises an error
// rather than opening the browser.
void TFormNOTADestinatario::BTNCONSULTASEFAZClick() {
    const std::string page = app::Installation::Load(owner_.Dm().BasePath).RsTaxpayerPage;
    if (page.empty()) throw std::runtime_error("Endereço da consulta de contribuintes não configurado.");
    ui::BrowserPort->OpenUrl(page);
}

void TFormNOTADestinatario::BTNGRAVARClick() {
    ClearFocusedControl();
    // Validation has to come before the modal result: an exception from it skips the next line, so
    // the dialog is not closed with Ok.
    owner_.ValidateRecipient();
    SetModalResult(ui::ModalResult::Ok);
}

void TFormNOTADestinatario::BTNCANCELARClick() {
    ConfirmCancel(*this);
}

}  // namespace qk::invoicing
