/*
 * Writes Banestes's CNAB 400 remittance and computes the bank's check digits, barcode key and
 * printed texts. The field tables drive the writing: each row gives a position, a size and the
 * value taken from the beneficiary, the title or the bank object, with small helpers for the
 * values that depend on a choice. The constructor sets the traits and command tables that the base
 * class works with. The nosso número's two digits come from one method, used both in the
 * remittance and in the printed number, so the two agree.
 */
#include "boleto/banks/Banestes/BancoBanestes.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The CNAB 400 commands; any other kind, "Remessa Registrar" included, writes "01".
constexpr std::array<OcorrenciaRow, 15> kBanestesRemessa400{{
    {K::RemessaAlterarUsoEmpresa, "07", {}},
    {K::RemessaAlterarSeuNumero, "08", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaNaoCobrarJurosMora, "11", {}},
    {K::RemessaConcederDesconto, "12", {}},
    {K::RemessaCancelarDesconto, "13", {}},
    {K::RemessaAlterarValorDataDeDesconto, "14", {}},
    {K::RemessaAlterarValorPercentualMulta, "15", {}},
    {K::RemessaDispensarCobrancaDeMulta, "16", {}},
    {K::RemessaAlterarJurosEMora, "17", {}},
    {K::RemessaCancelarInstrucaoProtesto, "18", {}},
    {K::RemessaAlterarValorDeAbatimento, "19", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "20", {}},
    {K::RemessaAlterarDadosPagador, "23", {}},
    {K::RemessaAlterarDadosSacadorAvalista, "24", {}},
}};

// The CNAB 240 commands differ from the 400 ones even for the same kind: granting a discount is
// "07" here and "12" there, while "10" is a different command in each. The tables cannot stand in
// for one another.
constexpr std::array<OcorrenciaRow, 18> kBanestesRemessa240{{
    {K::RemessaConcederDesconto, "07", {}},
    {K::RemessaCancelarDesconto, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
    {K::RemessaAlterarJurosEMora, "12", {}},
    {K::RemessaNaoCobrarJurosMora, "13", {}},
    {K::RemessaAlterarValorPercentualMulta, "14", {}},
    {K::RemessaDispensarCobrancaDeMulta, "15", {}},
    {K::RemessaAlterarValorDataDeDesconto, "16", {}},
    {K::RemessaAlterarValorDeAbatimento, "18", {}},
    {K::RemessaAlterarNumeroTituloBeneficiario, "21", {}},
    {K::RemessaAlterarDadosPagador, "23", {}},
    {K::RemessaAlterarDadosSacadorAvalista, "24", {}},
    {K::RemessaRecusaAlegacaoDoPagador, "30", {}},
    {K::RemessaAlterarOutrosDados, "31", {}},
    {K::RemessaAlterarDadosRateioDeCredito, "33", {}},
    {K::RemessaPedidoDeCancelamentoDadosDoRateioDeCredito, "34", {}},
    {K::RemessaPedidoDesagendamentoDebitoAutomatico, "35", {}},
}};


// The document decides whether there is a guarantor: one with a name but no CNPJ or CPF is written
// as "0". With a document, a person gives "1", a company "2" and any other kind "9".
std::string Avalista(const TQkTitulo& t) {
    const TQkSacadoAvalista& a = t.Sacado.SacadoAvalista;
    if (a.CNPJCPF.empty()) return "0";
    return a.Pessoa == TQkPessoa::pFisica ? "1" : a.Pessoa == TQkPessoa::pJuridica ? "2" : "9";
}

// The record has one position for the carteira, so it is read as a number and its first digit
// kept: "01" gives "1", "12" also gives "1", and blanks or text give "0".
std::string BanestesCarteira(const TQkTitulo& t) {
    return std::to_string(layout::detail::NumberOr(Trim(t.Carteira()), 0)).substr(0, 1);
}

// Positions 143-149: the bank's codes of who issues the boleto; the bank has none for a pre-issued one.
std::string BanestesEmissao(const Remessa& r) {
    // The two literals on each line join into one text of seven characters, five and two, which
    // exactly fills the field. A kind of issue outside the four listed stops the remittance with
    // the title's name.
    switch (C(r).ResponEmissao) {
    case TQkResponEmissao::tbCliEmite:
    case TQkResponEmissao::tbBancoNaoReemite: return "00501" "01";
    case TQkResponEmissao::tbBancoEmite:
    case TQkResponEmissao::tbBancoReemite: return "00000" "21";
    default:
        throw std::runtime_error(NomeDoTitulo(T(r)) +
                                 ": o Banestes não aceita a emissão pré-emitida pelo banco");
    }
}

// Positions 157-160: "P6" and the protest days, else the two instructions.
std::string BanestesInstrucoes(const Remessa& r) {
    const TQkTitulo& t = T(r);
    // Protest takes the whole field, so Instrucao1 and Instrucao2 are not written with it. Five
    // days after the due date give "P605"; a hundred would need three digits and is refused, not
    // cut.
    if (t.ProtestoAposVencimento()) {
        const std::string dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataProtesto())), 2, '0');
        if (dias.size() > 2) throw layout::FieldTooLong("detalhe", "dias de protesto", 2, dias);
        return "P6" + dias;
    }
    // Each code is filled to two digits and a blank one becomes "00", so "1" and blank give
    // "0100". A longer code would shift its neighbour, hence the check on the joined length.
    const std::string codigos = PadLeft(Trim(t.Instrucao1), 2, '0') + PadLeft(Trim(t.Instrucao2), 2, '0');
    if (codigos.size() > 4) throw layout::FieldTooLong("detalhe", "instrucoes", 4, codigos);
    return codigos;
}

