/*
 * Writes Banese's boletos and remittance files: the barcode's free field, the nosso número with
 * its check digit, and the CNAB 400 and CNAB 240 records. Constant tables give each field's
 * position, width and source expression, and small helpers work out the values that depend on
 * dates, penalties or protest. The class hands those tables to the shared engine through
 * kCampoLivre, kRegistros400 and kRegistros240, and overrides the text methods where the bank
 * differs. The nosso número comes first in the chain: its digit is weighed, then the number enters
 * the key, and then the key gets its own two digits.
 */
#include "boleto/banks/Banese/BancoBanese.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab240.h"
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

// The cast checks nothing at run time, so r.banco must really be a TQkBancoBanese. That holds for
// its one use, the CNAB 400 detail, which is registered for this class.
TQkBancoBanese& Banese(const Remessa& r) { return static_cast<TQkBancoBanese&>(r.banco); }

// The key of the barcode, before its two check digits: the agency, the account in eight digits and its
// digit, the nosso número and the bank's number.
constexpr auto kBaneseChave = std::to_array<RemessaField>({
    // as typed: the key's row refuses any other than two digits
    QK_L_DO_CEDENTE(Agencia, "agencia", 1, 2, Trim(C(r).Agencia())),
    QK_L_DO_CEDENTE(Conta, "conta", 3, 8, r.banco.ContaInteira(largura, false, "na chave do código de barras")),
    QK_L_DO_CEDENTE(DigitoConta, "digito da conta", 11, 1, Trim(C(r).ContaDigito)),
    QK_L_EXATO("nosso numero", 12, 9, r.banco.TextoNossoNumero(T(r))),
    QK_R_CONST("banco", 21, 3, "047"),
});
// 2 + 8 + 1 + 9 + 3 places make 23; the two check digits added by MontarChaveBanese bring the free
// field to the 25 that the barcode has for it.
static_assert(layout::Tiles(kBaneseChave, 23));
// What the nosso número's digit weighs: the agency in the bank's three places and the number's last eight.
constexpr auto kBaneseDigito = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(Agencia, "agencia", 1, 3, r.banco.AgenciaInteira(largura, "no nosso número")),
    QK_L_EXATO("nosso numero", 4, 8, Ultimos(T(r).NossoNumero(), largura)),
});
// Three places of agency and eight of number. The number is read from the title itself and not
// from TextoNossoNumero, which needs this very digit to finish its text.
static_assert(layout::Tiles(kBaneseDigito, 11));

// The account as the bank prints and keys it: the number in the key's places and its digit.
std::string BaneseConta(const TQkBancoClass& banco, std::string_view onde) {
    // The width is read from the key's table, so the printed account follows if the key's account
    // field changes size.
    return banco.ContaInteira(layout::LarguraDe(kBaneseChave, layout::DoCedente::Conta), false, onde) +
           Trim(banco.Cedente().ContaDigito);
}


// The CNAB 400 code for the guarantor: no document gives 0 whatever the person type, then 1 for an
// individual, 2 for a company and 9 for any other type.
std::string BaneseAvalista(const TQkSacadoAvalista& a) {
    if (a.CNPJCPF.empty()) return "0";
    return a.Pessoa == TQkPessoa::pFisica ? "1" : a.Pessoa == TQkPessoa::pJuridica ? "2" : "9";
}
// Both modes count as issued by the beneficiary and choose "0050101" at position 143 of the CNAB
// 400 detail; the others send "0000021".
bool BaneseClienteEmite(TQkResponEmissao e) {
    return e == TQkResponEmissao::tbCliEmite || e == TQkResponEmissao::tbBancoNaoReemite;
}
// The carteira's first digit; a carteira that is no number is 0.
std::string BaneseCarteira1(const TQkTitulo& t) {
    // The detail has a single place for the carteira, so a carteira of 17 goes out as 1.
    const std::string n = DigitosSemZeros(t.Carteira());
    return n.empty() ? "0" : n.substr(0, 1);
}

