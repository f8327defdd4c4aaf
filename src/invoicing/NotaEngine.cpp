/*
 * Holds one invoice of a series in memory, a query per table for the note and its child rows, and
 * covers its life from defaults to a stored record. The constructor reads the series and prepares
 * the statements; LoadNote fills the queries, and NewNote appends a note on top of the emptied
 * ones. The editing methods write straight into the current rows, so they work on whichever record
 * a query stands on. New child rows carry an ID of zero or less until SaveNote numbers them.
 * SaveNote runs in a fixed order: series lock, note ID and number, access key, note row, child
 * IDs, child rows, commit. If a step fails, the queries get back the rows they held before the
 * attempt.
 */
#include "invoicing/NotaEngine.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/DM.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/NotaRows.h"
#include "invoicing/SeriesNumbering.h"
#include "invoicing/Tables.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/FormFormaPagamento.h"
#include "registry/ItemLookup.h"

namespace qk::invoicing {

using namespace rows;

namespace {

// In this mask "nn" stands for minutes, because "mm" is the month. The stamp goes no finer than
// the minute.
std::string NowStamp() { return FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()); }

// The sentence FillApproxTaxesText writes starts so; the template's opening.
constexpr std::string_view kApproxTaxOpening = "Tributos Aproximados R$ ";

// The text without the lines that begin with the approximate-tax sentence.
std::string WithoutApproxTaxSentence(const std::string& text) {
    // Splits at "\r\n" and joins the kept lines again, so "A", a tax sentence and "B" on three
    // lines become "A\r\nB". A lone "\n" does not end a line here: text after it on the sentence's
    // line would go with it.
    std::string out;
    size_t pos = 0;
    // Tracks whether a line has been kept, not whether the output is empty. A blank first line
    // therefore keeps its break, while a removed first line leaves none behind.
    bool first = true;
    for (;;) {
        const size_t end = text.find("\r\n", pos);
        const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!StartsWith(line, kApproxTaxOpening)) {
            if (!first) out += "\r\n";
            out += line;
            first = false;
        }
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    return out;
}

}  // namespace

// The complementary data writes each line break as ";": a line added below a
// text of blanks only, or one ending in blanks or a break, must not open or
// leave an empty line.
std::string NotaEngine::WithLine(const std::string& text, const std::string& line) {
    constexpr const char* kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return line;
    // whole lines go, so that a line's own blanks (the sentence's last) stay
    const size_t opening = text.find_last_of("\r\n", first);
    const size_t begin = opening == std::string::npos ? 0 : opening + 1;
    // The cut falls at the first break after the last visible character, or at the end of the text
    // if there is none. With "\r\n  A\r\nB \r\n" and the line "C" the result is "  A\r\nB \r\nC":
    // the outer breaks go, and the blanks within the kept lines stay.
    const size_t end = std::min(text.find_first_of("\r\n", text.find_last_not_of(kBlanks)), text.size());
    return text.substr(begin, end - begin) + "\r\n" + line;
}