// The rows adjoin from 1 to 400, each starting where the one before ends; resizing a field means
// moving those after it.
constexpr auto kBanestesHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_CONTA_E_DIGITO("conta", 27, 11, "na remessa CNAB 400"),
    QK_R_BLANKS(38, 9),
    QK_R_TEXT("nome do cedente", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "021"),
    QK_R_CONST("nome do banco", 80, 8, "BANESTES"),
    QK_R_BLANKS(88, 7),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// One line per title. The nosso número's ten positions are eight of number and two check digits.
// The interest flag follows CodigoMoraJuros, not the amount, while the fine's flag follows its
// percentage. A discount date before 2000 counts as none, and only the first message is written.
constexpr auto kBanestesDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo do cedente", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    // a CPF is zero-filled on the left, as every number: its right-filled form is another number
    QK_R_FIELD(Number, "CNPJ/CPF do cedente", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_CONTA_E_DIGITO("conta", 18, 11, "na remessa CNAB 400"),
    QK_R_BLANKS(29, 9),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_FIELD(NumberRight, "nosso numero", 63, 10,
               Primeiros(T(r).NossoNumero(), 8) + r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_TEXT("multa", 73, 1, T(r).PercentualMulta > 0 ? "1" : "0"),
    QK_R_AMOUNT("percentual da multa", 74, 9, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_BLANKS(83, 6),
    QK_R_CONST("zeros", 89, 4, "0000"),
    QK_R_TEXT("tipo do avalista", 93, 1, Avalista(T(r))),
    QK_R_FIELD(Number, "CNPJ/CPF do avalista", 94, 14, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_TEXT("carteira", 108, 1, BanestesCarteira(T(r))),
    QK_R_FIELD(Number, "comando", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_CONST("zeros", 127, 3, "000"),
    QK_R_AMOUNT("valor do titulo", 130, 10, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "021"),
    QK_R_TEXT("emissao", 143, 7, BanestesEmissao(r)),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    RemessaField{.name = "instrucoes", .pos = 157, .size = 4, .kind = layout::Kind::Text, .text = BanestesInstrucoes},
    QK_R_TEXT("tipo de juros", 161, 1, T(r).CodigoMoraJuros == 0 ? "0" : "1"),
    QK_R_AMOUNT("juros de mora", 162, 12, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174,
               T(r).DataDesconto < DateTime::FromDate(2000, 1, 1) ? DateTime() : T(r).DataDesconto),
    QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_SACADO400,
    QK_R_ENDERECO400(T(r).Sacado.Logradouro + T(r).Sacado.Numero),
    QK_R_TEXT("mensagem", 352, 40, T(r).Mensagem.empty() ? std::string() : T(r).Mensagem.front()),
    QK_R_CONST("zeros", 392, 3, "000"),
    QK_R_SEQ,
});


// The nosso número's digit: weights 2 to 13 from the right, 11 - r, 0 for the remainders 0 and 1.
int DigitoMod11(const std::string& digitos) { return WeightedModulus(digitos, 2, 13, kMod11).digit; }

} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesBanestes[] = {
    {.campo = CampoBanco::Modalidade, .rotulo = "Modalidade", .minimo = 1, .obrigatorio = false},
};
} // namespace

// Segment P codes an espécie by its place in the FEBRABAN list, which it ends before CPR; the CNAB 400
// detail carries none.
constexpr std::span<const EspecieRow> kEspeciesBanestes240 = std::span(kEspeciesCnab240).first<24>();

// Its factory is built beside its CNAB 240 table (BancoBanestes240.cpp).
extern template const FabricaDoLayout Fabrica<TQkBancoBanestes>;

// Each title gives a single record, so this list has one entry.
constexpr layout::Registro400 kBanestesTitulo[] = {{.registro = {.campos = kBanestesDetalhe}}};
constexpr layout::Registros400 TQkBancoBanestes::kRegistros400{.header = {.campos = kBanestesHeader}, .titulo = kBanestesTitulo};
// Laid here, beside its table; its factory is built beside its CNAB 240 table.
template const layout::Tabela400 layout::kTabela400<TQkBancoBanestes::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBanestes{
    .tipo = TQkTipoCobranca::cobBanestes, .numero = 21, .make = &Fabrica<TQkBancoBanestes>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoConta = true, .semDigitoAgencia = true,
  .nomeNaTela = "Banestes", .necessidades = kNecessidadesBanestes,
    .especies240 = kEspeciesBanestes240, .tamanhoAgencia = 3, .tamanhoConta = 11, .tamanhoCarteira = 2};

// These settings are read by the shared code, so they take effect in the files and texts it
// writes, not here.
TQkBancoBanestes::TQkBancoBanestes(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    Digito = 3;
    Nome = "Banestes";
    // Eight matches the detail, which writes the first eight characters and two digits. With a
    // longer limit the number would be cut there while its digits were still computed over all of
    // it.
    TamanhoMaximoNossoNum = 8;
    DigitoAgenciaContaEmBranco = true;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 40;
    // The lists go by place, the CNAB 400 commands first and the 240 ones second; swapped, each
    // file would carry the other's codes.
    Codigos.remessa = {kBanestesRemessa400, kBanestesRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    Codigos.retorno = {{}, {}, Retornos()};
}

// Two chained digits: the second is computed over the number with the first appended, so their
// order is fixed. For "00000001" the sum is 2 and the first digit 11 - 2 = 9; then "000000019"
// sums 18 + 3 = 21, remainder 10, and the second is 1, giving "91".
std::string TQkBancoBanestes::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    const std::string nn = t.NossoNumero();
    const std::string d1 = std::to_string(DigitoMod11(nn));
    return d1 + std::to_string(DigitoMod11(nn + d1));
}

std::string TQkBancoBanestes::CampoLivre(const TQkTitulo& t) {
    // an account of digits whole in the key's places, else as held, to be refused below
    const size_t largura = static_cast<size_t>(layout::LarguraDe(banestes::kChave, layout::DoCedente::Conta));
    // An account with anything but digits, such as "1234-5", is not cleaned up: it stays as held,
    // fails the check below and appears in the message.
    const std::string held = Trim(Cedente().Conta());
    const std::string conta = IsDigits(held) ? ContaInteira(largura, false, "no código de barras") : held;
    // the key's weights line up only with its rows' digits
    if (conta.size() != largura || !IsDigits(conta))
        throw std::runtime_error(NomeDoTitulo(t) + ": a conta do cedente deve ter " + std::to_string(largura) +
                                 " dígitos: " + conta);
    // The two closing digits are computed over the whole key, so it must be complete before they
    // are appended.
    const std::string base = EscreveCampoLivre(banestes::kChave, t);
    return base + DigitosMod10Mod11(base, "nosso número");
}

// Number and both digits, as in "00000001-91".
std::string TQkBancoBanestes::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// Branch and account are printed as held; the width and digit checks of CampoLivre do not apply
// here.
std::string TQkBancoBanestes::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + "/" + Cedente().Conta();
}

} // namespace qk::boleto
