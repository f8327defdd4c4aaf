/*
 * Writes the bank's CNAB 400 remittance, builds its nosso número, digit and free field, and reads
 * its CNAB 400 and CNAB 240 returns. The length of the beneficiary's convênio steers nearly all of
 * it: which detail record is written, how the nosso número is composed, and where a return line is
 * cut to get it back. The field tables call the bank's own methods as each record is written, so a
 * number or instruction is worked out from the title at that moment. Before a return is read, the
 * file's convênio is put on the beneficiary, because the steps that read each title measure it
 * there.
 */
#include "boleto/banks/Brasil/BancoBrasil.h"

#include "boleto/banks/MotivosConvenio.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/cnab/RetornoConvenio.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The CNAB 400 command of each kind; any other kind, "Remessa Registrar" included, writes "01".
constexpr std::array<OcorrenciaRow, 12> kBrasilRemessa400{{
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "10", {}},
    {K::RemessaDispensarJuros, "11", {}},
    {K::RemessaAlterarNomeEnderecoSacado, "12", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaCancelarDesconto, "32", {}},
    {K::RemessaDispensarCobrancaDeMulta, "36", {}},
    {K::RemessaDispensarPrazoLimiteRecebimento, "38", {}},
    {K::RemessaAlterarPrazoLimiteRecebimento, "39", {}},
    {K::RemessaAlterarModalidade, "40", {}},
}};
// Commands read back: 10 is the write-off's; 36, 38 and 39 read "Remessa Registrar".
constexpr std::array<OcorrenciaRow, 8> kBrasilRemessaLida{{
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaDispensarJuros, "11", {}},
    {K::RemessaAlterarNomeEnderecoSacado, "12", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaCancelarDesconto, "32", {}},
    {K::RemessaAlterarModalidade, "40", {}},
}};
// Kept apart from the table used for writing, since two kinds write "10" and a code can come back
// as just one of them. CodOcorrenciaRemessaToTipo reads through this one.
constexpr OcorrenciaTable kBrasilRemessaLidaTable{{}, {}, kBrasilRemessaLida, kRemessaPadrao, kRemessaPadrao};

// Document kinds and their CNAB 400 codes, shared by the three factory rows below; CNAB 240 has a
// list of its own.
constexpr std::array<EspecieRow, 7> kBrasilEspecies400{{
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
}};

// The digit of a nosso número is its remainder; 10 reads "X".
constexpr std::array<RestoDigito, 1> kBrasilRestoDigito{{{10, "X"}}};
// CalcularDigitoNossoNumero weighs the composed number with these. Their order is part of the
// rule: swapping two of them changes the digits.
constexpr std::array<int, 8> kBrasilPesos{9, 8, 7, 6, 5, 4, 3, 2};

// Compares whole strings, so callers trim first: " 17" would not match "17".
bool BrasilEm(const std::string& s, std::initializer_list<std::string_view> list) {
    for (auto v : list)
        if (s == v) return true;
    return false;
}

// The cast is unchecked, so a table that calls this may be laid only for this class or one derived
// from it.
TQkBancoBrasil& BrasilBank(const Remessa& r) { return static_cast<TQkBancoBrasil&>(r.banco); }
std::string Convenio(const Remessa& r) { return Trim(C(r).Convenio); }
// The document decides, not the name: a guarantor with a name but no CNPJ/CPF leaves the "A" mark
// blank.
bool TemAvalista(const TQkTitulo& t) { return !t.Sacado.SacadoAvalista.CNPJCPF.empty(); }

// Fills the 40 positions from 352. The name is cut so that its label and a document of bare digits
// still fit: 21 + 5 for " CNPJ" + 14 is 40, and 25 + 4 for " CPF" + 11 is 40.
std::string AvalistaOuMensagem(const TQkTitulo& t) {
    std::string out;
    const TQkSacadoAvalista& a = t.Sacado.SacadoAvalista;
    if (!a.CNPJCPF.empty())
        out = a.Pessoa == TQkPessoa::pJuridica ? Utf8Copy(a.NomeAvalista, 1, 21) + " CNPJ" + a.CNPJCPF
                                                : Utf8Copy(a.NomeAvalista, 1, 25) + " CPF" + a.CNPJCPF;
    // The guarantor and the message share one field, and a message with text wins. The join tests
    // all its lines for text, but the first alone is written.
    if (!t.Mensagem.empty() && !Trim(Join(t.Mensagem, "")).empty()) out = t.Mensagem.front();
    return out;
}


// The 6-digit layout's nosso número: blank-filled, or zeros where the bank numbers the title.
std::string SeisDigitos(const std::string& numero) {
    return numero.empty() ? std::string(11, '0') : PadLeft(numero, 11, ' ');
}

// 392-393: the negativation days, else the protest days; a count over 99 does not fit and is refused.
std::string DiasNegativacaoOuProtesto(const Remessa& r) {
    // InstrucoesRemessa gives a protest count only with instruction "06" or "88"; for "03" to "05"
    // the code itself tells the days and the count comes back empty.
    const std::string dias = T(r).DiasDeNegativacao > 0 ? std::to_string(T(r).DiasDeNegativacao)
                                                        : BrasilBank(r).InstrucoesRemessa(T(r)).diasProtesto;
    if (dias.size() > 2)
        throw std::runtime_error(NomeDoTitulo(T(r)) + ": " + dias + " dias não cabem em 2 posições");
    // No count goes as two blanks, not as "00"; a count of 6 goes as "06".
    return dias.empty() ? "  " : PadLeft(dias, 2, '0');
}


