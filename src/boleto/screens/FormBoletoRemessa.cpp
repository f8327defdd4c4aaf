/*
 * Lists the remittances with their titles and leads the user through printing boletos and
 * generating the bank's file, leaving the writing to BoletoRemessaEngine. Opening or scrolling QRY
 * reloads QRYTITULOS, so the titles shown follow the current remittance. Before anything is
 * written the user is asked: AgreeOnBankData covers a remittance still open, AgreeOnAnotherWrite
 * one already generated. These steps can reopen QRY, which loses the current row, so handlers keep
 * the id beforehand and locate it again afterwards.
 */
#include "boleto/screens/FormBoletoRemessa.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "app/Funcoes.h"
#include "app/StampText.h"
#include "boleto/Banco.h"
#include "boleto/RemessaDados.h"
#include "boleto/screens/FormBoletoTitulo.h"
#include "boleto/screens/Tables.h"
#include "platform/text/Format.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LabelOf.h"
#include "platform/ui/ProgramImages.h"
#include "registry/FormHelpers.h"
#include "registry/Tables.h"

namespace qk::boleto {

using db::FieldKind;
using db::FieldType;
using registry::Dm;
using registry::Reopen;

namespace {

// The remittance's columns the screen shows and saves.
std::vector<std::string_view> ScreenColumns() {
    // Leaves out the columns listed in kRemessaFileColumns. Declare and the search both use this
    // list, so the fields declared and the columns the search selects stay the same.
    std::vector<std::string_view> names;
    for (const db::ColumnDecl& c : tables::BOLETO_REMESSA.columns)
        if (std::ranges::find(tables::kRemessaFileColumns, c.name) == std::end(tables::kRemessaFileColumns))
            names.push_back(c.name);
    return names;
}

void Declare(db::Dataset& q) {
    q.AddFields(tables::BOLETO_REMESSA, ScreenColumns());
    // The CALC_ fields have no column in the table; CalcFields must fill each of them.
    q.AddField("CALC_DATA_CADASTRO", FieldType::String, 20, false, FieldKind::Calculated);
    q.AddField("CALC_SITUACAO", FieldType::String, 20, false, FieldKind::Calculated);
    q.AddField("CALC_QTDE_TITULOS", FieldType::Integer, 0, false, FieldKind::Calculated);
    q.AddField("CALC_VALOR_TOTAL", FieldType::Money, 4, false, FieldKind::Calculated);
    q.AddField("CALC_ARQUIVOS", FieldType::String, 1000, false, FieldKind::Calculated);
}

}  // namespace

// The order matters at the end: the QRY handlers are connected and the bank list is opened before
// the search button is clicked, so that the first search already brings titles and bank code with
// it.
TFormBoletoRemessa::TFormBoletoRemessa()
    : TFormBase("FormBoletoRemessa", "BOLETO_REMESSA", true, &Declare),
      QRYBANCO(Dm().CONEXAO, Dm().Trans, "QRYBANCO", "FormBoletoRemessa"),
      QRYTITULOS(Dm().CONEXAO, Dm().Trans, "QRYTITULOS", "FormBoletoRemessa"),
      QRYCALCULA(Dm().CONEXAO, Dm().Trans, "QRYCALCULA", "FormBoletoRemessa"),
      DTSBANCO(&QRYBANCO),
      DTSTITULOS(&QRYTITULOS),
      Engine(Dm()) {
    SetFormCaption("Remessa de Boletos de cobrança");
    SetHeaderImage(43);
    QRYBANCO.AddFields(registry::tables::BANCO, {"ID", "NOME", "CODIGO_BACEN"});
    QRYTITULOS.AddFields(tables::BOLETO_TITULO);
    // Formats are put on fields, so the titles' fields are declared first.
    Dm().SetMoneyFormats(QRYTITULOS);
    if (auto* f = QRY.FindField("CALC_VALOR_TOTAL")) f->DisplayFormat = "0,.00";

    DBLookupComboBoxBANCO1 = new ui::DBLookupComboBox(SearchPanel);
    DBLookupComboBoxBANCO1->setObjectName("DBLookupComboBoxBANCO1");
    DBLookupComboBoxBANCO1->setListSource(&DTSBANCO);
    DBLookupComboBoxBANCO1->setKeyField("ID");
    DBLookupComboBoxBANCO1->setListField("NOME");
    AddSearchRow("Banco", DBLookupComboBoxBANCO1);
    DBGrid1->AddColumn("CODIGO_BACEN", "Banco", 60);
    DBGrid1->AddColumn("NUMERO_REMESSA", "Nº Remessa", 90);
    DBGrid1->AddColumn("CALC_DATA_CADASTRO", "Cadastro", 120);
    DBGrid1->AddColumn("CALC_SITUACAO", "Situação", 90);
    DBGrid1->AddColumn("CALC_QTDE_TITULOS", "Qtde de Títulos", 100);
    DBGrid1->AddColumn("CALC_VALOR_TOTAL", "Valor Total R$", 110);
    // every file the remittance was written into, the first one first
    DBGrid1->AddColumn("CALC_ARQUIVOS", "Arquivos", 200);

    auto* cedente = new QGroupBox("Dados do Cedente", TabSheetMANUTENCAO);
    auto* cl = new QFormLayout(cedente);
    auto edit = [&](const char* label, const char* field) {
        auto* e = new ui::DBEdit(&DTS, field, cedente);
        e->setObjectName(QString("DBEdit") + field);
        cl->addRow(QString::fromUtf8(label), e);
    };
    edit("Código BACEN", "CODIGO_BACEN");
    auto* bank = new ui::DBLookupComboBox(cedente);
    bank->setObjectName("DBLookupComboBoxID_BANCO");
    bank->Bind(&DTS, "ID_BANCO");
    bank->setListSource(&DTSBANCO);
    bank->setKeyField("ID");
    bank->setListField("NOME");
    cl->addRow("Banco da Remessa", bank);
    // The first entry spells out std::pair because the type of the list is deduced from it; the
    // plain braces after it could not supply one.
    for (auto [label, field] :
         {std::pair{"Número da Remessa", "NUMERO_REMESSA"}, {"Número da Agência", "CEDENTE_AGENCIA_NUMERO"},
          {"dígito", "CEDENTE_AGENCIA_DIGITO"}, {"Número da Conta", "CEDENTE_CONTA_NUMERO"},
          {"dígito", "CEDENTE_CONTA_DIGITO"}, {"Código do Cedente", "CEDENTE_CODIGO"}, {"Nome completo", "CEDENTE_NOME"},
          {"Documento (CNPJ / CPF)", "CEDENTE_DOCUMENTO"}, {"CEP", "CEDENTE_CEP"}, {"Cidade", "CEDENTE_CIDADE"},
          {"Endereço", "CEDENTE_ENDERECO"}, {"UF", "CEDENTE_UF"}, {"Número", "CEDENTE_ENDER_NUMERO"},
          {"Bairro", "CEDENTE_ENDER_BAIRRO"}, {"Complemento", "CEDENTE_ENDER_COMPLEMENTO"}})
        edit(label, field);
    AddEditRow("", cedente);

    TabSheetTITULOS = new QWidget;
    TabSheetTITULOS->setObjectName("TabSheetTITULOS");
    PageControl1->addTab(TabSheetTITULOS, "Boletos / Títulos da Remessa");
    auto* tl = new QVBoxLayout(TabSheetTITULOS);
    auto* header = new QFormLayout;
    // These two repeat columns of the maintenance tab to tell whose titles are listed, hence
    // read-only here.
    for (auto [label, field] : {std::pair{"Código Banco", "CODIGO_BACEN"}, {"Número da Remessa", "NUMERO_REMESSA"}}) {
        auto* e = new ui::DBEdit(&DTS, field, TabSheetTITULOS);
        e->setObjectName(QString("DBEditTITULOS") + field);
        e->setReadOnly(true);
        header->addRow(QString::fromUtf8(label), e);
    }
    tl->addLayout(header);
    DBGridTITULOS = new ui::DBGrid(&DTSTITULOS, TabSheetTITULOS);
    DBGridTITULOS->setObjectName("DBGridTITULOS");
    DBGridTITULOS->AddColumn("DATA_VENCIMENTO", "Data Vencimento", 90);
    DBGridTITULOS->AddColumn("NUMERO_DOCUMENTO", "Número Documento", 110);
    DBGridTITULOS->AddColumn("VALOR_DOCUMENTO", "Valor Documento R$", 110);
    DBGridTITULOS->AddColumn("SACADO_DOCUMENTO", "CNPJ / CPF", 120);
    DBGridTITULOS->AddColumn("SACADO_NOME", "Nome do Cliente / Sacado", 260);
    tl->addWidget(DBGridTITULOS, 1);
    auto* buttons = new QHBoxLayout;
    BTNALTERARBOLETOS = registry::NewButton("BTNALTERARBOLETOS", "Alterar Boletos", TabSheetTITULOS);
    BTNIMPRIMIRBOLETO = registry::NewButton("BTNIMPRIMIRBOLETO", "Imprimir Boleto", TabSheetTITULOS);
    BTNREMESSA = registry::NewButton("BTNREMESSA", "Gerar Remessa", TabSheetTITULOS);
    for (QPushButton* b : {BTNALTERARBOLETOS, BTNIMPRIMIRBOLETO, BTNREMESSA}) buttons->addWidget(b);
    tl->addLayout(buttons);
    ConnectClick(BTNALTERARBOLETOS, [this] { BTNALTERARBOLETOSClick(); });
    ConnectClick(BTNIMPRIMIRBOLETO, [this] { BTNIMPRIMIRBOLETOClick(); });
    ConnectClick(BTNREMESSA, [this] { BTNREMESSAClick(); });

    QRY.OnCalcFields = [this](db::Dataset& ds) { CalcFields(ds); };
    // Both events are needed: opening a new result and moving within it each change the current
    // remittance.
    QRY.AfterOpen = [this](db::Dataset&) {
        OpenTitles();
        ShowBankCode();
    };
    QRY.AfterScroll = [this](db::Dataset&) {
        OpenTitles();
        ShowBankCode();
    };
    Reopen(QRYBANCO, {"SELECT *", "FROM BANCO", "ORDER BY NOME"});
    BTNBUSCA->click();
}

// The handlers capture this form, while QRY belongs to the base class and outlives the members
// declared here. Without clearing them, an event raised during the base's destruction would reach
// titles and queries already destroyed.
TFormBoletoRemessa::~TFormBoletoRemessa() {
    QRY.OnCalcFields = nullptr;
    QRY.AfterOpen = nullptr;
    QRY.AfterScroll = nullptr;
}

void TFormBoletoRemessa::FormShow() {
    TFormBase::FormShow();
    ui::ButtonGlyphs().AssignTo(BTNREMESSA, 43);
    ui::ButtonGlyphs().AssignTo(BTNALTERARBOLETOS, 1);
    ui::ButtonGlyphs().AssignTo(BTNIMPRIMIRBOLETO, 9);
    Dm().SetMoneyFormats(QRYTITULOS);
    // Read again on each showing, so that banks registered since the form was built can be chosen.
    Reopen(QRYBANCO, {"SELECT *", "FROM BANCO", "ORDER BY NOME"});
}

// Builds the list's query from the search panel. With no bank chosen the remittances of all banks
// are listed, the highest id first.
void TFormBoletoRemessa::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    std::string select;
    for (std::string_view c : ScreenColumns()) select += std::string(select.empty() ? "SELECT BR." : ", BR.") + std::string(c);
    // The condition that is true for every row lets each filter simply start with AND.
    std::vector<std::string> lines = {select, "FROM BOLETO_REMESSA BR", "WHERE 0 = 0"};
    registry::Params params;
    if (const db::Value bank = DBLookupComboBoxBANCO1->KeyValue(); !bank.IsNull()) {
        lines.push_back("AND BR.ID_BANCO = :IDBANCO");
        params.emplace_back("IDBANCO", bank);
    }
    lines.push_back("ORDER BY BR.ID DESC");
    Reopen(QRY, lines, params);
}