// The fields must run on without a gap up to the sequence number in 395 to 400: the blanks from
// 101 take 294 places and end at 394.
constexpr auto kBaneseHeader400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_CONTA("conta", 27, 11, "na remessa CNAB 400"),
    QK_R_BLANKS(38, 9),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_NUMBER("banco", 77, 3, std::to_string(r.banco.Numero)),
    QK_R_TEXT("nome do banco", 80, 8, r.banco.Nome),
    QK_R_BLANKS(88, 7),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// One line per title. The nosso número fills its ten places with eight digits, the check digit and
// a closing zero. The title's value has ten places at 130, and the three constant zeros before it
// complete thirteen. The penalty flag at 73 and its percentage at 74 test the same condition, so
// they must change together.
constexpr auto kBaneseDetalhe400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_CONTA("conta", 18, 11, "na remessa CNAB 400"),
    QK_R_BLANKS(29, 9),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 63, 10, Banese(r).TextoNossoNumero(T(r)) + "0"),
    QK_R_TEXT("multa", 73, 1, T(r).PercentualMulta > 0 ? "1" : "0"),
    QK_R_NUMBER("percentual de multa", 74, 9, T(r).PercentualMulta > 0 ? CentesimosMulta(T(r)) : ""),
    QK_R_BLANKS(83, 6),
    QK_R_CONST("zeros", 89, 4, "0000"),
    QK_R_TEXT("tipo de avalista", 93, 1, BaneseAvalista(T(r).Sacado.SacadoAvalista)),
    QK_R_NUMBER("CNPJ/CPF do avalista", 94, 14, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_TEXT("carteira", 108, 1, BaneseCarteira1(T(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_CONST("zeros", 127, 3, "000"),
    QK_R_AMOUNT("valor do titulo", 130, 10, T(r).ValorDocumento()),
    QK_R_NUMBER("banco", 140, 3, std::to_string(r.banco.Numero)),
    QK_R_TEXT("emissao", 143, 7, BaneseClienteEmite(C(r).ResponEmissao) ? "0050101" : "0000021"),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_TEXT("instrucoes", 157, 4, r.banco.CodigosInstrucao(T(r))),
    QK_R_TEXT("juros", 161, 1, T(r).ValorMoraJuros > Money() ? "0" : "9"),
    QK_R_AMOUNT("valor dos juros", 162, 12, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, DataDesde2000(T(r).DataDesconto)),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_PAGADOR400,
    QK_R_ENDERECO400(T(r).Sacado.Logradouro + T(r).Sacado.Numero),
    QK_R_TEXT("mensagem", 352, 40, LinhaDe(T(r).Mensagem, 0)),
    QK_R_CONST("zeros", 392, 3, "000"),
    QK_R_SEQ,
});


// The occurrence codes particular to this bank; the constructor lists them ahead of
// kRemessaPadrao.
constexpr auto kBaneseRemessa = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtesto, "18", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "20", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
});

// ---- CNAB 240 ----


// The nosso número from its third digit on; a digit other than zero in the two
// dropped would send the bank another title's number: refused.
std::string BaneseNossoNumero240(const TQkTitulo& t) {
    const std::string d = OnlyDigits(t.NossoNumero());
    if (d.size() <= 2) return {};
    // The position found is the first nonzero digit: "101234567" gives 0 and is refused, while
    // "001234567" gives 2 and passes. A number all of zeros gives npos, which is not below 2, and
    // passes as well.
    if (d.find_first_not_of('0') < 2)
        throw std::runtime_error(NomeDoTitulo(t) +
                                 ": o nosso número não cabe no CNAB 240 do Banese: " + t.NossoNumero());
    // "001234567" leaves "1234567"; NossoNumeroRemessa then fits it to twenty places.
    return d.substr(2, 17);
}