// The widths run from 1 to 400 with no gap or overlap: the blanks at 137 take 258 positions and
// end at 394, just before the sequence number. A change to one size moves what follows it.
constexpr auto kBrasilHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_TEXT("servico", 12, 15, "COBRANCA"),
    QK_R_AGENCIA("agencia", 27, 4, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 31, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 32, 8, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 40, 1, C(r).ContaDigito),
    // a convênio of six digits or fewer here, one of seven at 130
    QK_R_SE_COUBER(Convenio, "convenio", 41, 6, Convenio(r)),
    QK_R_TEXT("nome do cedente", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "001"),
    QK_R_TEXT("nome do banco", 80, 15, "BANCO DO BRASIL"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_FIELD(Number, "numero da remessa", 101, 7, std::to_string(r.numeroRemessa)),
    QK_R_BLANKS(108, 22),
    QK_R_DO_CEDENTE(Convenio, Text, "convenio de sete digitos", 130, 7,
                    BrasilBank(r).ConvenioSete() ? r.banco.ConvenioInteiro(largura, "na remessa CNAB 400")
                                                 : std::string()),
    QK_R_BLANKS(137, 258),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// The detail of either layout: 1-31 and 102-400 shared, 32-101 by convênio.
constexpr auto kDetalheInicio = std::to_array<RemessaField>({
    QK_R_TEXT("identificacao", 1, 1, BrasilBank(r).ConvenioSete() ? "7" : "1"),
    QK_R_TEXT("tipo do cedente", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_FIELD(Number, "CNPJ/CPF do cedente", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 22, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 23, 8, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 31, 1, C(r).ContaDigito),
});
// The middle part for a convênio of seven digits. The nosso número takes 17 positions, seven of
// convênio and ten of sequence, and no digit goes with it.
constexpr auto kDetalheSete = std::to_array<RemessaField>({
    QK_R_CONVENIO("convenio", 32, 7, "na remessa CNAB 400"),
    QK_R_TEXT("seu numero", 39, 25, T(r).SeuNumero),
    QK_R_FIELD(Number, "nosso numero", 64, 17, BrasilBank(r).NossoNumero400(T(r)).numero),
    QK_R_CONST("zeros", 81, 4, "0000"),
    QK_R_BLANKS(85, 3),
    QK_R_TEXT("avalista", 88, 1, TemAvalista(T(r)) ? "A" : " "),
    QK_R_BLANKS(89, 3),
    QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 92, 3, Trim(C(r).Modalidade)),
    QK_R_CONST("zeros", 95, 7, "0000000"),
});
// The middle part for a shorter convênio. The nosso número takes 11 positions with its digit at
// 74, and the fields start one position earlier than in the seven-digit part; the 13 closing zeros
// bring both parts to the same end, 101.
constexpr auto kDetalheSeis = std::to_array<RemessaField>({
    QK_R_SE_COUBER_DE(Convenio, Text, "convenio", 32, 6, PadLeft(Convenio(r), largura, ' ')),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_TEXT("nosso numero", 63, 11, SeisDigitos(BrasilBank(r).NossoNumero400(T(r)).numero)),
    QK_R_TEXT("digito do nosso numero", 74, 1, BrasilBank(r).NossoNumero400(T(r)).digito),
    QK_R_CONST("zeros", 75, 4, "0000"),
    QK_R_BLANKS(79, 3),
    QK_R_TEXT("avalista", 82, 1, TemAvalista(T(r)) ? "A" : " "),
    QK_R_BLANKS(83, 3),
    QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 86, 3, Trim(C(r).Modalidade)),
    QK_R_CONST("zeros", 89, 13, "0000000000000"),
});
// The instruction codes, the discount date and the protest days come from the same
// InstrucoesRemessa result, so they agree with one another. With command 39 the discount date
// field carries the payment limit in days instead of a date.
constexpr auto kDetalheFim = std::to_array<RemessaField>({
    QK_R_TEXT("variacao", 102, 5, VariacaoCarteira(T(r))),
    QK_R_FIELD(Number, "carteira", 107, 2, T(r).Carteira()),
    QK_R_FIELD(Number, "comando", 109, 2, layout::ComandoRemessa(r)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "001"),
    QK_R_CONST("agencia cobradora", 143, 4, "0000"),
    QK_R_BLANKS(147, 1),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_FIELD(Number, "instrucoes", 157, 4, BrasilBank(r).InstrucoesRemessa(T(r)).codigos),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_FIELD(Number, "data do desconto", 174, 6, BrasilBank(r).InstrucoesRemessa(T(r)).dataDesconto),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo do sacado", 219, 2, T(r).Sacado.Pessoa == TQkPessoa::pFisica ? "01" : T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "02" : "00"),
    QK_R_FIELD(Number, "CNPJ/CPF do sacado", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do sacado", 235, 37, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(272, 3),
    QK_R_TEXT("endereco do sacado", 275, 40, Trim(T(r).Sacado.Logradouro) + ", " + Trim(T(r).Sacado.Numero) + ", " + Trim(T(r).Sacado.Complemento)),
    QK_R_TEXT("bairro do sacado", 315, 12, Trim(T(r).Sacado.Bairro)),
    QK_R_TEXT("CEP do sacado", 327, 8, PadLeft(OnlyDigits(T(r).Sacado.CEP), 8, ' ')),
    QK_R_TEXT("cidade do sacado", 335, 15, Trim(T(r).Sacado.Cidade)),
    QK_R_TEXT("UF do sacado", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("avalista ou mensagem", 352, 40, AvalistaOuMensagem(T(r))),
    RemessaField{.name = "dias de protesto", .pos = 392, .size = 2, .kind = Kind::Text, .text = DiasNegativacaoOuProtesto},
    QK_R_BLANKS(394, 1),
    QK_R_FIELD(Number, "sequencial", 395, 6, std::to_string(r.sequencia)),
});

// The fine of a title sent for registration.
constexpr auto kBrasilMulta = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 3, "599"),
    QK_R_TEXT("codigo da multa", 4, 1, T(r).PercentualMulta > 0 ? (T(r).MultaValorFixo ? "1" : "2") : "9"),
    QK_R_DATE6("data da multa", 5, T(r).PercentualMulta > 0 ? T(r).DataMulta : DateTime()),
    QK_R_AMOUNT("multa", 11, 12, T(r).PercentualMulta > 0 ? Money::FromDouble(T(r).PercentualMulta) : Money()),
    QK_R_TEXT("dias limite", 23, 3, BrasilBank(r).InstrucoesRemessa(T(r)).diasLimite),
    QK_R_BLANKS(26, 369),
    QK_R_FIELD(Number, "sequencial", 395, 6, std::to_string(r.sequencia)),
});