// Runs on each move in the list, so it must cope with an empty one.
void TFormBoletoRemessa::OpenTitles() {
    std::vector<std::string> lines = {"SELECT * FROM BOLETO_TITULO"};
    registry::Params params;
    if (QRY.IsEmpty()) {
        // Matches no title, because keys are above zero. The query is still opened, so the grid
        // empties and the buttons can test QRYTITULOS.IsEmpty() as usual.
        lines.push_back("WHERE ID = 0");
    } else {
        lines.push_back("WHERE ID_REMESSA = :IDREMESSA");
        params.emplace_back("IDREMESSA", QRY.FieldByName("ID").GetValue());
    }
    lines.push_back("ORDER BY ID");
    Reopen(QRYTITULOS, lines, params);
}

// The beneficiary code under the name its bank gives it, and only for a bank whose boletos, files or
// return check carry it.
void TFormBoletoRemessa::ShowBankCode() {
    // The row is null when there is no current remittance or its bank is not in the table.
    const BancoRow* row = QRY.Active() && !QRY.IsEmpty() ? BancoRowOfCodigo(QRY.FieldByName("CODIGO_BACEN").AsString())
                                                         : nullptr;
    const NecessidadeBanco* need = row ? NecessidadeDoCampo(*row, CampoBanco::CodigoCedente) : nullptr;
    // Three outcomes: an unknown bank shows the field under the general label, a known bank that
    // needs the code shows it under its own label, and a known bank that does not need it hides
    // the row.
    ui::ShowFormRow(ControlOf("CEDENTE_CODIGO"), !row || need, need ? need->rotulo : "Código do Cedente");
}