// Every query shares the connection and transaction of dm, which is held by reference like dfe, so
// both must outlive the engine. The body reads the series first, since a missing one throws before
// any statement is built, and ends with all note queries open and empty.
NotaEngine::NotaEngine(app::TDM& dm, TDM_DFE& dfe, int seriesId)
    : QRYNOTA(dm.CONEXAO, dm.Trans, "QRYNOTA", "FormNOTA"),
      QRYNOTA_ITEM(dm.CONEXAO, dm.Trans, "QRYNOTA_ITEM", "FormNOTA"),
      QRYNOTA_ITEM_ARMA(dm.CONEXAO, dm.Trans, "QRYNOTA_ITEM_ARMA", "FormNOTA"),
      QRYNOTA_ITEM_RASTRO(dm.CONEXAO, dm.Trans, "QRYNOTA_ITEM_RASTRO", "FormNOTA"),
      QRYNOTA_DESTINATARIO(dm.CONEXAO, dm.Trans, "QRYNOTA_DESTINATARIO", "FormNOTA"),
      QRYNOTA_REFERENCIA(dm.CONEXAO, dm.Trans, "QRYNOTA_REFERENCIA", "FormNOTA"),
      QRYNOTA_PAGAMENTO(dm.CONEXAO, dm.Trans, "QRYNOTA_PAGAMENTO", "FormNOTA"),
      QRYNOTA_PARCELA(dm.CONEXAO, dm.Trans, "QRYNOTA_PARCELA", "FormNOTA"),
      QRYNOTA_TRANSPORTADOR(dm.CONEXAO, dm.Trans, "QRYNOTA_TRANSPORTADOR", "FormNOTA"),
      QRYNOTA_TRANSPVOLUME(dm.CONEXAO, dm.Trans, "QRYNOTA_TRANSPVOLUME", "FormNOTA"),
      QRYNOTA_RETIRADA(dm.CONEXAO, dm.Trans, "QRYNOTA_RETIRADA", "FormNOTA"),
      QRYNOTA_ENTREGA(dm.CONEXAO, dm.Trans, "QRYNOTA_ENTREGA", "FormNOTA"),
      QRYCFOP(dm.CONEXAO, dm.Trans, "QRYCFOP", "FormNOTA"),
      QRYFORMAGTO(dm.CONEXAO, dm.Trans, "QRYFORMAGTO", "FormNOTA"),
      QRYVENDEDOR(dm.CONEXAO, dm.Trans, "QRYVENDEDOR", "FormNOTA"),
      dm_(dm),
      dfe_(dfe),
      QRYBUSCAITEM(dm.CONEXAO, dm.Trans, "QRYBUSCAITEM", "FormNOTA"),
      QRYCALCULA(dm.CONEXAO, dm.Trans, "QRYCALCULA", "FormNOTA") {
    {
        db::Query serie(dm.CONEXAO, dm.Trans, "QRYSERIE", "FormNOTA");
        serie.SQL.Add("SELECT * FROM SERIE WHERE ID = :ID");
        serie.ParamByName("ID").SetAsInteger(seriesId);
        serie.Open();
        if (serie.IsEmpty()) throw std::runtime_error("Série NÃO encontrada!");
        // A flag column is true for "S" alone once blanks are trimmed; an empty column or another
        // letter reads as false.
        auto flag = [&](const char* column) { return Trim(serie.FieldByName(column).AsString()) == "S"; };
        SeriesId = serie.FieldByName("ID").AsInteger();
        SeriesModel = serie.FieldByName("MODELO").AsInteger();
        SeriesNumber = serie.FieldByName("SERIE").AsInteger();
        CashRegisterNumber = serie.FieldByName("NUMERO_CAIXA").AsInteger();
        RegistryAccess = flag("ACESSO_CADGERAL");
        RegistryInsert = flag("INCLUIR_CADGERAL");
        AcceptsInstalments = flag("PRAZO_ACEITA");
        AcceptsDownPayment = flag("PRAZO_ACEITA_ENTRADA");
        DebtConfession = flag("PRAZO_CONFISSAO_DIVIDA");
        DebtConfessionText = serie.FieldByName("PRAZO_CONFISSAO_DIVIDA_TEXTO").AsString();
    }
    AutomaticObservations.clear();

    // Pairs each cached query with the declaration of the table it writes. A further child table
    // needs an entry here as well as in LoadNote's list and SaveNote's, or it would lack its
    // statements, its rows or its saving.
    const std::array<std::pair<db::Query*, const db::TableDecl*>, 12> all = {{
        {&QRYNOTA, &tables::NOTA},
        {&QRYNOTA_ITEM, &tables::NOTA_ITEM},
        {&QRYNOTA_ITEM_ARMA, &tables::NOTA_ITEM_ARMA},
        {&QRYNOTA_ITEM_RASTRO, &tables::NOTA_ITEM_RASTRO},
        {&QRYNOTA_DESTINATARIO, &tables::NOTA_DESTINATARIO},
        {&QRYNOTA_REFERENCIA, &tables::NOTA_REFERENCIA},
        {&QRYNOTA_PAGAMENTO, &tables::NOTA_PAGAMENTO},
        {&QRYNOTA_PARCELA, &tables::NOTA_PARCELA},
        {&QRYNOTA_TRANSPORTADOR, &tables::NOTA_TRANSPORTADOR},
        {&QRYNOTA_TRANSPVOLUME, &tables::NOTA_TRANSPVOLUME},
        {&QRYNOTA_RETIRADA, &tables::NOTA_RETIRADA},
        {&QRYNOTA_ENTREGA, &tables::NOTA_ENTREGA},
    }};
    for (auto [q, table] : all) {
        q->AddFields(*table);
        const std::string name(table->name);
        dm.BuildInsertSQL(*q, name);
        // Updates find their row by ID, which is why SaveNote must number a new row before its
        // changes are applied.
        dm.BuildUpdateSQL(*q, name, "ID");
    }
    for (db::Query* q : {&QRYNOTA, &QRYNOTA_ITEM, &QRYNOTA_PARCELA, &QRYNOTA_PAGAMENTO}) dm.SetMoneyFormats(*q);
    // the payment's kind as the list shows it: its code and what it means
    QRYNOTA_PAGAMENTO.AddField("CALC_TIPO", db::FieldType::String, 100, false, db::FieldKind::Calculated);
    QRYNOTA_PAGAMENTO.OnCalcFields = [](db::Dataset& d) {
        const std::string code = Trim(Text(d, "CODIGO_TIPO"));
        // A code absent from the list is shown bare. A label of the form "x=y" contributes only
        // "y"; in a label without "=", npos + 1 wraps to 0 and the whole label is used.
        std::string shown = code;
        for (const auto& m : registry::kPaymentMeans)
            if (code == m.code) shown = code + " - " + std::string(m.label).substr(std::string_view(m.label).find('=') + 1);
        d.FieldByName("CALC_TIPO").SetAsString(shown);
    };
    // the product of a code, a barcode or a scale label
    QRYBUSCAITEM.SQL.Add("SELECT E.*, A.ICMS_ALIQUOTA, U.SIGLA, U.BALANCA_INTEGRACAO, U.DECIMAIS_QUANTIDADE,");
    QRYBUSCAITEM.SQL.Add("U.DECIMAIS_VALORUNITARIO, T.SIGLA AS SIGLATRIB, G.BCICMS_DESCONTO, G.BCICMS_SOMAFRETE,");
    QRYBUSCAITEM.SQL.Add("G.BCICMS_SOMASEGURO, G.BCICMS_SOMAOUTROS FROM ESTOQUE_ITEM E");
    // Inner joins: a product whose rate or unit row does not exist is not found at all. The
    // taxable unit and the group are left joins, so a product without them is still found, with
    // those columns null.
    QRYBUSCAITEM.SQL.Add("JOIN ALIQUOTA A ON A.ID = E.ICMS_ID_ALIQUOTA");
    QRYBUSCAITEM.SQL.Add("JOIN UNIDADE_MEDIDA U ON U.ID = E.ID_UNIDADE");
    QRYBUSCAITEM.SQL.Add("LEFT JOIN UNIDADE_MEDIDA T ON T.ID = E.TRIB_ID_UNIDADE");
    QRYBUSCAITEM.SQL.Add("LEFT JOIN ESTOQUE_GRUPO G ON G.ID = E.ID_GRUPO");
    QRYBUSCAITEM.SQL.Add("WHERE " + registry::ItemCode::Condition("E"));
    QRYBUSCAITEM.SQL.Add(registry::ItemCode::Preference("E"));
    // every scan at the counter looks a product up: its statement stays prepared
    QRYBUSCAITEM.KeepPrepared = true;
    QRYCALCULA.SQL.Add("SELECT ICMS_ALIQUOTA, FCP_ALIQUOTA FROM ALIQUOTA_UFDEST WHERE UF_DESTINO = :UFDEST");
    OpenLists();
    LoadNote(0);
}

