/*
 * Edits the titles of one remittance, whose key, held in FIdRemessa, drives the search and
 * receives the new titles. The form handles the controls and the questions to the user, while
 * Engine decides defaults, checks and which remittance a save may go into. Both kinds of save run
 * inside a transaction: the remittance is held first, new rows are moved if another one comes
 * back, then the base form's save runs and the work is committed. A RemittanceGenerated thrown on
 * the way becomes a question, and the work is repeated once the user agrees.
 */
#include "boleto/screens/FormBoletoTitulo.h"

#include "platform/db/TransactionScope.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Funcoes.h"
#include "boleto/screens/Tables.h"
#include "platform/text/Format.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "registry/FormHelpers.h"
#include "registry/FormSelecionaPessoa.h"

namespace qk::boleto {

namespace {

// The screen's own row in a line: the controls side by side.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    // addWidget makes the new row widget the parent of each control, so the parent a control was
    // created with matters only until here.
    for (QWidget* w : widgets) l->addWidget(w);
    return row;
}

}  // namespace

// FIdRemessa must be set before the body runs, because the search that ends the constructor
// filters by it.
TFormBoletoTitulo::TFormBoletoTitulo(int idRemessa)
    : TFormBase("FormBoletoTitulo", "BOLETO_TITULO", true,
                [](db::Dataset& q) { q.AddFields(tables::BOLETO_TITULO); }),
      Engine(registry::Dm()),
      FIdRemessa(idRemessa) {
    SetFormCaption("Boleto Bancário");
    LabelTITULO_TOPO->setText("Boleto bancário de cobrança");
    SetHeaderImage(43);

    EDTPESQUISAREMESSA = registry::NewLineEdit("EDTPESQUISAREMESSA", SearchPanel);
    // the number the clerk and the bank know; the search goes by the remittance's key
    EDTPESQUISAREMESSA->setText(QString::fromStdString(Engine.NumeroRemessa(idRemessa)));
    EDTPESQUISAREMESSA->setEnabled(false);
    AddSearchRow("Pesquisar Nº Remessa", EDTPESQUISAREMESSA);
    EDTPESQUISANOME = registry::NewLineEdit("EDTPESQUISANOME", SearchPanel);
    AddSearchRow("Pesquisar Nome Cliente", EDTPESQUISANOME);
    DBGrid1->AddColumn("DATA_DOCUMENTO", "Data Documento", 90);
    DBGrid1->AddColumn("DATA_VENCIMENTO", "Data Vencimento", 90);
    DBGrid1->AddColumn("NUMERO_DOCUMENTO", "Número Documento", 110);
    DBGrid1->AddColumn("VALOR_DOCUMENTO", "Valor R$", 90);
    DBGrid1->AddColumn("SACADO_DOCUMENTO", "CNPJ / CPF", 120);
    DBGrid1->AddColumn("SACADO_NOME", "Nome completo do Cliente / Sacado", 260);

    auto* payer = new QGroupBox("Dados do Cliente / Sacado", TabSheetMANUTENCAO);
    auto* pl = new QFormLayout(payer);
    // With a null label the editor is created but put in no layout, so `l` may be null too; the
    // caller then places the returned editor itself, as the fine and interest rows do with their
    // trailing text. The object name is the prefix plus the column, so SACADO_CEP gives
    // DBEditSACADO_CEP.
    auto edit = [&](QFormLayout* l, QWidget* parent, const char* label, const char* field) {
        auto* e = new ui::DBEdit(&DTS, field, parent);
        e->setObjectName(QString("DBEdit") + field);
        if (label) l->addRow(QString::fromUtf8(label), e);
        return e;
    };
    BTNBUSCAPESSOA1 = registry::NewButton("BTNBUSCAPESSOA1", "Buscar", payer);
    auto* name = new ui::DBEdit(&DTS, "SACADO_NOME", payer);
    name->setObjectName("DBEditSACADO_NOME");
    pl->addRow("Nome completo", Row(payer, {name, BTNBUSCAPESSOA1}));
    for (auto [label, field] : {std::pair{"Documento (CNPJ / CPF)", "SACADO_DOCUMENTO"}, {"CEP", "SACADO_CEP"},
                                {"Cidade", "SACADO_CIDADE"}, {"Endereço", "SACADO_ENDERECO"}, {"UF", "SACADO_UF"},
                                {"Número", "SACADO_ENDER_NUMERO"}, {"Bairro", "SACADO_ENDER_BAIRRO"},
                                {"Complemento", "SACADO_ENDER_COMPLEMENTO"}})
        edit(pl, payer, label, field);
    AddEditRow("", payer);
    ConnectClick(BTNBUSCAPESSOA1, [this] { BTNBUSCAPESSOA1Click(); });

    auto date = [&](const char* label, const char* field) {
        auto* e = new ui::DBDateEdit(&DTS, field, TabSheetMANUTENCAO);
        e->setObjectName(QString("DBDateEdit") + field);
        AddEditRow(label, e);
    };
    AddDBEdit("Número Documento", "NUMERO_DOCUMENTO");
    date("Data Emissão", "DATA_DOCUMENTO");
    AddDBEdit("Valor Documento R$", "VALOR_DOCUMENTO");
    date("Data Vencimento", "DATA_VENCIMENTO");
    AddEditRow("Percentual (%) Multa",
               Row(TabSheetMANUTENCAO, {edit(nullptr, TabSheetMANUTENCAO, nullptr, "PERC_MULTA"),
                                        new QLabel("após a data de vencimento.", TabSheetMANUTENCAO)}));
    AddEditRow("Valor Mora / Juros R$",
               Row(TabSheetMANUTENCAO, {edit(nullptr, TabSheetMANUTENCAO, nullptr, "VALOR_MORAJUROS"),
                                        new QLabel("por dia de atraso.", TabSheetMANUTENCAO)}));
    AddDBEdit("Valor Desconto R$", "VALOR_DESCONTO");
    date("Data Desconto", "DATA_DESCONTO");
    date("Data Protesto", "DATA_PROTESTO");
    // The two lists pair by position: the second choice, for calendar days, stores "C" in
    // PROTESTAR, a one-character column.
    auto* protesto = new ui::DBRadioGroup(
        " Protesto ", {"Não Protestar", "Protestar após XX Dias Corridos", "Protestar após XX Dias Úteis"},
        {"N", "C", "U"}, TabSheetMANUTENCAO);
    protesto->setObjectName("DBRadioGroupPROTESTAR");
    protesto->Bind(&DTS, "PROTESTAR");
    AddEditRow("", protesto);
    auto* memo = new ui::DBMemo(&DTS, "MENSAGEM", TabSheetMANUTENCAO);
    memo->setObjectName("DBMemoMENSAGEM");
    AddEditRow("Instruções", memo);
    // the interest shown follows the amount as it is typed
    QRY.FieldByName("VALOR_DOCUMENTO").OnChange = [this](db::Field&) { Engine.InterestFromPercentage(QRY); };

    // Comes last because the search reads EDTPESQUISANOME, which has to exist by now. Called from
    // a constructor, it runs this class's own version even if a derived class overrides it.
    BTNBUSCAClick();
}

