/*
 * Exports the stock items whose unit takes part in the scale integration as fixed-width text
 * lines. The menu action reads the rows through the data module's shared query, turns them all
 * into lines, and only then asks for a path and writes. Items with an unusable code are counted
 * and left out, while a price that does not fit throws and ends the whole export. One layout table
 * drives every line, so field order and widths are kept in a single place.
 */
#include "app/ScaleItemsFile.h"

#include <stdexcept>
#include <string_view>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"

namespace qk::app {

namespace {

// The fields of a line, in order.
enum class Content { Fixed, Code, Price, Name };
struct Column {
    Content content;
    int width;
    // Read only for Fixed entries, which need at least one character here because the first one is
    // also the filling.
    const char* fixed = "";
};
// Counted from 1, the code takes bytes 6 to 11, the price 12 to 17 and the name 21 to 70; changing
// one width shifts every field after it.
constexpr Column kLayout[] = {
    {Content::Fixed, 2, "01"},
    {Content::Fixed, 2, "00"},
    {Content::Fixed, 1, "0"},
    {Content::Code, 6},
    {Content::Price, 6},
    {Content::Fixed, 3, "000"},
    {Content::Name, 50},
    {Content::Fixed, 250, "0"},
};

// The positions of the file count bytes: a name is cut at a whole character
// within its width and filled with spaces to it, its bytes kept as stored.
std::string NameField(std::string_view name, size_t width) {
    size_t end = 0, pos = 0;
    char32_t cp;
    while (pos < name.size()) {
        size_t next = pos;
        qk::NextUtf8(name, next, cp);
        // With width 50, 49 one-byte characters followed by a two-byte one give next = 51, so end
        // stays at 49 and one space fills the field. As end never passes width, the subtraction
        // below cannot wrap.
        if (next > width) break;
        end = pos = next;
    }
    return std::string(name.substr(0, end)) + std::string(width - end, ' ');
}

// An item without a matching unit drops out in the join, and so does one whose unit has a NULL
// flag, since NULL <> 'N' is not true.
const char* const kSelect[] = {
    "SELECT I.CODIGO_PRODUTO, I.NOME, I.VALOR_UNITARIO_VENDA ",
    "FROM ESTOQUE_ITEM I",
    "JOIN UNIDADE_MEDIDA U ON (U.ID = I.ID_UNIDADE)",
    "WHERE U.BALANCA_INTEGRACAO <> 'N' ",
};

}  // namespace

std::string ScaleItemLine(const ScaleItem& item) {
    // 12.50 becomes 0012.50 and then 001250, while 10000.00 gives seven digits and fails the width
    // test. Keeping only digits also loses a minus sign, so negative prices need their own test.
    std::string price = Funcoes::OnlyDigits(qk::FormatFloat("0000.00", item.Price));
    std::string line;
    for (const auto& col : kLayout) {
        switch (col.content) {
            case Content::Fixed:
                line += Funcoes::DIR_PAD(col.fixed, col.fixed[0], col.width);
                break;
            case Content::Code:
                line += Funcoes::ESQ_PAD(item.Code, '0', col.width);
                break;
            case Content::Price:
                // a longer price would push every later field out of place
                if (item.Price < qk::Money() || int(price.size()) > col.width)
                    throw std::runtime_error("O item " + item.Code + " - " + item.Name + " tem preço de venda " +
                                             qk::FormatFloat("0,.00", item.Price) +
                                             ", que o arquivo para balança não comporta (de 0,00 a 9.999,99)."
                                             "\r\rCorrija o preço do item e gere o arquivo novamente.");
                line += price;
                break;
            case Content::Name:
                line += NameField(item.Name, size_t(col.width));
                break;
        }
    }
    return line;
}

ScaleItemsFile BuildScaleItemsFile(const std::vector<ScaleItem>& items) {
    ScaleItemsFile out;
    for (const auto& it : items) {
        std::string code = qk::Trim(it.Code);
        bool leadingZero = !code.empty() && code[0] == '0';
        // An empty code equals its own digits, so it has to be tested separately.
        bool invalid = code.empty() || Funcoes::OnlyDigits(code) != code;
        bool tooLong = qk::Utf8Length(code) > 6;
        // The three tests are independent: 0012345 adds one to both LeadingZeros and TooLong.
        out.LeadingZeros += leadingZero;
        out.InvalidCharacters += invalid;
        out.TooLong += tooLong;
        if (leadingZero || invalid || tooLong) continue;
        // A refused price throws out of the loop, but a product skipped above never has its price
        // checked.
        out.Lines.push_back(ScaleItemLine({code, it.Name, it.Price}));
    }
    return out;
}

void ActionEstoqueArqBalancaExecute(ui::Form&) {
    if (!ui::Confirm("Confirma Geração do Arquivo de Itens para Balança ?")) return;
    auto& q = DM->QRYIMPORTA;
    // Closes the shared query on every way out, exceptions and the return on an empty path
    // included.
    struct CloseQuery {
        db::Query& q;
        ~CloseQuery() { q.Close(); }
    } closeQuery{q};
    q.Close();
    q.SQL.Clear();
    for (auto* line : kSelect) q.SQL.Add(line);
    q.Open();
    if (q.IsEmpty()) throw std::runtime_error("Nenhum Item Encontrado!");
    std::vector<ScaleItem> items;
    for (q.First(); !q.Eof(); q.Next())
        items.push_back({q.FieldByName("CODIGO_PRODUTO").AsString(), q.FieldByName("NOME").AsString(),
                         q.FieldByName("VALOR_UNITARIO_VENDA").AsCurrency()});
    // every line is built before the file is asked for: a refused item leaves nothing behind
    ScaleItemsFile file = BuildScaleItemsFile(items);

    std::string path = ui::Dialogs().PickFile(
        {"Salvar Arquivo para Balança", DM->BasePath, "Arquivos TXT (*.txt);;Todos os Arquivos (*.*)", true});
    if (path.empty()) return;
    qk::ReplacingFile out(path);
    for (auto& line : file.Lines) out.Write(line + "\r\n");
    out.Commit();

    // When every product was skipped the file is still written, without lines, and this message
    // gives the counts.
    if (file.AnySkipped())
        ui::ShowMessage("Arquivo Gerado com Sucesso, porém Itens NÃO foram Exportados!\r" + path + "\r\r" +
                        "Quantidade de Itens NÃO Exportados:" + "\r" +
                        " - que possuem ZERO(S) à Esquerda no Código: " + qk::IntToStr(file.LeadingZeros) + "\r" +
                        " - que possuem caracteres Inválidos no Código: " + qk::IntToStr(file.InvalidCharacters) +
                        "\r" + " - que possuem MAIS de 6 (SEIS) caracteres no Código: " +
                        qk::IntToStr(file.TooLong));
    else
        ui::ShowMessage("Arquivo Gerado com Sucesso!\r\r" + path);
}

}  // namespace qk::app
