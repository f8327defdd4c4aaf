// The banks' occurrence and reason codes in each layout: the texts a return's
// codes read, and the codes a remittance's kinds write.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "boleto/Boleto.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace qk;
using namespace qk::boleto;
using namespace qk::test::banks;
using qk::test::At;
using qk::test::Cnab240RecountRecords;

namespace {

// A bank's returned codes as its two layouts read them: the text, and the code
// the kind maps back to (where two codes share a kind, the layout's own wins).
struct CodeCase {
    // Goes through TipoDoBanco, so a row may hold a bank number or the negative key kCresolSCRS.
    int numero;
    // Part of the key, because one number can mean two things: for 237, code 24 is an entry
    // refused for its CEP in CNAB 400 and a withdrawal from the notary's office in CNAB 240.
    TQkLayoutRemessa layout;
    // Held as a number, so 02 in a file is 2 here. The range goes beyond two digits: 341 is asked
    // for 100, and 41 for 999, which its CNAB 240 layout reads as a text that opens with "AB".
    int code;
    // Compared whole, so the kind of dash and the spaces around it count: 237 has "02-Entrada
    // Confirmada" with a hyphen, 1 in CNAB 240 has "02 – Entrada confirmada" with a spaced long
    // dash, and 41 has the long dash without spaces.
    const char* text;
    // A string, since the leading zero matters and an empty one means that the kind writes no
    // code. It need not equal the code read: 237 in CNAB 240 reads 20 and gives back "46".
    const char* back;
};

// Each row is checked by itself, so the order of rows is free and serves only the reader. Rows
// worth adding are those where the layouts disagree, where two codes meet in one kind, or where a
// code is unlisted. For example, 33 in CNAB 400 reads 19 as the kind of 25, so both its text and
// its code back say 25.
const CodeCase kCodes[] = {
    {237, c400, 2, "02-Entrada Confirmada", "02"},
    {237, c400, 15, "15-Liquidação em Cartório", "15"},
    {237, c240, 15, "15-Franco de Pagamento", "15"},
    {237, c400, 24, "24-Entrada Rejeitada por CEP Irregular", "24"},
    {237, c240, 24, "24-Retirada de Cartório e Manutenção em Carteira", "24"},
    {237, c400, 25, "25-Confirmação Recebimento Instrução de Protesto Falimentar", "25"},
    {237, c240, 25, "25-Protestado e Baixado", "25"},
    {237, c400, 20, "20-Confirmação Recebimento Instrução Sustação de Protesto", "20"},
    {237, c240, 20, "46-Instrução para Cancelar Protesto Confirmada", "46"},
    {237, c240, 48, "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança", "48"},
    {237, c400, 74, "74-Confirmação Pedido de Exclusão de Negatativação", "74"},
    {1, c400, 2, "02-Confirmação de Entrada de Título", "02"},
    {1, c240, 2, "02 – Entrada confirmada", "02"},
    {1, c400, 97, "24-Sustar Protesto", "24"},
    {1, c400, 7, "07-Liquidação por Conta", "07"},
    {1, c400, 8, "08-Liquidação por Saldo", "08"},
    {1, c400, 3, "03-Comando recusado", "03"},
    {1, c240, 3, "03 – Entrada Rejeitada", "03"},
    {1, c400, 85, "85 – Inclusão de Negativação", "85"},
    {1, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {1, c240, 6, "06 – Liquidação", "06"},
    {1, c240, 17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado", "17"},
    {1, c240, 86, "86 – Exclusão de Negativação", "86"},
    {1, c240, 7, "Retorno Outras Ocorrencias (código 07)", ""},
    // Banestes reads both layouts with one table
    {21, c400, 2, "02-Entrada Confirmada", "02"},
    {21, c240, 2, "02-Entrada Confirmada", "02"},
    {21, c400, 98, "98-Instrução de Protesto Processada", "98"},
    {21, c240, 24, "24-Retirada de Cartório e Manutenção em Carteira", "24"},
    {21, c400, 10, "Retorno Outras Ocorrencias (código 10)", ""},
    {3, c400, 5, "05-Liquidado sem registro", "05"},
    {3, c240, 5, "05 – Transferência de Carteira/Baixa", "05"},
    {3, c400, 3, "03-Comando recusado", "03"},
    {3, c400, 97, "24-Sustar Protesto", "24"},
    {3, c400, 7, "07-Liquidação por Conta", "07"},
    {3, c240, 50, "50 – Título pago com cheque pendente de compensação", "50"},
    {3, c400, 18, "Retorno Outras Ocorrencias (código 18)", ""},
    {3, c240, 40, "Retorno Outras Ocorrencias (código 40)", ""},
    {41, c240, 2, "02–Entrada Confirmada", "02"},
    {41, c240, 4, "04–Reembolso e Transf. ou Transf. de Carteira", "04"},
    {41, c240, 999, "AB – Cobrança a Creditar (em trânsito)*", "999"},
    {41, c400, 999, "Outras ocorrências", "999"},
    {41, c400, 7, "07-Liquidação Parcial", "07"},
    // a partial settlement keeps its kind and its code in CNAB 240, never "02–Entrada Confirmada"
    {41, c240, 7, "Retorno Liquidado Parcialmente", "07"},
    {41, c400, 9, "Retorno Outras Ocorrencias (código 09)", ""},
    {41, c240, 10, "Retorno Outras Ocorrencias (código 10)", ""},
    // a code no table lists keeps its code, never reads as "02-Entrada Confirmada"
    {237, c400, 1, "Retorno Outras Ocorrencias (código 01)", ""},
    {237, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Banco do Brasil and Banco da Amazônia read the standard CNAB 240 codes, BB two of its own too
    {1, c240, 29, "29 – Ocorrências do Sacado", "29"},
    {1, c240, 86, "86 – Exclusão de Negativação", "86"},
    {3, c240, 86, "Retorno Outras Ocorrencias (código 86)", ""},
    {3, c240, 17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado", "17"},
    // Santander: a code of one layout first, then the codes of both
    {33, c240, 24, "24-Retirada de Cartório/Manutenção em Carteira", "24"},
    {33, c400, 24, "24-Custas de Cartório", "24"},
    {33, c400, 22, "22-Tít. Retirado de Cartório", "22"},
    {33, c240, 22, "24-Retirada de Cartório/Manutenção em Carteira", "24"},
    {33, c400, 19, "25-Protestar Título", "25"},
    {33, c240, 26, "26-Instrução Rejeitada", "26"},
    {33, c400, 26, "26-Sustar Protesto", "26"},
    {33, c240, 51, "51-Título DDA Reconhecido Pelo Sacado", "51"},
    {33, c400, 51, "Retorno Outras Ocorrencias (código 51)", ""},
    {33, c400, 38, "38-Recebimento da Instrução Não Protestar", "38"},
    // a code the bank does not list keeps its code, in both layouts
    {33, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {33, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Itaú: a few codes of one layout only; 0 and 100 are no code of either
    {341, c400, 7, "07-Liquidação Parcial – Cobrança Inteligente", "07"},
    {341, c240, 7, "Retorno Outras Ocorrencias (código 07)", ""},
    {341, c240, 94, "94-Confirma Recebimento de Instrução de não Negativar", "94"},
    {341, c400, 94, "Retorno Outras Ocorrencias (código 94)", ""},
    {341, c400, 0, "Retorno Outras Ocorrencias (código 00)", ""},
    {341, c240, 100, "Retorno Outras Ocorrencias (código 100)", ""},
    {341, c240, 10, "10-Baixa por ter sido Liquidado", "10"},
    {341, c400, 80, "80-Confirmação de Entrada em Negativação Expressa – Tarifa", "80"},
    {341, c240, 93, "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação", "93"},
    {341, c400, 69, "69-Cheque Devolvido", "69"},
    // Sicoob reads some codes as kinds that write back no code of their own, 96 and 97 as none
    // Banco do Nordeste: 16 is a cheque payment; 99 reads as a refusal, written back as 51
    {4, c400, 16, "16-Titulo Pago em Cheque - Vinculado", "16"},
    {4, c400, 99, "51-Entrada Rejeitada", "51"},
    {4, c400, 33, "22-Titulo com Pagamento Cancelado", "22"},
    {4, c400, 3, "Retorno Outras Ocorrencias (código 03)", ""},
    // HSBC: 16 is a cheque payment, never a settlement; 33 and 99 read kinds of other codes
    {399, c400, 16, "16-Titulo Pago em Cheque - Vinculado", "16"},
    {399, c400, 33, "22-Titulo com Pagamento Cancelado", "22"},
    {399, c240, 99, "03-Entrada Rejeitada", "03"},
    {399, c400, 34, "34-Retirado de Cartório e Manutenção Carteira", "34"},
    {399, c240, 36, "Retorno Outras Ocorrencias (código 36)", ""},
    {756, c400, 7, "Retorno Recebimento Instrucao Conceder Desconto", ""},
    {756, c400, 98, "Retorno Protestado", ""},
    {756, c240, 21, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO", "19"},
    {756, c400, 96, "Retorno Outras Ocorrencias (código 96)", ""},
    {756, c240, 5, "05-LIQUIDAÇÃO SEM REGISTRO", "05"},
    {756, c400, 99, "03-COMANDO RECUSADO", "03"},
    {756, c240, 42, "Retorno Recebimento Instrucao Alterar Tipo Cobranca", ""},
    {756, c400, 48, "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA", "48"},
    // Cresol SC/RS reads Bradesco's codes; 20 is its own code in CNAB 400 only, and 99 no kind's
    {kCresolSCRS, c400, 20, "20-Confirmação Recebimento Instrução Sustação de Protesto", "20"},
    {kCresolSCRS, c240, 20, "46-Instrução para Cancelar Protesto Confirmada", "46"},
    {kCresolSCRS, c400, 34, "34-Retirado de Cartório e Manutenção Carteira", "34"},
    {kCresolSCRS, c240, 34, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito", "34"},
    {kCresolSCRS, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Uniprime Norte do Paraná reads Bradesco's codes too
    {84, c400, 15, "15-Liquidação em Cartório", "15"},
    {84, c240, 15, "15-Franco de Pagamento", "15"},
    {84, c400, 10, "10-Baixado Conforme Instruções da Agência", "10"},
    {84, c240, 10, "Retorno Outras Ocorrencias (código 10)", ""},
    // Daycoval: one table for both layouts; 22 reads the kind of 05 and writes it back as 05
    {707, c400, 22, "05 Campo Livre Alterado", "05"},
    {707, c400, 99, "28 Débito de tarifas/custas – Correspondentes", "28"},
    {707, c400, 43, "43 Baixado por ter sido protestado", "43"},
    {707, c400, 77, "Retorno Outras Ocorrencias (código 77)", ""},
    // Pine: 01 and 02 both confirm, and the kind writes back 02
    {643, c400, 1, "Entrada Confirmada", "02"},
    {643, c400, 2, "Entrada Confirmada", "02"},
    {643, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    {643, c400, 15, "Baixa Rejeitada", "15"},
    {643, c400, 28, "Débito de Tarifas/Custas – Correspondentes", "28"},
    {643, c400, 97, "Tarifa Sobre Baixas – Mês Anterior", "97"},
    // Alfa: a code its table lacks keeps its code, never "02-Entrada Confirmada"
    {25, c400, 25, "Retorno Outras Ocorrencias (código 25)", ""},
    {25, c400, 2, "02-Entrada Confirmada", "02"},
    {25, c400, 16, "16-Título Pago em Cheque – Vinculado", "16"},
    // Rendimento: 15 and 16 are a refused write-off and a refused instruction
    {633, c400, 15, "15-Baixa Rejeitada", "15"},
    {633, c400, 16, "16-Instrução Rejeitada", "16"},
    {633, c400, 7, "Retorno Liquidado Parcialmente", "07"},
    {633, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Inter: 07 is a plain write-off and writes back 07; an unlisted code keeps its code
    {77, c400, 7, "07-Baixa Simples", "07"},
    {77, c400, 2, "02-Entrada Confirmada", "02"},
    {77, c400, 9, "Retorno Outras Ocorrencias (código 09)", ""},
    // BS2: 09 and 10 are write-offs of their own
    {218, c400, 9, "Retorno Baixa Manual Confirmada", "09"},
    {218, c400, 10, "Retorno Baixa Automatica", "10"},
    {218, c400, 7, "Retorno Outras Ocorrencias (código 07)", ""},
    // C6: a code its table lacks keeps its code, never "02-Entrada Confirmada"
    {336, c400, 11, "Retorno Outras Ocorrencias (código 11)", ""},
    {336, c400, 9, "09-Baixa Simples", "09"},
    {336, c400, 99, "99-Custas de protesto", "99"},
    // Unicred RS: one table for both layouts; a code it lacks keeps its code, never "02"'s text
    {91, c400, 6, "06-Liquidação Normal", "06"},
    {91, c240, 33, "33-Confirmação Pedido Alteração Outros Dados", "33"},
    {91, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    {91, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Unicred ES: its own table; 05, which it lists nowhere, keeps its code
    {136, c400, 1, "01-Título Protestado Pago em Cartório", "01"},
    {136, c240, 14, "14-Título Com Desistência de Garantia em Operação de Desconto", "14"},
    {136, c400, 2, "02-Instrução Confirmada", "02"},
    {136, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    // Safra: one table for both layouts
    {422, c400, 6, "06-LIQUIDAÇÃO NORMAL", "06"},
    {422, c240, 77, "77-ALT. INSTR. COBR. - JUROS", "77"},
    {422, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {422, c240, 8, "Retorno Outras Ocorrencias (código 08)", ""},
    // Cecred: each layout's section before the common one
    {85, c400, 3, "03-Comando Recusado", "03"},
    {85, c240, 3, "03-Entrada Rejeitada", "03"},
    {85, c240, 2, "02-Confirmação de Entrada de Título", "02"},
    {85, c400, 7, "07-Liquidação por Conta", "07"},
    {85, c240, 7, "07-Confirmação do Recebimento da Instrução de Desconto", "07"},
    {85, c400, 5, "Retorno Outras Ocorrencias (código 05)", ""},
    {85, c240, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // Uniprime: Bradesco's codes
    {99, c400, 15, "15-Liquidação em Cartório", "15"},
    {99, c240, 15, "15-Franco de Pagamento", "15"},
    {99, c240, 46, "46-Instrução para Cancelar Protesto Confirmada", "46"},
    {99, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    // ABC Brasil: 17, 24, 25 and 26 read by the layout sent; a protest instruction answers 25 or 19
    {246, c400, 25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)", "25"},
    {246, c240, 25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)", "25"},
    {246, c240, 19, "19-Confirmação Recebimento Instrução de Protesto", "19"},
    {246, c400, 19, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)", "25"},
    {246, c240, 17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado", "17"},
    {246, c240, 22, "24-Retirada de Cartório e Manutenção em Carteira", "24"},
    {246, c240, 51, "Retorno Outras Ocorrencias (código 51)", ""},
    // Cresol reads the Cresol SC/RS codes in the numbering of the file's layout
    {133, c400, 15, "15-Liquidação em Cartório", "15"},
    {133, c240, 15, "15-Franco de Pagamento", "15"},
    {133, c240, 26, "26-Instrução Rejeitada", "26"},
    // CrediSIS: the convênio banks' CNAB 400 codes, each code read with its own text; the standard CNAB 240 ones
    {97, c400, 3, "03-Comando recusado", "03"},
    {97, c400, 7, "07-Liquidação por Conta", "07"},
    {97, c400, 8, "08-Liquidação por Saldo", "08"},
    {97, c400, 9, "09-Baixa de Título", "09"},
    {97, c400, 97, "24-Sustar Protesto", "24"},
    {97, c400, 35, "35-Cobrar multa", "35"},
    {97, c400, 85, "Retorno Outras Ocorrencias (código 85)", ""},
    {97, c400, 99, "Retorno Outras Ocorrencias (código 99)", ""},
    {97, c240, 2, "02 – Entrada confirmada", "02"},
    {97, c240, 3, "03 – Entrada Rejeitada", "03"},
    {97, c240, 97, "Retorno Outras Ocorrencias (código 97)", ""},
};

// Each row makes a round trip: the number is read into an occurrence, then the kind found there is
// turned back into a code. Checking both ends catches a code tied to the wrong kind even when its
// text looks right. Code 97 of bank 1 in CNAB 400 must give "24-Sustar Protesto" and then "24".
TEST(BankCodes, ReturnCodesReadTheBanksTextsInEachLayout) {
    for (const CodeCase& c : kCodes) {
        // A new boleto for each row keeps the bank and layout of one row from reaching the next.
        TQkBoleto b;
        // Comes before the calls to Layout() below, which must answer for this bank.
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        // The layout is not an argument of the two calls below; it reaches them through this
        // field, so it has to be set before them.
        b.LayoutRemessa = c.layout;
        // Starts empty of any earlier reading, so the text and the kind checked below come from
        // this code alone.
        TQkOcorrencia o;
        // Fills both fields the checks use, Descricao and Tipo. An unlisted code is no error here:
        // it must come out as a kind and a text that still names the code, as 99 does for 237 in
        // CNAB 240.
        b.Banco().Layout().LerOcorrenciaRetorno(o, c.code);
        // EXPECT lets the loop go on after a mismatch, so one run reports each row that differs.
        // The message gives the bank and code but not the layout, so where a code stands in both
        // layouts the expected text tells the rows apart.
        EXPECT_EQ(o.Descricao, c.text) << c.numero << " code " << c.code;
        // Starts from the kind just read and not from the row's code; that is how shared kinds
        // show. For 643, codes 1 and 2 both read "Entrada Confirmada", and both must give back
        // "02".
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCod(o.Tipo), c.back) << c.numero << " code " << c.code;
    }
}

// Every code 00 to 99 (with 100 and 999) of every bank in each layout it reads:
// the kind it reads (its fixed ordinal), the code that kind writes back and its
// text, against the bank's golden codigos-retorno.txt. A code that reads as
// another occurrence naming its code is not listed there.
TEST(BankCodes, EveryReturnCodeOfEveryBankReadsItsKindCodeAndText) {
    // The 102 codes tried on each layout: 0 to 99, then 100 and 999.
    std::vector<int> codigos(100);
    // Each element equals its index, so the codes run upwards and the golden's lines follow that
    // order.
    for (int i = 0; i < 100; ++i) codigos[static_cast<size_t>(i)] = i;
    // The first number past two digits, which shows what a layout does beyond the range of a
    // two-digit field.
    codigos.push_back(100);
    // Bank 41 reads 999 as a code of its own in both layouts, as two rows of kCodes show, so a
    // sweep that ended at 100 would miss it.
    codigos.push_back(999);
    // One golden per bank holds both layouts, so the text is gathered over the two and compared
    // once. A difference in one bank does not keep the next from being checked.
    for (const BankCase& bank : Banks()) {
        // Declared inside the bank loop, so that each bank starts with an empty text.
        std::ostringstream lidos;
        // The order of the pair is part of the golden: the lines of CNAB 400 come first, then
        // those of CNAB 240. Swapping them would change the line order for a bank that reads both.
        // The name goes into the second column, which tells apart lines of the same code.
        for (const auto& [layout, le, nome] : {std::tuple{c400, bank.retorno400, "400"}, std::tuple{c240, bank.retorno240, "240"}}) {
            // A layout the bank does not read leaves no lines. A bank that reads neither still
            // reaches the comparison below with an empty text, and so still needs its golden file
            // to exist.
            if (!le) continue;
            // One boleto serves the whole sweep of a layout, since bank and layout stay the same;
            // only the occurrence is new for each code.
            TQkBoleto b;
            b.Banco().SetTipoCobranca(TipoDoBanco(bank.numero));
            // Has to stand before the sweep, as the reading calls take no layout of their own.
            b.LayoutRemessa = layout;
            for (int codigo : codigos) {
                // Made anew for each code, so a text left by the code before cannot end up in this
                // one's line.
                TQkOcorrencia o;
                b.Banco().Layout().LerOcorrenciaRetorno(o, codigo);
                // Empty when the kind writes no code in this layout; the line then shows "-" in
                // that column.
                const std::string volta = b.Banco().Layout().TipoOcorrenciaToCod(o.Tipo);
                // Rebuilds the exact text expected of an unlisted code, to recognise it below. For
                // 7 it is "Retorno Outras Ocorrencias (código 07)", the same wording that rows of
                // kCodes expect.
                const std::string outra = std::string(OccurrenceDescription(OK::RetornoOutrasOcorrencias)) + " (código " +
                                          TwoDigits(codigo) + ")";
                // A code is left out only when all three signs agree: the general kind, no code
                // back, and the general text. Testing the kind alone would also drop codes that
                // share it but have words of their own. Code 999 of bank 41 in CNAB 400, read as
                // "Outras ocorrências", stays in whatever its kind is, because its text differs.
                if (o.Tipo == OK::RetornoOutrasOcorrencias && volta.empty() && o.Descricao == outra) continue;
                // A line reads bank, layout, code, kind, code back, text; code 2 of 237 gives "237
                // 400 02", the kind's number, "02" and "02-Entrada Confirmada". The kind is
                // written as its number in the enum, so adding a value in the middle of
                // OccurrenceKind or reordering it changes the goldens of the kinds that follow.
                // The "-" for an empty code keeps the columns in place, and the text comes last
                // because it holds spaces.
                lidos << bank.numero << ' ' << nome << ' ' << TwoDigits(codigo) << ' ' << static_cast<int>(o.Tipo) << ' '
                      << (volta.empty() ? "-" : volta) << ' ' << o.Descricao << '\n';
            }
        }
        // Called once both layouts are in the text. It names at most 20 differing lines for the
        // bank, and rewrites the golden instead when QK_ESCREVER_GOLDENS is set, so a changed
        // golden should be read line by line before it is kept.
        ComparaComGolden(bank, "codigos-retorno.txt", lidos.str());
    }
}

// A reason has no meaning by itself: its text hangs on the bank, the kind of occurrence it came
// with and the layout. For 237, reason 15 is "15-Titulo pago com cheque" on a settlement and
// "15-Pago com cheque" on a settlement at the notary's office.
struct MotivoCase {
    // A key for TipoDoBanco, as in CodeCase.
    int numero;
    // Picks the group of reasons to search. Some kinds share a group: for 341, reason 3 reads
    // alike for a refused entry and a refused carnê entry.
    OccurrenceKind kind;
    // Signed and not bound to two digits: the rows go from -1, which bank 3 must answer with an
    // empty text, up to 9999 for 336.
    int code;
    // An empty text is an expected answer, not a row left unfilled. The width of the code in a
    // general text is the bank's own: 237 writes "00 - Outros Motivos", 33 writes "023 - Outros
    // Motivos" and 336 writes "0048 - Outros Motivos".
    const char* text;
    // Stands last with a default, so that a CNAB 400 row can leave it out; a row for CNAB 240 has
    // to name it, or it would be checked against the other layout's reasons.
    TQkLayoutRemessa layout = TQkLayoutRemessa::c400;
};

// The texts are matched to the last character, including a space at the end, as in "26-Espécie de
// documento inválida " of 643, so an editor that trims strings would break rows. The number inside
// a text may also differ from the code asked: bank 1 answers 67 with "66-Título/carne rejeitado",
// while bank 3 answers the same reason with 67.
const MotivoCase kMotivos[] = {
    {237, OK::RetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {237, OK::RetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {237, OK::RetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
    {237, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {237, OK::RetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {237, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {237, OK::RetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {237, OK::RetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {237, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
    // a reason of three digits keeps them all
    {237, OK::RetornoLiquidado, 123, "123 - Outros Motivos"},
    {237, OK::RetornoBaixado, 0, "00 - Outros Motivos"},
    {1, OK::RetornoComandoRecusado, 1, "01-Identificação inválida"},
    {1, OK::RetornoComandoRecusado, 63, "63-DV do nosso número inválido"},
    {1, OK::RetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
    {1, OK::RetornoComandoRecusado, 99, "99-Outros motivos"},
    {1, OK::RetornoComandoRecusado, 78, ""},
    {1, OK::RetornoLiquidadoPorConta, 5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {1, OK::RetornoTipoCobrancaAlterado, 0,
     "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {1, OK::RetornoTituloPagoEmCheque, 52, "52-Reembolso de título vendor ou descontado"},
    {1, OK::RetornoExclusaoNegativacao, 15, "09-Exclusão negativação recusada - motivos diversos"},
    {1, OK::RetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB"},
    {1, OK::RetornoBaixado, 7, "07 - Outros Motivos"},
    // CNAB 240: each group's texts; the write-off and entry groups replace the first lookup's text
    {1, OK::RetornoLiquidado, 1, "01-Por saldo", c240},
    {1, OK::RetornoBaixaAutomatica, 99, "99-Liquidado por agendamento", c240},
    {1, OK::RetornoBaixaAutomatica, 15, "15-Título Excluído", c240},
    {1, OK::RetornoBaixaSolicitada, 14, "14-Protestado", c240},
    {1, OK::RetornoBaixaSolicitada, 0, "00-Solicitada pelo cliente", c240},
    {1, OK::RetornoBaixaSolicitada, 7, "07 - Outros Motivos", c240},
    {1, OK::RetornoExclusaoNegativacao, 15, "09-Exclusão negativação recusada - motivos diversos", c240},
    {1, OK::RetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB", c240},
    {1, OK::RetornoDebitoTarifas, 1, "01-Tarifa de Extrato de Posição", c240},
    {1, OK::RetornoDebitoTarifas, 70, "", c240},
    {1, OK::RetornoRegistroRecusado, 8, "08-Nosso numero invalido", c240},
    {1, OK::RetornoRegistroRecusado, 88, "88-Arquivo em duplicidade", c240},
    {1, OK::RetornoRegistroRecusado, 101, "Rejeição da alteração do número controle do participante", c240},
    {1, OK::RetornoRegistroRecusado, 105, "Registro Rejeitado – Título já Liquidado", c240},
    {1, OK::RetornoRegistroConfirmado, 0, "00-Por meio magnético", c240},
    {1, OK::RetornoRegistroConfirmado, 5, "05 - Outros Motivos", c240},
    {1, OK::RetornoComandoRecusado, 1, "01 - Outros Motivos", c240},
    {21, OK::RetornoLiquidado, 3, "NO PROPRIO BANCO"},
    {21, OK::RetornoLiquidado, 16, "16 - Outros Motivos"},
    {21, OK::RetornoRegistroRecusado, 5, "CODIGO DE MOVIMENTO INVALIDO"},
    {21, OK::RetornoRegistroRecusado, 86, "SEU NÚMERO INVÁLIDO"},
    {21, OK::RetornoRegistroRecusado, 93, "93 - Outros Motivos"},
    {21, OK::RetornoDebitoTarifas, 7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {21, OK::RetornoOutrasOcorrencias, 99, "OUTROS MOTIVOS"},
    // a kind or code no group lists keeps its code, never the text read before it
    {21, OK::RetornoOutrasOcorrencias, 50, "50 - Outros Motivos"},
    {21, OK::RetornoProtestado, 1, "01 - Outros Motivos"},
    {3, OK::RetornoBaixaSolicitada, 15, "15-Protestado"},
    {3, OK::RetornoBaixaSolicitada, 15, "15-Título Excluído", c240},
    {3, OK::RetornoComandoRecusado, 45, "45-Carteira"},
    // the bank's table gives reason 67 the text of 66; it reads its own code
    {3, OK::RetornoComandoRecusado, 67, "67-Título/carne rejeitado"},
    {3, OK::RetornoComandoRecusado, 73, "73–Numero do controle do participante inválido"},
    {3, OK::RetornoComandoRecusado, 84, "84-Título não localizado na existencia"},
    {3, OK::RetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
    {3, OK::RetornoTituloPagoEmCheque, 9, "09-Liquidação em cartório"},
    {3, OK::RetornoRegistroConfirmado, 17, "17-Por alteração da variação"},
    {3, OK::RetornoComandoRecusado, 78, ""},
    {3, OK::RetornoComandoRecusado, -1, ""},
    {3, OK::RetornoRegistroRecusado, 1, ""},
    // Santander: CNAB 400 reasons whatever the kind, CNAB 240 by kind
    {33, OK::RetornoLiquidado, 1, "001-NOSSO NUMERO NAO NUMERICO"},
    {33, OK::RetornoRegistroConfirmado, 261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
    {33, OK::RetornoLiquidado, 23, "023 - Outros Motivos"},
    {33, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido", c240},
    {33, OK::RetornoComandoRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo ", c240},
    {33, OK::RetornoRegistroRecusado, 66, "", c240},
    {33, OK::RetornoLiquidadoPorConta, 4, "04-Compensação eletrônica", c240},
    {33, OK::RetornoLiquidado, 10, "", c240},
    {33, OK::RetornoInstrucaoRejeitada, 5, "05 - Outros Motivos", c240},
    // Itaú: a refused carnê reads the refused entry's list; a code the list lacks keeps all its digits
    {341, OK::RetornoRegistroRecusado, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {341, OK::RetornoEntradaRejeitadaCarne, 3,
     "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO", c240},
    {341, OK::RetornoLiquidado, 5, "05 - Outros Motivos"},
    {341, OK::RetornoRegistroRecusado, 6, "06 - Outros Motivos"},
    {341, OK::RetornoInstrucaoRejeitada, 123, "123 - Outros Motivos"},
    {341, OK::RetornoAlegacaoDoSacado, 1842, "BOLETO DDA, DIVIDA NÃO RECONHECIDA PELO PAGADOR"},
    {341, OK::RetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3772, "PAGADOR FALECIDO", c240},
    {341, OK::RetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    // Sicoob: three groups by kind; a kind of none reads no text
    {4, OK::RetornoBaixaRejeitada, 77, "77-Transferencia para desconto nao permitido para a carteira"},
    {4, OK::RetornoLiquidado, 123, "123 - Outros Motivos"},
    // HSBC: reason 77 of a refused write-off reads its own code
    {399, OK::RetornoBaixaRejeitada, 77, "77-Transferencia para desconto nao permitido para a carteira"},
    {399, OK::RetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {399, OK::RetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {399, OK::RetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {399, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
    {399, OK::RetornoTituloEmSer, 1, "01 - Outros Motivos"},
    {399, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
    {399, OK::RetornoComandoRecusado, 28, "28-Código de desconto via Telebradesco inválido"},
    {756, OK::RetornoRegistroRecusado, 37, "ódigo para Protesto Inválido"},
    {756, OK::RetornoRegistroRecusado, 205, "Valor Mínimo/Percentual Inválido", c240},
    {756, OK::RetornoInstrucaoRejeitada, 100, "100 - Outros Motivos"},
    {756, OK::RetornoDebitoTarifas, 21, "21 - Outros Motivos"},
    {756, OK::RetornoDebitoTarifas, 20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
    {756, OK::RetornoVencimentoAlterado, 5, ""},
    {756, OK::RetornoLiquidado, 1, "Por Saldo", c240},
    {756, OK::RetornoBaixaSimples, 16, "16 - Outros Motivos"},
    // Uniprime Norte do Paraná: HSBC's reasons, four of them its own; an unlisted code keeps all its digits
    {84, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no banco cedente"},
    {84, OK::RetornoRegistroRecusado, 45, "Nome do pagador nao informado"},
    {84, OK::RetornoRegistroConfirmado, 27, "27-Valor/taxa de juros mora inválido"},
    {84, OK::RetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {84, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {84, OK::RetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {84, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {84, OK::RetornoRegistroConfirmado, 5, "05 - Outros Motivos"},
    {84, OK::RetornoAbatimentoConcedido, 123, "123 - Outros Motivos"},
    {643, OK::RetornoRegistroRecusado, 26, "26-Espécie de documento inválida "},
    {643, OK::RetornoInstrucaoRejeitada, 57,
     "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {643, OK::RetornoBaixaRejeitada, 8, "08-Solicitação de baixa para título em float"},
    {643, OK::RetornoBaixaRejeitada, 77, "77 - Outros Motivos"},
    {643, OK::RetornoLiquidado, 5, "05 - Outros Motivos"},
    {25, OK::RetornoEntradaRejeitaCEPIrregular, 48, "48- CEP invalido"},
    {25, OK::RetornoEntradaRejeitaCEPIrregular, 49, "49 - Outros Motivos"},
    {25, OK::RetornoBaixaRejeitada, 7, "07- Agencia\\Conta\\Digito invalidos"},
    {25, OK::RetornoLiquidado, 15, "15- Titulo pago com cheque"},
    {25, OK::RetornoLiquidadoEmCartorio, 15, "15- Pago com cheque"},
    {25, OK::RetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {25, OK::RetornoTituloEmSer, 0, "00 - Outros Motivos"},
    {633, OK::RetornoRegistroRecusado, 8, "08-Nome do sacado não informado"},
    {633, OK::RetornoRegistroRecusado, 99, "099 - Outros Motivos"},
    {633, OK::RetornoBaixaRejeitada, 6, "06-Solicitação de baixa para título não registrado no sistema"},
    {633, OK::RetornoInstrucaoRejeitada, 38,
     "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {633, OK::RetornoLiquidado, 5, ""},
    {77, OK::RetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    {77, OK::RetornoInstrucaoRejeitada, 26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {77, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
    {218, OK::RetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    {218, OK::RetornoRegistroConfirmado, 2, "02 - Outros Motivos"},
    // Inter and BS2 word most reasons as Itaú does, some their own way, and lack Itaú's others
    {77, OK::RetornoRegistroRecusado, 8, "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {341, OK::RetornoRegistroRecusado, 8, "NOME DO PAGADOR -NÃO INFORMADO OU DESLOCADO"},
    {218, OK::RetornoRegistroRecusado, 68, "CARTEIRA -CARTEIRA INVÁLIDA"},
    {341, OK::RetornoRegistroRecusado, 68, "CARTEIRA -CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
    {218, OK::RetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {341, OK::RetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {77, OK::RetornoEntradaRejeitadaCarne, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {77, OK::RetornoAlegacaoDoSacado, 1842, "1842 - Outros Motivos"},
    {218, OK::RetornoRegistroRecusado, 62, "62 - Outros Motivos"},
    {341, OK::RetornoRegistroRecusado, 62, "DESCONTO -VALOR DO DESCONTO MAIOR QUE VALOR DO TÍTULO"},
    // a refused carnê entry reads the refused entry's reasons
    {218, OK::RetornoEntradaRejeitadaCarne, 21,
     "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO ESTADO DO SACADO/AG. "
     "COBRADORA NÃO CONSTA NO CADASTRO OU ENCERRANDO"},
    {218, OK::RetornoEntradaRejeitadaCarne, 62, "62 - Outros Motivos"},
    // C6: the kind's own reasons first, then the common ones, else four digits
    {336, OK::RetornoRegistroRecusado, 9052, "9052-Data de desconto 2 inválida"},
    {336, OK::RetornoLiquidado, 9024, "9024-Identificação do título inválida"},
    {336, OK::RetornoBaixadoViaArquivo, 0, "0000-Baixa comandada cliente arquivo"},
    {336, OK::RetornoBaixadoViaArquivo, 48, "0048 - Outros Motivos"},
    {336, OK::RetornoRegistroRecusado, 9999, "9999-Cep do sacado inválido"},
    {336, OK::RetornoLiquidado, 9999, "9999 - Outros Motivos"},
    // Unicred RS: CNAB 400 lists by kind, else its code; CNAB 240 only the entries confirmed and refused
    {136, OK::RetornoLiquidado, 9, "09 – Protestar"},
    {136, OK::RetornoRegistroConfirmado, 10, "10 - Baixa por Decurso de Prazo – Solicitação CIP"},
    {136, OK::RetornoInstrucaoRejeitada, 3, "XX – Evento Não Mapeado"},
    {91, OK::RetornoRegistroRecusado, 99, "99 - Outros Motivos"},
    {91, OK::RetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {91, OK::RetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {91, OK::RetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {91, OK::RetornoDesagendamentoDebitoAutomatico, 0, "00 - Outros Motivos"},
    {91, OK::RetornoLiquidado, 15, "", c240},
    {91, OK::RetornoRegistroRecusado, 8, "08-Nosso Número Inválido", c240},
    {91, OK::RetornoRegistroConfirmado, 1, "", c240},
    // Safra: reasons of three digits, of refused entries only
    {422, OK::RetornoRegistroRecusado, 16, "016 - CEP NÃO CONSTA NA TABELA SAFRA"},
    {422, OK::RetornoRegistroRecusado, 100, "100 - Outros Motivos"},
    {422, OK::RetornoRegistroRecusado, 150, "150 - Outros Motivos"},
    {422, OK::RetornoRegistroRecusado, 115,
     "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
    {422, OK::RetornoRegistroRecusado, 50, "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)"},
    {422, OK::RetornoLiquidado, 1, ""},
    {422, OK::RetornoLiquidado, 1, "", c240},
    {85, OK::RetornoComandoRecusado, 80, "80-Nosso número inválido"},
    {85, OK::RetornoComandoRecusado, 7, ""},
    {85, OK::RetornoBaixaSolicitada, 90, "90-Baixa automática"},
    {85, OK::RetornoLiquidadoEmCartorio, 9, "09-Liquidação em cartório"},
    {85, OK::RetornoRegistroConfirmado, 50, "50-Sacado DDA", c240},
    // Uniprime: HSBC's reasons, five of them its own
    {99, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
    {99, OK::RetornoComandoRecusado, 28, "28-Código de desconto inválido"},
    {99, OK::RetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
    {99, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
    {99, OK::RetornoDebitoTarifas, 7, "07 - Outros Motivos"},
    {99, OK::RetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {99, OK::RetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {99, OK::RetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    // Bradesco MoneyPlus: Uniprime Norte do Paraná's reasons, four of them its own
    {274, OK::RetornoRegistroConfirmado, 27, "27 - Outros Motivos"},
    {274, OK::RetornoRegistroConfirmado, 76,
     "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as "
     "empresas cadastradas nessa condição"},
    {274, OK::RetornoRegistroRecusado, 45, "Nome cedente nao informado"},
    {274, OK::RetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
    {274, OK::RetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {274, OK::RetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {274, OK::RetornoRegistroConfirmado, 21, "21-Espécie do Título inválido", c240},
    {274, OK::RetornoLiquidado, 7, "07 - Outros Motivos"},
};

// Reasons a bank lists only where it lists them: empty for any other kind, code or layout.
const MotivoCase kMotivosSemOutros[] = {
    // CrediSIS: each layout's tables, then the write-offs' and entries' of both
    {97, OK::RetornoBaixaAutomatica, 15, "15-Protestado"},
    {97, OK::RetornoBaixaAutomatica, 15, "15-Título Excluído", c240},
    {97, OK::RetornoBaixaAutomatica, 1, "Por saldo", c240},
    {97, OK::RetornoBaixaAutomatica, 1, ""},
    {97, OK::RetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
    {97, OK::RetornoComandoRecusado, 73, "73–Numero do controle do participante inválido"},
    {97, OK::RetornoComandoRecusado, 99, "99-Outros motivos"},
    {97, OK::RetornoComandoRecusado, 78, ""},
    {97, OK::RetornoComandoRecusado, 67, "", c240},
    {97, OK::RetornoLiquidadoSaldoRestante, 5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {97, OK::RetornoLiquidado, 30, "", c400},
    {97, OK::RetornoLiquidado, 30, "Liquidação no Guichê de Caixa em cheque", c240},
    {97, OK::RetornoTituloPagoEmCheque, 52, "52-Reembolso de título vendor ou descontado"},
    {97, OK::RetornoTipoCobrancaAlterado, 0, "", c240},
    {97, OK::RetornoDebitoEmConta, 19, "19-Débito automático"},
    {97, OK::RetornoRegistroConfirmado, 16, "16-Por alteração do código do cedente", c240},
    {97, OK::RetornoRegistroRecusado, 88, "Arquivo em duplicidade", c240},
    {97, OK::RetornoRegistroRecusado, 88, ""},
    {97, OK::RetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco", c240},
};

// Both tables pass through one check, so the difference between them lies in their rows alone.
// What a bank says of a reason it does not list is part of what is checked: 237 answers 7 on a
// settlement with "07 - Outros Motivos", and 97 answers 78 on a refused command with nothing.
TEST(BankCodes, ReasonsReadTheBanksTextsOrOutrosMotivosWithTheirCode) {
    // The two arrays have different lengths and so different types; as spans they share one type
    // and can stand in the same list. The spans only point at the tables, which are static and
    // outlive the loop.
    for (const std::span<const MotivoCase> tabela : {std::span<const MotivoCase>(kMotivos), std::span<const MotivoCase>(kMotivosSemOutros)})
        for (const MotivoCase& c : tabela) {
            // New for each row, so the layout set for a CNAB 240 row does not stay on for the CNAB
            // 400 row after it.
            TQkBoleto b;
            // The bank decides which reason tables are searched, so it is set before the question
            // is asked.
            b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
            // The call below takes a kind and a code only, so the layout has to be in place first.
            // For bank 3, reason 15 of a requested write-off is "15-Protestado" in CNAB 400 and
            // "15-Título Excluído" in CNAB 240.
            b.LayoutRemessa = c.layout;
            // Asked of Banco() itself, where the other tests here ask its Layout(). The message
            // shows bank and code without the kind, so for a pair used in several rows, such as
            // 237 and 15, the expected text tells which row failed.
            EXPECT_EQ(b.Banco().CodigoMotivoRejeicaoDescricao(c.kind, c.code), c.text) << c.numero << " " << c.code;
        }
}

// Reasons read by their code as the file writes it, letters among them; empty
// where the bank lists no such code for the kind.
struct MotivoTextoCase {
    // The rows use 643, 77 and 218 only. There is no layout field, so the test leaves each boleto
    // in the layout it starts with.
    int numero;
    // Chooses the list of texts as it does for numeric reasons. For 643, "AI" ends in a space on a
    // refused entry and without one on a refused instruction, and "G1" is known to the first and
    // empty for the second.
    OccurrenceKind kind;
    // Kept as text because a code such as "AA" has no number. It is matched as written: "AA" has a
    // text for a refused entry of 643, while "aa" must read as empty. A digit code keeps its
    // leading zero, as in "08".
    const char* code;
    // Here an unlisted code gives an empty text and no general one. For 218, reason 62 of a
    // refused carnê entry is "62 - Outros Motivos" when asked by number in kMotivos, and "" when
    // asked as the text "62".
    const char* text;
};

// Letters and digits are mixed on purpose of coverage: "14", "08" and "99" show that the lookup by
// text answers for numeric codes too. The empty rows matter as much as the others, since they hold
// one kind's codes apart from another's.
const MotivoTextoCase kMotivosTexto[] = {
    // Pine: letters of refused entries and instructions, each kind its own texts
    {643, OK::RetornoRegistroRecusado, "AA", "AA-Serviço de cobrança inválido"},
    {643, OK::RetornoRegistroRecusado, "AB", "AB-Serviço de \"0\" ou \"5\" e banco cobrador <> zero"},
    {643, OK::RetornoRegistroRecusado, "G1", "G1-Endereço do sacador incompleto ( lei 12.039)"},
    {643, OK::RetornoRegistroRecusado, "HJ", "HJ-Baixa Liquidez do Sacado "},
    {643, OK::RetornoRegistroRecusado, "AI", "AI-Nossa carteira inválida "},
    {643, OK::RetornoRegistroRecusado, "JT", "JT-Título possui Agenda "},
    {643, OK::RetornoRegistroRecusado, "ZU", "ZU-Chave de Acesso NF inválida"},
    {643, OK::RetornoRegistroRecusado, "14", "14-Registro em duplicidade"},
    {643, OK::RetornoInstrucaoRejeitada, "AI", "AI-Nossa carteira inválida"},
    {643, OK::RetornoInstrucaoRejeitada, "JT", "JT-Título possui Agenda de Protesto/Devolução"},
    {643, OK::RetornoInstrucaoRejeitada, "AG", "AG-Movimento não permitido – Título à vista ou contra apresentação"},
    {643, OK::RetornoInstrucaoRejeitada, "G1", ""},
    {643, OK::RetornoBaixaRejeitada, "AA", ""},
    {643, OK::RetornoLiquidado, "AA", ""},
    {643, OK::RetornoRegistroRecusado, "ZZ", ""},
    {643, OK::RetornoRegistroRecusado, "aa", ""},
    // Inter and BS2: a refused carnê entry reads the refused entry's reasons, other kinds their own
    {77, OK::RetornoEntradaRejeitadaCarne, "08", "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {218, OK::RetornoEntradaRejeitadaCarne, "99",
     "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
    {218, OK::RetornoEntradaRejeitadaCarne, "62", ""},
    {77, OK::RetornoBaixaRejeitada, "08", "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
};

// Covers the lookup by the code as text, which is apart from the lookup by number above and ends
// differently for an unlisted code. No layout is set, so a row for a bank whose letter codes
// differ by layout would need a new field here.
TEST(BankCodes, ReasonsByTheirWrittenCodeReadTheBanksTexts) {
    for (const MotivoTextoCase& c : kMotivosTexto) {
        // One boleto per row, as in the tests above, so no row depends on the one before it.
        TQkBoleto b;
        // Only the bank is chosen; the kind and the code go in as arguments.
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        // The code goes in as the row's characters, with no conversion to a number, so letter case
        // and leading zeros reach the lookup.
        EXPECT_EQ(b.Banco().Layout().DescricaoMotivoTexto(c.kind, c.code), c.text) << c.numero << " " << c.code;
    }
}

// The other direction from CodeCase: a kind goes in and the code a remittance writes comes out.
// There is no text here, as only the code is under test.
struct RemessaCodeCase {
    // Again a key for TipoDoBanco; the rows of kCresolSCRS rely on that.
    int numero;
    // Named in each row, without a default, since one kind often has two codes: 237 grants a
    // discount with "07" in CNAB 240, and writes "01" for it in CNAB 400.
    TQkLayoutRemessa layout;
    // What is asked for. Two kinds may share a code: bank 1 in CNAB 400 writes "10" for both ways
    // of cancelling a protest instruction. So this table cannot simply be turned round to read
    // codes back, and the test checks that direction by itself.
    OccurrenceKind kind;
    // Two digits with the leading zero, as written. "01" is the code of RemessaRegistrar, and a
    // row that expects it for another kind records that the layout in force gives that kind
    // nothing else: 21 in CNAB 400 writes "01" for RemessaDispensarJuros.
    const char* code;
};

// Pairs of rows that differ only in the layout hold the two lists apart; for 91, cancelling a
// protest instruction is "19" in CNAB 400 and "11" in CNAB 240. A row that expects "01" for a kind
// other than RemessaRegistrar is as deliberate as the rest: giving that kind a code in the layout
// would make the row fail.
const RemessaCodeCase kRemessaCodes[] = {
    {237, c400, OK::RemessaRegistrar, "01"},
    {237, c400, OK::RemessaProtestar, "09"},
    {237, c400, OK::RemessaAlterarValorTitulo, "20"},
    {237, c400, OK::RemessaConcederDesconto, "01"},
    {237, c240, OK::RemessaConcederDesconto, "07"},
    {237, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {237, c240, OK::RemessaBaixaTituloNegativadoSemProtesto, "46"},
    {237, c400, OK::RemessaAcertarRateioCredito, "01"},
    {1, c400, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {1, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {1, c400, OK::RemessaAlterarPrazoLimiteRecebimento, "39"},
    {1, c400, OK::RemessaAlterarModalidade, "40"},
    {1, c400, OK::RemessaConcederDesconto, "01"},
    {1, c240, OK::RemessaConcederDesconto, "07"},
    {1, c240, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {1, c240, OK::RemessaDispensarJuros, "31"},
    {1, c240, OK::RemessaAlterarModalidade, "01"},
    // one kind, two codes: the layout in force decides
    {21, c400, OK::RemessaConcederDesconto, "12"},
    {21, c240, OK::RemessaConcederDesconto, "07"},
    {21, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "20"},
    {21, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {21, c240, OK::RemessaPedidoDeCancelamentoDadosDoRateioDeCredito, "34"},
    {21, c400, OK::RemessaRegistrar, "01"},
    {21, c400, OK::RemessaNaoCobrarJurosMora, "11"},
    {21, c240, OK::RemessaNaoCobrarJurosMora, "13"},
    {21, c400, OK::RemessaDispensarJuros, "01"},
    {341, c400, OK::RemessaNaoProtestar, "10"},
    {341, c400, OK::RemessaSustarProtesto, "18"},
    {341, c400, OK::RemessaCancelarInstrucao, "35"},
    {341, c240, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {341, c240, OK::RemessaNaoProtestar, "01"},
    {341, c240, OK::RemessaRegistrar, "01"},
    {341, c400, OK::RemessaOutrasAlteracoes, "31"},
    {341, c400, OK::RemessaBaixaPorPagtoDiretoCedente, "34"},
    {341, c400, OK::RemessaAlterarVencSustarProtesto, "37"},
    {341, c400, OK::RemessaCedenteDiscordaSacado, "38"},
    {341, c400, OK::RemessaCedenteSolicitaDispensaJuros, "47"},
    // read back, never written
    {341, c400, OK::RemessaExcluirSacadorAvalista, "01"},
    {21, c400, OK::RemessaAlterarDadosSacadorAvalista, "24"},
    {21, c240, OK::RemessaAlterarDadosSacadorAvalista, "24"},
    {21, c240, OK::RemessaAlterarNumeroTituloBeneficiario, "21"},
    {21, c240, OK::RemessaRecusaAlegacaoDoPagador, "30"},
    {21, c240, OK::RemessaPedidoDesagendamentoDebitoAutomatico, "35"},
    {21, c400, OK::RemessaRecusaAlegacaoDoPagador, "01"},
    {33, c400, OK::RemessaConcederDesconto, "01"},
    {33, c240, OK::RemessaConcederDesconto, "10"},
    {33, c400, OK::RemessaAlterarOutrosDados, "01"},
    {33, c240, OK::RemessaAlterarOutrosDados, "31"},
    {33, c400, OK::RemessaNaoProtestar, "98"},
    {41, c400, OK::RemessaSustarProtesto, "10"},
    {41, c240, OK::RemessaSustarProtesto, "01"},
    {41, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "18"},
    {41, c240, OK::RemessaCancelarInstrucaoProtesto, "19"},
    {41, c240, OK::RemessaOutrasOcorrencias, "31"},
    {41, c240, OK::RemessaBaixar, "02"},
    // the standard codes, where the bank takes them
    {389, c400, OK::RemessaProtestar, "09"},
    {748, c400, OK::RemessaAlterarVencimento, "06"},
    {748, c240, OK::RemessaCancelarAbatimento, "05"},
    {104, c240, OK::RemessaProtestar, "09"},
    {104, c400, OK::RemessaProtestar, "01"},
    {104, c400, OK::RemessaAlterarVencimento, "05"},
    {3, c240, OK::RemessaConcederAbatimento, "04"},
    {33, c400, OK::RemessaBaixar, "02"},
    {1, c400, OK::RemessaAlterarVencimento, "06"},
    {kCresolSCRS, c400, OK::RemessaRegistrar, "01"},
    {kCresolSCRS, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {kCresolSCRS, c400, OK::RemessaCancelarInstrucaoProtesto, "11"},
    {kCresolSCRS, c400, OK::RemessaAlterarValorTitulo, "20"},
    {kCresolSCRS, c400, OK::RemessaConcederDesconto, "01"},
    {84, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "18"},
    {84, c400, OK::RemessaAlterarValorTitulo, "20"},
    {84, c400, OK::RemessaAcertarRateioCredito, "01"},
    {707, c400, OK::RemessaNaoProtestar, "10"},
    {707, c400, OK::RemessaDispensarJuros, "11"},
    {707, c400, OK::RemessaAlterarSeuNumero, "08"},
    {707, c400, OK::RemessaCancelarInstrucaoProtesto, "01"},
    {246, c400, OK::RemessaNaoProtestar, "98"},
    {246, c400, OK::RemessaCancelarInstrucaoProtesto, "18"},
    {246, c400, OK::RemessaAlterarControleParticipante, "07"},
    {246, c400, OK::RemessaDispensarJuros, "01"},
    {643, c400, OK::RemessaAlterarValorTitulo, "47"},
    {643, c400, OK::RemessaSustarProtesto, "18"},
    {643, c400, OK::RemessaNaoProtestar, "10"},
    {643, c400, OK::RemessaAlterarVencimento, "06"},
    {643, c400, OK::RemessaProtestoFinsFalimentares, "01"},
    {25, c400, OK::RemessaSustarProtestoEBaixar, "18"},
    {25, c400, OK::RemessaAlterarOutrosDados, "31"},
    {25, c400, OK::RemessaProtestoFinsFalimentares, "01"},
    {633, c400, OK::RemessaAlterarValorTitulo, "20"},
    {633, c400, OK::RemessaNaoProtestar, "01"},
    {633, c400, OK::RemessaDevTransferenciaCarteira, "24"},
    {336, c400, OK::RemessaOutrasAlteracoes, "90"},
    {336, c400, OK::RemessaBaixaPorPagtoDiretoCedente, "34"},
    {336, c400, OK::RemessaProtestoFinsFalimentares, "01"},
    {91, c400, OK::RemessaRegistrar, "01"},
    {91, c240, OK::RemessaRegistrar, "01"},
    {91, c400, OK::RemessaCancelarInstrucaoProtesto, "19"},
    {91, c240, OK::RemessaCancelarInstrucaoProtesto, "11"},
    {91, c400, OK::RemessaAlterarControleParticipante, "01"},
    {91, c240, OK::RemessaAlterarControleParticipante, "22"},
    {91, c400, OK::RemessaPedidoDeNegativacao, "45"},
    {91, c240, OK::RemessaPedidoDeNegativacao, "01"},
    {91, c240, OK::RemessaProtestar, "09"},
    {422, c400, OK::RemessaCobrarJurosMora, "16"},
    {422, c400, OK::RemessaAlterarValorTitulo, "31"},
    {422, c400, OK::RemessaAlterarOutrosDados, "01"},
    {422, c240, OK::RemessaAlterarOutrosDados, "31"},
    {422, c400, OK::RemessaNaoProtestar, "10"},
    {422, c240, OK::RemessaNaoProtestar, "98"},
    {422, c240, OK::RemessaCobrarJurosMora, "01"},
    {422, c240, OK::RemessaBaixar, "02"},
    {85, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {85, c400, OK::RemessaCancelarInstrucaoProtesto, "10"},
    {85, c240, OK::RemessaCancelarInstrucaoProtesto, "11"},
    {85, c400, OK::RemessaCancelarDesconto, "32"},
    {85, c240, OK::RemessaCancelarDesconto, "08"},
    {85, c240, OK::RemessaNegativacaoSerasa, "93"},
    {85, c400, OK::RemessaNegativacaoSerasa, "01"},
    {99, c400, OK::RemessaAlterarValorTitulo, "20"},
    {99, c400, OK::RemessaOutrasOcorrencias, "31"},
    {99, c400, OK::RemessaCancelarInstrucaoProtesto, "19"},
    {99, c400, OK::RemessaRegistrar, "01"},
    {47, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "20"},
    {47, c400, OK::RemessaCancelarInstrucaoProtesto, "18"},
    {47, c400, OK::RemessaOutrasOcorrencias, "31"},
    {47, c400, OK::RemessaNaoProtestar, "01"},
    {274, c400, OK::RemessaCancelarInstrucaoProtestoBaixa, "18"},
    {274, c240, OK::RemessaCancelarInstrucaoProtestoBaixa, "10"},
    {274, c400, OK::RemessaAlterarValorTitulo, "20"},
    {274, c400, OK::RemessaDispensarJuros, "01"},
};

// Goes in three steps: the table of kinds to codes, then codes read back bank by bank, then the
// codes Unicred ES writes in each layout. From the second step on, one boleto is reused and its
// bank switched, so the order of the statements matters: each check speaks of the bank set last
// before it.
TEST(BankCodes, RemittanceKindsWriteTheBanksCodes) {
    for (const RemessaCodeCase& c : kRemessaCodes) {
        // This boleto belongs to the loop; the one declared after the loop is another object and
        // takes over nothing from these rows.
        TQkBoleto b;
        // Selects whose command codes are written; without it every row would ask the bank a new
        // boleto starts with.
        b.Banco().SetTipoCobranca(TipoDoBanco(c.numero));
        // Decides between the two codes of a kind, so it must precede the call: 33 grants a
        // discount with "01" in CNAB 400 and "10" in CNAB 240.
        b.LayoutRemessa = c.layout;
        // Takes the kind straight from the row; no title or remittance file is needed to see the
        // code. The message adds the kind's description, because many rows share a bank.
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCodRemessa(c.kind), c.code)
            << c.numero << " " << OccurrenceDescription(c.kind);
    }
    // Bradesco reads remittance codes back with a table of its own: 20 is no kind, 68 is
    TQkBoleto b;
    // From here on the same boleto changes banks. Layout() is asked for again in each check and
    // never kept, so the answer is that of the bank now set. LayoutRemessa stays as the boleto
    // starts with until the Unicred ES loop.
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBradesco);
    // Writing and reading are not mirror images: kRemessaCodes has 237 write "20" in CNAB 400 for
    // a change of the title's value, yet 20 reads back as RemessaRegistrar, the kind given for a
    // code without one.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    // A code above the usual range that does have a kind. Together with the check before it, it
    // shows that the answer comes from a table and is not RemessaRegistrar for everything.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(68), OK::RemessaAcertarRateioCredito);
    // and so does Banco do Brasil: 10 is the write-off's, 39 no kind
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasil);
    // In CNAB 400 this bank writes "10" for two kinds, so reading it back can give only one of
    // them; the one with write-off is expected.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtestoBaixa);
    // The bank writes "39" in CNAB 400 when the limit for receiving changes, but reading 39 must
    // still end as RemessaRegistrar.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(39), OK::RemessaRegistrar);
    // Itaú reads the commands it writes, and 30, which it writes as no other
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobItau);
    // 31, 34, 37, 38 and 47 give back the kinds that kRemessaCodes has 341 write with them in CNAB
    // 400. 30 is read only: its kind is written as "01" there. 36 is the counterexample, a code
    // without a kind that must end as RemessaRegistrar.
    for (const auto& [code, kind] : {std::pair{30, OK::RemessaExcluirSacadorAvalista},
                                     std::pair{31, OK::RemessaOutrasAlteracoes},
                                     std::pair{34, OK::RemessaBaixaPorPagtoDiretoCedente},
                                     std::pair{37, OK::RemessaAlterarVencSustarProtesto},
                                     std::pair{38, OK::RemessaCedenteDiscordaSacado},
                                     std::pair{47, OK::RemessaCedenteSolicitaDispensaJuros},
                                     std::pair{36, OK::RemessaRegistrar}})
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(code), kind) << code;
    // Cecred reads back its CNAB 400 commands, 10 as the write-off's
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoCECRED);
    // Both kinds of cancelling a protest instruction are written as "10" in this bank's CNAB 400,
    // so a written RemessaCancelarInstrucaoProtesto comes back as the other one.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtestoBaixa);
    // 32 is the CNAB 400 code for cancelling a discount; in CNAB 240 the same kind is written as
    // "08".
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(32), OK::RemessaCancelarDesconto);
    // 93 is written for RemessaNegativacaoSerasa in CNAB 240 only, so here it is not recognised
    // and ends as RemessaRegistrar.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(93), OK::RemessaRegistrar);
    // Unicred RS reads the codes back as Bradesco does: 10, written for "do not protest", is no kind
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredRS);
    // A code with a kind of its own, to set against the two checks below, whose answers are alike.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(31), OK::RemessaOutrasOcorrencias);
    // 1 is the code of RemessaRegistrar itself, so here the answer is a true match.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
    // The same answer as for 1, though nothing matched: a caller that gets RemessaRegistrar cannot
    // tell from it whether the code was 1 or one without a kind.
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(10), OK::RemessaRegistrar);
    // Unicred ES reads its own codes back alike in both layouts; 18, Unicred RS's, is none of them
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredES);
    // Runs the same five checks under each layout with equal expectations, so a table that began
    // to depend on the layout when reading would fail in one of the two passes.
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        // The bank stays Unicred ES from the line above the loop; only this field changes between
        // the passes.
        b.LayoutRemessa = layout;
        // Holds under CNAB 240 as well, where the bank writes "11" for
        // RemessaCancelarInstrucaoProtesto. That written code therefore reads back as a different
        // kind, and the expectation keeps it so.
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(11), OK::RemessaSustarProtestoEManterEmCarteira);
        // The same holds for 22: CNAB 240 writes it for RemessaAlterarControleParticipante, while
        // reading gives RemessaAlterarSeuNumero in both layouts.
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(22), OK::RemessaAlterarSeuNumero);
        // Checked for reading only; the pairs in escritos below do not include this kind.
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(40), OK::RemessaAlteracaoDeStatusDesconto);
        // 09 in a file arrives here as the number 9, since the reading takes an integer.
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(9), OK::RemessaProtestar);
        // kRemessaCodes has no row for Unicred ES, so this is where a code taken over from its
        // namesake's table would show.
        EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(18), OK::RemessaRegistrar);
    }
    // and writes the codes by layout: stopping a protest is 11 in CNAB 400 only, cancelling one in CNAB 240 only
    const std::pair<OccurrenceKind, std::array<const char*, 2>> escritos[] = {
        {OK::RemessaSustarProtestoEManterEmCarteira, {"11", "01"}},
        {OK::RemessaCancelarInstrucaoProtesto, {"01", "11"}},
        {OK::RemessaAlterarSeuNumero, {"22", "01"}},
        {OK::RemessaAlterarControleParticipante, {"01", "22"}},
        {OK::RemessaAlterarDadosPagador, {"23", "23"}},
        {OK::RemessaBaixar, {"02", "02"}},
        {OK::RemessaNaoProtestar, {"01", "01"}},
    };
    // The bank set before the loop above is still in force, and these checks rest on it. In each
    // pair, index 0 is the CNAB 400 code and index 1 the CNAB 240 one. The pairs include kinds
    // with equal codes, such as "23" and "23", so that sameness is checked along with difference.
    for (const auto& [kind, codes] : escritos) {
        // Set on each turn, because the turn before leaves the boleto in CNAB 240, and so does the
        // loop of layouts above on the first one.
        b.LayoutRemessa = TQkLayoutRemessa::c400;
        // For RemessaSustarProtestoEManterEmCarteira this expects "11". The message gives the kind
        // as its number in the enum.
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCodRemessa(kind), codes[0]) << static_cast<int>(kind);
        // The same boleto changes layout between the two calls, so this also shows that the code
        // follows the field at the time of the call and is not fixed when the bank is chosen.
        b.LayoutRemessa = TQkLayoutRemessa::c240;
        // For RemessaSustarProtestoEManterEmCarteira this expects "01" where CNAB 400 had "11";
        // for RemessaCancelarInstrucaoProtesto it is the reverse.
        EXPECT_EQ(b.Banco().Layout().TipoOcorrenciaToCodRemessa(kind), codes[1]) << static_cast<int>(kind);
    }
}

// Bradesco MoneyPlus reads back every code its CNAB 400 remittance writes as the
// kind written (20 included), and the codes it only reads as Bradesco does.
TEST(BankCodes, MoneyPlusRemittanceCodesReadBackAsWritten) {
    // LayoutRemessa is not touched before the first loop, so the codes written there are those of
    // the layout a new boleto starts with.
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobMoneyPlus);
    // Taken after the bank is chosen, because it must be that bank's layout object. The reference
    // is used to the end of the test, so the bank must not be switched below; LayoutRemessa may
    // change, and does.
    TQkBancoClass& l = b.Banco().Layout();
    // Each kind is written as text, turned into a number and read back: RemessaAlterarValorTitulo
    // becomes "20", then 20, then itself. An empty code would make std::stoi throw and end the
    // test. Only kinds with a code of their own can be listed: RemessaDispensarJuros is written as
    // "01", which reads back as RemessaRegistrar, so it would fail here.
    for (const OccurrenceKind kind :
         {OK::RemessaBaixar, OK::RemessaProtestoFinsFalimentares, OK::RemessaConcederAbatimento,
          OK::RemessaCancelarAbatimento, OK::RemessaAlterarVencimento, OK::RemessaAlterarControleParticipante,
          OK::RemessaAlterarNumeroControle, OK::RemessaProtestar, OK::RemessaCancelarInstrucaoProtestoBaixa,
          OK::RemessaCancelarInstrucaoProtesto, OK::RemessaOutrasOcorrencias, OK::RemessaAlterarValorTitulo,
          OK::RemessaTransferenciaCarteira, OK::RemessaDevTransferenciaCarteira})
        EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(std::stoi(l.TipoOcorrenciaToCodRemessa(kind))), kind)
            << OccurrenceDescription(kind);
    // Reading has to be the same in both layouts although writing is not: cancelling a protest
    // instruction with write-off is "18" in CNAB 400 and "10" in CNAB 240.
    for (const TQkLayoutRemessa layout : {c400, c240}) {
        // Changes the boleto that the layout object belongs to, while the same reference goes on
        // being used, so a reading that followed this field would show in the second pass.
        b.LayoutRemessa = layout;
        // 20 is read as the kind written with it, where Bradesco's own table gives
        // RemessaRegistrar for the same number. 1 and 10 share an answer for different reasons: 1
        // is the code of RemessaRegistrar, and 10 has no kind when read, even though the CNAB 240
        // remittance writes it. A round trip like the first loop's would therefore not hold for
        // that kind in CNAB 240.
        for (const auto& [code, kind] : {std::pair{20, OK::RemessaAlterarValorTitulo},
                                         std::pair{22, OK::RemessaTransfCessaoCreditoIDProd10},
                                         std::pair{68, OK::RemessaAcertarRateioCredito},
                                         std::pair{69, OK::RemessaCancelarRateioCredito},
                                         std::pair{1, OK::RemessaRegistrar}, std::pair{10, OK::RemessaRegistrar}})
            EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(code), kind) << code;
    }
}

} // namespace
