/*
 * Holds Itaú's CNAB 400 remittance tables and the bank rules they call. The title's carteira
 * decides its records: those in kCarteiras61 write record 61 and perhaps 62, the others a detail,
 * perhaps followed by a fine record and an e-mail and guarantor record. Field expressions call
 * back into the bank object for the nosso número's digit, the first instruction and the protest
 * days, so a change in those methods changes the files. The constructor sets the limits and the
 * code tables that writing and reading look up.
 */
#include "boleto/banks/Itau/BancoItau.h"

#include "boleto/banks/Itau/BancoItauCodigos.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The commands each layout writes; any other kind, "Remessa Registrar" included, writes "01".
constexpr std::array<OcorrenciaRow, 11> kItauRemessa400{{
    {K::RemessaAlterarUsoEmpresa, "07", {}},
    {K::RemessaAlterarSeuNumero, "08", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaProtestoFinsFalimentares, "11", {}},
    {K::RemessaSustarProtesto, "18", {}},
    {K::RemessaOutrasAlteracoes, "31", {}},
    {K::RemessaBaixaPorPagtoDiretoCedente, "34", {}},
    {K::RemessaCancelarInstrucao, "35", {}},
    {K::RemessaAlterarVencSustarProtesto, "37", {}},
    {K::RemessaCedenteDiscordaSacado, "38", {}},
    {K::RemessaCedenteSolicitaDispensaJuros, "47", {}},
}};
// The same code can mean different commands in the two layouts: "10" is RemessaNaoProtestar in
// CNAB 400 and RemessaCancelarInstrucaoProtesto here. The size is written by hand: a row added
// without raising it does not compile, and a row removed without lowering it leaves an empty one
// at the end.
constexpr std::array<OcorrenciaRow, 6> kItauRemessa240{{
    {K::RemessaBaixar, "02", {}},
    {K::RemessaConcederAbatimento, "04", {}},
    {K::RemessaCancelarAbatimento, "05", {}},
    {K::RemessaAlterarVencimento, "06", {}},
    {K::RemessaCancelarInstrucaoProtesto, "10", {}},
    {K::RemessaSustarProtesto, "18", {}},
}};
// Commands read back, one table for both layouts: 10 and 18 read other kinds than write them.
constexpr OcorrenciaTable kItauRemessaLidaTable{{}, {}, kRemessaLidaItau};

// Species: CNAB 400 compares the trimmed text exactly, CNAB 240 the text as held in any case.
constexpr auto kItauEspecies400 = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CT", "06"}, {"CS", "07"},
    {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"PS", "17"},
});
// Differs from the CNAB 400 list in three names for the same codes, CTR, CSG and CPS for CT, CS
// and PS, and in BDP, which has no row there.
constexpr auto kItauEspecies240 = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CTR", "06"}, {"CSG", "07"},
    {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"CPS", "17"}, {"BDP", "18"},
});

// Carteiras whose nosso número's digit is over carteira and number only.
constexpr std::array<std::string_view, 18> kCarteirasSemConta{"116", "117", "119", "134", "135", "136",
                                                              "104", "147", "105", "112", "212", "166",
                                                              "113", "126", "131", "145", "150", "168"};
// Carteiras written as records "61" and "62".
constexpr std::array<std::string_view, 6> kCarteiras61{"102", "103", "107", "172", "173", "196"};
// Carteira61 reads three characters of each entry without checking its length; this check makes
// that valid.
static_assert(std::ranges::all_of(kCarteiras61, [](std::string_view c) { return c.size() == 3; }));