// Clears and rebuilds each statement instead of just reopening it, because LoadNote may have left
// QRYCFOP with the statement for a single CFOP. Only active rows are offered.
void NotaEngine::OpenLists() {
    QRYCFOP.Close();
    QRYCFOP.SQL.Clear();
    QRYCFOP.SQL.Add(
        "SELECT ID, CFOP, SUGERE_CFOP2, DESCRICAO, FIN_DEVOLUCAO, FIN_AJUSTE, EXP_ESTOQUE, GERA_DUPLICATA, "
        "INC_VENDA_VISTAPRAZO, DE_OLHO_NO_IMPOSTO, OBS_NFE, NFE_INFORMA_DOCREF FROM NATUREZA_OPERACAO");
    QRYCFOP.SQL.Add("WHERE ATIVO = 'S' ORDER BY ATIVO DESC, DESCRICAO");
    QRYCFOP.Open();
    QRYFORMAGTO.Close();
    QRYFORMAGTO.SQL.Clear();
    QRYFORMAGTO.SQL.Add("SELECT ID, CODIGO_NFE, NOME, ID_PESSOA_CARTAO, MOVIMENTA_CAIXA_AVISTA FROM FORMA_PAGAMENTO");
    QRYFORMAGTO.SQL.Add("WHERE ATIVO = 'S' ORDER BY CODIGO_NFE, NOME");
    QRYFORMAGTO.Open();
    QRYVENDEDOR.Close();
    QRYVENDEDOR.SQL.Clear();
    QRYVENDEDOR.SQL.Add("SELECT P.ID, P.NOME, V.EXIBIR_NOME_OBSNFE FROM PESSOA P JOIN VENDEDOR V ON V.ID_PESSOA = P.ID");
    QRYVENDEDOR.SQL.Add("WHERE P.ATIVO = 'S' ORDER BY P.NOME");
    QRYVENDEDOR.Open();
}

// Zero means that no note is loaded, the same value LoadNote takes to empty the queries.
int NotaEngine::NoteId() const {
    if (!QRYNOTA.Active() || QRYNOTA.IsEmpty()) return 0;
    return QRYNOTA.FieldByName("ID").AsInteger();
}