// Runs its queries for each row calculated, so anything added here is paid for once per remittance
// in the list.
void TFormBoletoRemessa::CalcFields(db::Dataset& ds) {
    ds.FieldByName("CALC_DATA_CADASTRO").SetAsString(Funcoes::StampText(ds.FieldByName("DATA_CADASTRO").AsString()));
    const std::string situacao = qk::Trim(ds.FieldByName("SITUACAO").AsString());
    // A state other than "A" or "F" is shown blank rather than under a wrong name.
    ds.FieldByName("CALC_SITUACAO").SetAsString(situacao == "A" ? "Em Aberto" : situacao == "F" ? "Fechado" : "");
    Reopen(QRYCALCULA, {"SELECT COUNT(*) CONTA, SUM(VALOR_DOCUMENTO) SOMA", "FROM BOLETO_TITULO",
                        "WHERE ID_REMESSA = :IDREMESSA"},
           {{"IDREMESSA", ds.FieldByName("ID").GetValue()}});
    // No test for an empty result is needed: COUNT and SUM without GROUP BY return one row even
    // for a remittance without titles.
    ds.FieldByName("CALC_QTDE_TITULOS").SetAsInteger(QRYCALCULA.FieldByName("CONTA").AsInteger());
    ds.FieldByName("CALC_VALOR_TOTAL").SetAsCurrency(QRYCALCULA.FieldByName("SOMA").AsCurrency());
    // Closed here because FileNamesOf takes the same query for its own SELECT.
    QRYCALCULA.Close();
    ds.FieldByName("CALC_ARQUIVOS").SetAsString(Join(FileNamesOf(QRYCALCULA, ds.FieldByName("ID").AsInteger()), ", "));
}