template <size_t N>
bool ItauEm(std::string_view s, const std::array<std::string_view, N>& list) {
    // Compares the whole text, blanks included, so " 116" is not found. Carteira61 trims first;
    // this does not.
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The cast is not checked at run time. It holds while these tables are used with a TQkBancoItau;
// with another bank behind r the behaviour would be undefined.
TQkBancoItau& ItauBank(const Remessa& r) { return static_cast<TQkBancoItau&>(r.banco); }
std::string Endereco(const std::string& logradouro, const std::string& numero, const std::string& complemento) {
    // Both blanks stay when a part is empty: "Rua A", "10" and no complement give "Rua A 10 ". The
    // bairro is left out because the records have a field of its own for it.
    return logradouro + " " + numero + " " + complemento;
}
// Six digits, day first, to match the six places of the discount and interest dates in the detail.
DateFieldArgs Ddmmyy(const Remessa& r) { return {T(r), "ddmmyy"}; }

// Agency, account and account digit take 4, 5 and 1 places, as in the detail and in record 61. The
// blanks run from 101 up to the sequence at 395, which is fixed at 1 because the header comes
// first.
constexpr auto kItauHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_AGENCIA("agencia", 27, 4, "na remessa CNAB 400"),
    QK_R_CONST("zeros", 31, 2, "00"),
    QK_R_CONTA("conta", 33, 5, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 38, 1, Trim(C(r).ContaDigito)),
    QK_R_BLANKS(39, 8),
    QK_R_TEXT("nome do cedente", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "341"),
    QK_R_TEXT("nome do banco", 80, 15, r.banco.Nome),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// Each field starts where the one before ends, so a width cannot change alone: the nosso número at
// 63 with 8 places puts the zeros at 71. The first instruction at 157 and the days at 392 are
// worked out by separate methods from the same protest and negativation data, and have to agree:
// "34" at 157 goes with the number of days at 392. The carteira is filled with blanks on the left,
// not with zeros.
constexpr auto kItauDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_FIELD(Number, "tipo do cedente", 2, 2, r.banco.CodigoTipoInscricao()),
    QK_R_FIELD(Number, "CNPJ/CPF do cedente", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 400"),
    QK_R_CONST("zeros", 22, 2, "00"),
    QK_R_CONTA("conta", 24, 5, "na remessa CNAB 400"),
    // one digit: a longer one would push the record past its width
    QK_R_DIGITO_CONTA(Number, "digito da conta", 29, 1, Trim(C(r).ContaDigito)),
    QK_R_BLANKS(30, 4),
    QK_R_CONST("zeros", 34, 4, "0000"),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_FIELD(Number, "nosso numero", 63, 8, T(r).NossoNumero()),
    QK_R_CONST("zeros", 71, 13, "0000000000000"),
    QK_R_TEXT("carteira", 84, 3, PadLeft(T(r).Carteira(), 3, ' ')),
    QK_R_BLANKS(87, 21),
    QK_R_CONST("codigo da carteira", 108, 1, "I"),
    QK_R_FIELD(Number, "comando", 109, 2, layout::ComandoRemessa(r)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "341"),
    QK_R_CONST("agencia cobradora", 143, 5, "00000"),
    QK_R_FIELD(Number, "especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_FIELD(Number, "instrucao 1", 157, 2, ItauBank(r).Instrucao1(T(r))),
    QK_R_FIELD(Number, "instrucao 2", 159, 2, Trim(T(r).Instrucao2)),
    QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),
    QK_R_FIELD(Number, "data do desconto", 174, 6, r.banco.TextoDataDesconto(Ddmmyy(r))),
    QK_R_AMOUNT("valor do desconto", 180, 13, SePositivo(T(r).ValorDesconto)),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_FIELD(Number, "tipo do sacado", 219, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_FIELD(Number, "CNPJ/CPF do sacado", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do sacado", 235, 30, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(265, 10),
    QK_R_TEXT("endereco do sacado", 275, 40, Endereco(T(r).Sacado.Logradouro, T(r).Sacado.Numero, T(r).Sacado.Complemento)),
    QK_R_TEXT("bairro do sacado", 315, 12, T(r).Sacado.Bairro),
    QK_R_FIELD(Number, "CEP do sacado", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do sacado", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do sacado", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("avalista", 352, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(382, 4),
    QK_R_FIELD(Number, "data de mora", 386, 6, r.banco.TextoDataMoraJuros(Ddmmyy(r))),
    // 100 days or more do not fit: refused
    QK_R_FIELD(Number, "dias de protesto", 392, 2, ItauBank(r).DiasProtestoNegativacao(T(r))),
    QK_R_BLANKS(394, 1),
    QK_R_SEQ,
});

// PercentualMulta holds an amount or a percentage, and MultaValorFixo says which. Both are written
// in hundredths over thirteen places, so 2% and 2.00 both give 0000000000200 and differ only in
// the code at place 2. The date takes eight places here, not six.
constexpr auto kItauMulta = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_TEXT("codigo da multa", 2, 1, T(r).MultaValorFixo ? "1" : "2"),
    QK_R_DATE8("data da multa", 3, T(r).DataMulta),
    QK_R_AMOUNT("multa", 11, 13, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_BLANKS(24, 371),
    QK_R_SEQ,
});

// Written when there is an e-mail or a guarantor's document, so either half may be empty.
constexpr auto kEmailAvalista = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "5"),
    QK_R_TEXT("e-mail do sacado", 2, 120, T(r).Sacado.Email),
    QK_R_FIELD(Number, "tipo do avalista", 122, 2, r.banco.CodigoTipoAvalista(T(r))),
    QK_R_FIELD(Number, "CNPJ/CPF do avalista", 124, 14, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_TEXT("endereco do avalista", 138, 40,
        Endereco(T(r).Sacado.SacadoAvalista.Logradouro, T(r).Sacado.SacadoAvalista.Numero,
                        T(r).Sacado.SacadoAvalista.Complemento)),
    QK_R_TEXT("bairro do avalista", 178, 12, T(r).Sacado.SacadoAvalista.Bairro),
    QK_R_FIELD(Number, "CEP do avalista", 190, 8, OnlyDigits(T(r).Sacado.SacadoAvalista.CEP)),
    QK_R_TEXT("cidade do avalista", 198, 15, T(r).Sacado.SacadoAvalista.Cidade),
    QK_R_TEXT("UF do avalista", 213, 2, T(r).Sacado.SacadoAvalista.UF),
    QK_R_BLANKS(215, 180),
    QK_R_SEQ,
});

// Stands in for the detail, with its own places and widths: seu número has 10 places instead of
// 25, and CNPJ/CPF 15 instead of 14. It also carries the nosso número's digit and the place of
// payment, which the detail does not have.
constexpr auto kRegistro61 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 2, "61"),
    QK_R_AGENCIA("agencia", 3, 4, "na remessa CNAB 400"),
    QK_R_CONST("zeros", 7, 2, "00"),
    QK_R_CONTA("conta", 9, 5, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 14, 1, Trim(C(r).ContaDigito)),
    QK_R_TEXT("carteira", 15, 3, PadLeft(T(r).Carteira(), 3, ' ')),
    QK_R_FIELD(Number, "nosso numero", 18, 8, T(r).NossoNumero()),
    QK_R_TEXT("digito do nosso numero", 26, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_CONST("zero", 27, 1, "0"),
    QK_R_CONST("moeda", 28, 4, "R$"),
    QK_R_AMOUNT("valor do titulo", 32, 13, T(r).ValorDocumento()),
    QK_R_TEXT("seu numero", 45, 10, T(r).SeuNumero),
    QK_R_DATE6("vencimento", 55, T(r).Vencimento()),
    QK_R_FIELD(Number, "especie", 61, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 63, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 64, T(r).DataDocumento),
    QK_R_FIELD(Number, "tipo do sacado", 70, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_FIELD(Number, "CNPJ/CPF do sacado", 72, 15, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do sacado", 87, 30, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(117, 9),
    QK_R_TEXT("endereco do sacado", 126, 40, Endereco(T(r).Sacado.Logradouro, T(r).Sacado.Numero, T(r).Sacado.Complemento)),
    QK_R_TEXT("bairro do sacado", 166, 12, T(r).Sacado.Bairro),
    QK_R_FIELD(Number, "CEP do sacado", 178, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do sacado", 186, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do sacado", 201, 2, T(r).Sacado.UF),
    QK_R_TEXT("avalista", 203, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(233, 4),
    QK_R_TEXT("local de pagamento", 237, 55, T(r).LocalPagamento),
    QK_R_BLANKS(292, 55),
    QK_R_CONST("tipo de inscricao do avalista", 347, 2, "01"),
    // zero-filled on the left, as every number: filled on the right it would be another one
    QK_R_FIELD(Number, "CNPJ/CPF do avalista", 349, 15, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_BLANKS(364, 31),
    QK_R_SEQ,
});

// Five messages of 69 places starting at 3 end at 347, so the blanks start at 348.
constexpr auto kRegistro62 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 2, "62"),
    QK_R_MENSAGENS5(3, 69),
    QK_R_BLANKS(348, 47),
    QK_R_SEQ,
});


} // namespace

