/*
 * Writes BS2's CNAB 400 remittance, reads its CNAB 400 return, and builds the printed nosso número
 * and the barcode's free field. Constant tables give each record's places, and the expressions in
 * them call back into the bank object for values such as the nosso número. TextoNossoNumero is the
 * shared piece: the remittance detail and the free field both take its eleven characters, so a
 * change to it alters both. On the way back, LerRetorno400 hands the return tables to the base
 * reader, and a step per detail turns the occurrence code into a kind. The constructor fills the
 * code and reason tables those lookups use.
 */
#include "boleto/banks/BS2/BancoBS2.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/CodigosInterBS2.h"
#include "boleto/banks/Itau/BancoItauCodigos.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/RetornoNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;
using namespace layout::nomes_retorno;


// The header is record 1, so its sequence number is a constant instead of QK_R_SEQ. The date takes
// eight places, 95 to 102, and the file number has five, 390 to 394, which limits it to 99999.
constexpr auto kBS2Header = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_TEXT("CNPJ/CPF do beneficiario", 27, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_BLANKS(41, 6),
    QK_R_TEXT("nome da empresa", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "218"),
    QK_R_CONST("nome do banco", 80, 15, "BS2"),
    QK_R_DATE8("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_ZEROS(103, 9),
    QK_R_BLANKS(112, 8),
    QK_R_ZEROS(120, 3),
    QK_R_BLANKS(123, 164),
    QK_R_CONST("modalidade", 287, 3, "001"),
    QK_R_BLANKS(290, 100),
    QK_R_NUMBER("numero do arquivo", 390, 5, std::to_string(r.boleto.NumeroArquivo)),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

constexpr auto kBS2Detalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_ZEROS(2, 10),
    QK_R_BLANKS(12, 5),
    QK_R_TEXT("tipo de inscricao", 17, 1, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "1" : "2"),
    // the beneficiary's document, as the kind before it says
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 18, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_BLANKS(32, 3),
    QK_R_ZEROS(35, 25),
    QK_R_TEXT("nosso numero", 60, 11, r.banco.TextoNossoNumero(T(r))),
    QK_R_ZEROS(71, 10),
    QK_R_BLANKS(81, 27),
    QK_R_CONST("carteira", 108, 2, "21"),
    QK_R_TEXT("ocorrencia", 110, 2, T(r).OcorrenciaOriginal.Tipo == K::RemessaBaixar ? "09" : "01"),
    QK_R_TEXT("numero do documento", 112, 10, ZerosAEsquerda(T(r).NumeroDocumento, 10)),
    QK_R_DATE8("vencimento", 122, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 130, 13, T(r).ValorDocumento()),
    QK_R_BLANKS(143, 5),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE8("data do documento", 151, T(r).DataDocumento),
    QK_R_BLANKS(159, 2),
    QK_R_CONST("zero", 161, 1, "0"),
    QK_R_AMOUNT("juros", 162, 12, T(r).ValorMoraJuros),
    QK_R_DATE8("data do desconto", 174, T(r).ValorDesconto > Money() ? T(r).DataDesconto : DateTime()),
    QK_R_AMOUNT("desconto", 182, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("multa", 195, 11, Money::FromDouble(T(r).PercentualMulta > 0 ? T(r).PercentualMulta : 0)),
    QK_R_DATE8("data limite", 206, T(r).Vencimento().IsEmpty() ? DateTime() : T(r).Vencimento().AddDays(20)),
    QK_R_ZEROS(214, 5),
    QK_R_TEXT("tipo de pagador", 219, 2, r.banco.CodigoTipoSacado(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do pagador", 275, 40, T(r).Sacado.Logradouro),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("avalista", 352, 40, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_ZEROS(392, 3),
    QK_R_SEQ,
});

// The trailer's own sequence number less the header and the trailer itself gives the detail count.
// With three titles the header is 1, the details 2 to 4 and the trailer 5, so 5 - 2 = 3.
constexpr auto kBS2Trailer = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "9"),
    QK_R_NUMBER("detalhes", 2, 5, std::to_string(r.sequencia - 2)),
    QK_R_BLANKS(7, 388),
    QK_R_SEQ,
});


