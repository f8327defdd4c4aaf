/*
 * Builds the screen where banks are registered and fits its boleto settings to the bank of the
 * current row. The constructor makes the controls and hooks the data source, so that a row read or
 * a field changed leads to ShowBankFields, ShowBankModalidades and ShowBankSpecies, which take
 * labels, lists and visibility from the boleto module's bank tables. The shown... members remember
 * what the controls were last made for, which tells a fresh choice from a row merely read. On
 * saving, ValidateRecord trims the row, clears what the bank does not take and asks the boleto
 * module whether it would refuse the settings.
 */
#include "operations/FormBanco.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <stdexcept>

#include "boleto/Banco.h"
#include "boleto/RemessaDados.h"
#include "boleto/screens/CadastroBanco.h"
#include "boleto/screens/FormBoletoRemessa.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/LabelOf.h"
#include "registry/Tables.h"

namespace qk::operations {

using registry::RefuseAt;

namespace {

using boleto::CampoBanco;

// The settings of the needs table, with the labels they have where a bank does not name them.
struct CampoNoForm {
    CampoBanco campo;
    const char* rotulo;
};
// A setting listed here is shown or hidden by ShowBankFields and emptied by ValidateRecord when
// the bank does not take it. Both reach it through its column name, so a new entry also needs an
// edit control bound to that column.
constexpr CampoNoForm kCamposNoForm[] = {
    {CampoBanco::CodigoCedente, "Código do Cedente"}, {CampoBanco::Convenio, "Convênio"},
    {CampoBanco::CodigoTransmissao, "Código de Transmissão"}, {CampoBanco::Modalidade, "Modalidade"},
    {CampoBanco::Operacao, "Operação"}, {CampoBanco::Posto, "Dígito da Agência"},
};
}  // namespace

// The hooks are set after the controls exist, because the methods they call use the combo boxes
// without testing them for null. ControlOf is asked for controls by column, so each one made here
// is named after its kind and its column.
TFormBanco::TFormBanco()
    : TFormBase("FormBanco", "BANCO", false, [](db::Dataset& q) { q.AddFields(registry::tables::BANCO); }) {
    SetFormCaption("Cadastro de Bancos");
    SetHelpTopic("tabelabancos");
    SetHeaderImage(43);
    DBGrid1->AddColumn("ID", "Código", 70);
    DBGrid1->AddColumn("CODIGO_BACEN", "BACEN", 60);
    DBGrid1->AddColumn("NOME", "Descrição / Nome", 260);
    DBGrid1->AddColumn("AGENCIA_NUMERO", "Agência", 90);
    DBGrid1->AddColumn("CONTA_NUMERO", "Conta", 110);

    auto* ativo = new ui::DBCheckBox(&DTS, "ATIVO", "Ativo / Em uso ?", TabSheetMANUTENCAO);
    ativo->setObjectName("DBCheckBoxATIVO");
    AddEditRow("", ativo);
    std::vector<std::string> codes, captions;
    for (const auto& o : boleto::BancosOferecidos()) {
        const std::string n = std::to_string(o.numero);
        // Pads the number to three digits: 1 becomes "001", 33 becomes "033" and 341 stays as it
        // is. The subtraction is unsigned, so a number of four digits would wrap around; the
        // offered banks must stay within three.
        codes.push_back(std::string(3 - n.size(), '0') + n);
        captions.push_back(codes.back() + " - " + o.row->nomeNaTela);
    }
    DBComboBoxCODIGO_BACEN = new ui::DBComboBox(&DTS, "CODIGO_BACEN", {}, TabSheetMANUTENCAO);
    DBComboBoxCODIGO_BACEN->setItems(codes, captions);
    DBComboBoxCODIGO_BACEN->setObjectName("DBComboBoxCODIGO_BACEN");
    AddEditRow("Código BACEN", DBComboBoxCODIGO_BACEN);
    AddDBEdit("Descrição / Nome", "NOME");
    AddDBEdit("Número da Agência", "AGENCIA_NUMERO");
    AddDBEdit("Dígito da Agência", "AGENCIA_DIGITO");
    AddDBEdit("Número da Conta", "CONTA_NUMERO");
    AddDBEdit("Dígito da Conta", "CONTA_DIGITO");
    AddDBEdit("Site Internet WWW", "SITE_WWW");
    BTNSITE = AddEditRow("", new QPushButton("Abrir Site", TabSheetMANUTENCAO));
    BTNSITE->setObjectName("BTNSITE");
    QObject::connect(BTNSITE, &QPushButton::clicked, [this] { BTNSITEClick(); });

    auto* boleto = new QGroupBox(" Configurações para emissão de Boletos ", TabSheetMANUTENCAO);
    boleto_ = boleto;
    auto* bl = new QFormLayout(boleto);
    auto edit = [&](const char* label, const char* field) {
        auto* e = new ui::DBEdit(&DTS, field, boleto);
        e->setObjectName(QString("DBEdit") + field);
        bl->addRow(QString::fromUtf8(label), e);
    };
    edit("Código do Cedente", "CEDENTE_CODIGO");
    edit("Convênio", "CONVENIO");
    edit("Código de Transmissão", "CODIGO_TRANSMISSAO");
    // a bank with a list of codes takes only those, any other bank's is typed
    DBComboBoxMODALIDADE = new ui::DBComboBox(&DTS, "MODALIDADE", {}, boleto);
    DBComboBoxMODALIDADE->setEditable(true);
    DBComboBoxMODALIDADE->setObjectName("DBComboBoxMODALIDADE");
    bl->addRow("Modalidade", DBComboBoxMODALIDADE);
    edit("Operação", "OPERACAO");
    DBComboBoxLAYOUT_REMESSA = new ui::DBComboBox(&DTS, "LAYOUT_REMESSA", {}, boleto);
    // The first list holds the values stored in the row and the second the texts shown for them,
    // position by position.
    DBComboBoxLAYOUT_REMESSA->setItems({"400", "240"}, {"CNAB 400", "CNAB 240"});
    DBComboBoxLAYOUT_REMESSA->setObjectName("DBComboBoxLAYOUT_REMESSA");
    bl->addRow("Layout da Remessa", DBComboBoxLAYOUT_REMESSA);
    DBComboBoxCODIGO_ESPECIE = new ui::DBComboBox(&DTS, "CODIGO_ESPECIE", {}, boleto);
    DBComboBoxCODIGO_ESPECIE->setEditable(true);
    DBComboBoxCODIGO_ESPECIE->setObjectName("DBComboBoxCODIGO_ESPECIE");
    bl->addRow("Código Espécie", DBComboBoxCODIGO_ESPECIE);
    DBComboBoxCODIGO_CARTEIRA = new ui::DBComboBox(&DTS, "CODIGO_CARTEIRA", {}, boleto);
    DBComboBoxCODIGO_CARTEIRA->setEditable(true);
    DBComboBoxCODIGO_CARTEIRA->setObjectName("DBComboBoxCODIGO_CARTEIRA");
    bl->addRow("Código Carteira", DBComboBoxCODIGO_CARTEIRA);
    edit("Código Geração", "CODIGO_GERACAO");
    auto* aceite = new ui::DBCheckBox(&DTS, "CODIGO_ACEITE", "Aceite ?", boleto);
    aceite->setObjectName("DBCheckBoxCODIGO_ACEITE");
    bl->addRow(aceite);
    edit("Linha extra para instruções", "FRASE_OBS");
    edit("Percentual (%) Multa", "PERC_MULTA");
    edit("Percentual (%) Juros por mês, de atraso.", "PERC_JUROS_MES");
    edit("Percentual (%) Desconto até a data de vencimento", "PERC_DESCONTO_VENCIMENTO");
    auto* protesto = new ui::DBRadioGroup(
        " Protesto ", {"Não Protestar", "Protestar após XX Dias Corridos", "Protestar após XX Dias Úteis"},
        {"N", "C", "U"}, boleto);
    protesto->setObjectName("DBRadioGroupPROTESTAR");
    protesto->setDataField("PROTESTAR");
    protesto->setSource(&DTS);
    bl->addRow(protesto);
    edit("Dias para Protesto após a data de vencimento", "QTDE_DIAS_PROTESTO");
    edit("Número da Última Remessa", "ULTIMO_NUMERO_REMESSA");
    AddEditRow("", boleto);
    DBComboBoxCODIGO_BACEN->OnChange = [this] { ShowBankFields(); };
    // A null field is taken as a change of the whole row, such as another record being read, so
    // everything that depends on the row is refreshed. A change of one field refreshes just the
    // lists that depend on it.
    DTS.OnDataChange = [this](ui::DataSource&, db::Field* field) {
        if (!field || field->FieldName == "CODIGO_BACEN") ShowBankFields();
        if (field && field->FieldName == "LAYOUT_REMESSA") ShowBankSpecies();
        // a row read keeps its modalidade, refused on save when another than its carteira's; a carteira
        // chosen gives it
        if (!field || field->FieldName == "CODIGO_CARTEIRA") {
            const std::string carteira = QRY.Active() ? qk::Trim(QRY.FieldByName("CODIGO_CARTEIRA").AsString()) : "";
            // True only when the carteira field itself changed to another value. A row just read
            // arrives with a null field, so its stored modalidade is not overwritten.
            const bool chosen = field && carteira != shownCarteira_;
            shownCarteira_ = carteira;
            ShowBankModalidades(chosen);
        }
    };
    // Lays the form out once before a row is read. shownBank_ starts as "-", so even an empty code
    // differs from it and the early return in ShowBankFields does not skip this first call.
    ShowBankFields();
}

void TFormBanco::ShowBankFields() {
    // CODIGO_BACEN is read only where there is a row to read: an open, non-empty query, or a
    // record being inserted, which may sit in an otherwise empty one. In other cases the code is
    // empty and counts as no bank.
    const std::string code = (QRY.Active() && !QRY.IsEmpty()) || QRY.State() == db::DatasetState::Insert
                                 ? qk::Trim(QRY.FieldByName("CODIGO_BACEN").AsString())
                                 : std::string();
    // One choice can arrive both through the combo's OnChange and through the data source, and the
    // second arrival stops here. The code is stored before the fields below are written, so the
    // changes they set off also find it up to date.
    if (code == shownBank_) return;
    shownBank_ = code;
    const boleto::BancoRow* row = boleto::BancoRowOfCodigo(code);
    // A code without a row in the bank table falls back to the cobNenhum row, so the loop below
    // has a bank to ask about each setting.
    const boleto::BancoRow& bank = row ? *row : boleto::BancoRowOf(boleto::TQkTipoCobranca::cobNenhum);
    for (const CampoNoForm& c : kCamposNoForm) {
        const boleto::NecessidadeBanco* need = boleto::NecessidadeDoCampo(bank, c.campo);
        ui::ShowFormRow(ControlOf(boleto::ColunaDoCampo(c.campo)), boleto::CampoDoBanco(bank, c.campo),
                        need ? need->rotulo : c.rotulo);
    }
    // the bank's name where none is typed, or the one filled for the bank chosen before
    if (row && QRY.IsEditing()) {
        db::Field& nome = QRY.FieldByName("NOME");
        // Choosing one bank and then another replaces the first one's name with the second's,
        // because the field still equals filledName_. A name the user typed differs from it and
        // stays. The IsEditing test keeps a row that is only being viewed from being changed.
        if (qk::Trim(nome.AsString()).empty() || nome.AsString() == filledName_) {
            filledName_ = row->nomeNaTela;
            nome.SetAsString(filledName_);
        }
    }
    // The layout is a question only for a bank that writes both CNAB 400 and CNAB 240; with one of
    // them, or no known bank, the row is hidden.
    const bool ambos = row && row->remessa400 && row->remessa240;
    ui::ShowFormRow(DBComboBoxLAYOUT_REMESSA, ambos, "Layout da Remessa");
    // a layout chosen for another bank does not stay, unseen, on one that writes a single one
    if (!ambos && QRY.IsEditing() && !QRY.FieldByName("LAYOUT_REMESSA").IsNull())
        QRY.FieldByName("LAYOUT_REMESSA").Clear();
    std::vector<std::string> carteiras;
    if (row) carteiras.assign(row->carteiras.begin(), row->carteiras.end());
    DBComboBoxCODIGO_CARTEIRA->setItems(carteiras);
    // Passing true does not endanger a stored row that is just being viewed, since the fill inside
    // also requires QRY to be editing.
    ShowBankModalidades(true);
    ShowBankSpecies();
}

// Ends in one of three ways: an empty list, with the box open for typing; the bank's own codes; or
// the single code the carteira gives. The last replaces the bank's list, and applies only where
// the bank has such a rule and the rule returns a code.
void TFormBanco::ShowBankModalidades(bool fill) {
    const boleto::BancoRow* row = boleto::BancoRowOfCodigo(shownBank_);
    const boleto::BancoRow& bank = row ? *row : boleto::BancoRowOf(boleto::TQkTipoCobranca::cobNenhum);
    std::vector<std::string> modalidades;
    if (const boleto::NecessidadeBanco* m = boleto::NecessidadeDoCampo(bank, CampoBanco::Modalidade))
        modalidades.assign(m->codigos.begin(), m->codigos.end());
    // where the barcode carries the carteira as the modalidade, the carteira chosen gives it: asked once
    if (bank.modalidadeDaCarteira && QRY.Active())
        if (const char* daCarteira = bank.modalidadeDaCarteira(QRY.FieldByName("CODIGO_CARTEIRA").AsString())) {
            modalidades = {daCarteira};
            db::Field& modalidade = QRY.FieldByName("MODALIDADE");
            if (fill && QRY.IsEditing() && modalidade.AsString() != daCarteira) modalidade.SetAsString(daCarteira);
            // a row saved with another shows what it holds, until a carteira chosen gives it
            const std::string held = qk::Trim(modalidade.AsString());
            // If the carteira gives 1 and the row holds 4, the list is 1 and 4. With fill set
            // during an edit, the field has already become 1 above, and the list is just 1.
            if (!held.empty() && held != daCarteira) modalidades.push_back(held);
        }
    DBComboBoxMODALIDADE->setEditable(modalidades.empty());
    DBComboBoxMODALIDADE->setItems(modalidades);
}

void TFormBanco::ShowBankSpecies() {
    std::vector<std::string> especies;
    const boleto::BancoRow* row = boleto::BancoRowOfCodigo(shownBank_);
    if (row) {
        // The same bank can have different species in each layout, which is why a change of
        // LAYOUT_REMESSA calls this method again.
        const std::string layout = QRY.Active() ? QRY.FieldByName("LAYOUT_REMESSA").AsString() : std::string();
        for (const boleto::EspecieRow& e : boleto::EspeciesDoBanco(*row, layout)) especies.emplace_back(e.especie);
    }
    DBComboBoxCODIGO_ESPECIE->setItems(especies);
    // a bank whose layout carries no espécie is asked none
    ui::ShowFormRow(DBComboBoxCODIGO_ESPECIE, !row || !especies.empty(), "Código Espécie");
}

void TFormBanco::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // The condition holds for each row, so the search lists the whole table.
    registry::Reopen(QRY, {"SELECT * FROM BANCO", "WHERE 0 = 0"});
}