// Replaces everything the engine holds, so unsaved edits are lost. Queries are closed and given
// their new statements first, then opened with the note ahead of its children, because the choice
// of the operation list below reads the note's protocol.
void NotaEngine::LoadNote(int noteId) {
    struct Child {
        db::Query* q;
        const char* table;
        const char* order;
    };
    const Child children[] = {
        {&QRYNOTA_ITEM, "NOTA_ITEM", "NUM_ITEM, ID"},
        {&QRYNOTA_ITEM_ARMA, "NOTA_ITEM_ARMA", "ID"},
        {&QRYNOTA_ITEM_RASTRO, "NOTA_ITEM_RASTRO", "ID"},
        {&QRYNOTA_DESTINATARIO, "NOTA_DESTINATARIO", "ID"},
        {&QRYNOTA_REFERENCIA, "NOTA_REFERENCIA", "ID"},
        {&QRYNOTA_PAGAMENTO, "NOTA_PAGAMENTO", "ID"},
        {&QRYNOTA_PARCELA, "NOTA_PARCELA", "DATA_VENCIMENTO, ID"},
        {&QRYNOTA_TRANSPORTADOR, "NOTA_TRANSPORTADOR", "ID"},
        {&QRYNOTA_TRANSPVOLUME, "NOTA_TRANSPVOLUME", "ID"},
        {&QRYNOTA_RETIRADA, "NOTA_RETIRADA", "ID"},
        {&QRYNOTA_ENTREGA, "NOTA_ENTREGA", "ID"},
    };
    QRYNOTA.Close();
    QRYNOTA.SQL.Clear();
    QRYNOTA.SQL.Add("SELECT * FROM NOTA WHERE ID = :ID");
    QRYNOTA.ParamByName("ID").SetAsInteger(noteId);
    for (const Child& c : children) {
        c.q->Close();
        c.q->SQL.Clear();
        // Table and order names come from the fixed list above; the note's ID is passed as a
        // parameter. Rows whose ATIVO is not "S" are left out, so a row withdrawn and saved does
        // not come back on the next load.
        c.q->SQL.Add(std::string("SELECT * FROM ") + c.table + " WHERE ID_NOTA = :ID AND ATIVO = 'S'");
        c.q->SQL.Add(std::string("ORDER BY ") + c.order);
        c.q->ParamByName("ID").SetAsInteger(noteId);
    }
    QRYNOTA.Open();
    for (const Child& c : children) c.q->Open();

    // an authorised note keeps its operation nature even when it is no longer active
    if (!QRYNOTA.IsEmpty() && !Text(QRYNOTA, "NFE_PROTOCOLO").empty()) {
        // The statement drops the ATIVO filter and looks for the note's own CFOP. It must select
        // the same columns as OpenLists, since ApplyOperationNature reads them from whichever list
        // is open.
        QRYCFOP.Close();
        QRYCFOP.SQL.Clear();
        QRYCFOP.SQL.Add(
            "SELECT ID, CFOP, SUGERE_CFOP2, DESCRICAO, FIN_DEVOLUCAO, FIN_AJUSTE, EXP_ESTOQUE, GERA_DUPLICATA, "
            "INC_VENDA_VISTAPRAZO, DE_OLHO_NO_IMPOSTO, OBS_NFE, NFE_INFORMA_DOCREF FROM NATUREZA_OPERACAO");
        QRYCFOP.SQL.Add("WHERE CFOP = :CFOP");
        QRYCFOP.ParamByName("CFOP").SetAsInteger(AsIntegerOr(Text(QRYNOTA, "CFOP1"), 0));
        QRYCFOP.Open();
    } else {
        OpenLists();
    }

    // Product data and the last tax computation belong to the note held before; kept, they could
    // be taken for the new note's rows.
    products_.clear();
    computed_ = {};
    MaxQuantityDecimals = 0;
    MaxUnitPriceDecimals = 2;
    if (noteId > 0) {
        db::Query q(dm_.CONEXAO, dm_.Trans, "QRYDECIMAIS", "FormNOTA");
        // A column has one format for all its rows, so the widest unit decides: items sold in
        // units of 0 and 3 decimals are all shown with 3. The aggregate returns one row even for a
        // note without items.
        q.SQL.Add("SELECT MAX(U.DECIMAIS_QUANTIDADE) AS QTD, MAX(U.DECIMAIS_VALORUNITARIO) AS VUN FROM NOTA_ITEM N");
        q.SQL.Add("JOIN ESTOQUE_ITEM E ON E.ID = N.ID_ITEM JOIN UNIDADE_MEDIDA U ON U.ID = E.ID_UNIDADE");
        q.SQL.Add("WHERE N.ID_NOTA = :ID");
        q.ParamByName("ID").SetAsInteger(noteId);
        q.Open();
        MaxQuantityDecimals = q.FieldByName("QTD").AsInteger();
        MaxUnitPriceDecimals = q.FieldByName("VUN").AsInteger();
    }
    dm_.SetFloatDecimals(QRYNOTA_ITEM.FieldByName("QUANTIDADE_COM"), MaxQuantityDecimals);
    dm_.SetFloatDecimals(QRYNOTA_ITEM.FieldByName("VALOR_COM_UNITARIO"), MaxUnitPriceDecimals);
}

// Leaves the note in insert state with nothing written to the database. LoadNote(0) comes first so
// that no child row of the previous note stays in the queries.
void NotaEngine::NewNote() {
    LoadNote(0);
    int proposed = 1;
    std::string suggested;
    {
        db::Query q(dm_.CONEXAO, dm_.Trans, "QRYSERIE", "FormNOTA");
        q.SQL.Add("SELECT ULTIMO_NUMERO, SUGERE_CFOP FROM SERIE WHERE ID = :ID");
        q.ParamByName("ID").SetAsInteger(SeriesId);
        q.Open();
        // Only a proposal, read without a lock: a last number of 41 proposes 42. Another station
        // may take 42 meanwhile, so the first save replaces this with the number it draws under
        // the series lock.
        proposed = q.FieldByName("ULTIMO_NUMERO").AsInteger() + 1;
        suggested = Trim(q.FieldByName("SUGERE_CFOP").AsString());
    }
    const int suggestedCfop = AsIntegerOr(suggested, 0);

    const db::Query& company = dm_.QRYUSUARIO;
    auto from = [&](const char* column) { return company.FieldByName(column).AsString(); };
    const DateTime now = DateTime::Now();
    QRYNOTA.Append();
    Set(QRYNOTA, "ATIVO", "S");
    Set(QRYNOTA, "DATA_CADASTRO", NowStamp());
    QRYNOTA.FieldByName("DATA_EMISSAO").SetAsDateTime(DateTime::Today());
    Set(QRYNOTA, "HORA_EMISSAO", FormatDateTime("hh:nn", now));
    dm_.ZeroEmptyFloatFields(QRYNOTA, false);
    QRYNOTA.FieldByName("MODELO").SetAsInteger(SeriesModel);
    QRYNOTA.FieldByName("SERIE").SetAsInteger(SeriesNumber);
    QRYNOTA.FieldByName("NUMERO").SetAsInteger(proposed);
    // The code stays empty until the first save draws it, and the "X" holds the place of the check
    // digit until ComposeAccessKey writes the key's last character.
    Set(QRYNOTA, "CODIGO_NOTA", "");
    Set(QRYNOTA, "DIGITO_VERIFICA", "X");
    Set(QRYNOTA, "SITUACAO", "N");
    // The issuer's data is copied into the note, so a later change in the company's record does
    // not alter a note already made.
    Set(QRYNOTA, "EMITENTE_CRT", from("REGIME_TRIBUTARIO"));
    Set(QRYNOTA, "EMITENTE_DOCUMENTO", from("DOCUMENTO"));
    Set(QRYNOTA, "EMITENTE_IE", from("IE"));
    Set(QRYNOTA, "EMITENTE_IM", from("IM"));
    Set(QRYNOTA, "EMITENTE_UF", from("UF_CIDADE"));
    QRYNOTA.FieldByName("EMITENTE_ID_CIDADE").SetAsInteger(company.FieldByName("ID_CIDADE").AsInteger());
    Set(QRYNOTA, "CODIGO_UF", PadLeft(IntToStr(pcnAuxiliar::UFAbbreviationToCode(from("UF_CIDADE"))), 2, '0'));
    // The value SetDestinationCode also gives while there is no recipient; CopyRecipient has it
    // worked out again.
    Set(QRYNOTA, "CODIGO_DESTINO", "1");
    Set(QRYNOTA, "CODIGO_IMPRESSAO", dfe_.GetDanfePrintFormatCode());
    Set(QRYNOTA, "CODIGO_EMISSAO", "1");
    Set(QRYNOTA, "CODIGO_AMBIENTE", "1");
    Set(QRYNOTA, "CODIGO_FINALIDADE", "1");
    Set(QRYNOTA, "CODIGO_CONSFINAL", "0");
    Set(QRYNOTA, "CODIGO_PRESENCA", "0");
    Set(QRYNOTA, "CODIGO_FRETE", "0");
    Set(QRYNOTA, "VERSAO_APP", dm_.AppVersion);
    // An empty or unreadable suggestion became 0 and sets no operation nature. CFOP1 is written
    // here because ApplyOperationNature fills only the fields that depend on it.
    if (suggestedCfop > 0) {
        Set(QRYNOTA, "CFOP1", IntToStr(suggestedCfop));
        ApplyOperationNature(IntToStr(suggestedCfop));
    }
}