// The detail of a convênio of seven digits, and of six or fewer.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<RemessaField, A + B + C> Juntos(const std::array<RemessaField, A>& a,
                                                     const std::array<RemessaField, B>& b,
                                                     const std::array<RemessaField, C>& c) {
    // The result has exactly A + B + C places, so the three loops fill each one and leave no empty
    // field. The parts keep the order they are given in.
    std::array<RemessaField, A + B + C> out{};
    std::size_t n = 0;
    for (const RemessaField& f : a) out[n++] = f;
    for (const RemessaField& f : b) out[n++] = f;
    for (const RemessaField& f : c) out[n++] = f;
    return out;
}
// The start and the end are written once and joined to either middle, so a change to a shared
// field reaches both details. A middle must cover 32 to 101 in full, or the record has a hole or
// an overlap.
constexpr auto kDetalheDeSete = Juntos(kDetalheInicio, kDetalheSete, kDetalheFim);
constexpr auto kDetalheDeSeis = Juntos(kDetalheInicio, kDetalheSeis, kDetalheFim);

// Returns read the convênio banks' codes (CNAB 400) or the standard ones (CNAB 240), and these two of the bank's own.
constexpr std::array<OcorrenciaRow, 2> kRetornoNegativacao{{
    {K::RetornoInclusaoNegativacao, "85", "85 – Inclusão de Negativação"},
    {K::RetornoExclusaoNegativacao, "86", "86 – Exclusão de Negativação"},
}};


// Both layouts look up these reasons, for the kinds that exclude a negativation.
constexpr std::array<MotivoTexto, 9> kExclusaoNegativacao{{
    {1, "01-Exclusão de negativação aceita no BB"},
    {2, "02-Exclusão rejeitada - título não negativado"},
    {3, "03-Exclusão rejeitada - título já excluído"},
    {4, "04-Exclusão rejeitada - dados do pagador divergentes"},
    {5, "05-Exclusão rejeitada - fora do prazo"},
    {6, "06-Exclusão rejeitada - título liquidado"},
    {7, "07-Exclusão rejeitada - título baixado"},
    {8, "08-Exclusão rejeitada - comando em duplicidade"},
    {15, "09-Exclusão negativação recusada - motivos diversos"},
}};
// The same number means something else here than in the exclusion list: 4 is an invalid address
// here and diverging payer data there. That is why a reason is looked up by the kind of occurrence
// first.
constexpr std::array<MotivoTexto, 15> kInclusaoNegativacao{{
    {1, "01-Negativação aceita no BB"},
    {2, "02-Negativação rejeitada - CPF/CNPJ do pagador inválido"},
    {3, "03-Negativação rejeitada - nome do pagador inválido"},
    {4, "04-Negativação rejeitada - endereço do pagador inválido"},
    {5, "05-Negativação rejeitada - CEP do pagador inválido"},
    {6, "06-Negativação rejeitada - título vencido há menos dias que o exigido"},
    {7, "07-Negativação rejeitada - título vencido há mais de cinco anos"},
    {8, "08-Negativação rejeitada - título já negativado"},
    {9, "09-Negativação rejeitada - título com instrução de protesto"},
    {10, "10-Negativação rejeitada - título liquidado"},
    {11, "11-Negativação rejeitada - título baixado"},
    {12, "12-Negativação rejeitada - valor do título abaixo do mínimo"},
    {13, "13-Negativação rejeitada - espécie de título não permitida"},
    {14, "14-Negativação rejeitada - convênio não habilitado"},
    {15, "15-Negativação rejeitada - motivos diversos"},
}};

// CNAB 240: a settlement or write-off, and a refused registration (A1 to A9 read 101 to 109).
const MotivosNoEstilo kBrasilLiquidacao240(kPalavrasLiquidacao240, {.aposCodigo = "-"});
// The standard refusals, "01-Código do banco inválido" ..., and the bank's own.
constexpr auto kBrasilRecusaPropria240 = std::to_array<MotivoTexto>({
    {101, "Rejeição da alteração do número controle do participante"},
    {102, "Rejeição da alteração dos dados do sacado"},
    {103, "Rejeição da alteração dos dados do sacador/avalista"},
    {104, "Sacado DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Código do convenente inválido ou encerrado"},
    {107, "Valor do título/apólice inválido"},
    {108, "Título já baixado"},
    {109, "Título em processo de protesto"},
});
// The bank's own reasons start at 101, above what two digits can hold, so "A1" and "01" stay two
// different reasons in one list.
const MotivosNoEstilo kBrasilRecusa240(kPalavrasRecusa240, {.aposCodigo = "-"}, kBrasilRecusaPropria240);

// Ties a set of occurrence kinds to the reasons that explain them. Both members are views and own
// nothing, so the arrays behind them must live as long as the group does.
struct BrasilGrupoMotivos {
    std::span<const K> kinds;
    std::span<const MotivoTexto> motivos;
};
constexpr std::array<K, 1> kBrasilKRecusa{K::RetornoComandoRecusado};
constexpr std::array<K, 2> kKExclusao{K::RetornoConfirmacaoPedidoExclNegativacao, K::RetornoExclusaoNegativacao};
constexpr std::array<K, 2> kKInclusao{K::RetornoConfirmacaoRecebPedidoNegativacao, K::RetornoInclusaoNegativacao};
// The CNAB 400 settlements; CNAB 240 has a set of its own below, which adds the automatic
// write-off and leaves out three of these.
constexpr std::array<K, 5> kBrasilKLiquidacao{K::RetornoLiquidado, K::RetornoLiquidadoEmCartorio, K::RetornoLiquidadoPorConta,
                                        K::RetornoLiquidadoSaldoRestante, K::RetornoLiquidadoSemRegistro};
