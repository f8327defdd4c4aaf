/*
 * Writes the bank's CNAB 400 remittance header and title detail from tables of fields, and sets up
 * the bank object with its codes and limits. The tables are data that the shared engine walks: a
 * row holds a position, a width and an expression over the current remittance `r`, so a layout
 * change is made in a row and not in a routine. The check digit is the shared centre, as the
 * detail, the printed nosso número and the free field call CalcularDigitoNossoNumero for the same
 * title. That method in turn relies on Digitos, which throws instead of shortening a value. The
 * constructor must have set the code tables before a file is written, since the detail asks the
 * bank for its occurrence code.
 */
#include "boleto/banks/Bancoob/Bancoob.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/banks/Brasil/BancoBrasil.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/CalcDigito.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

// Leading zeros are dropped first, so a value typed with more zeros than the field holds still
// fits: with n = 4, "00001234" gives "1234" and "12" gives "0012". "12345" has five significant
// digits and throws.
std::string bancoob::Digitos(const std::string& valor, size_t n, const char* campo, const TQkTitulo& t) {
    // An empty value and one made of zeros both find no such character; they become an empty text
    // here and n zeros at the end. The digit test below therefore looks at the padded text, so a
    // missing value passes as zeros.
    const size_t nz = valor.find_first_not_of('0');
    const std::string significativo = nz == std::string::npos ? std::string() : valor.substr(nz);
    if (!IsDigits(ZerosAEsquerda(significativo, n)))
        throw std::runtime_error(NomeDoTitulo(t) + ": o campo " + campo + " deve ter só dígitos: " + valor);
    // a longer value would be another beneficiary's: refused, never cut
    if (significativo.size() > n)
        throw std::runtime_error(NomeDoTitulo(t) + ": o campo " + campo + " deve ter até " + std::to_string(n) +
                                 " dígitos: " + valor);
    // The length was tested above, so this step can only add zeros.
    return ZerosAEsquerda(significativo, n);
}

// An instalment of zero or below counts as the first one: with a width of 2, both 0 and 1 give
// "01". The detail asks for two digits and the free field for three.
std::string bancoob::Parcela(const TQkTitulo& t, int largura) {
    return PadLeft(std::to_string(t.Parcela < 1 ? 1 : t.Parcela), largura, '0');
}

namespace {

using namespace layout::nomes_remessa;
using bancoob::Digitos;
using bancoob::Parcela;

// The remittance codes; 31 reads back as "outras ocorrências".
constexpr auto kSicoobRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaDispensarJuros, "11", {}},
    {K::RemessaAlterarDadosPagador, "12", {}},
    {K::RemessaAlterarOutrosDados, "31", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaBaixaPorPagtoDiretoCedente, "34", {}},
});

// CNAB 240 differs from 11 on; 31 reads back as "outras ocorrências".
constexpr auto kSicoobRemessa240 = JuntarLinhas(kRemessaInstrucoes240, std::array<OcorrenciaRow, 7>{{
    {K::RemessaAlterarValorPercentualMulta, "14", {}},
    {K::RemessaDispensarCobrancaDeMulta, "15", {}},
    {K::RemessaAlterarPrazoLimiteRecebimento, "19", {}},
    {K::RemessaDispensarPrazoLimiteRecebimento, "20", {}},
    {K::RemessaAlterarDadosPagador, "23", {}},
    {K::RemessaAlterarOutrosDados, "31", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
}});

// These codes belong to CNAB 400 alone. The same species has another code in kBancoobEspecies240:
// "DM" is "01" here and "02" there, "NS" is "03" here and "16" there, so the two tables can't be
// merged.
constexpr auto kBancoobEspecies400 = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
});

// The message lines trimmed and run together, in the 40 characters of the detail.
std::string Mensagem400(const TQkTitulo& t) {
    // Lines are joined with nothing between them, so "PAGAR " followed by "ATE" becomes
    // "PAGARATE". The cut counts characters and not bytes, which keeps an accented letter whole,
    // and the second Trim removes a blank that the cut may leave at the end.
    std::string m;
    for (const auto& l : t.Mensagem) m += Trim(l);
    return Trim(Utf8Copy(m, 1, 40));
}

// Refuses just the empty carteira; whether the value is "1" or "3" is tested in CampoLivre, when
// the barcode is built.
void ExigirCarteira(const TQkTitulo& t) {
    if (t.Carteira().empty()) throw std::runtime_error(NomeDoTitulo(t) + ": Carteira Inválida.\r\n");
}