void NotaEngine::CopyRecipient(int personId) {
    // Without an edit in progress, or with an unknown person, the call returns silently and the
    // recipient stays as it was.
    if (!QRYNOTA.IsEditing()) return;
    db::Query p(dm_.CONEXAO, dm_.Trans, "QRYPESSOA", "FormNOTA");
    p.SQL.Add("SELECT * FROM PESSOA WHERE ID = :ID");
    p.ParamByName("ID").SetAsInteger(personId);
    p.Open();
    if (p.IsEmpty()) return;
    auto from = [&](const char* column) { return p.FieldByName(column).GetValue(); };
    db::Query& d = QRYNOTA_DESTINATARIO;
    // The note keeps a single recipient row: a second choice overwrites the first row and its ID,
    // so the save updates it instead of adding another. The zero ID of a new row tells
    // AssignChildIds to number it.
    if (d.IsEmpty()) {
        d.Append();
        d.FieldByName("ID").SetAsInteger(0);
        d.FieldByName("ID_NOTA").SetAsInteger(0);
        Set(d, "ATIVO", "S");
        Set(d, "DATA_CADASTRO", NowStamp());
        const std::string indicator = Trim(p.FieldByName("IE_INDICADOR").AsString());
        // Set only when the row is created; choosing another person later leaves the indicator
        // already there. Model 65 takes "9" whatever the person's record says, and other models
        // take the person's own or "0" when it is blank.
        Set(d, "IE_INDICADOR", SeriesModel == 65 ? "9" : indicator.empty() ? "0" : indicator);
    } else {
        d.First();
        d.Edit();
    }
    d.FieldByName("ID_PESSOA").SetAsInteger(personId);
    for (const char* column : {"NOME", "TIPO", "DOCUMENTO", "IE", "IM", "CEP", "ENDERECO", "ENDER_BAIRRO",
                               "ENDER_COMPLEMENTO", "ENDER_NUMERO", "EX_NOME_CIDADE", "UF_CIDADE", "ID_CIDADE",
                               "ID_PAIS"})
        d.FieldByName(column).SetValue(from(column));
    d.FieldByName("TELEFONE").SetValue(from("CONTATO_FONE1"));
    d.FieldByName("EMAIL").SetValue(from("CONTATO_EMAIL1"));
    d.Post();
    // Must follow the copy above, because the code is derived from the UF just written to the
    // recipient row.
    SetDestinationCode();
}

// Compares the recipient's UF with the company's. For a company in SP, a recipient in SP gives
// "1", one in RJ "2" and one marked "EX" "3". Model 65 and a missing UF also give "1". The note is
// put into edit when it is not already.
void NotaEngine::SetDestinationCode() {
    std::string uf;
    if (!QRYNOTA_DESTINATARIO.IsEmpty()) uf = Trim(Text(QRYNOTA_DESTINATARIO, "UF_CIDADE"));
    const std::string companyUf = Trim(dm_.QRYUSUARIO.FieldByName("UF_CIDADE").AsString());
    std::string code = "2";
    if (SeriesModel == 65 || uf.empty() || uf == companyUf) code = "1";
    else if (uf == "EX") code = "3";
    if (!QRYNOTA.IsEditing()) QRYNOTA.Edit();
    Set(QRYNOTA, "CODIGO_DESTINO", code);
}