bool BaneseTemJuros(const TQkTitulo& t) { return t.ValorMoraJuros > Money(); }
// Strictly after the due date: a write-off date equal to it, or none at all, counts as not set.
bool BaneseBaixaDepois(const TQkTitulo& t) { return !t.DataBaixa.IsEmpty() && t.DataBaixa > t.Vencimento(); }

// Code 1 sends the title to protest after a number of days, 3 sends no protest. CodigoProtesto240
// returns this same value to the engine.
std::string BaneseProtesto240(const TQkTitulo& t) {
    return t.ProtestoComDias() ? "1" : "3";
}
std::string BaneseDiasProtesto240(const TQkTitulo& t) {
    // Asks for the code instead of testing the title again, so that code and days cannot disagree.
    return BaneseProtesto240(t) == "1" ? std::to_string(t.DiasDeProtesto()) : "0";
}
std::string BaneseBaixa240(const TQkTitulo& t) {
    const DateTime p = t.DataProtesto();
    // The conditions joined by || are taken together before the choice. Code 2 is left for a title
    // whose protest date falls after the due date and which has no write-off date after it; the
    // rest get 1.
    return p.IsEmpty() || !(p > t.Vencimento()) || BaneseBaixaDepois(t) ? "1" : "2";
}
std::string BaneseDiasBaixa240(const TQkTitulo& t) {
    // Due on the 10th with write-off on the 25th gives 15; without a later write-off date the
    // field carries 60.
    return BaneseBaixaDepois(t) ? std::to_string(DaysBetween(t.Vencimento(), t.DataBaixa)) : "60";
}


bool BaneseTemMulta(const TQkTitulo& t) { return t.PercentualMulta > 0; }
DateTime BaneseDataMulta240(const TQkTitulo& t) {
    if (!BaneseTemMulta(t)) return {};
    // An informed date wins; otherwise the penalty starts the day after the due date, so a title
    // due on the 10th is charged from the 11th. Without a penalty the date stays empty.
    return !t.DataMulta.IsEmpty() ? t.DataMulta : t.Vencimento().AddDays(1);
}

// PadLeft sets the test or production marker against the right end of its twenty places:
// "REMESSA-PRODUCAO" has sixteen characters and gets four spaces in front.
constexpr auto kBaneseHeaderArquivo240Rows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 33, 20, C(r).Convenio),
    QK_R_DIGITO_AGENCIA(Number, "digito da agencia", 58, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 59, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 71, 1, C(r).ContaDigito),
    QK_R_BLANKS(72, 1),
    QK_R_CONST("nome do banco", 103, 30, "BANESE"),
    QK_R_BLANKS(172, 20),
    QK_R_TEXT("uso da empresa", 192, 20, PadLeft(r.boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20, ' ')),
    QK_R_BLANKS(212, 29),
});

// Convênio, agency digit, account, account digit and the blank after them each sit one place
// further right than in the file header, so positions cannot be copied from one table to the
// other.
constexpr auto kBaneseHeaderLote240Rows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 34, 20, C(r).Convenio),
    QK_R_AGENCIA("agencia", 54, 5, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Number, "digito da agencia", 59, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 60, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 72, 1, C(r).ContaDigito),
    QK_R_BLANKS(73, 1),
});

// Places 58 to 62 go out as one constant, whatever the title's carteira. The title's own number
// falls back to the document number when empty and is filled with zeros on the left: "1234"
// follows twenty-one zeros. Protest and write-off fields take their codes and days from the paired
// helpers above.
constexpr auto kBaneseSegmentoPRows = std::to_array<RemessaField>({
    QK_R_DIGITO_AGENCIA(Number, "digito da agencia", 23, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 24, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 36, 1, C(r).ContaDigito),
    Propria(QK_R_CONST("carteira, cadastramento, documento e emissao", 58, 5, "11122")),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    QK_R_TEXT("seu numero", 196, 25,
              PadLeft(T(r).SeuNumero.empty() ? T(r).NumeroDocumento : T(r).SeuNumero, 25, '0')),
    // 100 days or more do not fit: refused
    QK_R_NUMBER("dias de protesto", 222, 2, BaneseDiasProtesto240(T(r))),
    QK_R_TEXT("codigo de baixa", 224, 1, BaneseBaixa240(T(r))),
    QK_R_NUMBER("dias de baixa", 225, 3, BaneseDiasBaixa240(T(r))),
    QK_R_CONST("uso livre", 240, 1, "1"),
});