void TFormBanco::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // The defaults may only be written to a new record, so nothing is done when the base class did
    // not start one.
    if (QRY.State() != db::DatasetState::Insert) return;
    // "N" is the stored value of the first Protesto option, "Não Protestar".
    QRY.FieldByName("PROTESTAR").SetAsString("N");
    QRY.FieldByName("CODIGO_ACEITE").SetAsString("S");
    QRY.FieldByName("ULTIMO_NUMERO_REMESSA").SetAsInteger(0);
}

void TFormBanco::BTNGRAVARClick() {
    TFormBase::BTNGRAVARClick();
    // remittances already made keep their own copy of the bank
    if (QRY.State() == db::DatasetState::Browse && !QRY.IsEmpty())
        boleto::TFormBoletoRemessa::OfferBankRenewal(QRY.FieldByName("ID").AsInteger());
}

void TFormBanco::BTNSITEClick() {
    const std::string site = QRY.FieldByName("SITE_WWW").AsString();
    // The next line counts on RefuseAt leaving the method; otherwise an empty address would go to
    // the browser.
    if (site.empty()) RefuseAt(ControlOf("SITE_WWW"), "Informe o Site do Banco!");
    ui::BrowserPort->OpenUrl(site);
}

// The order of the steps matters: values are trimmed first, so that one made of spaces counts as
// empty in the checks. Settings foreign to the bank are cleared next to last, so the final check
// judges the row as it will be saved.
void TFormBanco::ValidateRecord() {
    TFormBase::ValidateRecord();
    // saved as checked, so the engine reads what the check took
    auto aparado = [&](const char* c) {
        db::Field& f = QRY.FieldByName(c);
        // Writes only when trimming changes something, so a null stays null and a tidy field is
        // not touched.
        if (!f.IsNull() && qk::Trim(f.AsString()) != f.AsString()) f.SetAsString(qk::Trim(f.AsString()));
    };
    for (const char* c : {"NOME", "SITE_WWW"}) aparado(c);
    for (const boleto::ColunaDaRemessa& c : boleto::kColunasDaRemessa)
        if (c.banco) aparado(c.banco);
    for (const boleto::ColunaDoPadrao& c : boleto::kPadroesDoBanco) aparado(c.banco);
    if (QRY.FieldByName("CODIGO_BACEN").AsString().empty())
        RefuseAt(ControlOf("CODIGO_BACEN"), "Informe o Código do Banco Central BACEN.");
    if (QRY.FieldByName("NOME").AsString().empty()) RefuseAt(ControlOf("NOME"), "Informe o Nome do Banco.");
    // Keeps one row per BACEN code; the row being saved is not counted, or it could not be saved
    // again.
    if (CountOtherRows("WHERE CODIGO_BACEN = :CODIGO_BACEN", {{"CODIGO_BACEN", QRY.FieldByName("CODIGO_BACEN").GetValue()}}) > 0)
        RefuseAt(ControlOf("CODIGO_BACEN"), "Código BACEN já cadastrado em outro registro !");
    const std::string site = QRY.FieldByName("SITE_WWW").AsString();
    if (!site.empty() && site.rfind("http://", 0) != 0 && site.rfind("https://", 0) != 0)
        RefuseAt(ControlOf("SITE_WWW"), "Site na Internet deve iniciar com \"http://\" ou \"https://\".");
    // a value typed while another bank was chosen stays out of this bank's row
    if (const boleto::BancoRow* row = boleto::BancoRowOfCodigo(QRY.FieldByName("CODIGO_BACEN").AsString())) {
        auto clear = [&](const char* column) {
            if (!QRY.FieldByName(column).IsNull()) QRY.FieldByName(column).Clear();
        };
        for (const CampoNoForm& c : kCamposNoForm)
            if (!boleto::CampoDoBanco(*row, c.campo)) clear(boleto::ColunaDoCampo(c.campo));
        // The species are looked up by bank and layout together, so the code is cleared when this
        // layout has none, even if the bank's other layout does.
        if (boleto::EspeciesDoBanco(*row, QRY.FieldByName("LAYOUT_REMESSA").AsString()).empty()) clear("CODIGO_ESPECIE");
    }
    // what the bank's layout would refuse in every title
    boleto::RemessaDados r;
    boleto::AllBankSettingsFromRow(r, QRY);
    boleto::PadroesTitulo padroes;
    // Each table entry pairs a BANCO column with a pointer to a member of PadroesTitulo, so a
    // default added to the table is trimmed, copied and checked without a change here.
    for (const boleto::ColunaDoPadrao& c : boleto::kPadroesDoBanco) padroes.*c.dado = QRY.FieldByName(c.banco).AsString();
    // The refusal names the column at fault, which is how the message lands on the right control.
    if (auto refused = boleto::RecusaDoBanco(r, padroes))
        RefuseAt(ControlOf(refused->coluna), refused->mensagem);
}

}  // namespace qk::operations