constexpr std::array<K, 2> kBrasilKTipoCobranca{K::RetornoTipoCobrancaAlterado, K::RetornoTituloPagoEmCheque};
// The search stops at the first group that holds the kind. No kind stands in two groups here, so
// their order does not matter; a kind added twice would make it matter.
const std::array<BrasilGrupoMotivos, 5> kGrupos400{{
    {kBrasilKRecusa, MotivosRecusa()},
    {kKExclusao, kExclusaoNegativacao},
    {kKInclusao, kInclusaoNegativacao},
    {kBrasilKLiquidacao, MotivosLiquidacao()},
    {kBrasilKTipoCobranca, MotivosTipoCobranca()},
}};
constexpr std::array<K, 3> kKLiquidacaoBaixa240{K::RetornoBaixaAutomatica, K::RetornoLiquidado, K::RetornoLiquidadoSemRegistro};
constexpr std::array<K, 1> kBrasilKTarifas{K::RetornoDebitoTarifas};
constexpr std::array<K, 1> kKRecusa240{K::RetornoRegistroRecusado};
// Takes views of kBrasilLiquidacao240 and kBrasilRecusa240, so it must stay below them: objects of
// one source file are initialised in the order they are defined.
const std::array<BrasilGrupoMotivos, 5> kGrupos240{{
    {kKLiquidacaoBaixa240, kBrasilLiquidacao240},
    {kKExclusao, kExclusaoNegativacao},
    {kKInclusao, kInclusaoNegativacao},
    {kBrasilKTarifas, MotivosTarifas()},
    {kKRecusa240, kBrasilRecusa240},
}};
// Looked up after the groups above: where one of these lists the reason, its text stands.
constexpr std::array<K, 3> kKBaixa240{K::RetornoBaixaAutomatica, K::RetornoBaixaSolicitada, K::RetornoDebitoEmConta};
constexpr std::array<K, 1> kKEntrada240{K::RetornoRegistroConfirmado};
// An automatic write-off is in kGrupos240 too, so it first gets the settlement text and then this
// one where the reason is listed. A requested write-off, a debit in account and a confirmed
// registration have no text but the one given here or the general fallback.
const std::array<BrasilGrupoMotivos, 2> kSubstitutos240{{
    {kKBaixa240, MotivosBaixa240()},
    {kKEntrada240, MotivosEntrada()},
}};

bool NoGrupo(const BrasilGrupoMotivos& g, K tipo) { return std::find(g.kinds.begin(), g.kinds.end(), tipo) != g.kinds.end(); }

// A six-digit convênio: the nosso número by the carteira.
void PassoSeis(TQkBancoClass& banco, layout::RetornoDetalhe& d, std::string_view linha) {
    // The occurrence is read first; the nosso número then needs the title's carteira, since
    // TamanhoMaximoNossoNumero throws on an empty one.
    layout::OcorrenciaConvenio(banco, d, false, true);
    TQkTitulo& t = *d.titulo;
    // The number is passed as empty on purpose: the 17-digit answer needs at least 11 characters,
    // so it cannot come back for a field of 11 positions.
    const int m = banco.TamanhoMaximoNossoNumero(t.Carteira(), "", banco.Cedente().Convenio);
    // With carteira 16 the size is 11 and the whole field from 63 is the number. With carteira 17
    // it is 5: the six convênio digits at 63 to 68 are skipped and the sequence is read from 69.
    t.SetNossoNumero(std::string(m == 11 ? layout::detail::Cut(linha, 63, 11) : layout::detail::Cut(linha, 69, 5)));
}

// The mark "1" is the one kDetalheInicio writes for a convênio of six digits or fewer; one of
// seven writes "7" and is read by another layout.
const std::array<layout::RetornoRegistro, 1> kRegistrosSeis{{
    {.pos = 1, .marca = "1", .record = &layout::DetalheConvenio6(), .passo = &PassoSeis},
}};
const layout::RetornoLayout kRetornoSeis{.length = 400,
                                         .header = &layout::HeaderConvenio400(),
                                         .detalhes = kRegistrosSeis,
                                         .cedente = &layout::CedenteConvenio6};