// Its factory is built beside its CNAB 240 table (BancoItau240.cpp).
extern template const FabricaDoLayout Fabrica<TQkBancoItau>;

// The carteiras of record 61 write it and their message record 62; any other the detail, its fine
// and its e-mail and guarantor. Every record of a title asks, so the carteira is read in place and
// compared place by place, and a record asks it after the title's own cheaper facts.
bool Carteira61(const Remessa& r) {
    const std::string_view c = TrimView(T(r).Carteira());
    // The length is tested first, since c[0] to c[2] may be read only when all three exist. " 102"
    // matches after trimming; "1020" and an empty carteira do not.
    return c.size() == 3 && std::ranges::any_of(kCarteiras61, [c](std::string_view k) {
               return c[0] == k[0] && c[1] == k[1] && c[2] == k[2];
           });
}
// Rows are in the order the records are written, and the conditions split the titles in two groups
// that never mix. Carteira 109 with a 2% fine and no e-mail or guarantor gives a detail and a fine
// record. Carteira 102 with messages gives 61 and 62, and no fine record even when a fine is set.
// A new row for ordinary carteiras needs the !Carteira61 test too.
constexpr layout::Registro400 kItauTitulo[] = {
    {.registro = {.campos = kRegistro61, .nome = "registro 61"}, .quando = &Carteira61},
    {.registro = {.campos = kRegistro62, .nome = "mensagem"},
     .quando = [](const Remessa& r) { return !T(r).Mensagem.empty() && Carteira61(r); }},
    {.registro = {.campos = kItauDetalhe}, .quando = [](const Remessa& r) { return !Carteira61(r); }},
    {.registro = {.campos = kItauMulta, .nome = "multa"},
     .quando = [](const Remessa& r) { return T(r).PercentualMulta > 0 && !Carteira61(r); }},
    {.registro = {.campos = kEmailAvalista, .nome = "e-mail e avalista"},
     .quando = [](const Remessa& r) {
         return (!T(r).Sacado.Email.empty() || !T(r).Sacado.SacadoAvalista.CNPJCPF.empty()) && !Carteira61(r);
     }},
};
constexpr layout::Registros400 TQkBancoItau::kRegistros400{.header = {.campos = kItauHeader}, .titulo = kItauTitulo};
// Laid here, beside its table; its factory is built beside its CNAB 240 table.
template const layout::Tabela400 layout::kTabela400<TQkBancoItau::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoItau{
    .tipo = TQkTipoCobranca::cobItau, .numero = 341, .make = &Fabrica<TQkBancoItau>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoAgencia = true,
 
    .nomeNaTela = "Itaú",
    .especies400 = kItauEspecies400, .especies240 = kItauEspecies240,
    .tamanhoConta = 5, .tamanhoCarteira = 3};

