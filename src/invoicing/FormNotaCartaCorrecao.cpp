/*
 * Edits the correction letter of one note and sends it to the tax authority as an event. The
 * constructor loads the note and its letter row, puts that row in insert or edit with its sequence
 * number set, then builds the screen on the two data sources. Gravar checks and cleans the text,
 * stores the row, sends it through the shared DM_DFE module, and on a cStat of 135 stores the
 * returned XML in the same row. Visualizar Evento prints from that stored XML, so it depends on an
 * earlier successful send.
 */
#include "invoicing/FormNotaCartaCorrecao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FiscalTables.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "registry/RegistryCommon.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::invoicing {

namespace {

// Shown as a word-wrapped label above the input boxes. The bytes are UTF-8, so the text has to go
// through QString::fromUtf8 to keep its accents.
const char* const kRules =
    "§ 1º-A Fica permitida a utilização de carta de correção, para regularização de erro ocorrido na emissão de "
    "documento fiscal, desde que o erro não esteja relacionado com:\r\nI - as variáveis que determinam o valor do "
    "imposto tais como: base de cálculo, alíquota, diferença de preço, quantidade, valor da operação ou da "
    "prestação;\r\nII - a correção de dados cadastrais que implique mudança do remetente ou do destinatário;\r\n"
    "III - a data de emissão ou de saída.\r\n\r\nFonte: Manual de Orientação do Contribuinte.";

QLabel* TextLabel(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

// The letter row is already in insert or edit state before a control exists, so the boxes show the
// prepared values from the start and Gravar finds a row it can post.
TFormNotaCartaCorrecao::TFormNotaCartaCorrecao(int noteId, QWidget* parent)
    : ui::Form(parent),
      QRYNOTA(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYNOTA", "FormNotaCartaCorrecao"),
      QRYNOTA_CARTACORRECAO(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYNOTA_CARTACORRECAO",
                            "FormNotaCartaCorrecao") {
    setObjectName("FormNotaCartaCorrecao");
    setCaption("Nota Fiscal Eletrônica - Carta de Correção");
    app::TDM& dm = registry::Dm();

    // The field list and the insert and update statements are set up before the query opens. The
    // update is keyed on ID, which is why a new row needs its real ID before it is applied.
    QRYNOTA_CARTACORRECAO.AddFields(tables::NOTA_CARTACORRECAO);
    dm.BuildInsertSQL(QRYNOTA_CARTACORRECAO, "NOTA_CARTACORRECAO");
    dm.BuildUpdateSQL(QRYNOTA_CARTACORRECAO, "NOTA_CARTACORRECAO", "ID");
    registry::Reopen(QRYNOTA,
                     {"SELECT ID,MODELO,SERIE,NUMERO,DATA_EMISSAO,HORA_EMISSAO,SITUACAO,", "  NFE_CHAVE", "FROM NOTA",
                      "WHERE ID = :ID"},
                     {{"ID", db::Value(int64_t(noteId))}});
    registry::Reopen(QRYNOTA_CARTACORRECAO, {"SELECT * FROM NOTA_CARTACORRECAO", "WHERE ID_NOTA = :IDNOTA"},
                     {{"IDNOTA", db::Value(int64_t(noteId))}});
    db::Query& letter = QRYNOTA_CARTACORRECAO;
    if (letter.IsEmpty()) {
        letter.Append();
        // Zero marks a row that has no key yet; BTNGRAVARClick tests for it and asks NextId for
        // the real one.
        letter.FieldByName("ID").SetAsInteger(0);
        letter.FieldByName("ID_NOTA").SetAsInteger(noteId);
        letter.FieldByName("ATIVO").SetAsString("S");
        letter.FieldByName("DATA_CADASTRO").SetAsString(registry::NowText());
        letter.FieldByName("SEQUENCIA").SetAsInteger(1);
    } else {
        letter.Edit();
        // Raised in the edit buffer as soon as the form opens: a stored 3 shows as 4. Cancelling
        // drops the change, so the next opening offers 4 again, while saving keeps it and the next
        // one offers 5.
        letter.FieldByName("SEQUENCIA").SetAsInteger(letter.FieldByName("SEQUENCIA").AsInteger() + 1);
    }

    auto* layout = new QVBoxLayout(this);
    auto* header = new QGroupBox(this);
    auto* grid = new QGridLayout(header);
    const char* const captions[] = {"Modelo", "Série", "Número", "Chave de Acesso"};
    const char* const columns[] = {"MODELO", "SERIE", "NUMERO", "NFE_CHAVE"};
    // captions and columns are paired by index, so an entry added to one needs its partner at the
    // same place in the other, and the bound of 4 has to follow.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(TextLabel(captions[i], header), 0, i);
        auto* value = new ui::DBText(&DTSNOTA, columns[i], header);
        value->setObjectName(QString("DBText") + columns[i]);
        grid->addWidget(value, 1, i);
    }
    layout->addWidget(header);
    auto* rules = new QLabel(QString::fromUtf8(kRules), this);
    rules->setWordWrap(true);
    layout->addWidget(rules);

    auto* fields = new QGridLayout;
    fields->addWidget(TextLabel("Número Sequencial do Evento", this), 0, 0);
    DBEditSEQUENCIA = new ui::DBSpinEdit(&DTSNOTA_CARTACORRECAO, "SEQUENCIA", 1, 20, this);
    DBEditSEQUENCIA->setObjectName("DBEditSEQUENCIA");
    fields->addWidget(DBEditSEQUENCIA, 1, 0);
    fields->addWidget(TextLabel("Data Cadastro", this), 0, 1);
    DBEditDATA_CADASTRO = new ui::DBEdit(&DTSNOTA_CARTACORRECAO, "DATA_CADASTRO", this);
    DBEditDATA_CADASTRO->setObjectName("DBEditDATA_CADASTRO");
    DBEditDATA_CADASTRO->setReadOnly(true);
    fields->addWidget(DBEditDATA_CADASTRO, 1, 1);
    layout->addLayout(fields);
    layout->addWidget(TextLabel("Correção a ser considerada, texto livre de até 1000 (MIL) caracteres.", this));
    DBMemoTEXTO = new ui::DBMemo(&DTSNOTA_CARTACORRECAO, "TEXTO", this);
    DBMemoTEXTO->setObjectName("DBMemoTEXTO");
    layout->addWidget(DBMemoTEXTO, 1);
    layout->addWidget(
        TextLabel("(Qualquer acentuação será removida automaticamente ao clicar no botão Gravar)", this));

    auto* buttons = new QHBoxLayout;
    BTNPREVIEWEVENTO = new QPushButton("Visualizar Evento", this);
    BTNPREVIEWEVENTO->setObjectName("BTNPREVIEWEVENTO");
    BTNGRAVAR = new QPushButton("Gravar", this);
    BTNGRAVAR->setObjectName("BTNGRAVAR");
    BTNCANCELAR = new QPushButton("Cancelar", this);
    BTNCANCELAR->setObjectName("BTNCANCELAR");
    buttons->addWidget(BTNPREVIEWEVENTO);
    buttons->addStretch(1);
    buttons->addWidget(BTNGRAVAR);
    buttons->addWidget(BTNCANCELAR);
    layout->addLayout(buttons);
    ConnectClick(BTNGRAVAR, [this] { BTNGRAVARClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });
    ConnectClick(BTNPREVIEWEVENTO, [this] { BTNPREVIEWEVENTOClick(); });
    resize(720, 560);
}

// Order matters here: check, store, send, then store the answer. The checks have no return of
// their own, so they rely on RefuseAt leaving the method; until they pass, the row stays in edit
// and can be corrected.
void TFormNotaCartaCorrecao::BTNGRAVARClick() {
    // Moves focus out of the box being typed in before the field values are read.
    ClearFocusedControl();
    db::Query& letter = QRYNOTA_CARTACORRECAO;
    if (!letter.IsEditing()) return;
    if (letter.FieldByName("SEQUENCIA").IsNull())
        registry::RefuseAt(DBEditSEQUENCIA, "Informe o número da sequência do evento!");
    // the authority takes plain letters only
    const std::string text = RemoveAccents(Trim(letter.FieldByName("TEXTO").AsString()));
    // Measured after trimming and accent removal, so the limits apply to the text that is really
    // sent. Lengths 15 and 1000 pass, 14 and 1001 are refused, and spaces around a short text do
    // not help it reach 15.
    const int length = Utf8Length(text);
    if (length < 15)
        registry::RefuseAt(DBMemoTEXTO, "O texto da correção deve conter no MÍNIMO 15 (quinze) caracteres !");
    if (length > 1000)
        registry::RefuseAt(DBMemoTEXTO,
                           "O texto da correção deve conter no MÁXIMO 1.000 (um mil) caracteres !\r\rTamanho atual: " +
                               IntToStr(length));
    // The cleaned text goes back into the row, so the stored letter and the sent one are the same.
    letter.FieldByName("TEXTO").SetAsString(text);

    app::TDM& dm = registry::Dm();
    // A first letter gets its key here. A later one keeps its ID, so the same row is updated and
    // the note still has one letter record.
    if (letter.FieldByName("ID").AsInteger() == 0)
        letter.FieldByName("ID").SetAsInteger(dm.NextId("NOTA_CARTACORRECAO", 1));
    // saved before it is sent: a letter that reaches the authority has used its number
    registry::PostAndApply(letter);

    TDM_DFE& dfe = *DM_DFE;
    db::TransactionScope work(dm.Trans);
    // The sequence is read from the row just posted, so the event carries the number that was
    // stored, including a change made in the spin box.
    dfe.SendCorrectionLetter(QRYNOTA.FieldByName("NFE_CHAVE").AsString(), letter.FieldByName("SEQUENCIA").AsInteger(),
                             text);
    TInfEventoCollection& events = dfe.QkNFe1.EventoNFe().Evento;
    // The count is tested first because an empty answer has no item 0 to read.
    if (events.Count() > 0 && events.GetItem(0).RetInfEvento.cStat == 135) {
        const TRetInfEvento& answer = events.GetItem(0).RetInfEvento;
        dfe.ShowStatus(true, answer.xMotivo, "");
        // The earlier save posted the row, so it has to be put back in edit before the XML can be
        // written to it.
        letter.Edit();
        letter.FieldByName("ARQ_XML").SetAsString(answer.XML);
        letter.Post();
        letter.ApplyUpdates();
        // Committed before printing, so a failure in the print step comes after the answer has
        // been stored.
        work.Commit();
        dfe.PrintNFeEvent();
    }
    // Reached with or without a 135 answer: Ok tells the caller that the letter was saved, not
    // that the event was accepted.
    SetModalResult(ui::ModalResult::Ok);
}

// Answering no leaves the form open with the row still in edit. Answering yes discards the typed
// text and the raised sequence, or the whole new row for a first letter.
void TFormNotaCartaCorrecao::BTNCANCELARClick() {
    ClearFocusedControl();
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    QRYNOTA_CARTACORRECAO.Cancel();
    SetModalResult(ui::ModalResult::Cancel);
}

// Shows the event from the last stored answer, not the text now in the memo. A first letter has no
// XML yet and ends in the exception.
void TFormNotaCartaCorrecao::BTNPREVIEWEVENTOClick() {
    const std::string xml = QRYNOTA_CARTACORRECAO.FieldByName("ARQ_XML").AsString();
    if (xml.empty()) throw std::runtime_error("Arquivo XML não encontrado!");
    TDM_DFE& dfe = *DM_DFE;
    // QkNFe1 is shared with the sending code, so events left there by an earlier send or preview
    // are cleared before this one is loaded and printed.
    dfe.QkNFe1.EventoNFe().Evento.Clear();
    dfe.QkNFe1.EventoNFe().LoadFromString(xml);
    dfe.PrintNFeEvent();
}

}  // namespace qk::invoicing