void TFormBoletoRemessa::UpdateButtons() {
    TFormBase::UpdateButtons();
    // Generation works on the stored remittance, found by its id, so it is offered only while no
    // edit or insertion is pending on the screen.
    if (BTNREMESSA) BTNREMESSA->setEnabled(QRY.State() == db::DatasetState::Browse);
}

// Including does not append a blank row: it goes to the chosen bank's open remittance, and one is
// created only when the bank has none. That is why a bank must be selected first.
void TFormBoletoRemessa::BTNINCLUSAOClick() {
    const db::Value bank = DBLookupComboBoxBANCO1->KeyValue();
    if (bank.IsNull()) throw std::runtime_error("Selecione o Banco!");
    GetOpenRemessa(static_cast<int>(bank.AsInt64()));
}

// Replaces the list with the bank's open remittances and stands on the one the engine returned.
// The given check is handed on to the engine, and the user gets a message only when a remittance
// was created.
int TFormBoletoRemessa::GetOpenRemessa(int idBanco, const BoletoRemessaEngine::RemittanceCheck& check) {
    const OpenRemittance open = Engine.GetOpenRemessa(idBanco, check);
    Reopen(QRY, {"SELECT * FROM BOLETO_REMESSA", "WHERE SITUACAO = 'A'", "AND ID_BANCO = :IDBANCO"},
           {{"IDBANCO", db::Value(int64_t(idBanco))}});
    // The query may return several open remittances, so the right one is found by id instead of
    // taking the first.
    QRY.Locate("ID", {db::Value(int64_t(open.Id))});
    if (open.Created)
        ui::ShowMessage("Remessa de boletos criada com sucesso! \r\n\r\nNúmero da Remessa: " + open.Numero);
    return open.Id;
}

