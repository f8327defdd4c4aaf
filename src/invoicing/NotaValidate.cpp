// The checks of a note before it is saved, of each child row before its
// editor posts it, and the recipient taken from a typed document.

#include <cmath>
#include <map>
#include <span>
#include <stdexcept>
#include <string>

#include "app/DM.h"
#include "app/ExceptionHandler.h"
#include "app/Funcoes.h"
#include "dfe/nfe/NFeWidths.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::invoicing {

using namespace rows;

namespace {

// Checks a note and its child rows and refuses by exception, with a message meant for the user, at
// the first rule that fails. ValidateNote covers the whole note before saving, while the other
// checks look at the current row of one dataset before it is posted. Before refusing, many checks
// lead the user to the page and field through Page and Focus. The checks also write: they strip
// punctuation, derive codes and add text to the note, so later steps rely on values set by earlier
// ones. SetRecipientDocument fills a recipient row from a typed document and posts it or cancels
// the edit.
[[noreturn]] void Refuse(const std::string& message) { throw std::runtime_error(message); }

constexpr const char* kPaymentPage = "Cobrança / Pagamento";
constexpr const char* kTransportPage = "Frete / Transporte";
constexpr const char* kEmissionPage = "Emissão / Situação";
constexpr const char* kReferencePage = "Documento Referenciado";

bool Blank(const db::Dataset& d, const char* column) { return Trim(Text(d, column)).empty(); }
// Tests for null before looking at the text. It serves identifiers, quantities and the like, while
// Blank is used on text columns.
bool Unset(const db::Dataset& d, const char* column) {
    const db::Field& f = d.FieldByName(column);
    return f.IsNull() || Trim(f.AsString()).empty();
}

// "hh:nn" or "hh:nn:ss", a time of day.
bool IsTimeOfDay(const std::string& text) {
    const std::vector<std::string> parts = Split(Trim(text), ':');
    if (parts.size() < 2 || parts.size() > 3) return false;
    // Seconds that were not typed stay at zero, so "14:30" is checked as 14:30:00.
    int64_t v[3] = {0, 0, 0};
    for (size_t k = 0; k < parts.size(); ++k)
        if (parts[k].empty() || parts[k].size() > 2 || !TryParseInt(parts[k], v[k])) return false;
    return DateTime::IsValidTime(int(v[0]), int(v[1]), int(v[2]));
}

// A text of a row and the most characters the NF-e takes of it, with the
// words that name it before the row's subject ("do Destinatário").
struct Width {
    const char* column;
    int most;
    const char* what;
};

// Shared by the recipient, the pickup place and the delivery place, so a column added here is read
// from all three datasets.
constexpr Width kPartyWidths[] = {
    {"NOME", NFeWidths::Nome, "O Nome"},
    {"ENDERECO", NFeWidths::Logradouro, "O Endereço"},
    {"ENDER_NUMERO", NFeWidths::Numero, "O Número do Endereço"},
    {"ENDER_COMPLEMENTO", NFeWidths::Complemento, "O Complemento do Endereço"},
    {"ENDER_BAIRRO", NFeWidths::Bairro, "O Bairro"},
    {"EMAIL", NFeWidths::Email, "O E-mail"},
};
constexpr Width kIssuerWidths[] = {
    {"NOME", NFeWidths::Nome, "A Razão Social"},
    {"FANTASIA", NFeWidths::Fantasia, "O Nome Fantasia"},
    {"ENDERECO", NFeWidths::Logradouro, "O Endereço"},
    {"ENDER_NUMERO", NFeWidths::Numero, "O Número do Endereço"},
    {"ENDER_COMPLEMENTO", NFeWidths::Complemento, "O Complemento do Endereço"},
    {"ENDER_BAIRRO", NFeWidths::Bairro, "O Bairro"},
};
constexpr Width kItemWidths[] = {
    {"NOME_PRODUTO", NFeWidths::DescricaoProduto, "A Descrição"},
};

// The first text of the row wider than the NF-e takes; its length in `length`.
const Width* TooWide(const db::Dataset& d, std::span<const Width> widths, int& length) {
    for (const Width& w : widths) {
        // Counts characters and not bytes, after trimming: "São" measures 3 although it takes 4
        // bytes in UTF-8. The length stays in the output for the refusal message.
        length = int(Utf8Length(Trim(Text(d, w.column))));
        if (length > w.most) return &w;
    }
    return nullptr;
}

// A number of a row, the digits the NF-e takes before its decimal point and
// the decimals it is written with.
struct Digits {
    const char* column;
    int most, places;
    const char* what;
};

// The places are the decimals each number is rounded to before its whole digits are measured, so
// they must agree with the way the number is written to the NF-e.
constexpr Digits kItemDigits[] = {
    {"QUANTIDADE_COM", NFeWidths::InteirosQuantidade, 4, "A Quantidade"},
    {"VALOR_COM_UNITARIO", NFeWidths::InteirosValorUnitario, 10, "O Valor Unitário"},
    {"VALOR_COM_TOTAL", NFeWidths::InteirosValor, 2, "O Valor Total"},
    {"VALOR_DESCONTO", NFeWidths::InteirosValor, 2, "O Desconto"},
    {"VALOR_FRETE", NFeWidths::InteirosValor, 2, "O Frete"},
    {"VALOR_SEGURO", NFeWidths::InteirosValor, 2, "O Seguro"},
    {"VALOR_OUTRO", NFeWidths::InteirosValor, 2, "As Outras Despesas"},
};
constexpr Digits kNoteDigits[] = {
    {"TOTAL_VALOR_ITENS", NFeWidths::InteirosValor, 2, "O Valor Total dos Produtos"},
    {"VALOR_TOTAL_NOTA", NFeWidths::InteirosValor, 2, "O Valor Total"},
};

// The first number of the row that, rounded as it is written, needs more digits
// before its point than the NF-e takes.
const Digits* TooLong(const db::Dataset& d, std::span<const Digits> digits) {
    for (const Digits& n : digits) {
        // Rounding comes first because it can add a digit. With 2 places and a limit of 2 digits,
        // 99.994 becomes 99.99 and passes, while 99.996 becomes 100.00, reaches 10^2 and is
        // refused. The sign does not count.
        const double scale = std::pow(10.0, n.places);
        if (std::fabs(std::round(d.FieldByName(n.column).AsFloat() * scale) / scale) >= std::pow(10.0, n.most))
            return &n;
    }
    return nullptr;
}

[[noreturn]] void RefuseDigits(const Digits& n, const std::string& subject) {
    Refuse(std::string(n.what) + " " + subject + " deve ter no máximo " + IntToStr(n.most) + " dígitos inteiros!");
}

[[noreturn]] void RefuseWidth(const Width& w, const std::string& subject, int length) {
    Refuse(std::string(w.what) + " " + subject + " deve ter no máximo " + IntToStr(w.most) + " caracteres (tem " +
           IntToStr(length) + ")!");
}

int ActiveRows(db::Dataset& d) {
    int n = 0;
    // Walks the whole dataset and leaves it past the last row, so a caller that needs a current
    // row must position it again.
    for (d.First(); !d.Eof(); d.Next()) n += IsActive(d);
    return n;
}

}  // namespace

