/*
 * Runs the cash book screen for one month on two datasets. QRY holds the table rows behind the
 * edit controls, while BUFCAIXA holds the same month's lines, with the running balance taken from
 * Book, and feeds the grid. A search reopens QRY for the chosen year and month, may add an opening
 * entry when nothing is found, then rebuilds the buffer; saving repeats that search, and deleting
 * reopens the query and refills the buffer. Scrolling the buffer moves QRY to the same ID, so
 * edits and deletions act on the row picked in the grid.
 */
#include "operations/FormCaixa.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <stdexcept>

#include "operations/OperationsCommon.h"
#include "operations/Tables.h"
#include "platform/text/Format.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormSelecionaPessoa.h"

namespace qk::operations {

using db::FieldKind;
using db::FieldType;
using registry::RefuseAt;

namespace {

// Compared with std::string::size(), which counts bytes: in UTF-8 an accented letter such as "ã"
// uses two of the 1000.
constexpr int kObsSize = 1000;
// Position matters, not the text: the combo index plus 1 is taken as the month number, so the
// order must stay January to December.
constexpr const char* kMonths[] = {"01-Janeiro", "02-Fevereiro", "03-Março",    "04-Abril",
                                   "05-Maio",    "06-Junho",     "07-Julho",    "08-Agosto",
                                   "09-Setembro", "10-Outubro",  "11-Novembro", "12-Dezembro"};

// Handed to the base form to set up QRY's fields. The three CALC_ fields have no column in the
// table; the OnCalcFields handler set in the constructor fills them.
void Declare(db::Dataset& q) {
    q.AddFields(tables::CAIXA);
    for (const char* c : {"DATA_CADASTRO", "ATIVO", "ES", "DATA_REGISTRO", "VALOR_REGISTRO"})
        q.FieldByName(c).Required = true;
    q.AddField("CALC_VALOR_ENTRADA", FieldType::Money, 4, false, FieldKind::Calculated);
    q.AddField("CALC_VALOR_SAIDA", FieldType::Money, 4, false, FieldKind::Calculated);
    q.AddField("CALC_PESSOA_NOME", FieldType::String, 100, false, FieldKind::Calculated);
}

// Trimmed so that a blank-padded "E " still counts as an entry. Whatever else the field holds, an
// empty value included, is treated as an exit.
bool IsEntry(const db::Dataset& q) { return qk::Trim(q.FieldByName("ES").AsString()) == "E"; }

}  // namespace

TFormCaixa::TFormCaixa()
    : TFormBase("FormCaixa", "CAIXA", true, &Declare),
      Book(registry::Dm()),
      BUFCAIXA("BUFCAIXA", "FormCaixa"),
      DTSBUFCAIXA(&BUFCAIXA),
      QRYCALCULA(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYCALCULA", "FormCaixa") {
    SetFormCaption("Livro Caixa");
    SetHeaderImage(45);
    // Splits the single stored amount into two columns by ES: 50.00 with "E" gives entry 50.00 and
    // exit zero, with "S" the reverse. The person line is looked up through QRYCALCULA, so QRY
    // itself is not disturbed while it calculates.
    QRY.OnCalcFields = [this](db::Dataset& ds) {
        const qk::Money value = AsMoney(ds.FieldByName("VALOR_REGISTRO").AsFloat());
        ds.FieldByName("CALC_VALOR_ENTRADA").SetAsCurrency(IsEntry(ds) ? value : qk::Money());
        ds.FieldByName("CALC_VALOR_SAIDA").SetAsCurrency(IsEntry(ds) ? qk::Money() : value);
        ds.FieldByName("CALC_PESSOA_NOME").SetAsString(PersonLine(QRYCALCULA, ds.FieldByName("ID_PESSOA").GetValue()));
    };
    registry::Dm().SetMoneyFormats(QRY);

    BUFCAIXA.AddFields(tables::CAIXA, {"ID", "ES", "DATA_REGISTRO", "VALOR_REGISTRO", "OBS", "ID_PESSOA"});
    BUFCAIXA.AddField("CALC_PESSOA_NOME", FieldType::String, 100);
    BUFCAIXA.AddField("CALC_VALOR_ENTRADA", FieldType::Money, 4);
    BUFCAIXA.AddField("CALC_VALOR_SAIDA", FieldType::Money, 4);
    BUFCAIXA.AddField("CALC_VALOR_SALDO", FieldType::Money, 4);
    registry::Dm().SetMoneyFormats(BUFCAIXA);
    BUFCAIXA.CreateDataset();
    // Keeps QRY on the row selected in the grid. The Browse test stops a scroll from moving QRY
    // away from a record being inserted or edited, and bufferReady_ mutes the handler while
    // FillBuffer appends rows.
    BUFCAIXA.AfterScroll = [this](db::Dataset&) {
        if (bufferReady_ && !BUFCAIXA.IsEmpty() && QRY.State() == db::DatasetState::Browse)
            QRY.Locate("ID", {BUFCAIXA.FieldByName("ID").GetValue()});
    };

    SpinEditANO = new QSpinBox(SearchPanel);
    SpinEditANO->setObjectName("SpinEditANO");
    // QSpinBox clamps values set from code to this range, so asking SelectMonth for 2019 would
    // show 2020.
    SpinEditANO->setRange(2020, 2099);
    ComboBoxMES = new QComboBox(SearchPanel);
    ComboBoxMES->setObjectName("ComboBoxMES");
    for (const char* m : kMonths) ComboBoxMES->addItem(QString::fromUtf8(m));
    auto* month = new QWidget(SearchPanel);
    auto* ml = new QHBoxLayout(month);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addWidget(SpinEditANO);
    ml->addWidget(ComboBoxMES, 1);
    AddSearchRow("ANO / MÊS", month);
    const qk::DateTime today = qk::DateTime::Today();
    SelectMonth(today.Year(), today.Month());

    // Grid and navigator walk the buffer, whereas the edit controls below bind to DTS; the
    // AfterScroll handler is what joins the two.
    DBGrid1->setSource(&DTSBUFCAIXA);
    DBNavigator1->setSource(&DTSBUFCAIXA);
    DBGrid1->AddColumn("DATA_REGISTRO", "Data", 90);
    DBGrid1->AddColumn("CALC_VALOR_ENTRADA", "Entrada ( + )", 110);
    DBGrid1->AddColumn("CALC_VALOR_SAIDA", "Saída ( - )", 110);
    DBGrid1->AddColumn("CALC_VALOR_SALDO", "Saldo", 110);
    DBGrid1->AddColumn("OBS", "Histórico / Observações", 330);
    DBGrid1->AddColumn("CALC_PESSOA_NOME", "Cliente / Fornecedor", 250);

    // The captions and the stored codes pair up by position: the first button writes "E", the
    // second "S".
    DBRadioGroupES = new ui::DBRadioGroup(" Tipo ", {"Entrada / Recebimento ( + )", "Saída / Pagamento ( - )"},
                                          {"E", "S"}, TabSheetMANUTENCAO);
    DBRadioGroupES->setObjectName("DBRadioGroupES");
    DBRadioGroupES->setColumns(2);
    DBRadioGroupES->Bind(&DTS, "ES");
    AddEditRow("", DBRadioGroupES);
    auto* date = new ui::DBDateEdit(&DTS, "DATA_REGISTRO", TabSheetMANUTENCAO);
    date->setObjectName("DBDateEditDATA_REGISTRO");
    AddEditRow("Data do Registro", date);
    AddDBEdit("Valor R$", "VALOR_REGISTRO");
    auto* person = new QWidget(TabSheetMANUTENCAO);
    auto* pl = new QHBoxLayout(person);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* name = new ui::DBText(&DTS, "CALC_PESSOA_NOME", person);
    name->setObjectName("DBTextCALC_PESSOA_NOME");
    BTNBUSCAPESSOA1 = new QPushButton("Buscar", person);
    BTNBUSCAPESSOA1->setObjectName("BTNBUSCAPESSOA1");
    BTNLIMPAPESSOA = new QPushButton("Limpar", person);
    BTNLIMPAPESSOA->setObjectName("BTNLIMPAPESSOA");
    pl->addWidget(name, 1);
    pl->addWidget(BTNBUSCAPESSOA1);
    pl->addWidget(BTNLIMPAPESSOA);
    AddEditRow("Cliente / Fornecedor", person);
    ConnectClick(BTNBUSCAPESSOA1, [this] { BTNBUSCAPESSOA1Click(); });
    ConnectClick(BTNLIMPAPESSOA, [this] { BTNLIMPAPESSOAClick(); });
    auto* obs = new ui::DBMemo(&DTS, "OBS", TabSheetMANUTENCAO);
    obs->setObjectName("DBMemoOBS");
    obs->setMaximumHeight(90);
    AddEditRow("Histórico / Observações", obs);
    UpdateButtons();
}

// Takes a month from 1 to 12 and turns it into a zero-based index: 3 selects index 2, "03-Março".
// It just sets the selectors; the caller has to run the search.
void TFormCaixa::SelectMonth(int year, int month) {
    SpinEditANO->setValue(year);
    ComboBoxMES->setCurrentIndex(month - 1);
}

// Returns to the current month each time the form is shown and searches at once, so the question
// about the previous balance can appear on opening.
void TFormCaixa::FormShow() {
    TFormBase::FormShow();
    const qk::DateTime today = qk::DateTime::Today();
    SelectMonth(today.Year(), today.Month());
    BTNBUSCAClick();
}

void TFormCaixa::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    const int year = SpinEditANO->value(), month = ComboBoxMES->currentIndex() + 1;
    const std::vector<std::string> sql = {"SELECT * FROM CAIXA", "WHERE ATIVO = 'S' ",
                                          "AND DATA_REGISTRO BETWEEN :DATAINI AND :DATAFIM",
                                          "ORDER BY DATA_REGISTRO, ES, ID"};
    // BETWEEN includes both ends, so the upper bound is the month's last moment rather than its
    // last date; otherwise entries with a time of day on the final day would drop out.
    const Params p = {{"DATAINI", FirstDay(year, month)}, {"DATAFIM", LastMoment(year, month)}};
    Reopen(QRY, sql, p);
    if (QRY.IsEmpty()) {
        // Tests whether there is a balance at all, not its amount. Without one the month simply
        // stays empty and nothing is asked.
        if (const auto balance = Book.PreviousMonthBalance(year, month)) {
            if (ui::Confirm("Nenhum registro encontrado no Mês selecionado!\r\n\r\nConfirma incluir o Saldo do Mês "
                            "Anterior: R$ " + qk::FormatFloat("0,.00", *balance))) {
                Book.AddOpeningEntry(year, month, *balance);
                // The opening entry was written through Book, so QRY has to run the same statement
                // again to see it.
                Reopen(QRY, sql, p);
            }
        }
    }
    // Also runs when the month stayed empty, since it is what removes the previously shown month's
    // lines from the grid.
    FillBuffer(year, month);
    // Leaves QRY on its first row. It agrees with the buffer's first row as long as
    // Book.MonthLines sorts as the SELECT above does.
    QRY.First();
}