// Just the codes listed for BS2 itself; the constructor sets them beside the table from
// RetornoInterBS2(), so a code absent here may still be known there.
constexpr auto kBS2Retorno = std::to_array<OcorrenciaRow>({
    {K::RetornoBaixaManualConfirmada, "09", {}},
    {K::RetornoBaixaAutomatica, "10", {}},
    {K::RetornoInstrucaoRejeitada, "99", {}},
});

// These are the places kBS2Header writes the same data in: document at 27, bank at 77, date at 95.
// The document is kept for BS2Cedente to check.
constexpr auto kBS2HeaderRetorno = std::to_array<layout::Field<RetornoHeader>>({
    QK_RETORNO_HEADER_TEXT("CNPJ/CPF da empresa", 27, 14, inscricao),
    QK_RETORNO_HEADER("numero do banco", 77, 3, layout::Kind::Text, banco),
    layout::Field<RetornoHeader>{.name = "data do arquivo", .pos = 95, .size = 8, .kind = layout::Kind::Date8,
                                 .readDate = [](RetornoHeader& h, DateTime v) { h.dataArquivo = v; }},
});

// One field fills both SeuNumero and NumeroDocumento. The nosso número stops at place 69, leaving
// out the check digit at 70: TextoNossoNumero computes that digit again, and keeping it here would
// make it part of the number.
constexpr auto kBS2DetalheRetorno = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("seu numero", 120, 10, d.titulo->SeuNumero = v; d.titulo->NumeroDocumento = v),
    // the printed number holds the ten digits sent, then its check digit
    QK_RETORNO_TEXT("nosso numero", 60, 10, d.titulo->SetNossoNumero(Trim(v))),
    QK_RETORNO_DATE("data do credito", 81, layout::Kind::Date8, DataCredito = v),
    QK_RETORNO_TEXT("carteira", 108, 2, d.titulo->SetCarteira(Trim(v))),
    QK_RETORNO_TEXT("ocorrencia", 110, 2, d.ocorrencia = v),
    QK_RETORNO_DATE("data da ocorrencia", 112, layout::Kind::Date8, DataOcorrencia = v),
    QK_RETORNO_DATE("vencimento", 146, layout::Kind::Date8, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 154, 13, SetValorDocumento(v)),
    QK_RETORNO_AMOUNT("valor recebido", 253, 13, ValorRecebido = v),
});

// The species is set to DM without reading the line, as the detail table has no field for it. An
// occurrence that is not a number becomes 0 and goes through the same lookup as the others.
void BS2PassoDetalhe(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view) {
    TQkTitulo& t = *d.titulo;
    t.EspecieDoc = "DM";
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
}

// The file's company is the beneficiary unless told to take any.
void BS2Cedente(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente&) {
    // The document is the only beneficiary data the header table reads, so it is the only one
    // passed on; the rest go empty. OnlyDigits drops punctuation, so that formatting does not
    // affect the comparison.
    banco.ConferirDadosRetorno({{}, {}, false, OnlyDigits(h.inscricao)});
}

// the bank says an amount it cannot read is 0
const layout::RetornoDeUmDetalhe400 kBS2Leitura{kBS2HeaderRetorno, kBS2DetalheRetorno, &BS2PassoDetalhe,
                                               &BS2Cedente};

// The free field carries the beneficiary code in ten digits.
constexpr NecessidadeBanco kNecessidadesBS2[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Cedente", .minimo = 1, .obrigatorio = false},
};

} // namespace

// The detail writes 09 for every title, which its return reads as DM.
constexpr EspecieRow kBS2Especies[] = {{"DM", "09"}};

// One record per title; a second row here would also be counted by the trailer's sequence - 2.
constexpr layout::Registro400 kBS2Titulo[] = {{.registro = {.campos = kBS2Detalhe}}};
constexpr layout::Registros400 TQkBancoBS2::kRegistros400{.header = {.campos = kBS2Header}, .titulo = kBS2Titulo, .trailer = {.campos = kBS2Trailer}};