void NotaEngine::Page(const char* caption) {
    // Without a View the checks run the same way and the refusal message alone tells what is
    // wrong.
    if (View) View->ShowPage(caption);
}

void NotaEngine::Focus(const db::Dataset& d, const char* column) {
    if (View) View->FocusField(d, column);
}

bool NotaEngine::HoldsStandardText(const std::string& obs, const std::string& standard) {
    // every piece around the places to fill, in order
    size_t at = 0, from = 0;
    for (;;) {
        const size_t mark = standard.find("????", from);
        const std::string piece = standard.substr(from, mark == std::string::npos ? std::string::npos : mark - from);
        if (!piece.empty()) {
            const size_t found = obs.find(piece, at);
            if (found == std::string::npos) return false;
            // The next search starts after this piece, so the pieces must appear in order and
            // cannot overlap.
            at = found + piece.size();
        }
        if (mark == std::string::npos) return true;
        from = mark + 4;
    }
}

// Turns line breaks into semicolons: "a\r\nb" becomes "a;b". A line feed without a carriage return
// simply disappears and joins its two lines.
std::string NotaEngine::ComplementaryText(const std::string& obs) {
    return Replace(Replace(obs, "\n", ""), "\r", ";");
}

void NotaEngine::ValidateComplementaryText(const std::string& info) {
    const int length = Utf8Length(info);
    if (length > NFeWidths::InfCpl)
        Refuse("As Informações Complementares da Nota devem ter no máximo " + IntToStr(NFeWidths::InfCpl) +
               " caracteres (têm " + IntToStr(length) + ")!");
}

// Compares what was paid, less the change, with the note's total. Only active payments count. It
// moves the cursor of the payment rows.
void NotaEngine::ValidatePaymentTotal() {
    Money paid, change;
    bool noPayment = false;
    db::Query& p = QRYNOTA_PAGAMENTO;
    for (p.First(); !p.Eof(); p.Next()) {
        if (!IsActive(p)) continue;
        paid += Amount(p, "VALOR_PAGAMENTO");
        change += Amount(p, "VALOR_TROCO");
        // One active row of type 90 with nothing paid marks the note as without payment, and the
        // comparison with the total is then skipped.
        noPayment = noPayment || (Trim(Text(p, "CODIGO_TIPO")) == "90" && Amount(p, "VALOR_PAGAMENTO") <= Money());
    }
    if (noPayment) return;
    // One cent of difference is tolerated. For a total of 100.00, a payment of 120.00 with change
    // of 20.00 matches and 99.99 passes, but 99.98 is refused.
    if ((Amount(QRYNOTA, "VALOR_TOTAL_NOTA") - (paid - change)).Abs() > Money::Parse("0.01")) {
        Page(kPaymentPage);
        Refuse("Valor do Pagamento difere do Valor da Nota Fiscal!");
    }
}