// Rebuilds the buffer from Book.MonthLines, which supplies the balance per line. QRY should
// already hold the same month, because AfterScroll looks up the buffer's IDs there.
void TFormCaixa::FillBuffer(int year, int month) {
    bufferReady_ = false;
    BUFCAIXA.DisableControls();
    try {
        BUFCAIXA.EmptyDataset();
        for (const CashLine& l : Book.MonthLines(year, month)) {
            BUFCAIXA.Append();
            BUFCAIXA.FieldByName("ID").SetAsInteger(l.Id);
            BUFCAIXA.FieldByName("ES").SetAsString(l.ES);
            BUFCAIXA.FieldByName("DATA_REGISTRO").SetAsDateTime(l.DataRegistro);
            // With one side at zero the sum is the amount whatever the direction: entry 50.00 plus
            // exit 0 gives 50.00.
            BUFCAIXA.FieldByName("VALOR_REGISTRO").SetAsFloat((l.Entrada + l.Saida).ToDouble());
            BUFCAIXA.FieldByName("OBS").SetAsString(l.Obs);
            // Without a person the field keeps its unset value, and PersonLine below receives that
            // instead of a zero id.
            if (l.IdPessoa > 0) BUFCAIXA.FieldByName("ID_PESSOA").SetAsInteger(l.IdPessoa);
            BUFCAIXA.FieldByName("CALC_PESSOA_NOME").SetAsString(PersonLine(QRYCALCULA, BUFCAIXA.FieldByName("ID_PESSOA").GetValue()));
            // Unlike in QRY, the opposite column is left unset here instead of being given a zero.
            if (qk::Trim(l.ES) == "E")
                BUFCAIXA.FieldByName("CALC_VALOR_ENTRADA").SetAsCurrency(l.Entrada);
            else
                BUFCAIXA.FieldByName("CALC_VALOR_SAIDA").SetAsCurrency(l.Saida);
            BUFCAIXA.FieldByName("CALC_VALOR_SALDO").SetAsCurrency(l.Saldo);
            BUFCAIXA.Post();
        }
    } catch (...) {
        // Restored on failure too; if it stayed false, QRY would stop following the grid from then
        // on.
        bufferReady_ = true;
        BUFCAIXA.EnableControls();
        throw;
    }
    // Set before First() so that the scroll this causes already positions QRY.
    bufferReady_ = true;
    BUFCAIXA.First();
    BUFCAIXA.EnableControls();
}