// Computes the totals afresh from the rows, so repeated calls give the same result. It walks the
// shared item query to its end and does not return to the row the caller stood on.
void NotaEngine::RecalculateTotals() {
    // every total is a sum of one item column, in exact four-decimal arithmetic
    static constexpr std::pair<const char*, const char*> kSums[] = {
        {"TOTAL_ICMS_VALOR_BASE", "ICMS_VALOR_BASE"},   {"TOTAL_ICMS_VALOR", "ICMS_VALOR"},
        {"TOTAL_ICMS_VALOR_DESON", "ICMS_VALOR_DESON"}, {"TOTAL_FCP_VALOR", "FCP_VALOR"},
        {"TOTAL_ICMSST_VALOR_BASE", "ICMSST_VALOR_BASE"}, {"TOTAL_ICMSST_VALOR", "ICMSST_VALOR"},
        {"TOTAL_FCPST_VALOR", "FCPST_VALOR"},           {"TOTAL_FCPSTRET_VALOR", "FCPSTRET_VALOR"},
        {"TOTAL_VALOR_ITENS", "VALOR_COM_TOTAL"},       {"TOTAL_VALOR_FRETE", "VALOR_FRETE"},
        {"TOTAL_VALOR_OUTRO", "VALOR_OUTRO"},           {"TOTAL_VALOR_SEGURO", "VALOR_SEGURO"},
        {"TOTAL_VALOR_DESCONTO", "VALOR_DESCONTO"},     {"TOTAL_PIS_VALOR", "PIS_VALOR"},
        {"TOTAL_COFINS_VALOR", "COFINS_VALOR"},         {"TOTAL_TRIBUTOS_VALOR", "TRIBUTOS_VALOR"},
    };
    // Refused before any row is read, since the sums could not be written to a note at rest.
    if (!QRYNOTA.IsEditing())
        throw db::DatasetError("Dataset não está em modo de edição: " + QRYNOTA.FullName());
    Money sums[std::size(kSums)];
    Money productsCounted;
    QRYNOTA_ITEM.First();
    while (!QRYNOTA_ITEM.Eof()) {
        if (IsActive(QRYNOTA_ITEM)) {
            for (size_t i = 0; i < std::size(kSums); ++i) sums[i] += Amount(QRYNOTA_ITEM, kSums[i].second);
            // vProd and the note total count only items that go into the total
            if (QRYNOTA_ITEM.FieldByName("INDICA_TOTAL").AsInteger() == 1)
                productsCounted += Amount(QRYNOTA_ITEM, "VALOR_COM_TOTAL");
        }
        QRYNOTA_ITEM.Next();
    }
    // Index 8 is the TOTAL_VALOR_ITENS entry of kSums, so reordering that table means changing
    // this number. Only the product value is narrowed to items with INDICA_TOTAL 1; the freight,
    // discount and taxes of the other active items still count.
    sums[8] = productsCounted;
    for (size_t i = 0; i < std::size(kSums); ++i) QRYNOTA.FieldByName(kSums[i].first).SetAsFloat(sums[i].ToDouble());
    // Finds a sum by its column name. A name not in kSums yields zero without complaint, so a
    // misspelt one would just drop out of the note's value.
    auto total = [&](const char* column) {
        for (size_t i = 0; i < std::size(kSums); ++i)
            if (std::string_view(kSums[i].first) == column) return sums[i];
        return Money();
    };
    // Products 100.00, discount 10.00, ICMS ST 5.00, FCP ST 1.00, freight 8.00 and other charges
    // 2.00 give 106.00. The item's own ICMS, PIS and COFINS are totalled above but not added here.
    const Money value = total("TOTAL_VALOR_ITENS") - total("TOTAL_VALOR_DESCONTO") -
                        total("TOTAL_ICMS_VALOR_DESON") + total("TOTAL_ICMSST_VALOR") + total("TOTAL_FCPST_VALOR") +
                        total("TOTAL_VALOR_FRETE") + total("TOTAL_VALOR_SEGURO") + total("TOTAL_VALOR_OUTRO");
    QRYNOTA.FieldByName("VALOR_TOTAL_NOTA").SetAsFloat(value.ToDouble());
}

// Writes into the note, which must already be in edit. A CFOP that cannot be read becomes -1; if
// the open list has no match, the method returns before changing anything.
void NotaEngine::ApplyOperationNature(const std::string& cfop) {
    QRYCFOP.First();
    if (!QRYCFOP.Locate("CFOP", {db::Value(AsIntegerOr(Trim(cfop), -1))})) return;
    const std::string second = QRYCFOP.FieldByName("SUGERE_CFOP2").IsNull()
                                   ? std::string()
                                   : IntToStr(QRYCFOP.FieldByName("SUGERE_CFOP2").AsInteger());
    Set(QRYNOTA, "CFOP2", second);
    Set(QRYNOTA, "NATUREZA_OPERACAO", Text(QRYCFOP, "DESCRICAO"));
    // The first digit gives the direction: 1202 sets ES to "E" and 5102 sets it to "S". Any other
    // first digit leaves ES as it was.
    const char first = Trim(cfop).empty() ? ' ' : Trim(cfop)[0];
    if (first == '1' || first == '2' || first == '3') Set(QRYNOTA, "ES", "E");
    else if (first == '5' || first == '6' || first == '7') Set(QRYNOTA, "ES", "S");
    // Adjustment is tested before return, so a nature flagged as both gets "3".
    std::string purpose = "1";
    if (Trim(Text(QRYCFOP, "FIN_AJUSTE")) == "S") purpose = "3";
    else if (Trim(Text(QRYCFOP, "FIN_DEVOLUCAO")) == "S") purpose = "4";
    Set(QRYNOTA, "CODIGO_FINALIDADE", purpose);
    // An empty template switches FillApproxTaxesText off for this nature. It does not remove a
    // sentence that already stands in the note.
    ApproxTaxTemplate = Text(QRYCFOP, "DE_OLHO_NO_IMPOSTO") == "S"
                            ? std::string(kApproxTaxOpening) + "{TOTAL_TRIBUTOS_VALOR} Fonte:IBPT " + dm_.IbptKey
                            : std::string();
    // The text is added only if the note does not hold it yet, so applying the same nature twice
    // leaves one copy. The text of a nature chosen earlier stays.
    const std::string standard = Text(QRYCFOP, "OBS_NFE");
    if (!standard.empty()) {
        const std::string obs = Text(QRYNOTA, "OBS_COMPLEMENTAR");
        if (!HoldsStandardText(obs, standard))
            Set(QRYNOTA, "OBS_COMPLEMENTAR", WithLine(obs, standard));
    }
}