void TFormBoletoTitulo::FormShow() {
    TFormBase::FormShow();
    ui::ButtonGlyphs().AssignTo(BTNBUSCAPESSOA1, 7);
}

void TFormBoletoTitulo::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // "WHERE 0 = 0" lets every condition after it begin with AND, whether or not the name filter
    // is added. An empty name adds none, so all the titles of the remittance are listed.
    std::vector<std::string> lines = {"SELECT BT.* FROM BOLETO_TITULO BT",
                                      " JOIN BOLETO_REMESSA BR ON (BR.ID = BT.ID_REMESSA)", "WHERE 0 = 0",
                                      "AND BR.ID = :IDREMESSA"};
    registry::Params params = {{"IDREMESSA", db::Value(int64_t(FIdRemessa))}};
    if (const std::string name = EDTPESQUISANOME->text().toStdString(); !name.empty()) {
        lines.push_back("AND " + registry::TextMatch(params, "NOMECLIENTE", name, registry::TextAt::Anywhere, {"BT.SACADO_NOME"}));
    }
    registry::Reopen(QRY, lines, params);
}

void TFormBoletoTitulo::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // The base click may return without an insert under way; there is then no new row to receive
    // the defaults.
    if (QRY.State() != db::DatasetState::Insert) return;
    Engine.NewTitle(QRY, FIdRemessa);
}