TQkBancoItau::TQkBancoItau(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    Digito = 7;
    Nome = "BANCO ITAU SA";
    // The nosso número's width in the detail and in record 61, and the length NossoNumero8 cuts
    // to.
    TamanhoMaximoNossoNum = 8;
    // The document number's width at place 111 of the detail.
    TamanhoNumeroDocumento = 10;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    DensidadeGravacao = "0";
    CodigosMoraAceitos = "1235";
    // Replaces the whole set of tables, so it has to come before the remittance ones are assigned;
    // the other way round they would be lost.
    Codigos = TabelasRetorno();
    // In order: CNAB 400, CNAB 240, the place shared by both, empty here, and the default for
    // kinds with no row.
    Codigos.remessa = {kItauRemessa400, kItauRemessa240, {}, kRemessaPadrao};
}

// Exactly eight characters: "123" gives "00000123", and a longer number keeps its first eight and
// drops the rest.
std::string TQkBancoItau::NossoNumero8(const TQkTitulo& t) const { return PadLeft(t.NossoNumero(), 8, '0').substr(0, 8); }

std::string TQkBancoItau::BaseDigitoNossoNumero(const TQkTitulo& t) {
    // With number 123, carteira 116 gives "11600000123". Carteira 109 with agency 1234 and account
    // 56789 gives "12345678910900000123". The agency and account go in as held, so a missing
    // leading zero there would shift nothing on the right but leave the base shorter.
    if (ItauEm(t.Carteira(), kCarteirasSemConta)) return t.Carteira() + NossoNumero8(t);
    return Cedente().Agencia() + Cedente().Conta() + t.Carteira() + NossoNumero8(t);
}