// Any payer that is not a company is sent as an individual, code 1. The CEP is written as one run
// of eight digits.
constexpr auto kBaneseSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("endereco do sacado", 74, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_NUMBER("CEP do sacado", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_ZEROS(210, 23),
});

// The constructor has segment R written for all titles, so this table must also serve a title
// without penalty: it then gets an empty amount, just as BaneseDataMulta240 gives it an empty
// date.
constexpr auto kBaneseSegmentoRRows = std::to_array<RemessaField>({
    Propria(QK_R_ZEROS(18, 48)),
    QK_R_NUMBER("multa", 75, 15, BaneseTemMulta(T(r)) ? CentesimosMulta(T(r)) : ""),
    QK_R_ZEROS(200, 29),
    QK_R_BLANKS(229, 2),
});

// CNAB 240 counts the lot's own header and trailer among its records, hence the two added: a count
// of 4 is sent as 6. The row reads r.lote, which must be set by then.
constexpr auto kBaneseTrailerLote240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
});



// Both CNAB 240 headers above carry the convênio, so the factory's row declares it as something
// the beneficiary must have.
constexpr NecessidadeBanco kNecessidadesBanese[] = {kConvenioCabecalhos240};
} // namespace

constexpr layout::CampoLivre TQkBancoBanese::kCampoLivre{.campos = kBaneseChave, .nossoNumero = kBaneseDigito};

// Segment P's interest amount.
std::string TQkBancoBanese::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const { return JurosNoSegmento(tamanho, BaneseTemJuros(t) ? t.ValorMoraJuros : Money()); }

// Segment P's nosso número, its twenty digits; the other layouts' as every bank's.
NossoNumeroDigito TQkBancoBanese::NossoNumeroRemessa(const TQkTitulo& t) {
    // Only the CNAB 240 path goes through BaneseNossoNumero240, so its refusal of nonzero leading
    // digits does not touch a CNAB 400 file.
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoClass::NossoNumeroRemessa(t);
    // All the digits travel in the first member; the second stays empty so that nothing is
    // appended to the twenty places.
    return {layout::detail::Fit("segmento P", "nosso numero", layout::Kind::Number, 20, BaneseNossoNumero240(t)), ""};
}

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoBanese::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kBaneseHeaderArquivo240Rows},
    .headerLote = {layout::cnab240::kLotHeader, kBaneseHeaderLote240Rows},
    .p = {layout::cnab240::kSegmentP, kBaneseSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kBaneseSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kBaneseSegmentoRRows},
    .trailerLote = {layout::cnab240::kLotTrailer, kBaneseTrailerLote240Rows},
};

