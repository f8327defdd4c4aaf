/*
 * Holds the reason texts and occurrence codes shared by several banks and hands them out as
 * read-only spans. Most tables are constexpr arrays whose texts already carry their code. Two
 * lists, the standard CNAB 240 refusals and the tariffs, are instead built on first use by
 * MotivosNoEstilo, which takes plain words from the header, applies a bank's style and adds the
 * bank's own rows at the end. Where a code appears twice the later row answers for it, so the
 * order of rows matters both in the joined tables and in the styled ones.
 */
#include "boleto/banks/MotivosConvenio.h"

#include "boleto/layout/Record.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>

namespace qk::boleto {

namespace {
// Rows are found by their value and not by their place: 77 is followed by 80, and 85 to 98 are not
// listed. Keep the array's size in step with its rows, since too large a size would compile and
// leave rows with value 0 and an empty text at the end. The texts include their code, so passing
// them through a style with aposCodigo would write it twice.
constexpr std::array<MotivoTexto, 83> kRecusa400{{
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira/variação"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo/só admissível na carteira"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador (só admissível em cobrança simples - cart. 11 e 17)"},
    {15, "15-Título sacado contra órgão do poder público (só admissível na carteira 11 e sem ordem de protesto)"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereço do cliente não informado (ECT)"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso-número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido (seu número)"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereço não informado"},
    {30, "30-Registro de título já liquidado (carteira 17 - tipo 4)"},
    {31, "31-Número do borderô inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Número da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior à data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {43, "43-Código de unidade variável incompatível com a data de emissão do título"},
    {44, "44-Dados para débito ao sacado inválidos"},
    {45, "45-Carteira/variação encerrada"},
    {46, "46-Convênio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompatível com a carteira"},
    {51, "51-Código do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra na situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompatível com a carteira"},
    {58, "58-Impossível a transferência para a carteira indicada"},
    {59, "59-Título vencido em transferência para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em variação única para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de débito inválida para o código de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passível de débito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar - não pode ser encaminhado a cartório"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "66-Título/carne rejeitado"},
    {68, "68-Código/data/percentual de multa inválido"},
    {69, "69-Valor/percentual de juros inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de juros inválido"},
    {72, "72-Prefixo da agência cobradora inválido"},
    {73, "73-Numero do controle do participante inválido"},
    {74, "74-Cliente não cadastrado no CIOPE (desconto/vendor)"},
    {75, "75-Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76-Titulo excluído automaticamente por decurso de prazo CIOPE (desconto/vendor)"},
    {77, "77-Título vencido transferido para a conta 1 - carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existência"},
    {99, "99-Outros motivos"},
}};

// The numbers 6 and 8 have no row here, so a lookup must allow for a reason that is not found.
constexpr std::array<MotivoTexto, 7> kLiquidacao400{{
    {1, "01-Liquidação normal"},
    {2, "02-Liquidação parcial"},
    {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"},
    {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"},
    {9, "09-Liquidação em cartório"},
}};

// A reason number has a meaning only together with its table: 52 here is a reimbursement, while in
// kRecusa400 it is a rebate as large as the title. Zero is a real reason here and does not stand
// for an absent one.
constexpr std::array<MotivoTexto, 2> kTipoCobranca400{{
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"},
}};

// These rows also feed kBaixa400, so a change here alters the CNAB 400 write-offs too, apart from
// 15, which has its own text there.
constexpr std::array<MotivoTexto, 13> kMotivosConvenioBaixa240{{
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {18, "18-Por alteração de carteira"},
    {19, "19-Débito automático"},
    {31, "31-Liquidado anteriormente"},
    {32, "32-Habilitado em processo"},
    {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"},
    {46, "46-Por alteração da variação"},
    {47, "47-Por alteração da variação"},
    {51, "51-Acerto"},
    {90, "90-Baixa automática"},
}};
// A CNAB 400 write-off reads as a CNAB 240 one, but for code 15.
constexpr auto kBaixa400 = JuntarLinhas(kMotivosConvenioBaixa240, std::to_array<MotivoTexto>({{15, "15-Protestado"}}));
// Some numbers also occur among the write-offs, such as 0 and 18, so an entry's reason must be
// looked up in this table and not in that one.
constexpr std::array<MotivoTexto, 5> kEntrada{{
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração de carteira"},
}};

// The CNAB 400 return codes, with the common ones in the layout's own wording; code 97 reads
// the protest stopped, written back as 24. Banco da Amazônia reads these and its own 03, no 09.
constexpr std::array<OcorrenciaRow, 36> kConvenioRetorno400Comum{{
    {OccurrenceKind::RetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
    {OccurrenceKind::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {OccurrenceKind::RetornoTituloEmSer, "11", "11-Titulos em Ser"},
    {OccurrenceKind::RetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {OccurrenceKind::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {OccurrenceKind::RetornoVencimentoAlterado, "14", "14-Alteração de Vencimento do Titulo"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação de recebimento de instruções para protesto"},
    {OccurrenceKind::RetornoEntradaEmCartorio, "23", "23-Indicação de encaminhamento a cartório"},
    {OccurrenceKind::RetornoChequeDevolvido, "44", "44-Título pago com cheque devolvido"},
    {OccurrenceKind::RetornoLiquidadoSemRegistro, "05", "05-Liquidado sem registro"},
    {OccurrenceKind::RetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
    {OccurrenceKind::RetornoLiquidadoSaldoRestante, "08", "08-Liquidação por Saldo"},
    {OccurrenceKind::RetornoBaixaSolicitada, "10", "10-Baixa Solicitada"},
    {OccurrenceKind::RetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {OccurrenceKind::RetornoConfirmacaoAlteracaoJurosMora, "16", "16-Confirmação de alteração de juros de mora"},
    {OccurrenceKind::RetornoDebitoEmConta, "20", "20-Débito em Conta"},
    {OccurrenceKind::RetornoNomeSacadoAlterado, "21", "21-Alteração do Nome do Sacado"},
    {OccurrenceKind::RetornoEnderecoSacadoAlterado, "22", "22-Alteração do Endereço do Sacado"},
    {OccurrenceKind::RetornoJurosDispensados, "25", "25-Dispensar Juros"},
    {OccurrenceKind::RetornoManutencaoTituloVencido, "28", "28-Manutenção de titulo vencido"},
    {OccurrenceKind::RetornoDescontoConcedido, "31", "31-Conceder desconto"},
    {OccurrenceKind::RetornoDescontoCancelado, "32", "32-Não conceder desconto"},
    {OccurrenceKind::RetornoDescontoRetificado, "33", "33-Retificar desconto"},
    {OccurrenceKind::RetornoAlterarDataDesconto, "34", "34-Alterar data para desconto"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoAlterarJuros, "35", "35-Cobrar multa"},
    {OccurrenceKind::RetornoRecebimentoInstrucaoDispensarJuros, "36", "36-Dispensar multa"},
    {OccurrenceKind::RetornoDispensarIndexador, "37", "37-Dispensar indexador"},
    {OccurrenceKind::RetornoDispensarPrazoLimiteRecebimento, "38", "38-Dispensar prazo limite para recebimento"},
    {OccurrenceKind::RetornoAlterarPrazoLimiteRecebimento, "39", "39-Alterar prazo limite para recebimento"},
    {OccurrenceKind::RetornoChequePendenteCompensacao, "46", "46-Título pago com cheque, aguardando compensação"},
    {OccurrenceKind::RetornoTipoCobrancaAlterado, "72", "72-Alteração de tipo de cobrança"},
    {OccurrenceKind::RetornoDespesasProtesto, "96", "96-Despesas de Protesto"},
    {OccurrenceKind::RetornoDebitoCustasAntecipadas, "98", "98-Débito de Custas Antecipadas"},
    {OccurrenceKind::RetornoDespesasSustacaoProtesto, "97", "97-Despesas de Sustação de Protesto"},
    {OccurrenceKind::RetornoProtestoSustado, "97", "97-Despesas de Sustação de Protesto"},
    {OccurrenceKind::RetornoProtestoSustado, "24", "24-Sustar Protesto"},
}};
// Banco do Brasil and CrediSIS: 09 a write-off, 03 a refused command.
constexpr auto kMotivosConvenioRetorno400 = JuntarLinhas(kConvenioRetorno400Comum, std::array<OcorrenciaRow, 2>{{
    {OccurrenceKind::RetornoBaixaAutomatica, "09", "09-Baixa de Título"},
    {OccurrenceKind::RetornoComandoRecusado, "03", "03-Comando recusado"},
}});

// The CNAB 240 commands beside the standard ones; any other kind, "Remessa Registrar" included, writes "01".
constexpr std::array<OcorrenciaRow, 5> kMotivosConvenioRemessa240{{
    {OccurrenceKind::RemessaConcederDesconto, "07", {}},
    {OccurrenceKind::RemessaCancelarDesconto, "08", {}},
    {OccurrenceKind::RemessaCancelarInstrucaoProtesto, "10", {}},
    {OccurrenceKind::RemessaAlterarNomeEnderecoSacado, "12", {}},
    {OccurrenceKind::RemessaDispensarJuros, "31", {}},
}};

// Where the plain-letter refusals word the standard otherwise.
constexpr auto kRecusaPadraoSemAcento = std::to_array<MotivoTexto>({
    {4, "Codigo do movimento nao permitido para carteira"},
    {6, "Tipo/numero de inscricao do cedente Invalidos"},
    {7, "Agencia/Conta/DV invalido"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {27, "Valor/Taxa de juros de mora invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {49, "CEP sem praca de cobranca /nao localizado"},
    {50, "CEP referente a um Banco Correspondente"},
    {54, "Sacador/Avalista nao informado"},
    {55, "Nosso numero no Banco Correspondente nao informado"},
    {56, "Codigo do Banco Correspondente nao informado"},
    {59, "Valor/Percentual da multa invalido"},
    {61, "Alteracao da agencia cobradora/dv invalida"},
});

// Words that join others keep their small letter, but where a phrase starts ("Concessão de Desconto - Já Existe").
constexpr std::string_view kMotivosLigacoes[] = {"a",  "à", "ao", "as", "com", "da", "das",  "de",  "do",  "dos", "e",
                                                 "em", "já", "na", "no", "o", "os", "ou", "para", "por", "sem", "um"};

// Splits the text at spaces and slashes, raises the first letter of each piece and copies the rest
// as it is, so initials such as "CEP" keep their capitals. "CEP sem praça de cobrança (não
// localizado)" becomes "CEP sem Praça de Cobrança (Não Localizado)": "sem" and "de" are joining
// words and stay small.
std::string MotivoEmTitulo(std::string_view s) {
    std::string out;
    bool inicio = true; // the first word, or the first after a " - "
    size_t i = 0;
    // The bound includes s.size() so that an empty text, or one that ends in a separator, gets a
    // last pass with an empty word. That pass adds nothing and leaves through the break below,
    // which is where the loop ends.
    while (i <= s.size()) {
        // With no separator left the search gives npos, and the minimum turns that into the end of
        // the text, so the last word needs no case of its own.
        const size_t fim = std::min(s.find_first_of(" /", i), s.size());
        const std::string_view palavra = s.substr(i, fim - i);
        // Skips an opening bracket or quote to reach the letter behind it: in "(não" the letter is
        // at 1. A piece without such a letter, the empty one included, gives npos and is copied
        // unchanged.
        const size_t letra = palavra.find_first_not_of("(\"");
        const auto* fimLigacoes = std::end(kMotivosLigacoes);
        // The comparison is exact and the list is in small letters, so a word already written with
        // a capital is not taken for a joining word.
        const bool ligacao = !inicio && std::find(std::begin(kMotivosLigacoes), fimLigacoes, palavra) != fimLigacoes;
        if (ligacao || letra == std::string_view::npos) {
            out += palavra;
        } else {
            size_t depois = letra;
            char32_t cp = 0;
            // Moves depois past one whole character, which may be several bytes. In "órgão" the
            // first letter takes two, and raising a single byte would break the UTF-8 sequence.
            // The decoded cp itself is not used.
            NextUtf8(palavra, depois, cp);
            out += palavra.substr(0, letra);
            out += UpperCase(palavra.substr(letra, depois - letra));
            out += palavra.substr(depois);
        }
        if (fim == s.size()) break;
        out += s[fim];
        // A space ends the start of a phrase unless the word before it was a lone "-". A slash
        // leaves the flag alone, so in "Agência/conta/DV inválido" the first three pieces all
        // count as the start and "inválido" does not.
        if (s[fim] == ' ') inicio = palavra == "-";
        i = fim + 1;
    }
    return out;
}

} // namespace

// Fills linhas_ with the shared words in the bank's style, followed by the bank's own rows as
// given. The styled strings are kept in textos_, and the rows are views of them. A deque is needed
// there because adding at its end leaves earlier strings where they are; a growing vector would
// move them and leave the views of short texts dangling.
MotivosNoEstilo::MotivosNoEstilo(std::span<const MotivoTexto> palavras, EstiloMotivos estilo,
                                 std::span<const MotivoTexto> proprios) {
    linhas_.reserve(palavras.size() + proprios.size());
    for (const MotivoTexto& p : palavras) {
        // The accents go first, so the later steps work on plain letters when semAcentos is set.
        // TextoSemAcentos and the plain copy both give a string of its own, and the source table
        // is never altered.
        std::string t = estilo.semAcentos ? layout::detail::TextoSemAcentos(p.text) : std::string(p.text);
        if (estilo.titulo) t = MotivoEmTitulo(t);
        // Comes after the title case, so capitals win when both are asked for.
        if (estilo.maiusculas) t = UpperCase(t);
        // The code is put in front last, so that title case sees the first word and not a digit,
        // and capitals do not touch the separator. With "-", reason 1 of the tariffs becomes
        // "01-Tarifa de Extrato de Posição".
        if (!estilo.aposCodigo.empty()) t = TwoDigits(p.value) + std::string(estilo.aposCodigo) + t;
        // emplace_back returns the string now stored in the deque, and the row's view is taken
        // from that one, not from the local t, which ends with this pass.
        linhas_.push_back({p.value, textos_.emplace_back(std::move(t))});
    }
    // The own rows are neither styled nor copied: they must be written in their final form, and
    // their texts must outlive this object. The shared row for the same code stays in the list, so
    // a reader has to let the last match win.
    linhas_.insert(linhas_.end(), proprios.begin(), proprios.end());
}

// The list is built on the first call and kept until the program ends, so the returned span stays
// valid; C++ makes that first construction happen once even with several threads. It holds 82
// rows, 69 shared and 13 own. Code 1 reads "Codigo do banco invalido" from the style, while code 4
// is answered by its own row, without the "a" before "carteira".
std::span<const MotivoTexto> MotivosRecusaPadrao240() {
    static const MotivosNoEstilo recusas(kPalavrasRecusa240, {.semAcentos = true}, kRecusaPadraoSemAcento);
    return recusas;
}

// This and the other functions that return a constexpr array give a view of static data: nothing
// is built or copied, and the span can be kept for the whole run.
std::span<const MotivoTexto> MotivosRecusa() { return kRecusa400; }
std::span<const MotivoTexto> MotivosLiquidacao() { return kLiquidacao400; }
std::span<const MotivoTexto> MotivosTipoCobranca() { return kTipoCobranca400; }
std::span<const MotivoTexto> MotivosBaixa400() { return kBaixa400; }
std::span<const MotivoTexto> MotivosBaixa240() { return kMotivosConvenioBaixa240; }
// Kept in a static for the same reason as the refusals, since the rows point into strings that the
// object owns. No own rows are passed, so all twenty tariffs have the shared wording.
std::span<const MotivoTexto> MotivosTarifas() {
    static const MotivosNoEstilo tarifas(kPalavrasTarifas240, {.aposCodigo = "-"});
    return tarifas;
}
std::span<const MotivoTexto> MotivosEntrada() { return kEntrada; }
// The rows carry a kind and a code with an empty text, so they serve to write a command and not to
// describe one.
std::span<const OcorrenciaRow> RemessaConvenio240() { return kMotivosConvenioRemessa240; }
// Gives the common rows followed by 09 and 03. Code 97 has two rows among the common ones, and
// their order decides which kind is read, so the table must not be sorted.
std::span<const OcorrenciaRow> RetornoConvenio400() { return kMotivosConvenioRetorno400; }
// A bank that starts from these rows has to add its own for the codes left out, or they will find
// no match.
std::span<const OcorrenciaRow> RetornoConvenio400Comum() { return kConvenioRetorno400Comum; }

} // namespace qk::boleto