// The order matters: codes are settled before the rules that read them, and the length of the
// complementary text is measured after all additions to it. Besides refusing, it can stop through
// Abort when the user declines a confirmation. It may leave the destination code and the
// complementary text changed even if a later rule refuses the note.
void NotaEngine::ValidateNote() {
    struct Unsaved {
        db::Query* q;
        const char* page;
        const char* message;
    };
    const Unsaved unsaved[] = {
        {&QRYNOTA_PARCELA, kPaymentPage, "Não gravou a Parcela !"},
        {&QRYNOTA_PAGAMENTO, kPaymentPage, "Não gravou o Pagamento!"},
        {&QRYNOTA_TRANSPORTADOR, kTransportPage, "Não gravou o Transportador !"},
        {&QRYNOTA_TRANSPVOLUME, kTransportPage, "Não gravou o Volume Transportado !"},
        {&QRYNOTA_REFERENCIA, kReferencePage, "Não gravou o Documento Referenciado!"},
        {&QRYNOTA_RETIRADA, "Retirada / Entrega", "Não gravou o Local de Retirada!"},
        {&QRYNOTA_ENTREGA, "Retirada / Entrega", "Não gravou o Local de Entrega!"},
    };
    // Comes first because the checks below move through these datasets, and a row still being
    // edited has not been posted yet.
    for (const Unsaved& u : unsaved)
        if (u.q->IsEditing()) {
            Page(u.page);
            Refuse(u.message);
        }

    ValidateWidths();
    db::Query& n = QRYNOTA;
    db::Query& d = QRYNOTA_DESTINATARIO;
    const int model = n.FieldByName("MODELO").AsInteger();
    const bool hasRecipient = !d.IsEmpty();
    if (hasRecipient) d.First();
    // Stays empty when there is no recipient, which a model 65 note may lack. The later test for
    // "9" is then simply not met.
    const std::string indicator = hasRecipient ? Trim(Text(d, "IE_INDICADOR")) : std::string();
    if (model == 55) {
        if (!hasRecipient) Refuse("Selecione o Destinatário!");
        if (indicator.empty() || indicator == "0")
            Refuse("Informe o Indicador da Inscrição Estadual do Destinatário!");
    }
    // A sale on credit needs a recipient linked to a registered person, so a recipient typed by
    // hand, without ID_PESSOA, is not enough.
    if (TermSale && (!hasRecipient || d.FieldByName("ID_PESSOA").AsInteger() <= 0))
        Refuse("Para opção A Prazo, deve ser selecionado um Cliente do cadastro !");
    if (ActiveRows(QRYNOTA_ITEM) == 0) Refuse("Deve incluir pelo menos um item !");
    if (!IsTimeOfDay(Text(n, "HORA_EMISSAO"))) Refuse("Hora de emissão inválida!");
    const bool departureDate = !n.FieldByName("DATA_ENTSAI").IsNull();
    if (departureDate && Blank(n, "HORA_ENTSAI")) {
        Page(kTransportPage);
        Focus(n, "HORA_ENTSAI");
        Refuse("Ao informar Data de Entrada/Saída também deve informar a Hora!");
    }
    // Checked even when no date was given, so a mistyped time cannot stay in the note unnoticed.
    if (!Blank(n, "HORA_ENTSAI") && !IsTimeOfDay(Text(n, "HORA_ENTSAI"))) {
        Page(kTransportPage);
        Focus(n, "HORA_ENTSAI");
        Refuse("Hora de Entrada/Saída é inválida!");
    }
    const std::string cfop1 = Trim(Text(n, "CFOP1"));
    if (cfop1.size() != 4) Refuse("Selecione a Natureza de Operação (CFOP) ");
    // the registered CFOP is what makes the note one of entry or exit
    if (Blank(n, "ES")) {
        Focus(n, "CFOP1");
        Refuse("CFOP 1 " + cfop1 + " não está cadastrado na Tabela CFOP.\r\rCadastre-o pelo botão \"...\" ao lado "
               "do CFOP 1 ou selecione outro.");
    }
    if (model == 65) {
        // The destination is imposed before the CFOP is compared with it further down, so a model
        // 65 note is judged as an internal operation whatever was chosen on screen.
        Set(n, "CODIGO_DESTINO", "1");
        if (Trim(Text(n, "CODIGO_CONSFINAL")) != "1") {
            Page(kEmissionPage);
            Refuse("NFC-e (modelo 65) deve indicar operação com Consumidor Final. ");
        }
        if (cfop1[0] != '5') {
            Page(kEmissionPage);
            Refuse("NFC-e (modelo 65) deve conter CFOP iniciado por 5. ");
        }
    }
    const std::string cfop2 = Trim(Text(n, "CFOP2"));
    // Both codes must describe the same direction and reach: 5102 with 5405 agree, 5102 with 6404
    // do not.
    if (cfop2.size() == 4 && cfop2[0] != cfop1[0]) Refuse("O primeiro dígito de cada CFOP informado é diferente");
    if (cfop2.size() == 2 || cfop2.size() == 3 || cfop2.size() > 4)
        Refuse("CFOP 2 deve ser informado com 4 (QUATRO) caracteres numéricos!");
    // An operation with the buyer present is made internal. This has to happen before the
    // destination is read for the CFOP check below.
    if (Trim(Text(n, "CODIGO_PRESENCA")) == "1" && Trim(Text(n, "CODIGO_DESTINO")) != "1")
        Set(n, "CODIGO_DESTINO", "1");

    const std::string destination = Trim(Text(n, "CODIGO_DESTINO"));
    const bool entry = Trim(Text(n, "ES")) == "E";
    struct Scope {
        const char* code;
        char entryDigit, exitDigit;
        const char* message;
    };
    static constexpr Scope kScopes[] = {
        {"1", '1', '5', "CFOP deve ser de Operação Interna!"},
        {"2", '2', '6', "CFOP deve ser de Operação Interestadual!"},
        {"3", '3', '7', "CFOP deve ser de Operação com Exterior !"},
    };
    // The first digit of the CFOP must match both destination and direction. With destination "2",
    // an exit needs 6, so 6102 passes and 5102 is refused, while an entry needs 2. A destination
    // outside the table is not compared.
    for (const Scope& s : kScopes)
        if (destination == s.code && cfop1[0] != (entry ? s.entryDigit : s.exitDigit)) {
            Focus(n, "CFOP1");
            Refuse(s.message);
        }
    if (hasRecipient && Trim(Text(n, "CODIGO_CONSFINAL")) != "1" && indicator == "9") {
        Page(kEmissionPage);
        Refuse("Operação com Não Contribuinte deve indicar operação com Consumidor Final. ");
    }

    // how each unit asks for the transport volumes
    std::map<int, std::string> volumeRule;
    {
        db::Query u(dm_.CONEXAO, dm_.Trans, "QRYCALCULA", "FormNOTA");
        u.SQL.Add("SELECT ID, NFE_INFORMA_VOLUME FROM UNIDADE_MEDIDA");
        u.Open();
        // Read once into a map so that the item loop needs no query per row.
        for (; !u.Eof(); u.Next()) volumeRule[u.FieldByName("ID").AsInteger()] = Trim(Text(u, "NFE_INFORMA_VOLUME"));
    }
    const bool volumes = ActiveRows(QRYNOTA_TRANSPVOLUME) > 0;
    db::Query& i = QRYNOTA_ITEM;
    for (i.First(); !i.Eof(); i.Next()) {
        if (!IsActive(i)) continue;
        if (Trim(Text(i, "ICMS_TRIBUTACAO")) == "60" && cfop2.empty())
            Refuse("Foi incluído Item com Substituição Tributária, deve ser informado o CFOP 2.");
        // A unit that is not in the map yields an empty rule, which asks nothing about volumes.
        const std::string rule = volumeRule[i.FieldByName("ID_UNIDADE").AsInteger()];
        if (volumes) continue;
        // Rule "A" warns and lets the user go on; rule "S" below refuses outright. Neither applies
        // once an active volume exists.
        if (rule == "A" && !Funcoes::ConfirmContinue("Volumes transportados não foram informados!")) {
            Page(kTransportPage);
            Page("Volumes transportados");
            app::Abort();
        }
        if (rule == "S") {
            Page(kTransportPage);
            Page("Volumes transportados");
            Refuse("Volumes transportados devem ser informados!");
        }
    }

    db::Query& parcels = QRYNOTA_PARCELA;
    const int instalments = ActiveRows(parcels);
    if (n.FieldByName("ID_PRAZO").AsInteger() > 0 && instalments == 0) {
        Page(kPaymentPage);
        Refuse("Para opção A Prazo, devem ser geradas Parcelas!");
    }
    if (instalments > 0) {
        Money sum;
        for (parcels.First(); !parcels.Eof(); parcels.Next())
            if (IsActive(parcels)) sum += Amount(parcels, "VALOR_PARCELA");
        // The same one-cent tolerance as for payments. Three instalments of 33.33 add up to 99.99
        // and pass for a note of 100.00; a sum of 99.98 is refused. The comparison is made
        // whenever active instalments exist, even without a payment term.
        if ((sum - Amount(n, "VALOR_TOTAL_NOTA")).Abs() > Money::Parse("0.01")) {
            Page(kPaymentPage);
            Refuse("Valor das Parcelas difere do Valor da Nota Fiscal!");
        }
    }
    if (ActiveRows(QRYNOTA_PAGAMENTO) == 0) {
        Page(kPaymentPage);
        Refuse("Selecione a Forma de Pagamento!");
    }
    ValidatePaymentTotal();

    QRYCFOP.First();
    // A CFOP that is not a number is searched as -1. If no row is found, the whole block is
    // skipped: no tax question, no standard text and no question about the referenced document.
    if (QRYCFOP.Locate("CFOP", {db::Value(AsIntegerOr(cfop1, -1))})) {
        const Money approximate = Amount(n, "TOTAL_TRIBUTOS_VALOR");
        const bool burden = Trim(Text(QRYCFOP, "DE_OLHO_NO_IMPOSTO")) == "S";
        // The two questions mirror each other: a CFOP that shows approximate taxes should have an
        // amount above zero, and one that does not should have none. The user may accept either
        // mismatch.
        if (burden && approximate <= Money() &&
            !Funcoes::ConfirmContinue("Campo de \"Tributos Aproximados\" igual a ZERO!"))
            app::Abort();
        if (!burden && approximate > Money() &&
            !Funcoes::ConfirmContinue("Campo de \"Tributos Aproximados\" deveria ser ZERO!\r\nCalculado:" +
                                      FloatToStr(approximate.ToDouble())))
            app::Abort();
        const std::string standard = Text(QRYCFOP, "OBS_NFE");
        if (!standard.empty()) {
            const std::string obs = Text(n, "OBS_COMPLEMENTAR");
            if (!HoldsStandardText(obs, standard))
                Set(n, "OBS_COMPLEMENTAR", WithLine(obs, standard));
        }
        if (Trim(Text(QRYCFOP, "NFE_INFORMA_DOCREF")) == "S" && ActiveRows(QRYNOTA_REFERENCIA) == 0 &&
            !Funcoes::ConfirmContinue("Não foi informado Documento Referenciado !")) {
            Page(kReferencePage);
            app::Abort();
        }
    }
    if (Text(n, "OBS_COMPLEMENTAR").find("????") != std::string::npos)
        Refuse("Informações Complementares estão incompletas!");
    if (Trim(Text(n, "CODIGO_CONSFINAL")) == "1") FillApproxTaxesText();
    const int seller = n.FieldByName("ID_VENDEDOR").AsInteger();
    if (seller > 0 && QRYVENDEDOR.Locate("ID", {db::Value(seller)}) &&
        Trim(Text(QRYVENDEDOR, "EXIBIR_NOME_OBSNFE")) == "S") {
        const std::string line = "Vendedor: " + Text(QRYVENDEDOR, "NOME");
        const std::string obs = Text(n, "OBS_COMPLEMENTAR");
        // The line is looked for first, so validating the note again does not repeat the seller's
        // name.
        if (obs.find(line) == std::string::npos) Set(n, "OBS_COMPLEMENTAR", WithLine(obs, line));
    }
    // Measured in the converted form, where a CRLF break counts as one character and not two.
    ValidateComplementaryText(ComplementaryText(Text(n, "OBS_COMPLEMENTAR")));
}