// Returns nothing, so a refusal has to leave through RefuseAt; the later checks count on the
// earlier ones having passed, as date.Year() does on a date that is not empty.
void TFormCaixa::ValidateRecord() {
    TFormBase::ValidateRecord();
    if (qk::Trim(QRY.FieldByName("ES").AsString()).empty())
        RefuseAt(DBRadioGroupES, "Selecione Pagamento ou Recebimento !");
    const qk::DateTime date = QRY.FieldByName("DATA_REGISTRO").AsDateTime();
    if (date.IsEmpty()) RefuseAt(ControlOf("DATA_REGISTRO"), "Informe a Data do Registro.");
    if (AsMoney(QRY.FieldByName("VALOR_REGISTRO").AsFloat()).IsZero())
        RefuseAt(ControlOf("VALOR_REGISTRO"), "Informe o Valor do Registro.");
    // Saving searches the selected month again, so an entry dated elsewhere would vanish from the
    // list. With March 2024 selected, 01/04/2024 passes the year test and fails the month test, 4
    // against index 2 plus 1.
    if (date.Year() != SpinEditANO->value())
        RefuseAt(ControlOf("DATA_REGISTRO"), "ANO da Data do Registro é DIFERENTE do Livro Caixa!");
    if (date.Month() != ComboBoxMES->currentIndex() + 1)
        RefuseAt(ControlOf("DATA_REGISTRO"), "MÊS da Data do Registro é DIFERENTE do Livro Caixa!");
    if (QRY.FieldByName("OBS").AsString().size() > size_t(kObsSize))
        RefuseAt(ControlOf("OBS"), "Tamnho do Texto ultrapassou Limite de caracteres: " + std::to_string(kObsSize));
}