// A title takes a single record in CNAB 400, the detail line.
constexpr layout::Registro400 kBaneseTitulo[] = {{.registro = {.campos = kBaneseDetalhe400}}};
constexpr layout::Registros400 TQkBancoBanese::kRegistros400{.header = {.campos = kBaneseHeader400}, .titulo = kBaneseTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBanese{
    .tipo = TQkTipoCobranca::cobBanese, .numero = 47, .make = &Fabrica<TQkBancoBanese>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoAgencia = true,
    
    .nomeNaTela = "Banese", .necessidades = kNecessidadesBanese,
    .especies240 = kEspeciesCnab240, .tamanhoAgencia = 2, .tamanhoConta = 9, .tamanhoCarteira = 2};

TQkBancoBanese::TQkBancoBanese(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    // Segment R goes out even when the title has no penalty to report.
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    LayoutVersaoArquivo = 101;
    LayoutVersaoLote = 60;
    Digito = 7;
    Nome = "Banese";
    // Nine places may be typed, but TextoNossoNumero accepts eight significant digits: "012345678"
    // passes and "112345678" is refused.
    TamanhoMaximoNossoNum = 9;
    DigitoAgenciaContaEmBranco = true;
    Codigos.remessa = {kBaneseRemessa, {}, {}, kRemessaPadrao, {}};
    Codigos.retorno = TabelaRetorno();
}

std::string TQkBancoBanese::BaseDigitoNossoNumero(const TQkTitulo& t) {
    // Yields the eleven digits of kBaneseDigito, agency and then number, over which the check
    // digit is calculated.
    return EscreveCampoLivre(kCampoLivre.nossoNumero, t);
}

// The last eight digits and the check digit; a number of nine significant digits would lose one: refused.
std::string TQkBancoBanese::TextoNossoNumero(const TQkTitulo& t) {
    const std::string nn = DigitosSemZeros(t.NossoNumero());
    if (nn.size() > 8)
        throw std::runtime_error(NomeDoTitulo(t) + ": o nosso número do Banese tem no máximo 8 dígitos: " + nn);
    // 12345 becomes "00012345" and its digit, nine characters in all, which is the exact width the
    // key's nosso número row asks for.
    return PadLeft(nn, 8, '0') + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoBanese::MontarChaveBanese(const TQkTitulo& t) {
    // The 23 places must be complete before the digits are calculated, since both are drawn from
    // this text and then appended to it.
    const std::string base = EscreveCampoLivre(kBaneseChave, t);
    return base + DigitosMod10Mod11(base, "chave Banese");
}

std::string TQkBancoBanese::CampoLivre(const TQkTitulo& t) { return MontarChaveBanese(t); }

std::string TQkBancoBanese::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + "/" + BaneseConta(*this, "no boleto");
}

// "P6" and the protest days, or the two instructions; over 99 days is refused, never cut.
std::string TQkBancoBanese::CodigosInstrucao(const TQkTitulo& t) const {
    // A protest after the due date takes all four places of the field, so the title's two
    // instructions are not sent in that case.
    if (t.ProtestoAposVencimento()) {
        const std::string dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataProtesto())), 2, '0');
        // 5 days become "05" and give "P605"; 100 days stay three characters long and throw, since
        // they would push the field past its four places.
        if (dias.size() > 2) throw layout::FieldTooLong("detalhe", "dias de protesto", 2, dias);
        return "P6" + dias;
    }
    // An empty instruction becomes "00", which keeps the second in its own two places: "1" and
    // nothing give "0100".
    return PadLeft(Trim(t.Instrucao1), 2, '0') + PadLeft(Trim(t.Instrucao2), 2, '0');
}

} // namespace qk::boleto

namespace qk::boleto {

std::string TQkBancoBanese::TextoCodigoMora(const TQkTitulo& t) const { return CodigoMoraInformado(t); }

std::string TQkBancoBanese::TextoCodigoDesconto(const TQkTitulo& t) const {
    // A zero or negative discount is coded 0, as no discount.
    return Positive(t.ValorDesconto) ? "1" : "0";
}

std::string TQkBancoBanese::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoDaMulta(t); }

std::string TQkBancoBanese::TextoDataMulta(const DateFieldArgs& a) const {
    // The date comes from the penalty rule above, and the caller's arguments decide how it is
    // written.
    return DataNoFormato(a, BaneseDataMulta240(a.titulo));
}

std::string TQkBancoBanese::CodigoTipoAvalista(const TQkTitulo& t) const {
    // Uses the shared person code, not BaneseAvalista, whose 0 and 9 belong to the CNAB 400
    // detail.
    return TipoInscricaoAvalista(t.Sacado.SacadoAvalista);
}

std::string TQkBancoBanese::CodigoProtesto240(const TQkTitulo& t) const { return BaneseProtesto240(t); }

} // namespace qk::boleto