// Goes from issuer to recipient, places, items and totals, and stops at the first excess. Of the
// recipient and the two places just the first row is checked; of the items, the active ones.
void NotaEngine::ValidateWidths() {
    int length = 0;
    if (const Width* w = TooWide(dm_.QRYUSUARIO, kIssuerWidths, length))
        RefuseWidth(*w, "do Emitente", length);
    db::Query& d = QRYNOTA_DESTINATARIO;
    if (!d.IsEmpty()) {
        d.First();
        if (const Width* w = TooWide(d, kPartyWidths, length)) {
            Focus(d, w->column);
            RefuseWidth(*w, "do Destinatário", length);
        }
    }
    // The flag says which dataset is in hand, so that the page and the wording of the refusal fit
    // the place.
    for (auto [q, pickup] : {std::pair{&QRYNOTA_RETIRADA, true}, {&QRYNOTA_ENTREGA, false}})
        if (!q->IsEmpty()) {
            q->First();
            ValidatePlaceWidths(*q, pickup);
        }
    db::Query& i = QRYNOTA_ITEM;
    for (i.First(); !i.Eof(); i.Next()) {
        if (!IsActive(i)) continue;
        const std::string subject = "do Item " + Text(i, "NUM_ITEM");
        if (const Width* w = TooWide(i, kItemWidths, length)) {
            Focus(i, w->column);
            RefuseWidth(*w, subject, length);
        }
        if (const Digits* n = TooLong(i, kItemDigits)) {
            Focus(i, n->column);
            RefuseDigits(*n, subject);
        }
    }
    if (const Digits* n = TooLong(QRYNOTA, kNoteDigits)) RefuseDigits(*n, "da Nota");
}