// The engine reports a refusal by column name, and ControlOf turns that into the control where the
// user is told.
void TFormBoletoTitulo::ValidateRecord() {
    TFormBase::ValidateRecord();
    try {
        Engine.CheckTitle(QRY, DateTime::Today());
    } catch (const TitleRefused& e) {
        registry::RefuseAt(ControlOf(e.Column), e.what());
    }
    // Kept after the checks, so an exception leaving them means no key is taken for that record.
    Engine.TakeKey(QRY);
}

// Each pass either finishes the work, stops because the user declined, or records the agreement
// for that remittance and starts over. `work` must therefore be repeatable from the beginning. It
// loops because a later pass may meet another generated remittance, which gets a question of its
// own; other exceptions go through to the caller.
void TFormBoletoTitulo::AskedWhenGenerated(const std::function<void()>& work) {
    for (;;) {
        try {
            work();
            return;
        } catch (const RemittanceGenerated& e) {
            // asked with nothing held; the work is done again under its hold
            if (!Funcoes::ConfirmContinue(e.what())) return;
            Engine.AgreeToGenerated(e.IdRemessa);
        }
    }
}

void TFormBoletoTitulo::SaveHeld(const std::function<void()>& save) {
    QRY.CheckBrowseMode();
    // Tell the engine what the save contains: two inserted rows and an untouched one give pending
    // true and changed false.
    bool pending = false, changed = false;
    for (QRY.First(); !QRY.Eof(); QRY.Next()) {
        pending = pending || QRY.RowStatus() == db::UpdateStatus::Inserted;
        changed = changed || QRY.RowStatus() == db::UpdateStatus::Modified;
    }
    const int was = FIdRemessa;
    db::TransactionScope work(registry::Dm().Trans);
    FIdRemessa = Engine.HoldRemittance(was, pending, changed);
    if (FIdRemessa != was) {
        for (QRY.First(); !QRY.Eof(); QRY.Next()) {
            // Only new rows that named the old remittance move. If 12 was replaced by 15, an
            // inserted row of 12 goes to 15, while a modified row of 12 and an inserted row of 9
            // stay where they are.
            if (QRY.RowStatus() != db::UpdateStatus::Inserted || QRY.FieldByName("ID_REMESSA").AsInteger() != was) continue;
            QRY.Edit();
            QRY.FieldByName("ID_REMESSA").SetAsInteger(FIdRemessa);
            QRY.Post();
        }
    }
    // Runs after the rows are moved, so they are written with their final remittance, and before
    // the commit, so the hold covers the write.
    save();
    work.Commit();
    if (FIdRemessa != was)
        ui::ShowMessage("A Remessa Nº " + Engine.NumeroRemessa(was) + " foi gerada enquanto os títulos eram preparados; "
                        "os novos títulos foram gravados na Remessa Nº " + Engine.NumeroRemessa(FIdRemessa) + ".");
}

void TFormBoletoTitulo::BTNGRAVARClick() {
    // With no row being edited there is nothing to hold a remittance for, so the base handles the
    // click alone.
    if (!QRY.IsEditing()) return TFormBase::BTNGRAVARClick();
    AskedWhenGenerated([this] { SaveOne(); });
}