// CNAB 240: the nosso número of a segment T by the length of the convênio.
std::string NossoNumeroRetorno240(const std::string& convenio, std::string_view linha) {
    using layout::detail::Cut;
    // Undoes what MontarNossoNumero composes in the 20 positions from 38. The length is taken as
    // it stands, so the convênio must come without padding.
    const size_t l = convenio.size();
    // Tested before the shorter cuts, which would keep five digits of a number that has 17 of its
    // own and no convênio in front.
    if (l == 6 && Trim(layout::detail::TextOf(Cut(linha, 38, 20))).size() == 17) return std::string(Cut(linha, 38, 17));
    // The convênio was filled to four digits, so the sequence of seven starts at 38 + 4 = 42.
    if (l <= 4) return std::string(Cut(linha, 42, 7));
    // A convênio of five or six digits was filled to six, so the sequence of five starts at 38 + 6
    // = 44.
    if (l <= 6) return std::string(Cut(linha, 44, 5));
    // Seven digits of convênio put the sequence of ten at 38 + 7 = 45.
    if (l == 7) return std::string(Cut(linha, 45, 10));
    return std::string(Cut(linha, 38, 20));
}
void PassoT240(TQkBancoClass& banco, layout::RetornoDetalhe& d, std::string_view linha) {
    // Reasons such as A1 come out as 101 and up, the numbers under which kBrasilRecusaPropria240
    // lists them.
    layout::OcorrenciaSegmentoT(banco, d, layout::MotivosSegmentoT::letrasA);
    // The convênio measured here is the one LerRetorno240 put in force, which may be the file's
    // and not the one the beneficiary had before.
    d.titulo->SetNossoNumero(NossoNumeroRetorno240(banco.Cedente().Convenio, linha));
}
// Segment U opens no title, so the settlement code lands on the title its segment T opened.
void PassoU240(TQkBancoClass&, layout::RetornoDetalhe& d, std::string_view linha) {
    d.titulo->CodigoLiquidacao = layout::detail::TextOf(layout::detail::Cut(linha, 16, 2));
}
// A person's CPF is the last eleven digits of the document.
void BrasilCedente240(TQkBancoClass& banco, const layout::RetornoHeader& h, std::string_view, TQkCedente& novo) {
    const bool pessoa = Trim(h.tipoInscricao) == "1";
    // The document comes in 14 positions with a CPF at the right: "00011122233344" gives
    // "11122233344", from index 3 on. A shorter text is taken whole, as the cut would lose digits
    // of it.
    const std::string documento = OnlyDigits(pessoa && h.inscricao.size() >= 14 ? h.inscricao.substr(3, 11) : h.inscricao);
    // Checked before anything is copied, so that an exception here leaves the new beneficiary's
    // data unfilled.
    banco.ConferirDadosRetorno({{}, {}, false, documento});
    // Nine characters of convênio is also what LerRetorno240 takes from the header line.
    if (banco.Boleto().LeCedenteRetorno) layout::CopiaCedente240(h, documento, Utf8Copy(h.convenio, 1, 9), novo);
}
// A line must match both marks: "3" at 8 for a detail and the segment's letter at 14. A segment U
// is therefore expected after the T it completes.
const std::array<layout::RetornoRegistro, 2> kBrasilRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &layout::SegmentoTConvenio240(), .passo = &PassoT240},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false, .record = &layout::SegmentoUPagoELiquido(),
     .passo = &PassoU240},
}};
// The "2" at 143 tells a return from a remittance, and "9" at 8 is the file's trailer. The nosso
// número's size of 20 is the full field, before NossoNumeroRetorno240 cuts it.
const layout::RetornoLayout kBrasilRetorno240Layout{.length = 240,
                                              .header = &layout::HeaderConvenio240(),
                                              .posRetorno = 143,
                                              .marcaRetorno = "2",
                                              .posTrailer = 8,
                                              .marcaTrailer = "9",
                                              .detalhes = kBrasilRegistros240,
                                              .cedente = &BrasilCedente240,
                                              .tamanhoNossoNumero = 20};

// The convênio of the file in force while it is read, put back unless the whole file read.
class ConvenioDoArquivo {
public:
    // The old convênio is copied in the initialiser list, before the body overwrites it.
    ConvenioDoArquivo(TQkCedente& c, std::string convenio) : cedente_(c), antes_(c.Convenio) { c.Convenio = std::move(convenio); }
    // Runs also when reading throws, so a file refused halfway does not leave its convênio on the
    // beneficiary.
    ~ConvenioDoArquivo() {
        if (!mantido_) cedente_.Convenio = antes_;
    }
    // A copy would have a destructor of its own and could put the old convênio back after Manter
    // was called on the first.
    ConvenioDoArquivo(const ConvenioDoArquivo&) = delete;
    ConvenioDoArquivo& operator=(const ConvenioDoArquivo&) = delete;
    // To be called last, once nothing more can throw.
    void Manter() { mantido_ = true; }

private:
    // A reference, so the guard must not outlive the beneficiary.
    TQkCedente& cedente_;
    std::string antes_;
    bool mantido_ = false;
};

} // namespace

// Text for the five positions at 102 of the CNAB 400 detail. Only carteiras 11 and 17 have one,
// and a simple title of theirs stays blank as well. A carteira that is not a number is refused by
// CarteiraNumero.
std::string VariacaoCarteira(const TQkTitulo& t) {
    const int c = TQkBancoBrasil::CarteiraNumero(t);
    if (c != 11 && c != 17) return {};
    switch (t.CaracTitulo) {
    case TQkCaracTitulo::tcVinculada: return "02VIN";
    case TQkCaracTitulo::tcDescontada: return "04DSC";
    case TQkCaracTitulo::tcVendor: return "08VDR";
    default: return {};
    }
}

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesBrasil[] = {
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 4, .maximo = 7},
    {.campo = CampoBanco::Modalidade, .rotulo = "Variação da Carteira", .minimo = 1, .obrigatorio = false},
};
constexpr const char* kCarteirasBrasil[] = {"11", "12", "15", "16", "17", "18", "31", "51"};
} // namespace

// Its factory is built beside its CNAB 240 table (BancoBrasil240.cpp).
extern template const FabricaDoLayout Fabrica<TQkBancoBrasil>;

// The detail of the beneficiary's convênio, then the fine of a title sent for registration.
constexpr layout::Registro400 kBrasilTitulo[] = {
    {.registro = {.campos = kDetalheDeSete}, .quando = [](const Remessa& r) { return BrasilBank(r).ConvenioSete(); }},
    {.registro = {.campos = kDetalheDeSeis}, .quando = [](const Remessa& r) { return !BrasilBank(r).ConvenioSete(); }},
    {.registro = {.campos = kBrasilMulta, .nome = "multa"},
     .quando = [](const Remessa& r) { return layout::ComandoRemessa(r) == "01"; }},
};
// The conditions of the two details are opposites, so a title gets one of them and never both; the
// fine follows it only when the command is "01".
constexpr layout::Registros400 TQkBancoBrasil::kRegistros400{.header = {.campos = kBrasilHeader}, .titulo = kBrasilTitulo};
// Laid here, beside its table; its factory is built beside its CNAB 240 table.
template const layout::Tabela400 layout::kTabela400<TQkBancoBrasil::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBrasil{
    .tipo = TQkTipoCobranca::cobBancoDoBrasil, .numero = 1, .make = &Fabrica<TQkBancoBrasil>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, 
    .nomeNaTela = "Banco do Brasil",
    .necessidades = kNecessidadesBrasil, .carteiras = kCarteirasBrasil,
    .especies400 = kBrasilEspecies400, .especies240 = kBrasilEspecies240,
    .tamanhoConta = 12, .tamanhoCarteira = 2};