// ------------------------------------------------------------ child rows

void NotaEngine::ValidateCarrier() {
    db::Query& c = QRYNOTA_TRANSPORTADOR;
    if (Blank(c, "TIPO")) {
        Focus(c, "TIPO");
        Refuse("Selecione o Tipo de Documento do Transportador!");
    }
    if (Blank(c, "NOME")) {
        Focus(c, "NOME");
        Refuse("Informe o Nome do Transportador!");
    }
    // Punctuation is removed before the blank test, so a document typed as "../-" ends up empty
    // and is refused here.
    Set(c, "DOCUMENTO", Funcoes::OnlyDigits(Text(c, "DOCUMENTO")));
    Set(c, "IE", Funcoes::OnlyDigits(Text(c, "IE")));
    if (Blank(c, "DOCUMENTO")) {
        Focus(c, "DOCUMENTO");
        Refuse("Informe o Documento !\r\rCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica.");
    }
    const std::string type = Trim(Text(c, "TIPO"));
    // Type F is checked as a CPF and type J as a CNPJ. Any other type passes without a check of
    // its digits.
    if (type == "F") Funcoes::CheckCpf(Text(c, "DOCUMENTO"));
    if (type == "J") Funcoes::CheckCnpj(Text(c, "DOCUMENTO"));
    if (Unset(c, "ID_CIDADE")) {
        Focus(c, "ID_CIDADE");
        Refuse("Informe a Cidade do Transportador!");
    }
    if (Blank(c, "ENDERECO")) {
        Focus(c, "ENDERECO");
        Refuse("Informe o Endereço do Transportador!");
    }
    if (!Blank(c, "VEICULO_PLACA") && Blank(c, "VEICULO_UF")) {
        Focus(c, "VEICULO_UF");
        Refuse("Para informar o Veículo, informe também o Estado da Placa!");
    }
    // State and RNTC make no sense without a plate, so all three columns become null together.
    if (Blank(c, "VEICULO_PLACA"))
        for (const char* column : {"VEICULO_PLACA", "VEICULO_UF", "VEICULO_RNTC"}) c.FieldByName(column).Clear();
}