// a character that is not a digit counts as 0 and keeps its weight
std::string TQkBancoItau::CalcularDigitoNossoNumero(const TQkTitulo& t) { return DigitoMod10(BaseDigitoNossoNumero(t)); }

std::string TQkBancoItau::CampoLivre(const TQkTitulo& t) {
    return EscreveCampoLivre(itau::kCampoLivre, t);
}

std::string TQkBancoItau::TextoNossoNumero(const TQkTitulo& t) {
    std::string s = t.Carteira() + NossoNumero8(t);
    // Carteira 109 and number 123 start as "10900000123". The slash goes in at 3, making twelve
    // characters, and the dash at 12, which is then the end: "109/00000123-", ready for the digit.
    // The sizes are tested because insert throws when the position is past the end; a text still
    // under twelve gets its dash appended.
    if (s.size() >= 3) s.insert(3, "/");
    if (s.size() >= 12) s.insert(12, "-");
    else s += "-";
    return s + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoItau::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + "/" + Cedente().Conta() + "-" + Cedente().ContaDigito;
}

std::string TQkBancoItau::CodigoTipoSacado(const TQkTitulo& t) const {
    // One character; the number fields in the records fill it with a zero, giving "01", "02" or
    // "09". 9 is for a payer that is neither a person nor a company.
    return t.Sacado.Pessoa == TQkPessoa::pFisica ? "1" : t.Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "9";
}

std::string TQkBancoItau::CodigoProtesto(const TQkTitulo& t) const {
    // Protest comes before negativation. Once the title is to be protested after the due date, a
    // day type other than 0 or 1 gives no code and does not go on to "66".
    if (t.ProtestoAposVencimento())
        return t.TipoDiasProtesto() == 0 ? "34" : t.TipoDiasProtesto() == 1 ? "35" : "";
    // Both dates must be set, and the negativation must be later than the due date; on the same
    // day it gives no code.
    if (!t.DataNegativacao.IsEmpty() && !t.Vencimento().IsEmpty() && t.DataNegativacao > t.Vencimento()) return "66";
    return {};
}

std::string TQkBancoItau::Instrucao1(const TQkTitulo& t) const {
    const std::string propria = Trim(t.Instrucao1);
    const std::string codigo = CodigoProtesto(t);
    // The title's own instruction wins unless it is empty, "0" or "00", which all fill to "00".
    // With none set and day type 0, a protest writes "34"; an instruction "10" stays "10" whatever
    // the protest. With no code either, the text goes out as it was set.
    return PadLeft(propria, 2, '0') == "00" && !codigo.empty() ? codigo : propria;
}

std::string TQkBancoItau::DiasProtestoNegativacao(const TQkTitulo& t) const {
    const std::string negativacao = TextoCodigoNegativacao(t);
    // These two codes write no days, whatever dates the title has.
    if (negativacao == "3" || negativacao == "8") return "00";
    const bool negativa = negativacao == "7";
    // Code "7" takes the negativation's date and, below, its days; any other code takes the
    // protest's. The pair must come from the same side, or one deadline would be tested and the
    // other written.
    const DateTime data = negativa ? t.DataNegativacao : t.DataProtesto();
    // Zero days when either date is missing or the chosen one is not after the due date. The dates
    // only decide whether days are written; the number comes from the title's own count, so 5
    // gives "5", which the field fills to "05".
    if (data.IsEmpty() || t.Vencimento().IsEmpty() || !(data > t.Vencimento())) return "00";
    return std::to_string(negativa ? t.DiasDeNegativacao : t.DiasDeProtesto());
}

OccurrenceKind TQkBancoItau::CodOcorrenciaRemessaToTipo(int codigo) const {
    // The table holds codes as two-character text, so 7 is looked up as "07". A code with no row
    // reads as RemessaRegistrar.
    return KindOfCode(kItauRemessaLidaTable, LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

} // namespace qk::boleto