// The same bank under another collection type. It has no number of its own, and the constructor
// supplies the one of the first row.
extern constexpr BancoRow kBancoBrasilWS{
    .tipo = TQkTipoCobranca::cobBancoDoBrasilWS, .make = &Fabrica<TQkBancoBrasil>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, 
    .nomeNaTela = "Banco do Brasil",
    .necessidades = kNecessidadesBrasil, .carteiras = kCarteirasBrasil,
    .especies400 = kBrasilEspecies400, .especies240 = kBrasilEspecies240,
    .tamanhoConta = 12, .tamanhoCarteira = 2};
// This type is what Api() tests: it puts "000" before the nosso número and leaves the branch and
// account digits out of the printed text, in line with the two flags set here.
extern constexpr BancoRow kBancoBrasilAPI{
    .tipo = TQkTipoCobranca::cobBancoDoBrasilAPI, .make = &Fabrica<TQkBancoBrasil>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoConta = true, .semDigitoAgencia = true,
    
    .nomeNaTela = "Banco do Brasil",
    .necessidades = kNecessidadesBrasil, .carteiras = kCarteirasBrasil,
    .especies400 = kBrasilEspecies400, .especies240 = kBrasilEspecies240,
    .tamanhoConta = 12, .tamanhoCarteira = 2};

TQkBancoBrasil::TQkBancoBrasil(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    // also for the web-service and API rows, which no number chooses
    Numero = kBancoBrasil.numero;
    Digito = 9;
    Nome = "Banco do Brasil";
    // There is no fixed size: it depends on convênio and carteira, and TamanhoMaximoNossoNumero
    // works it out for each title.
    TamanhoMaximoNossoNum = 0;
    DigitoAgenciaContaEmBranco = true;
    CodigosMoraAceitos = "123";
    // The lists are told apart by their place: the CNAB 400 codes come first and the CNAB 240 ones
    // second, so swapping them would write one layout's commands in the other.
    Codigos.remessa = {kBrasilRemessa400, RemessaConvenio240(), {}, kRemessaPadrao, kRemessaPadrao};
    Codigos.retorno = {kRetornoNegativacao, kRetornoNegativacao, {}, RetornoConvenio400(), kRetornoPadrao240};
}

bool TQkBancoBrasil::Api() const { return Row().tipo == TQkTipoCobranca::cobBancoDoBrasilAPI; }
// Anything over six digits counts, eight included; TamanhoMaximoNossoNumero is where a convênio
// over seven is refused.
bool TQkBancoBrasil::ConvenioSete() const { return Trim(Cedente().Convenio).size() > 6; }

int TQkBancoBrasil::CarteiraNumero(const TQkTitulo& t) {
    const std::string c = Trim(t.Carteira());
    // Up to nine digits always fit an int, so the conversion below cannot overflow. Blanks around
    // the number are accepted: " 17 " gives 17.
    if (c.empty() || !IsDigits(c) || c.size() > 9) throw std::runtime_error(NomeDoTitulo(t) + ": Carteira inválida: \"" + t.Carteira() + "\"");
    return static_cast<int>(ParseInt(c));
}

// How many digits of the nosso número are the title's own. The convênio passed in is ignored and
// the beneficiary's is used, so during a return the answer follows the convênio then in force.
int TQkBancoBrasil::TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                             const std::string&) {
    const std::string convenio = Trim(Cedente().Convenio);
    if (convenio.empty()) throw std::runtime_error("Banco do Brasil requer que o Convênio do Cedente seja informado.");
    if (carteira.empty())
        throw std::runtime_error("Banco do Brasil requer que a carteira seja informada antes do Nosso Número.");
    // a longer convênio has no nosso número or barcode of the bank's
    if (convenio.size() > 7)
        throw std::runtime_error("Convênio inválido: o Banco do Brasil usa convênios de até 7 dígitos: " + convenio);
    const std::string c = Trim(carteira);
    const size_t l = convenio.size();
    // A number of 11 characters or more under these carteiras is the free 17-digit kind. The test
    // comes first because the lengths below would give the same title 5, 11 or 10.
    if (Trim(nossoNumero).size() >= 11 && ((l == 6 && BrasilEm(c, {"16", "18"})) || (l == 7 && BrasilEm(c, {"17", "18"}))))
        return 17;
    // A convênio of four digits and a sequence of seven make 11; below, six and five make 11, and
    // seven and ten make 17.
    if (l <= 4) return 7;
    if (l == 5) return 5;
    // The other carteiras of a six-digit convênio take 11 digits, the whole field.
    if (l == 6) return BrasilEm(c, {"12", "15", "17", "18"}) ? 5 : 11;
    return 10;
}

// Composes the full number, convênio and sequence, which the digit, the free field, the printed
// text and the remittance all start from. It throws where TamanhoMaximoNossoNumero does, for
// example without a convênio.
std::string TQkBancoBrasil::MontarNossoNumero(const TQkTitulo& t) {
    const std::string& nn = t.NossoNumero();
    const std::string v = Trim(Cedente().Convenio);
    const size_t l = v.size();
    const int m = TamanhoMaximoNossoNumero(t.Carteira(), nn, v);
    std::string out;
    if (BrasilEm(Trim(t.Carteira()), {"16", "18"}) && l == 6 && m == 17) {
        // The free number carries no convênio and is only filled with zeros to 17.
        out = PadLeft(nn, 17, '0');
    } else if (l <= 6) {
        // the sequence is the last digits: an 11-digit number read from a return already holds the convênio
        const size_t seq = l <= 4 ? 7 : 5;
        // What stands before the sequence, if anything. With convênio 123456 and number
        // "12345600042" it is "123456".
        const std::string head = nn.size() > seq ? nn.substr(0, nn.size() - seq) : std::string();
        // Digits in front are accepted only as zeros or as the convênio itself. Anything else
        // would be dropped unseen, and two titles could end up with the same number.
        if (head.find_first_not_of('0') != std::string::npos && head != PadLeft(v, head.size(), '0'))
            throw std::runtime_error(NomeDoTitulo(t) + ": o Nosso Número " + nn + " não cabe no convênio " +
                                     v + " (" + std::to_string(seq) + " dígitos)");
        // Convênio 123456 and number 42 give "12345600042"; convênio 1234 gives "12340000042".
        // Both have 11 digits.
        out = PadLeft(v, l <= 4 ? 4 : 6, '0') + PadLeft(Ultimos(nn, seq), seq, '0');
    } else {
        // A longer number keeps its last ten digits, so a convênio already in front of it is not
        // written twice.
        out = v + Ultimos(nn, 10);
    }
    // The API's form has three zeros in front, 20 digits for a convênio of seven.
    // NossoNumeroDoCampoLivre takes them off again, so the two must change together.
    return Api() ? "000" + out : out;
}