void NotaEngine::ValidateVolume() {
    db::Query& v = QRYNOTA_TRANSPVOLUME;
    if (Unset(v, "QUANTIDADE")) {
        Focus(v, "QUANTIDADE");
        Refuse("Informe a Quantidade de Volumes!");
    }
}

void NotaEngine::ValidateReference() {
    db::Query& r = QRYNOTA_REFERENCIA;
    const std::string key = Trim(Text(r, "REFNFE_CHAVE"));
    // The row refers either to an NF-e by its key or to a producer's note by its fields. A valid
    // key wins and clears the producer's columns, so the two kinds never mix in one row.
    if (!key.empty()) {
        if (!pcnAuxiliar::IsValidAccessKey(key)) {
            Page(kReferencePage);
            Page("Referenciar Nota Fiscal eletrônica (NF-e)");
            Refuse("A Chave de Acesso NF-e informada é inválida!\r\n\r\n" + key);
        }
        for (const char* column : {"REFNFP_SERIE", "REFNFP_NUMERO", "REFNFP_DATA_EMISSAO", "REFNFP_CODIGO_MODELO",
                                   "REFNFP_AAMM", "REFNFP_CODIGO_UF", "REFNFP_CNPJCPF", "REFNFP_IE"})
            r.FieldByName(column).Clear();
        return;
    }
    Set(r, "REFNFP_SERIE", Funcoes::OnlyDigits(Text(r, "REFNFP_SERIE")));
    Set(r, "REFNFP_NUMERO", Funcoes::OnlyDigits(Text(r, "REFNFP_NUMERO")));
    auto producerPage = [&] {
        Page(kReferencePage);
        Page("Referenciar Nota Fiscal de PRODUTOR RURAL");
    };
    if (Blank(r, "REFNFP_SERIE")) {
        producerPage();
        Refuse("Informe a Série da Nota Fiscal do Produtor.");
    }
    if (Blank(r, "REFNFP_NUMERO")) {
        producerPage();
        Refuse("Informe o Número da Nota Fiscal do Produtor.");
    }
    const db::Field& emitted = r.FieldByName("REFNFP_DATA_EMISSAO");
    // A zero date is treated like a missing one, because the year and month are derived from it
    // below.
    if (emitted.IsNull() || emitted.AsDateTime().ToSerial() <= 0) {
        producerPage();
        Refuse("Informe a Data de Emissão da Nota Fiscal do Produtor.");
    }
    Set(r, "REFNFP_CODIGO_MODELO", "04");
    // Two digits of the year and two of the month: a note issued in March 2024 gives "2403".
    Set(r, "REFNFP_AAMM", FormatDateTime("yymm", emitted.AsDateTime()));
    db::Query& d = QRYNOTA_DESTINATARIO;
    if (!d.IsEmpty()) d.First();
    // The producer is taken from the note's recipient, so these columns follow that row and not
    // anything typed here. Without a recipient they are set to null.
    for (auto [to, from] : {std::pair{"REFNFP_CODIGO_UF", "UF_CIDADE"}, {"REFNFP_CNPJCPF", "DOCUMENTO"},
                            {"REFNFP_IE", "IE"}})
        r.FieldByName(to).SetValue(d.IsEmpty() ? db::Value() : d.FieldByName(from).GetValue());
}

void NotaEngine::ValidateInstalment() {
    db::Query& p = QRYNOTA_PARCELA;
    if (Amount(p, "VALOR_PARCELA") <= Money()) {
        Page(kPaymentPage);
        Focus(p, "VALOR_PARCELA");
        Refuse("Informe o Valor da Parcela!");
    }
    const db::Field& due = p.FieldByName("DATA_VENCIMENTO");
    // A due date of zero is refused just like an empty one.
    if (due.IsNull() || due.AsDateTime().ToSerial() <= 0) {
        Page(kPaymentPage);
        Focus(p, "DATA_VENCIMENTO");
        Refuse("Informe a Data de Vencimento da Parcela!");
    }
}