void TFormBoletoTitulo::SaveOne() {
    // a title made from an account names its remittance itself
    const bool inserting = QRY.State() == db::DatasetState::Insert;
    const int was = QRY.FieldByName("ID_REMESSA").AsInteger();
    db::TransactionScope work(registry::Dm().Trans);
    // One row is either new or changed, so exactly one of the two flags is true.
    const int held = Engine.HoldRemittance(was, inserting, !inserting);
    if (held != was) {
        // Set directly, without the Edit and Post of SaveHeld, because the row is already being
        // edited; the base save below then writes it.
        QRY.FieldByName("ID_REMESSA").SetAsInteger(held);
        // The screen follows only when it was showing the title's old remittance. With the screen
        // on 12, a title moved from 12 to 15 takes it to 15, but one moved from 9 leaves it on 12.
        if (FIdRemessa == was) FIdRemessa = held;
    }
    TFormBase::BTNGRAVARClick();
    work.Commit();
    if (held != was)
        ui::ShowMessage("A Remessa Nº " + Engine.NumeroRemessa(was) + " foi gerada enquanto o título era preparado; "
                        "o título foi gravado na Remessa Nº " + Engine.NumeroRemessa(held) + ".");
}

void TFormBoletoTitulo::BTNGRAVARVARIOSClick() {
    // The qualified call reaches the base's save; an unqualified one would come back to this
    // override without end.
    AskedWhenGenerated([this] { SaveHeld([this] { TFormBase::BTNGRAVARVARIOSClick(); }); });
}

void TFormBoletoTitulo::BTNEXCLUSAOClick() {
    try {
        TFormBase::BTNEXCLUSAOClick();
    } catch (const RemittanceGenerated& e) {
        // the deletion was confirmed; what is asked now is the generated remittance's question
        if (!Funcoes::ConfirmContinue(e.what())) return;
        Engine.AgreeToGenerated(e.IdRemessa);
        // Goes straight to the deletion instead of repeating the base click, which would ask for
        // the confirmation again. The hold is taken anew, this time with the agreement recorded.
        registry::DeleteAndApply(QRY, [this] { HoldForDelete(); });
    }
}

// Goes by the current row's own remittance, not FIdRemessa, and counts as a change to an existing
// title.
void TFormBoletoTitulo::HoldForDelete() { Engine.HoldRemittance(QRY.FieldByName("ID_REMESSA").AsInteger(), false, true); }

void TFormBoletoTitulo::BTNBUSCAPESSOA1Click() {
    if (!QRY.IsEditing()) return;
    registry::TFormSelecionaPessoa picker(this);
    // Closing the picker without choosing, or choosing from an empty list, leaves the payer as it
    // was.
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    QRY.FieldByName("ID_PESSOA").SetValue(picker.QRY.FieldByName("ID").GetValue());
    // Reads the picker's current row, so it has to happen while the picker still exists.
    BoletoTituloEngine::PayerFromPerson(QRY, picker.QRY);
}

bool TFormBoletoTitulo::ContaTemBoleto(int idConta) { return Engine.ContaTemBoleto(idConta); }

void TFormBoletoTitulo::InserirTituloDaConta(int idBanco, int idRemessa, int idPessoa, int idConta,
                                             DateTime dataDocumento, DateTime dataVencimento, Money valor,
                                             const std::string& fatura, const db::Dataset* banco) {
    StartSingleInsert();
    // When the base's start leaves no insert open, the row is begun here and given its active flag
    // and creation time by hand. Nothing is saved in this method; the title waits in the editor
    // for the user's save.
    if (QRY.State() != db::DatasetState::Insert) {
        QRY.Append();
        QRY.FieldByName("ATIVO").SetAsString("S");
        QRY.FieldByName("DATA_CADASTRO").SetAsString(registry::NowText());
    }
    // The title takes the remittance passed in, which may differ from the one on screen; SaveOne
    // therefore reads it from the row.
    Engine.TitleFromAccount(QRY, {.IdBanco = idBanco,
                                  .IdRemessa = idRemessa,
                                  .IdPessoa = idPessoa,
                                  .IdConta = idConta,
                                  .DataDocumento = dataDocumento,
                                  .DataVencimento = dataVencimento,
                                  .Valor = valor,
                                  .Fatura = fatura,
                                  .Banco = banco});
}

}  // namespace qk::boleto