// The header's agency right-aligned in its places; one longer only by leading zeros is written at the
// width, one longer than that refused, never cut.
std::string SicoobAgenciaDoHeader(const Remessa& r, int largura) {
    // Punctuation is removed before the length is measured, so it does not count against the
    // width.
    const std::string a = OnlyDigits(C(r).Agencia());
    return a.size() <= static_cast<size_t>(largura) ? ADireita(a, largura)
                                                    : r.banco.AgenciaInteira(static_cast<size_t>(largura), "na remessa CNAB 400");
}

// A row gives the first place, counted from 1, and the width, and the next row begins where it
// ends. The blanks at 108 run for 287 places, so the sequence number starts at 395 and fills the
// last six of the 400. Widening one field means moving those after it.
constexpr auto kSicoobHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_TEXT("servico", 12, 8, "COBRANÇA"),
    QK_R_BLANKS(20, 7),
    QK_R_DO_CEDENTE(Agencia, Text, "agencia", 27, 4, SicoobAgenciaDoHeader(r, largura)),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 31, 1, ADireita(C(r).AgenciaDigito, 1)),
    QK_R_DO_CEDENTE(CodigoCedente, Number, "codigo do beneficiario", 32, 9, Trim(C(r).CodigoCedente)),
    QK_R_BLANKS(41, 6),
    QK_R_TEXT("nome do beneficiario", 47, 30, ADireita(C(r).Nome, 30)),
    QK_R_CONST("banco", 77, 18, "756BANCOOBCED"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_NUMBER("numero da remessa", 101, 7, std::to_string(r.numeroRemessa)),
    QK_R_BLANKS(108, 287),
    QK_R_SEQ,
});

// The nosso número and its check digit share the twelve places from 63, so the digit lands in 74.
// Interest and fine have six places with four decimals: a fine of 2.5 is written 025000. The
// shared payer row has to cover 219 to 274, between the zeros that end at 218 and the address at
// 275.
constexpr auto kSicoobDetail = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 22, 1, r.banco.TextoDigitoAgencia()),
    QK_R_CONTA("conta", 23, 8, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 31, 1, ADireita(C(r).ContaDigito, 1)),
    QK_R_CONST("zeros", 32, 6, "000000"),
    QK_R_TEXT("seu numero", 38, 25, Trim(T(r).SeuNumero)),
    QK_R_NUMBER("nosso numero", 63, 12, T(r).NossoNumero() + r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_NUMBER("parcela", 75, 2, Parcela(T(r), 2)),
    QK_R_CONST("zeros", 77, 2, "00"),
    QK_R_BLANKS(79, 7),
    QK_R_CONST("zeros", 86, 16, "0000000000000000"),
    QK_R_BLANKS(102, 4),
    QK_R_TEXT("emissao", 106, 1, C(r).ResponEmissao == TQkResponEmissao::tbCliEmite ? "2" : "1"),
    QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 107, 2, Trim(C(r).Modalidade)),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, Trim(T(r).NumeroDocumento)),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "756"),
    QK_R_AGENCIA("agencia cobradora", 143, 4, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia cobradora", 147, 1, ADireita(C(r).AgenciaDigito, 1)),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, T(r).Aceite == 0 ? "1" : "0"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucao 1", 157, 2, Trim(T(r).Instrucao1)),
    QK_R_NUMBER("instrucao 2", 159, 2, Trim(T(r).Instrucao2)),
    {.name = "juros", .pos = 161, .size = 6, .kind = layout::Kind::Amount, .decimals = 4,
     .amount = [](const Remessa& r) { return T(r).ValorMoraJuros; }},
    {.name = "multa", .pos = 167, .size = 6, .kind = layout::Kind::Amount, .decimals = 4,
     .amount = [](const Remessa& r) { return Money::FromDouble(T(r).PercentualMulta); }},
    QK_R_TEXT("distribuicao", 173, 1, T(r).EmissaoPeloBanco ? "1" : "2"),
    QK_R_DATE6("data do desconto", 174, T(r).DataDesconto),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_CONST("moeda", 193, 1, "9"),
    QK_R_ZEROS(194, 25),
    QK_R_PAGADOR400,
    QK_R_TEXT("endereco do pagador", 275, 37, LogradouroNumero(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 312, 15, T(r).Sacado.Bairro),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("mensagem", 352, 40, Mensagem400(T(r))),
    QK_R_NUMBER("dias de protesto", 392, 2, std::to_string(T(r).DiasDeProtesto())),
    QK_R_BLANKS(394, 1),
    QK_R_SEQ,
});


} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesSicoob[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 1},
    {.campo = CampoBanco::Modalidade, .rotulo = "Modalidade", .minimo = 1, .obrigatorio = false},
};
// The same two values CampoLivre accepts; a carteira added to one place needs adding to the other.
constexpr const char* kCarteirasSicoob[] = {"1", "3"};
} // namespace