// One set of rules for both places; the flag only changes the page and the words. Cleaning comes
// first, then the required fields, and the widths are measured last on the cleaned row.
void NotaEngine::ValidatePlace(db::Query& q, bool pickup) {
    const std::string where = pickup ? "Retirada" : "ENTREGA";
    // Opens the outer page before the inner one and then puts the focus on the field, so the field
    // is in view when the message appears.
    auto refuse = [&](const char* column, const std::string& message) {
        Page("Retirada / Entrega");
        Page(pickup ? " Local de RETIRADA " : " Local de ENTREGA ");
        Focus(q, column);
        Refuse(message);
    };
    for (const char* column : {"DOCUMENTO", "IE", "CEP"}) Set(q, column, Funcoes::OnlyDigits(Text(q, column)));
    if (Blank(q, "TIPO")) refuse("TIPO", "Informe o Tipo do Documento!");
    if (Blank(q, "DOCUMENTO")) refuse("DOCUMENTO", "Informe o Número do Documento!");
    const std::string type = Trim(Text(q, "TIPO"));
    if (type == "F") Funcoes::CheckCpf(Text(q, "DOCUMENTO"));
    else if (type == "J") Funcoes::CheckCnpj(Text(q, "DOCUMENTO"));
    else Refuse("Tipo de Documento é inválido!");
    const std::string uf = Trim(Text(q, "UF_CIDADE"));
    if (uf.empty()) refuse("UF_CIDADE", "Informe a UF do Endereço de " + where + " !");
    if (Unset(q, "ID_CIDADE")) refuse("ID_CIDADE", "Informe a Cidade do Endereço de " + where + " !");
    // The registration is checked against the rules of its state, which is why the state is
    // required first. A word such as "ISENTO" has already been reduced to nothing by the cleaning
    // above and skips the check, as does a foreign address, marked "EX".
    if (!Blank(q, "IE") && uf != "EX") Funcoes::CheckStateRegistration(Text(q, "IE"), uf);
    if (Blank(q, "ENDERECO")) refuse("ENDERECO", "Informe o Endereço de " + where + " !");
    if (Blank(q, "ENDER_NUMERO")) refuse("ENDER_NUMERO", "Informe o Número do Endereço de " + where + " !");
    if (Blank(q, "ENDER_BAIRRO")) refuse("ENDER_BAIRRO", "Informe o Bairro do Endereço de " + where + " !");
    ValidatePlaceWidths(q, pickup);
}

void NotaEngine::ValidatePlaceWidths(db::Query& q, bool pickup) {
    int length = 0;
    if (const Width* w = TooWide(q, kPartyWidths, length)) {
        Page("Retirada / Entrega");
        Page(pickup ? " Local de RETIRADA " : " Local de ENTREGA ");
        Focus(q, w->column);
        RefuseWidth(*w, pickup ? "do Local de Retirada" : "do Local de Entrega", length);
    }
}

void NotaEngine::ValidatePickup() { ValidatePlace(QRYNOTA_RETIRADA, true); }
void NotaEngine::ValidateDelivery() { ValidatePlace(QRYNOTA_ENTREGA, false); }

void NotaEngine::ValidatePayment() {
    db::Query& p = QRYNOTA_PAGAMENTO;
    if (Unset(p, "ID_FORMA_PAGAMENTO")) {
        Page(kPaymentPage);
        Focus(p, "ID_FORMA_PAGAMENTO");
        Refuse("Selecione a Forma de Pagamento");
    }
    QRYFORMAGTO.First();
    // The type code is copied from the chosen payment form before the amount is judged, because
    // code 90 decides whether zero is allowed. If the form is not found, the row keeps the code it
    // had.
    if (QRYFORMAGTO.Locate("ID", {db::Value(p.FieldByName("ID_FORMA_PAGAMENTO").AsInteger())}))
        Set(p, "CODIGO_TIPO", Text(QRYFORMAGTO, "CODIGO_NFE"));
    if (Amount(p, "VALOR_PAGAMENTO") > Money()) return;
    // Zero is accepted only for "no payment", and only after the user confirms it.
    // ValidatePaymentTotal later recognises such a row and drops the comparison with the total.
    if (Trim(Text(p, "CODIGO_TIPO")) == "90") {
        if (!Funcoes::ConfirmContinue("Informar ZERO na opção \"Sem Pagamento\" ?")) app::Abort();
        return;
    }
    Page(kPaymentPage);
    Focus(p, "VALOR_PAGAMENTO");
    Refuse("Informe o Valor Pago!");
}

void NotaEngine::ValidateItem() {
    db::Query& i = QRYNOTA_ITEM;
    if (Unset(i, "ID_ITEM")) Refuse("Selecione o Item do Estoque!");
    if (Blank(i, "CODIGO_PRODUTO")) Refuse("Informe o Código do Item!");
    if (i.FieldByName("QUANTIDADE_COM").AsFloat() <= 0) Refuse("Informe a Quantidade do Item");
    if (Blank(i, "NOME_PRODUTO")) Refuse("Informe o Nome / Descrição do Item!");
    int length = 0;
    // The same tables as in ValidateWidths, so an item accepted here does not fail on width or
    // digits when the whole note is checked.
    if (const Width* w = TooWide(i, kItemWidths, length)) {
        Focus(i, w->column);
        RefuseWidth(*w, "do Item", length);
    }
    if (const Digits* n = TooLong(i, kItemDigits)) {
        Focus(i, n->column);
        RefuseDigits(*n, "do Item");
    }
    // This rule depends on the note and not on the item: the issuer's tax regime is read from
    // QRYNOTA, and regime 1 requires the item's CSOSN.
    if (Trim(Text(QRYNOTA, "EMITENTE_CRT")) == "1" && Blank(i, "ICMSSN_TRIBUTACAO"))
        Refuse("Para Emitente do Simples Nacional, Informe o CSOSN.");
}