// Reads the stored TOTAL_TRIBUTOS_VALOR, so RecalculateTotals has to run first or the sentence
// shows the old amount.
void NotaEngine::FillApproxTaxesText() {
    if (ApproxTaxTemplate.empty()) return;
    std::string sentence = ApproxTaxTemplate;
    // The 22 is the length of the placeholder with its braces; it changes if the placeholder does.
    if (size_t at = sentence.find("{TOTAL_TRIBUTOS_VALOR}"); at != std::string::npos)
        sentence.replace(at, 22, FormatFloat("0,.00", Amount(QRYNOTA, "TOTAL_TRIBUTOS_VALOR")));
    // The old sentence goes before the new one is added, so repeated calls keep one, and it ends
    // up as the last line.
    std::string obs = WithoutApproxTaxSentence(Text(QRYNOTA, "OBS_COMPLEMENTAR"));
    if (obs.find("\r\n\r\n") != std::string::npos) obs = Replace(obs, "\r\n\r\n", "\r\n");
    Set(QRYNOTA, "OBS_COMPLEMENTAR", WithLine(obs, sentence));
}

// ---------------------------------------------------------------- saving

void NotaEngine::ComposeAccessKey() {
    const DateTime emission = QRYNOTA.FieldByName("DATA_EMISSAO").AsDateTime();
    if (QkDFeUtil::KeyFollowsEmission(Text(QRYNOTA, "NFE_CHAVE"), emission)) return;
    const auto number = [this](const char* column) { return AsIntegerOr(Trim(Text(QRYNOTA, column)), 0); };
    // a code of zero stands as eight zeros, never a fresh draw
    const int code = number("CODIGO_NOTA");
    const std::string key = QkDFeUtil::GenerateAccessKey(
        number("CODIGO_UF"), emission, Text(QRYNOTA, "EMITENTE_DOCUMENTO"), number("SERIE"), number("NUMERO"),
        number("CODIGO_EMISSAO"), code == 0 ? -2 : code, number("MODELO"));
    // The key has 44 characters, and position 43, counted from zero, is the last one, its check
    // digit.
    Set(QRYNOTA, "DIGITO_VERIFICA", key.substr(43));
    Set(QRYNOTA, "NFE_CHAVE", key);
}

// Numbers the rows whose ID is zero or less and ties them to the note, so the note must have its
// own ID by now. Rows already numbered are left alone. With activeOnly, new rows that are no
// longer active get no ID.
void NotaEngine::AssignChildIds(db::Query& q, const std::string& table, bool activeOnly) {
    const int noteId = NoteId();
    q.First();
    while (!q.Eof()) {
        if ((!activeOnly || IsActive(q)) && q.FieldByName("ID").AsInteger() <= 0) {
            q.Edit();
            q.FieldByName("ID").SetAsInteger(dm_.NextId(table, 1));
            q.FieldByName("ID_NOTA").SetAsInteger(noteId);
            q.Post();
        }
        q.Next();
    }
}