// Its factory is built beside its CNAB 240 table (Bancoob240.cpp).
extern template const FabricaDoLayout Fabrica<TQkBancoob>;

// The condition is used for its side effect: ExigirCarteira throws or returns, and the comma then
// yields true, so the detail is not skipped for any title that gets past it.
constexpr layout::Registro400 kSicoobTitulo[] = {
    // a title without a carteira is refused before its detail
    {.registro = {.campos = kSicoobDetail}, .quando = [](const Remessa& r) { return ExigirCarteira(T(r)), true; }},
};
// Defined ahead of the explicit instantiation that follows, which takes this object as its
// template argument.
constexpr layout::Registros400 TQkBancoob::kRegistros400{.header = {.campos = kSicoobHeader}, .titulo = kSicoobTitulo};
// Laid here, beside its table; its factory is built beside its CNAB 240 table.
template const layout::Tabela400 layout::kTabela400<TQkBancoob::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoSicoob{
    .tipo = TQkTipoCobranca::cobBancoob, .numero = 756, .make = &Fabrica<TQkBancoob>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoAgencia = true, 
    .nomeNaTela = "Sicoob",
    .necessidades = kNecessidadesSicoob, .carteiras = kCarteirasSicoob, .especies400 = kBancoobEspecies400,
    .especies240 = kBancoobEspecies240,
    .tamanhoConta = 12, .tamanhoCarteira = 1};

// Sets per-bank values that the inherited code reads later; no file is read or written here.
TQkBancoob::TQkBancoob(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    Digito = 0;
    Nome = "SICOOB";
    // Seven is also the width the check digit gives the nosso número, and BancoobPasso400 keeps
    // this many digits from a returned one. The three have to change together.
    TamanhoMaximoNossoNum = 7;
    // These are the codes TextoCodigoMora can derive from CodigoMoraJuros.
    CodigosMoraAceitos = "012";
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
    // Each layout has its own table because one kind can have two codes: changing the payer's data
    // is "12" in CNAB 400 and "23" in CNAB 240.
    Codigos.remessa = {.c400 = kSicoobRemessa400, .c240 = kSicoobRemessa240, .padrao400 = kRemessaPadrao,
                       .padrao240 = kRemessaPadrao};
    Codigos.retorno = TabelaRetorno();
}

// Branch, beneficiary code and nosso número weighed 3, 1, 9, 7 from the left; a letter in any of them is refused.
std::string TQkBancoob::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // The text is 4 + 10 + 7 = 21 digits, zeros included, so each digit keeps its weight whatever
    // the length typed. For agency 0002, code 0000000034 and nosso número 0000015, the sum is 2×7
    // + 3×3 + 4×1 + 1×7 + 5×3 = 49, which kMod11 then turns into the digit.
    const TQkCedente& c = Cedente();
    const std::string texto = Digitos(c.Agencia(), 4, "agência", t) +
                              Digitos(c.CodigoCedente, 10, "código do beneficiário", t) +
                              Digitos(Trim(t.NossoNumero()), 7, "nosso número", t);
    // Since weights are dealt from the right, a wider nosso número would shift the weights of the
    // agency and the code.
    static constexpr int kPesos[] = {3, 7, 9, 1}; // from the right: the 21st weight of 3197... is 3
    return std::to_string(WeightedModulus(texto, kPesos, kMod11).digit);
}

std::string TQkBancoob::CampoLivre(const TQkTitulo& t) {
    // The comparison is exact, so "01" is refused as well as an empty carteira.
    if (t.Carteira() != "1" && t.Carteira() != "3") throw std::runtime_error("Carteira Inválida.\r\nUtilize \"1\" ou \"3\".");
    return EscreveCampoLivre(bancoob::kCampoLivre, t);
}

// The number is shown as the title holds it, without padding, although the digit is worked out on
// its seven-digit form.
std::string TQkBancoob::TextoNossoNumero(const TQkTitulo& t) { return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t); }

std::string TQkBancoob::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    const std::string& codigo = c.CodigoCedente;
    // Leaves before the size() - 1 below, which would wrap around on an empty code.
    if (codigo.empty()) return c.Agencia() + "/-";
    // The last character of the code is shown as its digit: agency "0001" and code "123456" give
    // "0001/12345-6".
    return c.Agencia() + "/" + codigo.substr(0, codigo.size() - 1) + "-" + codigo.substr(codigo.size() - 1);
}

} // namespace qk::boleto