// Model 55 requires name and address, while model 65 can do without them. The row is normalised
// before it is tested, so blanks and punctuation do not pass as content.
void NotaEngine::ValidateRecipient() {
    db::Query& d = QRYNOTA_DESTINATARIO;
    const int model = QRYNOTA.FieldByName("MODELO").AsInteger();
    if (Blank(d, "TIPO")) {
        Focus(d, "TIPO");
        Refuse("Informe o Tipo de documento do Destinatário!");
    }
    // Null columns are skipped here and in the next loop, so cleaning does not turn a null into an
    // empty text.
    for (const char* column : {"NOME", "ENDERECO", "ENDER_NUMERO", "ENDER_COMPLEMENTO", "ENDER_BAIRRO"})
        if (!d.FieldByName(column).IsNull()) Set(d, column, Trim(Text(d, column)));
    for (const char* column : {"DOCUMENTO", "IE", "CEP"})
        if (!d.FieldByName(column).IsNull()) Set(d, column, Funcoes::OnlyDigits(Text(d, column)));
    if (model == 55 && Blank(d, "NOME")) {
        Focus(d, "NOME");
        Refuse("Informe o Nome do Destinatário!");
    }
    if (Blank(d, "DOCUMENTO")) {
        Focus(d, "DOCUMENTO");
        Refuse("Informe o Documento !\r\n\r\nCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica.");
    }
    const std::string type = Trim(Text(d, "TIPO"));
    // A document that is neither CPF nor CNPJ gets no digit check and is marked with indicator
    // "9", non-contributor. This must come before the indicator is read below, which would
    // otherwise refuse an empty one.
    if (type == "F") Funcoes::CheckCpf(Text(d, "DOCUMENTO"));
    else if (type == "J") Funcoes::CheckCnpj(Text(d, "DOCUMENTO"));
    else Set(d, "IE_INDICADOR", "9");
    const std::string indicator = Trim(Text(d, "IE_INDICADOR"));
    if (indicator.empty() || indicator == "0") Refuse("Informe o Indicador da Inscrição Estadual do Destinatário!");
    if (model == 55) {
        for (auto [column, message] : {std::pair{"ENDERECO", "Informe o Endereço do Destinatário!"},
                                       {"ENDER_NUMERO", "Informe o Número do Endereço do Destinatário!"},
                                       {"ENDER_BAIRRO", "Informe o Bairro do Endereço do Destinatário!"}})
            if (Blank(d, column)) {
                Focus(d, column);
                Refuse(message);
            }
    }
    int length = 0;
    if (const Width* w = TooWide(d, kPartyWidths, length)) {
        Focus(d, w->column);
        RefuseWidth(*w, "do Destinatário", length);
    }
    // On model 65 the name is optional, but an address alone is not accepted.
    if (model == 65 && Blank(d, "NOME") && !Blank(d, "ENDERECO")) {
        Focus(d, "ENDERECO");
        Refuse("Para informar o Endereço também informe o Nome do Destinatário!");
    }
    const std::string email = Trim(Text(d, "EMAIL"));
    if (!email.empty() && !Funcoes::IsValidEmail(email)) {
        Focus(d, "EMAIL");
        Refuse("O E-mail informado é inválido!\r\r" + email);
    }
}

// Does nothing unless the note is being edited. It reuses the first recipient row or adds one, and
// from there on the row is either posted complete or its edit is cancelled.
void NotaEngine::SetRecipientDocument(const std::string& document, const std::string& indicator) {
    if (!QRYNOTA.IsEditing()) return;
    db::Query& d = QRYNOTA_DESTINATARIO;
    const int model = QRYNOTA.FieldByName("MODELO").AsInteger();
    if (d.IsEmpty()) {
        d.Append();
        d.FieldByName("ID").SetAsInteger(0);
        d.FieldByName("ID_NOTA").SetAsInteger(0);
        Set(d, "ATIVO", "S");
        Set(d, "DATA_CADASTRO", FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()));
        Set(d, "IE_INDICADOR", indicator);
        // A receipt takes the issuer's own state as the default for a new recipient, since no
        // address may ever be typed.
        if (model == 65) Set(d, "UF_CIDADE", Text(dm_.QRYUSUARIO, "UF_CIDADE"));
    } else {
        d.First();
        d.Edit();
    }
    const std::string digits = Funcoes::OnlyDigits(document);
    Set(d, "DOCUMENTO", digits);
    // Eleven digits make a CPF and fourteen a CNPJ. Any other length leaves the type as it was, so
    // a new row without a type is refused by ValidateRecipient.
    if (digits.size() == 11) Set(d, "TIPO", "F");
    else if (digits.size() == 14) Set(d, "TIPO", "J");

    bool ok = false;
    try {
        if (RecipientEditor) {
            ok = RecipientEditor->EditRecipient(*this, model != 65);
        } else {
            // no window to complete it: the document must do as it stands
            ValidateRecipient();
            ok = true;
        }
    } catch (...) {
        // Cancels before passing the error on, so a refused document does not leave the row in
        // edit state, which would make a later attempt start from half-filled data.
        if (d.IsEditing()) d.Cancel();
        throw;
    }
    // The user closed the editor without accepting: the edit is undone and the note's own codes
    // stay untouched.
    if (!ok) {
        if (d.IsEditing()) d.Cancel();
        return;
    }
    // The editor may have posted the row itself, so the state is tested first.
    if (d.IsEditing()) d.Post();
    SetDestinationCode();
    if (View) View->ShowRecipientSummary();
    // A non-contributor must be a final consumer. Setting it here keeps ValidateNote from refusing
    // the combination later.
    if (Trim(Text(d, "IE_INDICADOR")) == "9") Set(QRYNOTA, "CODIGO_CONSFINAL", "1");
}

}  // namespace qk::invoicing