// Focus is cleared first so that text still being typed reaches its field before validation reads
// it.
void TFormCaixa::BTNGRAVARClick() {
    ClearFocusedControl();
    ValidateRecord();
    TFormBase::BTNGRAVARClick();
    // Read before the search, which reopens QRY and loses its position.
    const int id = int(QRY.FieldByName("ID").AsInteger());
    BTNBUSCAClick();
    // Locating in the buffer is enough: its scroll handler brings QRY to the saved record.
    if (QRY.State() == db::DatasetState::Browse && id > 0) BUFCAIXA.Locate("ID", {id});
}

void TFormCaixa::BTNEXCLUSAOClick() {
    ClearFocusedControl();
    if (QRY.IsEmpty()) return;
    const std::string kind =
        IsEntry(QRY) ? "Valor RECEBIDO/ENTRADA de R$ " : "Valor PAGO/SAÍDA de R$ ";
    if (!ui::Confirm("Confirma Excluir o Registro ?\r\n\r\n" + kind +
                     qk::FormatFloat("0,.00", QRY.FieldByName("VALOR_REGISTRO").AsFloat())))
        return;
    Book.RemoveEntry(int(QRY.FieldByName("ID").AsInteger()));
    // Reopening directly, instead of calling BTNBUSCAClick, means that deleting a month's last
    // entry does not bring up the opening balance question.
    QRY.Close();
    QRY.Open();
    FillBuffer(SpinEditANO->value(), ComboBoxMES->currentIndex() + 1);
    ui::ShowMessage("Registro Excluído com Sucesso!");
}

// Does nothing unless the record is being edited; a cancelled or empty selection keeps the present
// person.
void TFormCaixa::BTNBUSCAPESSOA1Click() {
    if (!QRY.IsEditing()) return;
    registry::TFormSelecionaPessoa picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    QRY.FieldByName("ID_PESSOA").SetValue(picker.QRY.FieldByName("ID").GetValue());
    // Set together with the id so that the label shows the new person while the record is still
    // unsaved.
    QRY.FieldByName("CALC_PESSOA_NOME").SetAsString(PersonLine(QRYCALCULA, QRY.FieldByName("ID_PESSOA").GetValue()));
}

// The editing test comes first, so outside editing the question is not even asked. Id and name
// line are cleared as a pair to stay in step.
void TFormCaixa::BTNLIMPAPESSOAClick() {
    if (!QRY.IsEditing() || !ui::Confirm("Confirma Limpar o Cadastro selecionado ?")) return;
    QRY.FieldByName("ID_PESSOA").Clear();
    QRY.FieldByName("CALC_PESSOA_NOME").Clear();
}

}  // namespace qk::operations