std::string TQkBancoBrasil::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // The digit covers the composed number, convênio included, and not the sequence alone.
    const int r = WeightedModulus(MontarNossoNumero(t), kBrasilPesos, kMod11Remainder).remainder;
    const std::string_view d = codes::Column(r, kBrasilRestoDigito, &RestoDigito::digito);
    // Remainders 0 to 9 have no row in the table and are written as they are.
    return d.empty() ? std::to_string(r) : std::string(d);
}

std::string TQkBancoBrasil::NossoNumeroDoCampoLivre(const TQkTitulo& t) {
    const std::string nn = MontarNossoNumero(t);
    // The barcode has no room for the API's three zeros; without this cut the number would be
    // three digits too long for its field.
    return Api() ? nn.substr(3) : nn;
}

std::string TQkBancoBrasil::CampoLivre(const TQkTitulo& t) {
    const std::string v = Trim(Cedente().Convenio);
    const std::string& c = t.Carteira();
    // Must be asked before the length alone: a six-digit convênio with a 17-digit number would
    // otherwise get the pattern for short convênios.
    if (BrasilEm(Trim(c), {"16", "18"}) && v.size() == 6 && TamanhoMaximoNossoNumero(c, t.NossoNumero(), v) == 17)
        return EscreveCampoLivre(kCampoLivre.outro, t);
    return EscreveCampoLivre(v.size() == 7 ? kCampoLivre.campos : kCampoLivre.convenioCurto, t);
}

std::string TQkBancoBrasil::TextoNossoNumero(const TQkTitulo& t) {
    const std::string v = Trim(Cedente().Convenio);
    // Only digits are counted, so that punctuation in the number does not push it to the 11
    // characters that mean a 17-digit one.
    const int m = TamanhoMaximoNossoNumero(t.Carteira(), OnlyDigits(t.NossoNumero()), v);
    // The 17-digit forms are printed without a check digit; the 11-digit ones get it after a
    // hyphen.
    if (v.size() == 7 || (v.size() == 6 && m == 17)) return MontarNossoNumero(t);
    return MontarNossoNumero(t) + "-" + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoBrasil::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    // Going through a number drops the leading zeros: "00012345" prints as "12345", and an account
    // that is not a number prints as "0".
    const std::string k = std::to_string(layout::detail::NumberOr(c.Conta(), 0));
    if (Api()) return c.Agencia() + "/" + k;
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + k + "-" + c.ContaDigito;
}

std::string TQkBancoBrasil::TextoCarteira(const TQkTitulo& t) const {
    const std::string& m = Cedente().Modalidade;
    // With a modalidade the two are joined, as in "17/019".
    return m.empty() ? t.Carteira() : t.Carteira() + "/" + m;
}