void TFormBoletoRemessa::BTNALTERARBOLETOSClick() {
    if (QRY.IsEmpty()) throw std::runtime_error("Selecione uma Remessa!");
    // Judged by the list as last read. If another station generates the remittance afterwards, no
    // agreement is recorded, and the title engine's HoldRemittance raises its own question from
    // the locked row.
    if (qk::Trim(QRY.FieldByName("SITUACAO").AsString()) == "F" &&
        !Funcoes::ConfirmContinue("A Remessa já foi Gerada !"))
        return;
    {
        TFormBoletoTitulo titles(QRY.FieldByName("ID").AsInteger());
        // the user has agreed to change the generated remittance's titles
        if (qk::Trim(QRY.FieldByName("SITUACAO").AsString()) == "F") titles.Engine.AgreeToGenerated(QRY.FieldByName("ID").AsInteger());
        titles.ShowModal();
    }
    // The title form is already destroyed at this point; searching again recalculates the count
    // and total its changes may have altered.
    BTNBUSCA->click();
}

void TFormBoletoRemessa::BTNIMPRIMIRBOLETOClick() {
    if (QRY.IsEmpty() || QRYTITULOS.IsEmpty()) throw std::runtime_error("Selecione um Título/Boleto.");
    // Kept because AgreeOnBankData may reopen QRY, which reloads the titles and would leave
    // another one selected for printing.
    const db::Value title = QRYTITULOS.FieldByName("ID").GetValue();
    if (!AgreeOnBankData("o boleto")) return;
    QRYTITULOS.Locate("ID", {title});
    Engine.PreviewTitle(QRY, QRYTITULOS);
}

// Settles every question first, then writes, refreshes the list and shows the boletos. Declining a
// question ends the click with nothing generated.
void TFormBoletoRemessa::BTNREMESSAClick() {
    if (QRY.IsEmpty()) throw std::runtime_error("Selecione uma Remessa.");
    if (QRYTITULOS.IsEmpty()) throw std::runtime_error("Selecione um Título/Boleto.");
    // Taken before any step that reopens QRY, and used for all engine calls after that.
    const db::Value id = QRY.FieldByName("ID").GetValue();
    const RemittanceFile state = Engine.FileOf(static_cast<int>(id.AsInt64()));
    Regenerate regenerate = Regenerate::No;
    // Either sign is enough: the engine's answer was just read, while SITUACAO in the list may
    // date from before another station's work.
    if (state.Generated || qk::Trim(QRY.FieldByName("SITUACAO").AsString()) == "F") {
        // what was generated keeps its titles: its file and PDF are written again as they were, or a
        // second file is written from them as they are; the bank's current data are not offered
        if (!AgreeOnAnotherWrite(state, regenerate)) return;
    } else if (!AgreeOnBankData("o arquivo")) {
        return;
    }
    WrittenRemittance written;
    try {
        written = Engine.GenerateRemittance(static_cast<int>(id.AsInt64()), DateTime::Today(), regenerate);
    } catch (...) {
        // the list shows what the remittance is now, whatever stopped the file
        ShowRemittance(id);
        throw;
    }
    // The message below takes the remittance's number from the list, so the list is read again
    // first.
    ShowRemittance(id);
    // the boletos follow: the user is told of them and of the PDF beside the file
    ui::ShowMessage("Arquivo de Remessa gerado com Sucesso!\r\n\r\nNúmero: " + QRY.FieldByName("NUMERO_REMESSA").AsString() +
                    "\r\n" + "\r\n" + "Arquivo: " + written.File.string() + "\r\n\r\nPDF dos boletos: " +
                    written.Pdf.string() + "\r\n\r\nA seguir, a visualização dos boletos para impressão.");
    ShowBoletos(written);
    // A bank without a site on record opens nothing.
    if (const std::string site = Engine.BankSite(QRY.FieldByName("ID_BANCO").AsInteger()); !site.empty())
        ui::BrowserPort->OpenUrl(site);
}