// "001", the beneficiary code, the printed nosso número and "8".
constexpr auto kBs2CampoLivre = std::to_array<layout::RemessaField>({
    QK_R_CONST("produto", 1, 3, "001"),
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do cedente", 4, 10, r.banco.CodigoCedenteInteiro(largura, "no código de barras")),
    QK_L_EXATO("nosso numero", 14, 11, r.banco.TextoNossoNumero(layout::T(r))),
    QK_R_CONST("constante", 25, 1, "8"),
});
// Stops the build if the fields leave a gap, overlap or miss the free field's 25 places: 3 + 10 +
// 11 + 1 = 25.
static_assert(layout::Tiles(kBs2CampoLivre, 25));
constexpr layout::CampoLivre TQkBancoBS2::kCampoLivre{kBs2CampoLivre};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBS2{
    .tipo = TQkTipoCobranca::cobBS2, .numero = 218, .make = &Fabrica<TQkBancoBS2>, .remessa400 = true,
    .retorno400 = true, .nomeNaTela = "Banco BS2", .necessidades = kNecessidadesBS2,
    .especies400 = kBS2Especies, .tamanhoConta = 8, .tamanhoCarteira = 3};

TQkBancoBS2::TQkBancoBS2(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    TextoLocalPagamento = "Pagavel em qualquer banco até o vencimento.";
    // The modulus 11 digit of bank number 218: 8 x 2 + 1 x 3 + 2 x 4 = 27, remainder 5, and 11 - 5
    // = 6.
    Digito = 6;
    Nome = "Banco Bs2";
    RecusaCnab240 = kCnab240NaoPermitido;
    // Has to agree with the eleven digits that CalcularDigitoNossoNumero and TextoNossoNumero pad
    // to.
    TamanhoMaximoNossoNum = 11;
    CodigosMoraAceitos = "012";
    Codigos.remessa = {{}, {}, RemessaInterBS2()};
    Codigos.retorno = {kBS2Retorno, {}, RetornoInterBS2()};
    Codigos.motivos = MotivosInterBS2();
}

// Modulus 11 of weights 2 to 9 over the eleven digits; remainders 0 and 1 give 1.
std::string TQkBancoBS2::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // Padding first fixes the digit's input at eleven places, however short the number is.
    const int r = WeightedModulus(ZerosAEsquerda(t.NossoNumero(), 11), 2, 9, kMod11Remainder).remainder;
    // The result stays between 1 and 9: remainder 2 gives 9, remainder 10 gives 1, and 0 or 1,
    // which would give 11 or 10, are replaced by 1 to keep a single character.
    return r < 2 ? "1" : std::to_string(11 - r);
}

// The last ten digits and the digit computed over all eleven.
std::string TQkBancoBS2::TextoNossoNumero(const TQkTitulo& t) {
    // For 12345 the padded text is 00000012345; dropping its first place leaves 0000012345, and
    // the digit brings it back to eleven characters, the exact width the free field asks for.
    return ZerosAEsquerda(t.NossoNumero(), 11).substr(1) + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoBS2::CampoLivre(const TQkTitulo& t) {
    return EscreveCampoLivre(kBs2CampoLivre, t);
}

std::string TQkBancoBS2::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + "/" + Cedente().CodigoCedente;
}

// Besides returning the full path, this stores the bare name in the TQkBoleto. Names from one day
// differ only by NumeroArquivo, so repeating a number that day gives the same path; file 7 ends in
// "_7.rem".
std::string TQkBancoBS2::NomeArquivoRemessa() {
    TQkBoleto& b = Boleto();
    b.NomeArqRemessa = "BS2_REM_" + FormatDateTime("ddmmyyyy", b.Agora()) + "_" + std::to_string(b.NumeroArquivo) + ".rem";
    return (b.DirArqRemessa / b.NomeArqRemessa).string();
}

// The kind first selects a list through Itaú's grouping, then the number is looked up within that
// list in the reasons the constructor loaded. The same number can therefore read differently under
// another kind.
std::string TQkBancoBS2::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return MotivoOuOutros(Codigos.motivos, ListaDeMotivosItau(tipo), motivo);
}
// Reasons given as text use the same grouping, then go to the base class with the list in place of
// the kind.
std::string TQkBancoBS2::DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const {
    return TQkBancoClass::DescricaoMotivoTexto(ListaDeMotivosItau(tipo), motivo);
}

void TQkBancoBS2::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBS2Leitura.layout); }

} // namespace qk::boleto