OccurrenceKind TQkBancoBrasil::CodOcorrenciaRemessaToTipo(int codigo) const {
    return KindOfCode(kBrasilRemessaLidaTable, LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

NossoNumeroDigito TQkBancoBrasil::NossoNumero400(const TQkTitulo& t) {
    const int c = CarteiraNumero(t);
    // Titles numbered by the bank: 11, 31 and 51 in any case; 12, 15 and 17 unless the beneficiary
    // issues the boleto. An empty number tells the six-digit detail to write zeros, and the blank
    // goes in its digit's place.
    if (c == 11 || c == 31 || c == 51 ||
        ((c == 12 || c == 15 || c == 17) && Cedente().ResponEmissao != TQkResponEmissao::tbCliEmite))
        return {"", " "};
    return {MontarNossoNumero(t), CalcularDigitoNossoNumero(t)};
}

// Works out the fields of the detail and of the fine record that depend on one another. It changes
// nothing in the title, so several fields can ask for it again and get the same answer.
TQkBancoBrasil::Instrucoes TQkBancoBrasil::InstrucoesRemessa(const TQkTitulo& t) const {
    auto two = [](const std::string& s) { return PadLeft(Trim(s), 2, '0'); };
    const std::string i1 = Trim(t.Instrucao1), p1 = two(t.Instrucao1), p2 = two(t.Instrucao2);
    // Starts from the title's own two codes, with "00" for an empty one, no day counts and no
    // discount date.
    Instrucoes out{p1 + p2, {}, {}, "000000"};
    // With "88" in either place the title's codes stay as given and only the day count is added.
    if (i1 == "88" || Trim(t.Instrucao2) == "88") {
        out.diasProtesto = std::to_string(t.DiasDeProtesto());
    } else if (t.ProtestoAposVencimento()) {
        const int64_t n = DaysBetween(t.Vencimento(), t.DataProtesto());
        // Three to five days have codes of their own, "03" to "05", and need no count. Five days
        // with a second instruction "00" give "0500".
        if (n >= 3 && n <= 5) {
            const std::string code = "0" + std::to_string(n);
            // Another first instruction given by the user is kept rather than replaced by the
            // protest.
            if (i1.empty() || i1 == code) out.codigos = code + p2;
        } else if (i1.empty() || i1 == "06") {
            // Any other number of days goes as "06" with the count beside it: ten days give "06"
            // here and "10" at 392.
            out.codigos = "06" + p2;
            out.diasProtesto = std::to_string(n);
        }
    } else {
        // A title without protest carries "07" in the first place, whatever Instrucao1 holds; the
        // second instruction is kept.
        out.codigos = "07" + p2;
    }
    // A discount whose date is not after 1 January 2000 counts as undated and goes as "777777".
    if (t.ValorDesconto > Money())
        out.dataDesconto = t.DataDesconto > DateTime::FromDate(2000, 1, 1) ? FormatDateTime("ddmmyy", t.DataDesconto)
                                                                          : "777777";
    const std::string comando = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    // The later of the write-off date and the payment limit counts, so an empty one gives way to
    // the other.
    const DateTime limite = std::max(t.DataBaixa, t.DataLimitePagto);
    // The limit is sent only with a registration or a change of limit, and only when it falls
    // after the due date; otherwise the days stay empty.
    if ((comando == "01" || comando == "39") && !t.Vencimento().IsEmpty() && limite > t.Vencimento()) {
        const int64_t dias = DaysBetween(t.Vencimento(), limite);
        // more than 999 days does not fit
        if (dias > 999) throw std::runtime_error(NomeDoTitulo(t) + ": prazo limite de " +
                                                 std::to_string(dias) + " dias não cabe em 3 posições");
        out.diasLimite = PadLeft(std::to_string(dias), 3, '0');
    }
    // Must come last, since it replaces the codes and the discount date set above and needs the
    // days just worked out: 30 days give "030000", and no limit gives "000000".
    if (comando == "39") {
        out.codigos = "0000";
        out.dataDesconto = PadLeft(out.diasLimite, 3, '0') + "000";
    }
    return out;
}

std::string TQkBancoBrasil::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    const bool c240 = LayoutArquivo() == TQkLayoutRemessa::c240;
    // The general text stands for kinds that no group holds.
    std::string texto = OutrosMotivos(motivo);
    for (const BrasilGrupoMotivos& g : c240 ? std::span<const BrasilGrupoMotivos>(kGrupos240) : std::span<const BrasilGrupoMotivos>(kGrupos400))
        if (NoGrupo(g, tipo)) {
            // A kind found in a group takes that group's text, even an empty one where the reason
            // is not listed.
            texto = codes::Column(motivo, g.motivos, &MotivoTexto::text);
            break;
        }
    if (c240)
        for (const BrasilGrupoMotivos& g : kSubstitutos240) {
            const std::string_view proprio = codes::Column(motivo, g.motivos, &MotivoTexto::text);
            // Unlike the groups above, a substitute that does not list the reason leaves the
            // earlier text alone.
            if (NoGrupo(g, tipo) && !proprio.empty()) texto = proprio;
        }
    return texto;
}

namespace {
// The convênio of a return's header, read before the file is: a refusal names the file and its line.
std::string ConvenioDoCabecalho(const layout::ArquivoRetorno& arquivo, std::string_view campo) {
    try {
        return layout::ConvenioLido(layout::detail::TextOf(campo));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(arquivo.nome + ": " + e.what());
    }
}
// A header of blanks or zeros names no convênio: the beneficiary's own stands.
bool NomeiaConvenio(const std::string& convenio) { return convenio.find_first_not_of('0') != std::string::npos; }
} // namespace

void TQkBancoBrasil::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    TQkCedente& c = Cedente();
    std::string convenio = c.Convenio;
    // 156 characters is where the later of the two cuts ends, 149 + 7, so neither reads past the
    // header line. A shorter header leaves the beneficiary's own convênio.
    if (Boleto().LeCedenteRetorno && !arquivo.linhas.empty() && arquivo.linhas[0].size() >= 156) {
        const std::string_view h = arquivo.linhas[0];
        // The same two places the remittance header writes to differ here: six digits are read
        // from position 41 and seven from 150, which is tried only when the first is zero or no
        // number.
        const std::string seis = Trim(layout::detail::TextOf(h.substr(40, 6)));
        // the convênio becomes the beneficiary's code: digits only, counted as they stand
        const std::string doArquivo =
            layout::detail::NumberOr(seis, 0) != 0 ? seis : ConvenioDoCabecalho(arquivo, h.substr(149, 7));
        if (NomeiaConvenio(doArquivo)) convenio = doArquivo;
    }
    // Has to come before the reading, because PassoSeis measures the beneficiary's convênio for
    // each title.
    ConvenioDoArquivo emVigor(c, convenio);
    // The layout follows the convênio just chosen, with the same limit of six digits that
    // ConvenioSete uses for writing.
    LerArquivoRetorno(arquivo, Trim(convenio).size() > 6 ? layout::RetornoConvenio7() : kRetornoSeis);
    // Reached only when nothing threw; from here on the convênio used for the file stays with the
    // beneficiary.
    emVigor.Manter();
}

void TQkBancoBrasil::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    TQkCedente& c = Cedente();
    std::string convenio = c.Convenio;
    // the nosso número is cut by the file's convênio when the file gives the beneficiary; a header of blanks or
    // zeros names none, and the beneficiary's own stands
    if (Boleto().LeCedenteRetorno && !arquivo.linhas.empty() && arquivo.linhas[0].size() >= 41) {
        const std::string doArquivo = ConvenioDoCabecalho(arquivo, arquivo.linhas[0].substr(32, 9));
        // The zeros in front must go, because NossoNumeroRetorno240 goes by length: "001234567"
        // would count as nine and give all 20 positions, where "1234567" gives the ten from 45.
        if (NomeiaConvenio(doArquivo)) convenio = layout::ConvenioSemZeros(doArquivo);
    }
    // In force before the first segment T is read, and put back if any line of the file is
    // refused.
    ConvenioDoArquivo emVigor(c, convenio);
    LerArquivoRetorno(arquivo, kBrasilRetorno240Layout);
    emVigor.Manter();
}

} // namespace qk::boleto