void NotaEngine::SaveNote() {
    if (!QRYNOTA.IsEditing() && QRYNOTA.IsEmpty()) throw db::DatasetError("Nenhuma nota para gravar");
    if (!QRYNOTA.IsEditing()) QRYNOTA.Edit();
    // For this model and emission type the emission moves to the moment of each save, whatever was
    // typed. It happens ahead of ComposeAccessKey, which checks the key against this date.
    if (SeriesModel == 65 && Text(QRYNOTA, "CODIGO_EMISSAO") == "1") {
        const DateTime now = DateTime::Now();
        QRYNOTA.FieldByName("DATA_EMISSAO").SetAsDateTime(DateTime::Today());
        Set(QRYNOTA, "HORA_EMISSAO", FormatDateTime("hh:nn", now));
    }
    QRYNOTA.Post();

    // Also the order in which the children are written: items come first, their RASTRO and ARMA
    // rows last.
    db::Query* const children[] = {&QRYNOTA_ITEM,       &QRYNOTA_DESTINATARIO,  &QRYNOTA_REFERENCIA,
                                   &QRYNOTA_PAGAMENTO,  &QRYNOTA_PARCELA,       &QRYNOTA_TRANSPORTADOR,
                                   &QRYNOTA_TRANSPVOLUME, &QRYNOTA_RETIRADA,    &QRYNOTA_ENTREGA,
                                   &QRYNOTA_ITEM_RASTRO, &QRYNOTA_ITEM_ARMA};
    // Row edits still open are settled before the copies are taken, so that what was typed in them
    // is part of what a failure brings back.
    for (db::Query* q : children) q->CheckBrowseMode();

    // What the cache held before the attempt: a failure brings it back, so the
    // typed note stays whole and a retry numbers and writes it afresh.
    std::vector<std::pair<db::Query*, db::Dataset::CachedRows>> kept;
    kept.emplace_back(&QRYNOTA, QRYNOTA.KeepCachedRows());
    for (db::Query* q : children) kept.emplace_back(q, q->KeepCachedRows());
    const int keptRow = QRYNOTA.RecNo();

    try {
        // Declared inside the try block, so on an exception the scope ends, and its uncommitted
        // work with it, before the handler puts the cached rows back.
        db::TransactionScope work(dm_.Trans);
        db::Query lock(dm_.CONEXAO, dm_.Trans, "QRYSERIE_LOCK", "FormNOTA");
        // Comes before any number is drawn: two stations saving in the same series then take their
        // numbers one after the other.
        LockSeries(lock, SeriesId);

        QRYNOTA.Edit();
        // Only the first save enters here. A later save keeps its ID, number and code, so it uses
        // up no further number of the series.
        if (QRYNOTA.FieldByName("ID").AsInteger() <= 0) {
            QRYNOTA.FieldByName("ID").SetAsInteger(dm_.NextId("NOTA", 1));
            const int number = TakeNextNumber(dm_, SeriesId, "FormNOTA");
            QRYNOTA.FieldByName("NUMERO").SetAsInteger(number);
            // Padded to eight digits, so a drawn 1234 is stored as "00001234".
            Set(QRYNOTA, "CODIGO_NOTA", PadLeft(IntToStr(QkDFeUtil::GenerateRandomCode(number)), 8, '0'));
        }
        ComposeAccessKey();
        QRYNOTA.Post();
        // The note's row goes to the database ahead of the children, which refer to it by ID_NOTA.
        QRYNOTA.ApplyUpdates();

        const int noteId = NoteId();
        if (!QRYNOTA_DESTINATARIO.IsEmpty()) AssignChildIds(QRYNOTA_DESTINATARIO, "NOTA_DESTINATARIO", false);
        const std::string cfop1 = Text(QRYNOTA, "CFOP1"), cfop2 = Text(QRYNOTA, "CFOP2");
        QRYNOTA_ITEM.First();
        // Not left to AssignChildIds, because active items that already have an ID also need their
        // CFOP set again when the note's has changed.
        while (!QRYNOTA_ITEM.Eof()) {
            if (IsActive(QRYNOTA_ITEM)) {
                QRYNOTA_ITEM.Edit();
                if (QRYNOTA_ITEM.FieldByName("ID").AsInteger() <= 0)
                    QRYNOTA_ITEM.FieldByName("ID").SetAsInteger(dm_.NextId("NOTA_ITEM", 1));
                QRYNOTA_ITEM.FieldByName("ID_NOTA").SetAsInteger(noteId);
                // Items taxed under "60" take the note's second CFOP and the others the first.
                // With 5102 and 5405, an item of "60" gets 5405 and one of "00" gets 5102,
                // replacing whatever the row held.
                Set(QRYNOTA_ITEM, "CFOP", Trim(Text(QRYNOTA_ITEM, "ICMS_TRIBUTACAO")) == "60" ? cfop2 : cfop1);
                QRYNOTA_ITEM.Post();
            }
            QRYNOTA_ITEM.Next();
        }
        // With false, inactive new rows are numbered too; the calls with true below pass over
        // them.
        AssignChildIds(QRYNOTA_ITEM_RASTRO, "NOTA_ITEM_RASTRO", false);
        AssignChildIds(QRYNOTA_ITEM_ARMA, "NOTA_ITEM_ARMA", false);
        AssignChildIds(QRYNOTA_REFERENCIA, "NOTA_REFERENCIA", true);
        AssignChildIds(QRYNOTA_TRANSPORTADOR, "NOTA_TRANSPORTADOR", true);
        AssignChildIds(QRYNOTA_TRANSPVOLUME, "NOTA_TRANSPVOLUME", true);
        AssignChildIds(QRYNOTA_RETIRADA, "NOTA_RETIRADA", true);
        AssignChildIds(QRYNOTA_ENTREGA, "NOTA_ENTREGA", true);
        AssignChildIds(QRYNOTA_PAGAMENTO, "NOTA_PAGAMENTO", true);
        AssignChildIds(QRYNOTA_PARCELA, "NOTA_PARCELA", false);

        for (db::Query* q : children) q->ApplyUpdates();
        lock.Close();
        work.Commit();
    } catch (...) {
        // Undoing the transaction does not touch the cached rows, which by now may carry the ID,
        // number and key of the failed attempt. Left so, a retry would take the note for one
        // already saved and skip the numbering.
        for (auto& [q, rows] : kept) q->RestoreCachedRows(std::move(rows));
        if (keptRow > 0) QRYNOTA.SetRecNo(keptRow);
        // nothing was stored: the note stays in edit with what was typed
        if (!QRYNOTA.IsEditing()) QRYNOTA.Edit();
        // Passed on so that the caller learns of the failure; the rows are already restored by
        // then.
        throw;
    }
}

}  // namespace qk::invoicing