// Returns true when the caller is to write, with `regenerate` telling how. The cases are tested
// from the most restrictive on: another file in the way, the recorded file absent, only the PDF
// absent, and last a second file. A false answer also covers the PDF case, where the work has
// already been done here.
bool TFormBoletoRemessa::AgreeOnAnotherWrite(const RemittanceFile& state, Regenerate& regenerate) {
    // the file is judged by what the database keeps of it, not by this station's folder alone
    const std::string generated = "A Remessa Nº " + state.Numero + " já foi gerada.\r\n" + WhereWritten(state);
    // An exception and not a question: the file in the folder is not this remittance's, so the
    // user has no choice that would let it be replaced.
    if (state.Other)
        throw std::runtime_error(generated + "\r\n\r\nNa pasta desta estação, o arquivo\r\n" + state.File.string() +
                                 "\r\nnão é o dessa remessa: ele não será substituído e nenhum outro arquivo "
                                 "foi gravado.");
    // A file is on record but not in this station's folder. `Kept` decides the wording: with it
    // the same content is promised, without it only the same name, number and titles, plus the
    // warning that the bank may receive them twice. Setting `regenerate` before the answer does no
    // harm, as the caller stops on false.
    if (!state.Name.empty() && !state.Present) {
        regenerate = Regenerate::SameFile;
        return ui::Confirm(generated + "\r\n\r\nEle não está na pasta desta estação:\r\n" +
                           state.File.parent_path().string() +
                           (state.Kept ? "\r\n\r\nDeseja gravar nela o mesmo arquivo, com o mesmo nome e o mesmo "
                                         "conteúdo?"
                                       : "\r\n\r\nDeseja gravá-lo nela novamente, com o mesmo nome, número e "
                                         "títulos? Se ele já foi enviado de outra estação, o banco recebe os mesmos "
                                         "títulos duas vezes."));
    }
    if (state.Present && !state.PdfPresent &&
        ui::Confirm(generated + "\r\n\r\nO PDF dos boletos não está na pasta:\r\n" + state.Pdf.string() +
                    "\r\n\r\nDeseja gravar o PDF dos boletos novamente? Nenhum outro arquivo de remessa "
                    "será gravado.")) {
        // Only the PDF is written again; returning false afterwards keeps the caller from writing
        // a remittance file as well. If the user declines the PDF, the code goes on to the
        // question about a second file.
        const WrittenRemittance pdf = Engine.RewritePdf(static_cast<int>(QRY.FieldByName("ID").AsInteger()));
        ui::ShowMessage("PDF dos boletos gravado: " + pdf.Pdf.string() +
                        "\r\n\r\nA seguir, a visualização dos boletos para impressão.");
        ShowBoletos(pdf);
        return false;
    }
    // Without a recorded name there is no earlier file to point to, and the question is asked
    // without the warning about double sending.
    const std::string second = state.Name.empty()
                                   ? std::string()
                                   : "\r\n\r\nArquivo já gravado: " + state.File.string() +
                                         "\r\nSerá gravado outro arquivo com o mesmo número de remessa; enviados os "
                                         "dois, o banco recebe os mesmos títulos duas vezes.";
    regenerate = Regenerate::NewFile;
    return Funcoes::ConfirmContinue("A Remessa já foi Gerada !" + second);
}

