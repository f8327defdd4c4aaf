/*
 * Maintains the payment terms: a list of instalment days, or the mark that instalments are typed
 * by hand on the note, with interest and an optional payment form and bank. The constructor builds
 * the edit page and its two look-up lists, which are read again whenever the form is shown. On
 * saving, ValidateRecord does more than check: it rewrites PRAZO, either to a fixed text or to the
 * ordered list from NormalizePaymentDays.
 */
#include "registry/FormPrazoParcelamento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "registry/Tables.h"

namespace qk::registry {

// Blanks turn into commas before the split, so "60 30,0,30" becomes the pieces 60, 30, 0 and 30
// and gives "0,30,60". The set drops the repeat and sorts by number, which puts 7 before 30 where
// sorting text would not.
std::string NormalizePaymentDays(const std::string& text) {
    std::set<int64_t> days;
    for (auto& piece : Split(Replace(text, " ", ","), ',')) {
        int64_t day = 0;
        // day 0 is the note's own day: a sale at sight, or the down payment of "0,30"
        if (TryParseInt(Trim(piece), day) && day >= 0) days.insert(day);
    }
    std::vector<std::string> out;
    for (int64_t d : days) out.push_back(IntToStr(d));
    return Join(out, ",");
}

namespace {

// Carries both widgets out of the lambda that builds them; it owns neither, as their parent row
// does.
struct Lookup {
    ui::DBLookupComboBox* combo;
    QPushButton* clear;
};

}  // namespace

TFormPrazoParcelamento::TFormPrazoParcelamento()
    : TFormBase("FormPrazoParcelamento", "PRAZO_PARCELAMENTO", false,
                [](db::Dataset& q) {
                    q.AddFields(tables::PRAZO_PARCELAMENTO, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "PRAZO",
                                                             "PERC_JURO", "ID_FORMAPAGAMENTO", "MANUAL", "ID_BANCO"});
                }),
      QRYFORMAPAGAMENTO(Dm().CONEXAO, Dm().Trans, "QRYFORMAPAGAMENTO", "FormPrazoParcelamento"),
      QRYBANCO(Dm().CONEXAO, Dm().Trans, "QRYBANCO", "FormPrazoParcelamento") {
    SetFormCaption("Faturamento - Prazos de Parcelamento");
    SetHelpTopic("prazoparcelamento");
    SetHeaderImage(25);
    DBGrid1->AddColumn("ID", "Código", 70);
    DBGrid1->AddColumn("PRAZO", "Prazo em dias", 260);
    DBGrid1->AddColumn("PERC_JURO", "% Juros", 80);

    AddGeneratedIdBox();
    DBEditPRAZO = AddDBEdit("Prazo em dias", "PRAZO");
    AddEditRow("", new QLabel("(Digitar quantidade de dias separados por vírgula. Por exemplo: 30,60)",
                              TabSheetMANUTENCAO));
    DBEditPERC_JURO = AddDBEdit("Percentual (%) de Juros / Acréscimo", "PERC_JURO");
    DBCheckBoxMANUAL = new ui::DBCheckBox(&DTS, "MANUAL", "Informar Parcelas Manualmente na Nota Fiscal ?",
                                          TabSheetMANUTENCAO);
    DBCheckBoxMANUAL->setObjectName("DBCheckBoxMANUAL");
    AddEditRow("", DBCheckBoxMANUAL);

    // Builds one row with a list and its "Limpar" button. The list shows NOME but stores the
    // chosen ID in the given field. An empty note adds no label; a null one is not allowed,
    // because its first character is read.
    auto lookup = [this](const char* name, const char* field, ui::DataSource* list, const char* clearName,
                         const std::string& label, const char* note) {
        auto* row = new QWidget(TabSheetMANUTENCAO);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        auto* combo = new ui::DBLookupComboBox(row);
        combo->setObjectName(name);
        combo->setListSource(list);
        combo->setKeyField("ID");
        combo->setListField("NOME");
        combo->setDataField(field);
        combo->setSource(&DTS);
        auto* clear = new QPushButton("Limpar", row);
        clear->setObjectName(clearName);
        clear->setAutoDefault(false);
        l->addWidget(combo, 1);
        l->addWidget(clear);
        if (*note) l->addWidget(new QLabel(QString::fromUtf8(note), row));
        AddEditRow(label, row);
        // The handler keeps the field pointer after the constructor has returned, so callers must
        // pass string literals.
        ConnectClick(clear, [this, field] {
            // Clearing empties the field, which is how an optional choice is undone; outside
            // editing the click does nothing.
            if (QRY.IsEditing()) QRY.FieldByName(field).Clear();
        });
        return Lookup{combo, clear};
    };
    auto forma = lookup("DBLookupComboBoxFORMAPAGAMENTO", "ID_FORMAPAGAMENTO", &DTSFORMAPAGAMENTO,
                        "BTNLIMPAFORMAPAGAMENTO", "Forma de Pagamento", "");
    DBLookupComboBoxFORMAPAGAMENTO = forma.combo;
    BTNLIMPAFORMAPAGAMENTO = forma.clear;
    auto banco = lookup("DBLookupComboBoxBANCO", "ID_BANCO", &DTSBANCO, "BTNLIMPABANCO", "Banco",
                        "(opcional - para emitir Boleto bancário)");
    DBLookupComboBoxBANCO = banco.combo;
    BTNLIMPABANCO = banco.clear;
    ReopenLookups();
}

// Called by the constructor and again on show, so payment forms and banks registered in between
// appear. Inactive payment forms are left out, while banks are listed whatever their ATIVO.
void TFormPrazoParcelamento::ReopenLookups() {
    Reopen(QRYFORMAPAGAMENTO, {"SELECT ID, CODIGO_NFE, NOME", "FROM FORMA_PAGAMENTO", "WHERE ATIVO = 'S'"});
    Reopen(QRYBANCO, {"SELECT ID, ATIVO, NOME", "FROM BANCO", "ORDER BY NOME"});
}

void TFormPrazoParcelamento::FormShow() {
    ReopenLookups();
    TFormBase::FormShow();
}

void TFormPrazoParcelamento::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM PRAZO_PARCELAMENTO"});
}

void TFormPrazoParcelamento::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // The base call must come first, as it starts the row these defaults go into. "N" matters:
    // ValidateRecord takes any other value, even an empty one, as manual.
    QRY.FieldByName("MANUAL").SetAsString("N");
    QRY.FieldByName("PERC_JURO").SetAsFloat(0);
}

void TFormPrazoParcelamento::ValidateRecord() {
    // Zero interest is valid, but a blank percentage is not.
    if (QRY.FieldByName("PERC_JURO").IsNull())
        throw std::runtime_error("Informe o Percentual (%) de Juros / Acréscimo !");
    db::Field& prazo = QRY.FieldByName("PRAZO");
    if (QRY.FieldByName("MANUAL").AsString() != "N") {
        // The fixed text replaces any days typed, and the return below keeps it from being parsed
        // as a list of days. Only one manual term may exist.
        prazo.SetAsString("Informar Parcelas Manualmente");
        if (CountOtherRows("WHERE MANUAL = 'S' ") > 0)
            throw std::runtime_error("Parcelamento Manual já cadastrado em outro registro !");
        return;
    }
    if (prazo.AsString().empty()) throw std::runtime_error("Informe o Prazo em dias, separados por vírgula !");
    prazo.SetAsString(NormalizePaymentDays(prazo.AsString()));
}

}  // namespace qk::registry
