/*
 * Fills a test database with the company, people, products, notes, stock movements and balances
 * that the SPED exports read. Rows go in through SpedRows, which takes column values as pieces of
 * SQL and commits after each statement. The registry comes first, because notes, movements and
 * balances refer to its fixed ids. The small month is written row by row with amounts that can be
 * checked by hand. The bulk month writes one model row per table with the same methods and
 * multiplies it inside the database, joining it to a table of numbers.
 */
#include "sped/screens/SpedFixture.h"

#include <algorithm>

#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"
#include "support/TempDatabase.h"

namespace qk::test {

namespace {

// Column values are SQL text, so strings need these quotes while numbers, NULL and expressions go
// in bare.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The result carries its quotes, as '2024-03-05', ready for a statement; OwnKey counts its
// positions with the opening quote included. The month is padded here, but the day must come with
// two digits.
std::string Day(int year, int month, const std::string& day) {
    return Quote(std::to_string(year) + "-" + PadLeft(std::to_string(month), 2, '0') + "-" + day);
}

// 43 digits of an access key and their check digit.
std::string WithCheckDigit(const std::string& digits) {
    // Filled by the call below, which hands the digit back through its first argument.
    int digit = 0;
    pcnAuxiliar::ComputeKeyCheckDigit(digit, digits);
    return digits + std::to_string(digit);
}

// A key of the company's own notes, of the month of its day ("'2024-03-05'"),
// with its check digit.
std::string OwnKey(int model, int number, const std::string& day) {
    // With the quote at position 0, the two digits at 3 are the year and those at 6 the month:
    // '2024-03-05' gives 2403. State 2, year and month 4, CNPJ 14, model 2, series 3, number 9,
    // emission type 1 and code 8 make the 43 digits. The code is the CODIGO_NOTA that Note writes.
    const std::string digits = "43" + day.substr(3, 2) + day.substr(6, 2) + "11222333000181" + std::to_string(model) +
                               "001" + PadLeft(std::to_string(number), 9, '0') + "1" "00000001";
    return WithCheckDigit(digits);
}

// The second map wins: a test's values replace the defaults of the same column, and columns it
// doesn't name keep theirs.
std::map<std::string, std::string> With(std::map<std::string, std::string> base,
                                        const std::map<std::string, std::string>& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
}

}  // namespace

// The commit makes each statement's rows visible outside this transaction, and Firebird needs it
// before a table just created can be filled. Retaining keeps the transaction open for the next
// statement. It also commits whatever the caller had pending in the same transaction.
void SpedRows::Exec(const std::string& sql) {
    db::Query q(conn_, tr_, "QRYSPEDFIXTURE");
    q.SQL.Add(sql);
    q.ExecSQL();
    tr_.CommitRetaining();
}

void SpedRows::Insert(const std::string& table, const std::map<std::string, std::string>& given) {
    Exec(InsertRowSql(conn_, tr_, table, given));
}

void SpedRows::Registry() {
    // Person 1 must already exist: this only completes the company's row, and an UPDATE that finds
    // no row raises no error.
    Exec("UPDATE PESSOA SET IE = '2243658792', IM = '12345', FANTASIA = 'LOJA', CEP = '90010000', "
         "ENDERECO = 'RUA DA PRAIA', ENDER_NUMERO = '100', ENDER_BAIRRO = 'CENTRO', CONTATO_FONE1 = '5133334444' "
         "WHERE ID = 1");
    // The customer below lives in this city, so it is added first. The other city used here,
    // 4314902, is expected to be in the database already.
    Exec("INSERT INTO CIDADE (ID, ID_PAIS, NOME, UF) VALUES (3550308, 1058, 'SAO PAULO', 'SP')");
    // The people made here share address, city and telephone; what tells them apart is document,
    // name and e-mail.
    const auto person = [this](int id, const char* active, const char* type, const char* document, const char* name,
                               const char* email) {
        Insert("PESSOA", {{"ID", std::to_string(id)}, {"DATA_CADASTRO", "'2024-01-01 10:00'"},
                          {"ATIVO", Quote(active)}, {"TIPO", Quote(type)}, {"REPETE_CADASTRO", "'N'"},
                          {"DOCUMENTO", Quote(document)}, {"NOME", Quote(name)}, {"UF_CIDADE", "'RS'"},
                          {"ID_CIDADE", "4314902"}, {"ID_PAIS", "1058"}, {"CEP", "'90020000'"},
                          {"ENDERECO", "'AV BORGES'"}, {"ENDER_NUMERO", "'20'"}, {"ENDER_BAIRRO", "'CENTRO'"},
                          {"CONTATO_FONE1", "'5132221111'"}, {"CONTATO_EMAIL1", Quote(email)}});
    };
    // accountants: person 2 is no longer one, person 3 is, person 4 came later
    person(2, "S", "F", "11144477735", "CONTADOR ANTIGO", "antigo@escritorio.com.br");
    // All three are active as people. Being an accountant or not is decided by the flag in
    // CONTABILISTA, which a test can change separately.
    person(3, "S", "F", "52998224725", "CONTADOR", "contador@escritorio.com.br");
    person(4, "S", "J", "04252011000110", "ESCRITORIO NOVO", "novo@escritorio.com.br");
    // The three have the same registration number and date, so a test must look at the name or the
    // document to know which one was read.
    for (const auto& [id, active] : {std::pair{2, "N"}, {3, "S"}, {4, "S"}})
        Insert("CONTABILISTA", {{"ID_PESSOA", std::to_string(id)}, {"DATA_CADASTRO", "'2024-01-01 10:00'"},
                                {"ATIVO", Quote(active)}, {"REGISTRO_CONSELHO", "'RS-012345/O-1'"},
                                {"REGISTRO_CONSELHO_UF", "'RS'"}});
    // the customer in São Paulo and the supplier
    Insert("PESSOA", {{"ID", "10"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"}, {"TIPO", "'J'"},
                      {"REPETE_CADASTRO", "'N'"}, {"DOCUMENTO", "'33000167000101'"}, {"IE", "'110042490114'"},
                      {"NOME", "'CLIENTE PAULISTA LTDA'"}, {"UF_CIDADE", "'SP'"}, {"ID_CIDADE", "3550308"},
                      {"ID_PAIS", "1058"}, {"ENDERECO", "'AV PAULISTA'"}, {"ENDER_NUMERO", "'1000'"}});
    // Movement ties its rows to this person 11, as Note ties recipients with a document to the
    // customer, 10.
    Insert("PESSOA", {{"ID", "11"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"}, {"TIPO", "'J'"},
                      {"REPETE_CADASTRO", "'N'"}, {"DOCUMENTO", "'60701190000104'"}, {"IE", "'0960012346'"},
                      {"NOME", "'FORNECEDOR GAUCHO SA'"}, {"UF_CIDADE", "'RS'"}, {"ID_CIDADE", "4314902"},
                      {"ID_PAIS", "1058"}, {"ENDERECO", "'RUA DOS ANDRADAS'"}, {"ENDER_NUMERO", "'5'"}});
    // Raised before use, so UN is 1, KG is 2 and CX is 3; the products below name their units by
    // these numbers.
    int unit = 0;
    for (const char* sigla : {"UN", "KG", "CX"})
        Insert("UNIDADE_MEDIDA", {{"ID", std::to_string(++unit)}, {"DATA_CADASTRO", "'2024-01-01 10:00'"},
                                  {"ATIVO", "'S'"}, {"SIGLA", Quote(sigla)}, {"NOME", Quote(sigla)}});
    // Products refer to a rate by its id, not its percentage: 1 means 18 % and 2 means 12 %.
    Insert("ALIQUOTA", {{"ID", "1"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"}, {"NOME", "'18%'"},
                        {"ICMS_ALIQUOTA", "18"}});
    Insert("ALIQUOTA", {{"ID", "2"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"}, {"NOME", "'12%'"},
                        {"ICMS_ALIQUOTA", "12"}});
    // Group 1 and location 1 are named by each product, so both must be there before the first
    // one.
    Insert("ESTOQUE_GRUPO", {{"ID", "1"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"},
                             {"NOME", "'GERAL'"}});
    Insert("ESTOQUE_LOCAL", {{"ID", "1"}, {"DATA_CADASTRO", "'2024-01-01 10:00'"}, {"ATIVO", "'S'"},
                             {"NOME", "'LOJA'"}});
    // unitId and rate are ids of the rows above, while cost and price are decimal numbers in SQL
    // text. All products are taxed in full by default; a note's item can say otherwise for itself.
    const auto item = [this](int id, const char* code, const char* name, int unitId, int rate, const char* cost,
                             const char* price) {
        Insert("ESTOQUE_ITEM", {{"ID", std::to_string(id)}, {"DATA_CADASTRO", "'2024-01-01 10:00'"},
                                {"ATIVO", "'S'"}, {"CODIGO_PRODUTO", Quote(code)}, {"NOME", Quote(name)},
                                {"TIPO_ITEM", "'00'"}, {"VALOR_UNITARIO_CUSTO", cost},
                                {"VALOR_UNITARIO_VENDA", price}, {"ID_UNIDADE", std::to_string(unitId)},
                                {"ID_GRUPO", "1"}, {"ID_LOCAL", "1"}, {"ORIGEM", "'0'"}, {"NCM", "'73181500'"},
                                {"ICMS_TRIBUTACAO", "'00'"}, {"ICMS_ID_ALIQUOTA", std::to_string(rate)},
                                {"PIS_TRIBUTACAO", "'01'"}, {"COFINS_TRIBUTACAO", "'01'"}});
    };
    item(1, "P001", "PARAFUSO SEXTAVADO", 1, 1, "2.5", "4");
    item(2, "P002", "ARRUELA LISA", 2, 2, "0", "7.333");  // no cost: the inventory takes the price
    item(3, "P003", "PORCA", 1, 1, "0.4", "0.9");
    // The cost has three decimals so that rounding matters: 1.333 × 1.115 = 1.486295, which must
    // come out as 1.49.
    item(4, "P004", "BROCA", 1, 1, "1.115", "3");
}

// A document in recipient gives the customer, an empty text a consumer without document, and "-"
// no recipient row. An authorised note gets a protocol of 15 digits ending in its id,
// 143240000000001 for note 1; otherwise the column is NULL. The totals are not computed from the
// items: the caller must keep the two in step.
void SpedRows::Note(int id, int model, int number, const std::string& situation, bool authorised,
                    const std::string& day, const std::string& recipient,
                    const std::map<std::string, std::string>& totals, const std::string& active) {
    Insert("NOTA", With({{"ID", std::to_string(id)}, {"DATA_CADASTRO", "'2024-03-01 08:00'"}, {"ATIVO", Quote(active)},
                         {"SITUACAO", Quote(situation)}, {"NFE_CHAVE", Quote(OwnKey(model, number, day))},
                         {"NFE_PROTOCOLO", authorised ? Quote("14324000000" + PadLeft(std::to_string(id), 4, '0'))
                                                      : "NULL"},
                         {"EMITENTE_DOCUMENTO", "'11222333000181'"}, {"EMITENTE_IE", "'2243658792'"},
                         {"CODIGO_UF", "'43'"}, {"CODIGO_NOTA", "'00000001'"}, {"CFOP1", "'6102'"},
                         {"NATUREZA_OPERACAO", "'VENDA'"}, {"MODELO", std::to_string(model)}, {"SERIE", "1"},
                         {"NUMERO", std::to_string(number)}, {"DATA_EMISSAO", day}, {"HORA_EMISSAO", "'10:00'"},
                         {"ES", "'S'"}, {"CODIGO_FRETE", "'9'"}, {"EMITENTE_UF", "'RS'"},
                         {"EMITENTE_ID_CIDADE", "4314902"}},
                        totals));
    if (recipient == "-") return;
    // The recipient takes the note's own id, which works because a note has at most one here. For
    // a consumer the document is an empty text, not NULL, while the person and the IE are NULL.
    Insert("NOTA_DESTINATARIO", {{"ID", std::to_string(id)}, {"DATA_CADASTRO", "'2024-03-01 08:00'"},
                                 {"ATIVO", "'S'"}, {"ID_NOTA", std::to_string(id)},
                                 {"ID_PESSOA", recipient.empty() ? "NULL" : "10"},
                                 {"TIPO", recipient.empty() ? "'F'" : "'J'"}, {"DOCUMENTO", Quote(recipient)},
                                 {"NOME", recipient.empty() ? "'CONSUMIDOR'" : "'CLIENTE PAULISTA LTDA'"},
                                 {"IE_INDICADOR", recipient.empty() ? "'9'" : "'1'"},
                                 {"IE", recipient.empty() ? "NULL" : "'110042490114'"},
                                 {"ENDERECO", recipient.empty() ? "NULL" : "'AV PAULISTA'"},
                                 {"ENDER_NUMERO", recipient.empty() ? "NULL" : "'1000'"}, {"UF_CIDADE", "'SP'"},
                                 {"ID_CIDADE", "3550308"}, {"ID_PAIS", "1058"}});
}

void SpedRows::NoteItem(int id, int note, int numItem, int item, const std::map<std::string, std::string>& values) {
    // Indexed by product id, with an unused place at 0, so item must be from 1 to 4. These must
    // match the codes given in Registry.
    static const char* const codes[] = {"", "P001", "P002", "P003", "P004"};
    // The defaults suit a full-taxed sale to another state. An override touches just its own
    // column: the unit CX in UNIDADE_COM leaves UNIDADE_TRIB as UN and ID_UNIDADE as 1.
    Insert("NOTA_ITEM", With({{"ID", std::to_string(id)}, {"DATA_CADASTRO", "'2024-03-01 08:00'"}, {"ATIVO", "'S'"},
                              {"ID_NOTA", std::to_string(note)}, {"ID_ITEM", std::to_string(item)},
                              {"ID_UNIDADE", "1"}, {"NUM_ITEM", std::to_string(numItem)},
                              {"CODIGO_PRODUTO", Quote(codes[item])}, {"NOME_PRODUTO", "'PRODUTO'"},
                              {"CFOP", "'6102'"}, {"ORIGEM", "'0'"}, {"NCM", "'73181500'"},
                              {"UNIDADE_COM", "'UN'"}, {"UNIDADE_TRIB", "'UN'"}, {"ICMS_TRIBUTACAO", "'00'"},
                              {"PIS_TRIBUTACAO", "'01'"}, {"COFINS_TRIBUTACAO", "'01'"}},
                             values));
}

void SpedRows::Movement(int id, int item, const std::string& key, const std::string& es, const std::string& day,
                        const std::map<std::string, std::string>& values, const std::string& active) {
    // The supplier's codes differ from our P001 to P004, so a result shows whether it took the
    // code from the movement or from our product.
    static const char* const codes[] = {"", "SUP-1", "SUP-2", "SUP-3", "SUP-4"};
    // The note's number is read from the key: state, year and month, CNPJ, model and series take
    // 25 digits, and the next 9 are the number. Going through stoll drops the leading zeros,
    // 000000101 giving 101. Without a key the number is an empty text. The day given is that of
    // the movement; the issue date has its own fixed value.
    Insert("ESTOQUE_MOVIMENTO",
           With({{"ID", std::to_string(id)}, {"DATA_CADASTRO", "'2024-03-01 08:00'"}, {"ATIVO", Quote(active)},
                 {"ID_ITEM", std::to_string(item)}, {"ID_PESSOA", "11"}, {"ID_UNIDADE", "1"}, {"ES", Quote(es)},
                 {"DATA_MOVIMENTO", day}, {"NUM_ITEM", "1"}, {"ID_USUARIO", "1"},
                 {"NFE_CHAVE", key.empty() ? "NULL" : Quote(key)}, {"NFE_MODELO", "'55'"}, {"NFE_SERIE", "'1'"},
                 {"NFE_NUMERO", Quote(key.empty() ? "" : std::to_string(std::stoll(key.substr(25, 9))))},
                 {"NFE_DATA_EMISSAO", "'2024-03-08 09:30'"}, {"CODIGO_PRODUTO", Quote(codes[item])},
                 {"NOME_PRODUTO", "'PRODUTO DO FORNECEDOR'"}, {"ORIGEM", "'0'"}, {"NCM", "'73181500'"},
                 // a purchase gives credit (50), its return to the supplier is another exit (49)
                 {"UNIDADE_COM", "'UN'"}, {"ICMS_TRIBUTACAO", "'00'"}, {"PIS_TRIBUTACAO", es == "E" ? "'50'" : "'49'"},
                 {"COFINS_TRIBUTACAO", es == "E" ? "'50'" : "'49'"}},
                values));
}

// One row is one product in one month. The quantity is a number in SQL text, so 1.333 keeps its
// decimals.
void SpedRows::Balance(int id, int item, int year, int month, const std::string& quantity,
                       const std::string& active) {
    Insert("ESTOQUE_SALDO", {{"ID", std::to_string(id)}, {"DATA_CADASTRO", "'2024-03-31 23:00'"},
                             {"ATIVO", Quote(active)}, {"ID_ITEM", std::to_string(item)},
                             {"ANO", std::to_string(year)}, {"MES", std::to_string(month)}, {"SALDO", quantity}});
}

// The small month, with what the EFD ICMS/IPI file of it holds:
// - note 1, NF-e 101, authorised, to the São Paulo customer, three items:
//     P001 40,00 + freight 5,00 + IPI 2,00, CST 000 12 %: base 40,00, ICMS 4,80   -> C190 000/6102/12 VL_OPR 47,00
//     P002 20,00 in CX + insurance 1,00 + other 0,50, CST 020 12 %: base 15,00, ICMS 1,80
//                                                     -> C190 020/6102/12 VL_OPR 21,50, VL_RED_BC 5,00
//     P001 4,00, CST 040: no base                      -> C190 040/6102/0 VL_OPR 4,00, VL_RED_BC 0
//   VL_DOC 72,50 = the three VL_OPR.
// - note 2 (102) cancelled and note 3 (103) denied: COD_SIT 02 and 04, no values, no items.
// - note 4 (104) saved only (no protocol) and note 6 (105) inactive: not in the file.
// - note 5, NFC-e 501 to a consumer without document: no COD_PART; P001 8,00 CST 000 18 %, ICMS 1,44.
// - received entry (kReceivedEntryKey, moved on the 10th, issued on the 8th): P003 50,00 and P001 30,00
//   at 4 %: ICMS 2,00 + 1,20; its third row is inactive. Received exit (kReceivedExitKey): P001 5,00 at 12 %,
//   ICMS 0,60. A movement without key is not a note.
// - E110: debits 4,80 + 1,80 + 1,44 + 0,60 = 8,64; credits 3,20; to pay 5,44 (E116 VL_OR).
// - H010: P001 15 × 2,50 = 37,50; P002 3 × 7,333 (price) = 22,00; P004 1,333 × 1,115 = 1,49; VL_INV 60,99.
//   P003 has no balance left and an inactive balance of P002 does not count.
void FillSpedMonth(db::Connection& conn, db::Transaction& tr, int year, int month) {
    SpedRows rows(conn, tr);
    rows.Registry();
    const auto day = [&](const char* d) { return Day(year, month, d); };
    // The totals are the sums of the three items below: 40 + 20 + 4 = 64, PIS 0.66 + 0.33 + 0.05 =
    // 1.04 and COFINS 3.04 + 1.52 + 0.24 = 4.80. Changing an item means changing them too.
    rows.Note(1, 55, 101, "N", true, day("05"), "33000167000101",
              {{"TOTAL_VALOR_ITENS", "64"}, {"TOTAL_VALOR_FRETE", "5"}, {"TOTAL_VALOR_SEGURO", "1"},
               {"TOTAL_VALOR_OUTRO", "0.5"}, {"TOTAL_IPI_VALOR", "2"}, {"TOTAL_ICMS_VALOR_BASE", "55"},
               {"TOTAL_ICMS_VALOR", "6.6"}, {"TOTAL_PIS_VALOR", "1.04"}, {"TOTAL_COFINS_VALOR", "4.8"},
               {"VALOR_TOTAL_NOTA", "72.5"}});
    // No ICMS CST is given, so the default 00 stands. PIS is 40 × 1.65 % = 0.66 and COFINS 40 ×
    // 7.6 % = 3.04.
    rows.NoteItem(1, 1, 1, 1, {{"QUANTIDADE_COM", "10"}, {"VALOR_COM_UNITARIO", "4"}, {"VALOR_COM_TOTAL", "40"},
                               {"VALOR_FRETE", "5"}, {"IPI_VALOR", "2"}, {"IPI_TRIBUTACAO", "'50'"},
                               {"ICMS_ALIQUOTA", "12"}, {"ICMS_VALOR_BASE", "40"}, {"ICMS_VALOR", "4.8"},
                               {"PIS_VALOR_BASE", "40"}, {"PIS_ALIQUOTA", "1.65"}, {"PIS_VALOR", "0.66"},
                               {"COFINS_VALOR_BASE", "40"}, {"COFINS_ALIQUOTA", "7.6"}, {"COFINS_VALOR", "3.04"}});
    // The base of 15 is the 20 of the goods reduced by 5, and 15 × 12 % = 1.80. Insurance and
    // other costs add to the line's total but not to this base.
    rows.NoteItem(2, 1, 2, 2, {{"QUANTIDADE_COM", "2.5"}, {"UNIDADE_COM", "'CX'"}, {"VALOR_COM_UNITARIO", "8"},
                               {"VALOR_COM_TOTAL", "20"}, {"VALOR_SEGURO", "1"}, {"VALOR_OUTRO", "0.5"},
                               {"ICMS_TRIBUTACAO", "'20'"}, {"ICMS_ALIQUOTA", "12"}, {"ICMS_VALOR_BASE", "15"},
                               {"ICMS_VALOR", "1.8"}, {"PIS_VALOR_BASE", "20"}, {"PIS_ALIQUOTA", "1.65"},
                               {"PIS_VALOR", "0.33"}, {"COFINS_VALOR_BASE", "20"}, {"COFINS_ALIQUOTA", "7.6"},
                               {"COFINS_VALOR", "1.52"}});
    // No ICMS rate, base or value is given, as the line is exempt. PIS and COFINS have their own
    // rates here and come out exact in cents: 4 × 1.25 % = 0.05 and 4 × 6 % = 0.24.
    rows.NoteItem(3, 1, 3, 1, {{"QUANTIDADE_COM", "1"}, {"VALOR_COM_UNITARIO", "4"}, {"VALOR_COM_TOTAL", "4"},
                               {"ICMS_TRIBUTACAO", "'40'"}, {"PIS_VALOR_BASE", "4"}, {"PIS_ALIQUOTA", "1.25"},
                               {"PIS_VALOR", "0.05"}, {"COFINS_VALOR_BASE", "4"}, {"COFINS_ALIQUOTA", "6"},
                               {"COFINS_VALOR", "0.24"}});
    // Shared by the four notes that must add no values to the file. One taken by mistake shows at
    // once: its 0.48 would raise the debits from 8.64 to 9.12.
    const std::map<std::string, std::string> small{{"TOTAL_VALOR_ITENS", "4"}, {"VALOR_TOTAL_NOTA", "4"},
                                                   {"TOTAL_ICMS_VALOR_BASE", "4"}, {"TOTAL_ICMS_VALOR", "0.48"}};
    const std::map<std::string, std::string> smallItem{{"QUANTIDADE_COM", "1"}, {"VALOR_COM_UNITARIO", "4"},
                                                       {"VALOR_COM_TOTAL", "4"}, {"ICMS_ALIQUOTA", "12"},
                                                       {"ICMS_VALOR_BASE", "4"}, {"ICMS_VALOR", "0.48"}};
    // Cancelled, yet with a protocol, as it must be listed. It has values and an item in the
    // database, so their absence from the file is the export's doing and not a lack of data.
    rows.Note(2, 55, 102, "C", true, day("06"), "33000167000101", small);
    rows.NoteItem(4, 2, 1, 1, smallItem);
    rows.Note(3, 55, 103, "D", true, day("07"), "33000167000101", small);
    rows.NoteItem(5, 3, 1, 1, smallItem);
    // Like a good note in everything but the protocol, which is the one thing that keeps it out.
    rows.Note(4, 55, 104, "N", false, day("08"), "33000167000101", small);
    rows.NoteItem(6, 4, 1, 3, smallItem);
    // Model 65 with an empty recipient: the sale at the counter. Its item below overrides the CFOP
    // with that of a sale within the state.
    rows.Note(5, 65, 501, "N", true, day("09"), "",
              {{"TOTAL_VALOR_ITENS", "8"}, {"VALOR_TOTAL_NOTA", "8"}, {"TOTAL_ICMS_VALOR_BASE", "8"},
               {"TOTAL_ICMS_VALOR", "1.44"}});
    rows.NoteItem(7, 5, 1, 1, {{"QUANTIDADE_COM", "2"}, {"VALOR_COM_UNITARIO", "4"}, {"VALOR_COM_TOTAL", "8"},
                               {"CFOP", "'5102'"}, {"ICMS_ALIQUOTA", "18"}, {"ICMS_VALOR_BASE", "8"},
                               {"ICMS_VALOR", "1.44"}});
    // The two "N" differ: the first is the normal situation, the last says the row is not active.
    // With its protocol in place, only that flag keeps the note out.
    rows.Note(6, 55, 105, "N", true, day("10"), "33000167000101", small, "N");
    // Product 3 appears among the own notes just in 104 and 105, so it must not reach the file
    // through a sale.
    rows.NoteItem(8, 6, 1, 3, smallItem);

    // This row and the next share a key and so are two items of one note, told apart by NUM_ITEM.
    // The CFOP is the supplier's, 6102, which on our entry becomes 2102.
    rows.Movement(1, 3, kReceivedEntryKey, "E", day("10"),
                  {{"NUM_ITEM", "1"}, {"CFOP", "'6102'"}, {"QUANTIDADE_COM", "100"}, {"VALOR_COM_UNITARIO", "0.5"},
                   {"VALOR_COM_TOTAL", "50"}, {"ICMS_ALIQUOTA", "4"}, {"ICMS_VALOR_BASE", "50"},
                   {"ICMS_VALOR", "2"}, {"IPI_VALOR", "2.5"}, {"IPI_TRIBUTACAO", "'50'"}});
    rows.Movement(2, 1, kReceivedEntryKey, "E", day("10"),
                  {{"NUM_ITEM", "2"}, {"CFOP", "'6102'"}, {"QUANTIDADE_COM", "20"}, {"VALOR_COM_UNITARIO", "1.5"},
                   {"VALOR_COM_TOTAL", "30"}, {"ICMS_ALIQUOTA", "4"}, {"ICMS_VALOR_BASE", "30"},
                   {"ICMS_VALOR", "1.2"}});
    // Same key, but inactive. Its amounts are large so that taking it would be plain: the credits
    // would go from 3.20 to 43.16.
    rows.Movement(3, 3, kReceivedEntryKey, "E", day("10"),
                  {{"NUM_ITEM", "3"}, {"CFOP", "'6102'"}, {"QUANTIDADE_COM", "1"}, {"VALOR_COM_UNITARIO", "999"},
                   {"VALOR_COM_TOTAL", "999"}, {"ICMS_ALIQUOTA", "4"}, {"ICMS_VALOR_BASE", "999"},
                   {"ICMS_VALOR", "39.96"}},
                  "N");
    // A return to the supplier: it is kept with the movements, but as an exit its ICMS, 5 × 12 % =
    // 0.60, adds to the debits and not to the credits.
    rows.Movement(4, 1, kReceivedExitKey, "S", day("20"),
                  {{"CFOP", "'6202'"}, {"QUANTIDADE_COM", "1"}, {"VALOR_COM_UNITARIO", "5"},
                   {"VALOR_COM_TOTAL", "5"}, {"ICMS_ALIQUOTA", "12"}, {"ICMS_VALOR_BASE", "5"},
                   {"ICMS_VALOR", "0.6"}});
    // The empty key is stored as NULL, so this entry moves stock without standing for a note.
    rows.Movement(5, 4, "", "E", day("21"), {{"QUANTIDADE_COM", "3"}, {"VALOR_COM_TOTAL", "9"}});

    rows.Balance(1, 1, year, month, "15");
    rows.Balance(2, 2, year, month, "3");
    rows.Balance(3, 4, year, month, "1.333");
    // An active row with nothing in it: it is found by year and month, yet must give no inventory
    // line.
    rows.Balance(4, 3, year, month, "0");
    // A second balance of product 2, inactive. If it counted, 50 × 7.333 would add 366.65 to the
    // inventory.
    rows.Balance(5, 2, year, month, "50", "N");
    // another month's balance
    rows.Balance(6, 1, month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1, "99");
}

namespace {

// Copies of the row of `table` that `where` picks, one per N of 1..count, with
// the columns of `overrides` computed from N (SQL over S.N).
void CloneRows(SpedRows& rows, db::Connection& conn, db::Transaction& tr, const std::string& table,
               const std::string& where, int count, const std::map<std::string, std::string>& overrides) {
    // The columns are read from Firebird's own catalogue, so a clone carries the model's value in
    // each column not overridden. Names there are in capitals and padded with blanks: the table
    // must be given in capitals, and without TRIM no override would be found.
    db::Query q(conn, tr, "QRYCOLS");
    q.SQL.Add("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
              "ORDER BY RDB$FIELD_POSITION");
    q.ParamByName("T").SetAsString(table);
    q.Open();
    std::string columns, values;
    // Both lists grow together, in the same order, because the INSERT matches them by position. A
    // column takes the override's expression if there is one and the model's value, T.column, if
    // not.
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string column = q.Fields(0).AsString();
        const auto given = overrides.find(column);
        columns += (columns.empty() ? "" : ", ") + column;
        values += (values.empty() ? "" : ", ") + (given == overrides.end() ? "T." + column : given->second);
    }
    // One model row joined to the numbers 1 to count gives count rows. A where that picked two
    // rows would give twice as many. A count of 0 or less leaves the range empty and inserts
    // nothing, and one above 99,999 stops at the numbers there are.
    rows.Exec("INSERT INTO " + table + " (" + columns + ") SELECT " + values + " FROM " + table +
              " T CROSS JOIN SPED_SEQ S WHERE " + where + " AND S.N BETWEEN 1 AND " + std::to_string(count));
}

// SQL text for a number with leading zeros: with length 5, an S.N of 7 gives '00007'.
std::string Padded(const std::string& expression, int length) {
    return "LPAD(CAST(" + expression + " AS VARCHAR(20)), " + std::to_string(length) + ", '0')";
}

// Appends to `column` of the rows `where` picks, which hold `length` digits,
// their modulus-11 check digit (weights 2 to 9 from the right, remainders 0
// and 1 giving 0): the digit of access keys and of each half of a CNPJ.
void AppendCheckDigit(SpedRows& rows, const std::string& table, const std::string& column, int length,
                      const std::string& where) {
    // The weighted sum is written out as one SQL expression, a term per digit, so the database
    // works out all rows in one UPDATE. The last digit weighs 2, the eighth from the right 9 and
    // the ninth 2 again; with 43 digits the first one weighs 4.
    std::string sum;
    for (int i = 0; i < length; ++i)
        sum += (i ? " + " : "") + std::string("CAST(SUBSTRING(") + column + " FROM " + std::to_string(i + 1) +
               " FOR 1) AS INTEGER) * " + std::to_string(2 + (length - 1 - i) % 8);
    // The length condition picks just the rows still lacking this digit: once it is added they are
    // one longer, so a second run with the same length leaves them alone. A remainder of 6 gives
    // 11 - 6 = 5.
    rows.Exec("UPDATE " + table + " SET " + column + " = " + column + " || CAST(IIF(MOD(" + sum + ", 11) < 2, 0, 11 - MOD(" +
              sum + ", 11)) AS VARCHAR(1)) WHERE CHAR_LENGTH(" + column + ") = " + std::to_string(length) + " AND " +
              where);
}

}  // namespace

// Each table gets its model row by the methods above and then its clones, so the counts passed on
// are one less than the totals. The numbers end at 99,999, which bounds notes × items and received
// × 2 to 100,000. items must be at least 1, since the clones divide by it. Product clones come
// before the rows that name them, and check digits after the keys are complete.
void FillSpedBulkMonth(db::Connection& conn, db::Transaction& tr, int notes, int items, int received, int balances,
                       int year, int month) {
    SpedRows rows(conn, tr);
    rows.Registry();
    // 1 .. 99,999 for the clones
    rows.Exec("CREATE TABLE SPED_SEQ (N INTEGER NOT NULL)");
    // A table of the ten digits as a query of its own, one SELECT per digit, as Firebird needs a
    // FROM in each.
    std::string digits = "SELECT 0 AS D FROM RDB$DATABASE";
    for (int d = 1; d <= 9; ++d) digits += " UNION ALL SELECT " + std::to_string(d) + " FROM RDB$DATABASE";
    // Five such tables joined give each combination of five digits once: 4, 2, 0, 0, 0 is 24. The
    // sum of the digits is 0 for the number 0 alone, which the last condition drops.
    rows.Exec("INSERT INTO SPED_SEQ (N) SELECT A.D + 10 * B.D + 100 * C.D + 1000 * D.D + 10000 * E.D FROM (" + digits +
              ") A, (" + digits + ") B, (" + digits + ") C, (" + digits + ") D, (" + digits + ") E WHERE A.D + B.D + "
              "C.D + D.D + E.D > 0");

    // At least one, because the notes need a product to name and the expression below divides by
    // this number.
    const int products = std::max(balances, 1);
    // Adds 0 to 27 days to the first, so the date stays in the month even in February: S.N 30
    // gives the 3rd.
    const std::string day = "DATEADD(MOD(S.N, 28) DAY TO DATE '" + std::to_string(year) + "-" +
                            PadLeft(std::to_string(month), 2, '0') + "-01')";
    // The ids start at 1001, clear of the four products of the registry. Units alternate between
    // UN and KG, and the divisor 7.0 is written as a decimal so that the costs get a fraction.
    CloneRows(rows, conn, tr, "ESTOQUE_ITEM", "T.ID = 1", products,
              {{"ID", "1000 + S.N"}, {"CODIGO_PRODUTO", "'B' || " + Padded("S.N", 5)},
               {"NOME", "'PRODUTO ' || S.N"}, {"ID_UNIDADE", "1 + MOD(S.N, 2)"},
               {"VALOR_UNITARIO_CUSTO", "1 + MOD(S.N, 97) / 7.0"}});
    // Goes round the cloned products: with 10 of them, S.N 1 gives 1001, S.N 10 gives 1010 and S.N
    // 11 gives 1001 again.
    const std::string product = "1000 + 1 + MOD(S.N - 1, " + std::to_string(products) + ")";

    // Each item is worth 10 with 1.80 of ICMS, so the totals are multiples of items. The clones
    // copy them unchanged, which holds because each note gets the same number of equal items.
    rows.Note(1, 55, 1, "N", true, Day(year, month, "01"), "33000167000101",
              {{"TOTAL_VALOR_ITENS", std::to_string(items * 10)}, {"VALOR_TOTAL_NOTA", std::to_string(items * 10)},
               {"TOTAL_ICMS_VALOR_BASE", std::to_string(items * 10)},
               {"TOTAL_ICMS_VALOR", std::to_string(items * 1.8)}});
    rows.NoteItem(1, 1, 1, 1, {{"QUANTIDADE_COM", "2"}, {"VALOR_COM_UNITARIO", "5"}, {"VALOR_COM_TOTAL", "10"},
                               {"ICMS_ALIQUOTA", "18"}, {"ICMS_VALOR_BASE", "10"}, {"ICMS_VALOR", "1.8"}});
    const std::string yymm = std::to_string(year % 100) + PadLeft(std::to_string(month), 2, '0');
    // The same layout as OwnKey, made in SQL: 2 + 4 + 14 + 5 + 9 + 9 = 43 digits, still without
    // the last one. The number is 1 + S.N, the same as the clone's NUMERO.
    const std::string key = "'43" + yymm + "' || '11222333000181' || '55001' || " + Padded("1 + S.N", 9) + " || '100000001'";
    // The model is note 1, so the clones start at 2. The cancelled ones keep the amounts and the
    // protocol of the others.
    CloneRows(rows, conn, tr, "NOTA", "T.ID = 1", notes - 1,
              {{"ID", "1 + S.N"}, {"NUMERO", "1 + S.N"}, {"NFE_CHAVE", key},
               {"NFE_PROTOCOLO", "'1432400' || " + Padded("S.N", 8)}, {"DATA_EMISSAO", day},
               // one in twenty cancelled
               {"SITUACAO", "IIF(MOD(S.N, 20) = 0, 'C', 'N')"}});
    // Up to 5,000 different customers. Document and name use the same remainder, so a repeated
    // document brings its own name again. The document has just the first 12 digits of a CNPJ for
    // now.
    CloneRows(rows, conn, tr, "NOTA_DESTINATARIO", "T.ID = 1", notes - 1,
              {{"ID", "1 + S.N"}, {"ID_NOTA", "1 + S.N"}, {"DOCUMENTO", Padded("100000000000 + MOD(S.N, 5000)", 12)},
               {"NOME", "'CLIENTE ' || MOD(S.N, 5000)"}});
    // the keys and the customers' CNPJ with their check digits
    AppendCheckDigit(rows, "NOTA", "NFE_CHAVE", 43, "ID > 1");
    // S.N 1 has 100000000001: the sum is 1 × 5 + 1 × 2 = 7, and 11 - 7 = 4 is added.
    AppendCheckDigit(rows, "NOTA_DESTINATARIO", "DOCUMENTO", 12, "ID > 1");
    // The second digit covers the first, so this pass must follow the other. 1000000000014 sums 6
    // + 3 + 8 = 17, remainder 6, and ends as 10000000000145.
    AppendCheckDigit(rows, "NOTA_DESTINATARIO", "DOCUMENTO", 13, "ID > 1");
    // the template's first item, then its others for every note
    const std::string perNote = std::to_string(items);
    // S.N starts at 1 because item 0 of the count is the model itself. Whole division finds the
    // note: with 3 items, S.N 1 and 2 are items 2 and 3 of note 1, and S.N 3 is item 1 of note 2.
    // The product code repeats the arithmetic of the id, so the two agree.
    CloneRows(rows, conn, tr, "NOTA_ITEM", "T.ID = 1", notes * items - 1,
              {{"ID", "1 + S.N"}, {"ID_NOTA", "1 + S.N / " + perNote}, {"NUM_ITEM", "1 + MOD(S.N, " + perNote + ")"},
               {"ID_ITEM", product}, {"CODIGO_PRODUTO", "'B' || " + Padded("1 + MOD(S.N - 1, " + std::to_string(products) + ")", 5)},
               {"CFOP", "IIF(MOD(S.N, 3) = 0, '5405', '5102')"}});

    // The model's note has number 0, which is what the clones' key gives for S.N 1, so the two
    // rows become items 1 and 2 of the same note. Its key is completed here because the UPDATE
    // below skips ID 1.
    rows.Movement(1, 1, WithCheckDigit("43" + yymm + "6070119000010455001000000000100000000"), "E", Day(year, month, "02"),
                  {{"CFOP", "'5102'"}, {"QUANTIDADE_COM", "4"}, {"VALOR_COM_UNITARIO", "2.5"},
                   {"VALOR_COM_TOTAL", "10"}, {"ICMS_ALIQUOTA", "12"}, {"ICMS_VALOR_BASE", "10"},
                   {"ICMS_VALOR", "1.2"}});
    // Whole division gives two rows the same number and so the same key: S.N 2 and 3 both belong
    // to note 1.
    const std::string receivedKey = "'43" + yymm + "' || '60701190000104' || '55001' || " + Padded("S.N / 2", 9) +
                                    " || '100000000'";
    // Two rows a note, less the model. NFE_NUMERO is overridden along with the key, as a copied
    // one would stay 0.
    CloneRows(rows, conn, tr, "ESTOQUE_MOVIMENTO", "T.ID = 1", received * 2 - 1,
              {{"ID", "1 + S.N"}, {"NFE_CHAVE", receivedKey}, {"NFE_NUMERO", "CAST(S.N / 2 AS VARCHAR(9))"},
               {"NUM_ITEM", "1 + MOD(S.N, 2)"}, {"ID_ITEM", product}, {"DATA_MOVIMENTO", day}});
    AppendCheckDigit(rows, "ESTOQUE_MOVIMENTO", "NFE_CHAVE", 43, "ID > 1");

    // The model names the first cloned product, so it can be written only after the products.
    rows.Balance(1, 1001, year, month, "3");
    // Together with the model, one balance for each cloned product, from 1001 to 1000 + products.
    // The 1 added keeps each quantity above zero, so none drops out of the inventory for being
    // empty.
    CloneRows(rows, conn, tr, "ESTOQUE_SALDO", "T.ID = 1", products - 1,
              {{"ID", "1 + S.N"}, {"ID_ITEM", "1001 + S.N"}, {"SALDO", "1 + MOD(S.N, 40) / 3.0"}});
}

}  // namespace qk::test