// A result marked `Preview` is shown by the engine. Otherwise the PDF's path is turned into a file
// address, since OpenUrl expects an address and not a path.
void TFormBoletoRemessa::ShowBoletos(const WrittenRemittance& written) {
    if (written.Preview) {
        Engine.PreviewAll();
        return;
    }
    // the PDF as it was written with the file, not the titles as they are now
    ui::BrowserPort->OpenUrl(QUrl::fromLocalFile(QString::fromStdString(written.Pdf.string())).toString().toStdString());
}

// Runs the list's current query again. The id comes as a value of its own because the row it was
// read from is gone once QRY closes.
void TFormBoletoRemessa::ShowRemittance(const db::Value& id) {
    QRY.Close();
    QRY.Open();
    QRY.Locate("ID", {id});
}

// Returns true when the writing may go on. Without differences nothing is asked. If the user
// accepts the bank's current data, the remittance is renewed first; if not, a second question
// decides between the stored data and stopping. Callers must not rely on the current rows
// afterwards, since a renewal reopens QRY.
bool TFormBoletoRemessa::AgreeOnBankData(const std::string& what) {
    const db::Value id = QRY.FieldByName("ID").GetValue();
    // Given the remittance's id, the engine is asked about this one alone; OfferBankRenewal leaves
    // it out to cover the bank's open remittances.
    const auto stale = Engine.StaleCopies(QRY.FieldByName("ID_BANCO").AsInteger(), static_cast<int>(id.AsInt64()));
    if (stale.empty()) return true;
    if (ui::Confirm("O cadastro do banco mudou depois que esta remessa foi criada:\r\n" + StaleNotice(stale) +
                    "\r\n\r\nDeseja gerar " + what + " com os dados atuais do banco?")) {
        Engine.RenewFromBank(static_cast<int>(id.AsInt64()));
        // the list shows the remittance as it is written
        QRY.Close();
        QRY.Open();
        QRY.Locate("ID", {id});
        return true;
    }
    return Funcoes::ConfirmContinue("Será gerado " + what + " com os dados guardados na remessa, que o banco não tem mais.");
}

// Uses an engine of its own and does not touch the form's lists. Declining leaves the remittances
// with their stored data, and nothing else is asked.
void TFormBoletoRemessa::OfferBankRenewal(int idBanco) {
    BoletoRemessaEngine engine(Dm());
    const auto stale = engine.StaleCopies(idBanco);
    if (stale.empty()) return;
    if (!ui::Confirm("As remessas em aberto deste banco guardam os dados de quando foram criadas:\r\n" +
                     StaleNotice(stale) + "\r\n\r\nDeseja levar os dados atuais do banco a essas remessas e aos seus títulos?"))
        return;
    // Renews one remittance at a time, exactly those named in the question the user agreed to.
    for (const StaleRemittance& r : stale) engine.RenewFromBank(r.Id);
}

// Here a refusal does not cancel, unlike in AgreeOnBankData: the PDF is still made from the stored
// data, after a warning.
void TFormBoletoRemessa::GerarPDFBoletosNFe(const std::string& nfeChave, std::string& fileName) {
    // the PDF goes to the customer: the user chooses the data it carries when the bank's changed
    if (const auto stale = Engine.StaleCopiesOfNote(nfeChave); !stale.empty()) {
        if (ui::Confirm("O cadastro do banco mudou depois que a remessa destes boletos foi criada:\r\n" +
                        StaleNotice(stale) + "\r\n\r\nDeseja gerar os boletos com os dados atuais do banco?"))
            for (const StaleRemittance& r : stale) Engine.RenewFromBank(r.Id);
        else
            ui::ShowWarning("Os boletos serão gerados com os dados guardados na remessa, que o banco não tem mais.");
    }
    // The caller's fileName changes only when the engine returns a name, so an empty result leaves
    // whatever was in it.
    if (std::string written = Engine.GerarPDFBoletosNFe(nfeChave); !written.empty()) fileName = written;
}

}  // namespace qk::boleto
