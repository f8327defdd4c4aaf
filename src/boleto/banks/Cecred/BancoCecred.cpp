/*
 * Writes the collection files, the barcode's free field and the printed numbers of Banco Cecred.
 * Tables of rows describe the records by field name, first column, width and value; the class
 * joins them to the shared CNAB 240 and 400 writers through its record constants, and its
 * overrides supply codes and amounts. FormatarNossoNumero is central: it joins the account with
 * its digit and the nine-digit title number for the files, the printed boleto and the check digit,
 * while the free field writes the same two parts from its own rows. A title number or protest term
 * that does not fit raises an error instead of being cut.
 */
#include "boleto/banks/Cecred/BancoCecred.h"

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
#include <limits>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The cast is unchecked, so r.banco must be a TQkBancoCecred; that holds as long as only this
// bank's records use it.
const TQkBancoCecred& Cecred(const Remessa& r) { return static_cast<const TQkBancoCecred&>(r.banco); }


// The nosso número's significant digits; more than the nine the bank keeps would make two titles one.
std::string CecredNossoNumero9(const TQkTitulo& t) {
    // Leading zeros are dropped before the length is measured, so "0000000000789" counts as three
    // digits. The result is not padded; callers fill it up to nine.
    const std::string nn = DigitosSemZeros(t.NossoNumero());
    if (nn.size() > 9)
        throw std::runtime_error(NomeDoTitulo(t) + ": o nosso número do Banco Cecred tem no máximo 9 dígitos: " + nn);
    return nn;
}

// The CNAB 400 instruction: protest ("06" and its days) for a registration or a protest
// command with a protest date after the due date, write-off ("44"), or none.
struct CecredInstrucao {
    std::string codigo = "00";
    std::string dias = "  ";
};
// Called once for the code and once for the days of the detail record, so both fields come from
// the same decision.
CecredInstrucao CecredInstrucao400(const Remessa& r) {
    const TQkTitulo& t = T(r);
    const std::string comando = r.banco.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    CecredInstrucao in;
    // A write-off is tested first and so carries no protest days, even when the title has a
    // protest date.
    if (comando == "02") {
        in.codigo = "44";
    } else if ((comando == "01" || comando == "09") && t.ProtestoAposVencimento()) {
        in.codigo = "06";
        // A due date on the 10th with protest on the 15th gives "05".
        in.dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataProtesto())), 2, '0');
        // Padding lengthens but does not shorten: 100 days stay three characters and are refused
        // rather than written as another number.
        if (in.dias.size() > 2) throw layout::FieldTooLong("detalhe", "dias de protesto", 2, in.dias);
    }
    return in;
}

// Linked, discounted and vendor titles of carteiras 11 and 17 say so; any other title is blanks.
std::string CecredTipoCobranca(const TQkTitulo& t) {
    const std::string c = Trim(t.Carteira());
    if (c.empty() || !IsDigits(c))
        throw std::runtime_error(NomeDoTitulo(t) + ": a carteira do Banco Cecred deve ser um número: \"" + c + "\"");
    // Compared as a number, so "011" is the same carteira as "11".
    const int64_t n = layout::detail::NumberOr(c, 0);
    if (n != 11 && n != 17) return "     ";
    switch (t.CaracTitulo) {
    case TQkCaracTitulo::tcVinculada: return "02VIN";
    case TQkCaracTitulo::tcDescontada: return "04DSC";
    case TQkCaracTitulo::tcVendor: return "08VDR";
    default: return "     ";
    }
}

// The codes belong to one layout: DM is "01" here and "02" in the CNAB 240 table, DS is "12" here
// and "04" there.
constexpr auto kCecredEspecies400 = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
});
// Segment P writes 02 for DM and 04, a DS, for any other.
constexpr auto kCecredEspecies240 = std::to_array<EspecieRow>({{"DM", "02"}, {"DS", "04"}});
// The CNAB 400 form has two digits and "00" for a payer that is neither; segment Q writes one
// digit and counts such a payer as "1".
std::string CecredPagador(TQkPessoa p) {
    return p == TQkPessoa::pFisica ? "01" : p == TQkPessoa::pJuridica ? "02" : "00";
}

// The rows cover the line without gaps: a row begins where the one before ends, 77 plus 18 being
// 95, and the last ends at 400. Widening a field therefore means moving its neighbours.
constexpr auto kCecredHeader400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 19, "01REMESSA01COBRANCA"),
    QK_R_BLANKS(20, 7),
    QK_R_AGENCIA("agencia", 27, 4, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 31, 1, PrimeiroOu(C(r).AgenciaDigito, ' ')),
    QK_R_CONTA("conta", 32, 8, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 40, 1, PrimeiroOu(C(r).ContaDigito, ' ')),
    QK_R_CONST("zeros", 41, 6, "000000"),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 18, "085CECRED"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_NUMBER("numero da remessa", 101, 7, std::to_string(r.numeroRemessa)),
    QK_R_BLANKS(108, 22),
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 130, 7, DigitosSemZeros(C(r).Convenio)),
    QK_R_BLANKS(137, 258),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// The nosso número takes 17 columns, the full result of FormatarNossoNumero. Instruction and
// protest days stand apart, in columns 157 and 392, and have to agree with each other.
constexpr auto kCecredDetalhe400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "7"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 22, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 23, 8, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 31, 1, C(r).ContaDigito),
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 32, 7, OnlyDigits(C(r).Convenio)),
    QK_R_TEXT("seu numero", 39, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 64, 17, Cecred(r).FormatarNossoNumero(T(r))),
    QK_R_CONST("zeros", 81, 4, "0000"),
    QK_R_BLANKS(85, 7),
    QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 92, 3, DigitosSemZeros(Trim(C(r).Modalidade))),
    QK_R_CONST("zeros", 95, 7, "0000000"),
    QK_R_TEXT("tipo de cobranca", 102, 5, CecredTipoCobranca(T(r))),
    QK_R_NUMBER("carteira", 107, 2, T(r).Carteira()),
    QK_R_NUMBER("comando", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "085"),
    QK_R_CONST("zeros", 143, 4, "0000"),
    QK_R_BLANKS(147, 1),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucao", 157, 2, CecredInstrucao400(r).codigo),
    QK_R_BLANKS(159, 2),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_CONST("zeros", 174, 6, "000000"),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_CONST("zeros", 193, 13, "0000000000000"),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo de pagador", 219, 2, CecredPagador(T(r).Sacado.Pessoa)),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 37, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(272, 3),
    QK_R_TEXT("endereco do pagador", 275, 40, Trim(T(r).Sacado.Logradouro) + ", " + Trim(T(r).Sacado.Numero)),
    QK_R_TEXT("bairro do pagador", 315, 12, Trim(T(r).Sacado.Bairro)),
    QK_R_TEXT("CEP do pagador", 327, 8, ADireita(OnlyDigits(T(r).Sacado.CEP), 8)),
    QK_R_TEXT("cidade do pagador", 335, 15, Trim(T(r).Sacado.Cidade)),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("mensagem", 352, 40, LinhaDe(T(r).Mensagem, 0)),
    QK_R_TEXT("dias de protesto", 392, 2, CecredInstrucao400(r).dias),
    QK_R_BLANKS(394, 1),
    QK_R_SEQ,
});

// The fine starts on DataMoraJuros, the same date as the interest, and TextoDataMulta uses that
// date too.
constexpr auto kCecredMulta400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 3, "599"),
    QK_R_CONST("codigo da multa", 4, 1, "2"),
    QK_R_DATE6("data da multa", 5, T(r).DataMoraJuros),
    QK_R_NUMBER("multa", 11, 12, CentesimosMulta(T(r))),
    QK_R_BLANKS(23, 372),
    QK_R_SEQ,
});

// The protest or negativation days, only for a date after the due date; more than 99 is refused.
std::string CecredDiasProtesto240(const Remessa& r) {
    const auto pn = Cecred(r).DefinirProtestoNegativacao(T(r));
    // A date equal to the due date counts as none: due on the 10th and protest on the 10th gives
    // an empty text. The empty-date test also keeps out the "3" that DefinirProtestoNegativacao
    // returns as days when there is neither protest nor negativation.
    if (pn.data.IsEmpty() || T(r).Vencimento().IsEmpty() || !(pn.data > T(r).Vencimento())) return {};
    return pn.dias;
}

std::string CecredEmissao(TQkResponEmissao e) {
    return CodigoEmissaoDistribuicao(e).value_or("11"); // pre-issued: the bank issues
}

// The sets differ from CecredTipoCobranca in CNAB 400: tcCaucionada has a code of its own here,
// and tcVendor falls to "1".
std::string CecredCaracteristica(TQkCaracTitulo c) {
    switch (c) {
    case TQkCaracTitulo::tcVinculada: return "2";
    case TQkCaracTitulo::tcCaucionada: return "3";
    case TQkCaracTitulo::tcDescontada: return "4";
    default: return "1";
    }
}

bool CecredComJuros(const TQkTitulo& t) { return t.ValorMoraJuros > Money() && !t.DataMoraJuros.IsEmpty(); }

// These rows replace the shared file header in their own columns; the rest comes from
// layout::cnab240::kFileHeader.
constexpr auto kCecredFileHeaderRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 33, 20, C(r).Convenio),
    QK_R_CONTA("conta", 59, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 71, 1, r.banco.TextoDigitoConta()),
    QK_R_TEXT("digito da agencia e conta", 72, 1, r.banco.TextoDigitoAgenciaConta()),
    QK_R_TEXT("nome do beneficiario", 73, 30, C(r).Nome),
    QK_R_CONST("nome do banco", 103, 30, "CEDRED"),
    QK_R_BLANKS(172, 69),
});

// Agreement, account and digits sit one column later than in the file header, 34 instead of 33 and
// 60 instead of 59, so the two records can't share rows.
constexpr auto kCecredLotHeaderRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 34, 20, C(r).Convenio),
    QK_R_AGENCIA("agencia", 54, 5, "na remessa CNAB 240"),
    QK_R_CONTA("conta", 60, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 72, 1, r.banco.TextoDigitoConta()),
    QK_R_TEXT("digito da agencia e conta", 73, 1, r.banco.TextoDigitoAgenciaConta()),
});

constexpr auto kCecredSegmentoPRows = std::to_array<RemessaField>({
    QK_R_AGENCIA("agencia", 18, 5, "na remessa CNAB 240"),
    QK_R_CONTA("conta", 24, 12, "na remessa CNAB 240"),
    QK_R_BLANKS(37, 1),
    QK_R_CONST("cadastramento", 59, 2, "11"),
    Propria(QK_R_TEXT("emissao", 61, 2, CecredEmissao(C(r).ResponEmissao))),
    QK_R_CONST("agencia cobradora", 101, 6, "00000 "),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    QK_R_NUMBER("dias de protesto", 222, 2, CecredDiasProtesto240(r)),
    QK_R_CONST("codigo de baixa", 224, 1, "2"),
    QK_R_BLANKS(225, 3),
});

constexpr auto kCecredSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("endereco do pagador", 74, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_NUMBER("CEP do pagador", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    Propria(QK_R_CONST("avalista", 154, 16, "0000000000000000")),
    QK_R_BLANKS(170, 40),
    QK_R_BLANKS(213, 28),
});

// The fine's value is worked out with the code from TextoCodigoMulta, so that code and value speak
// of the same kind of fine. The three adjacent literals join into one text of 8 + 3 + 5 = 16
// characters, the width of the field.
constexpr auto kCecredSegmentoRRows = std::to_array<RemessaField>({
    Propria(QK_R_ZEROS(18, 48)),
    QK_R_NUMBER("multa", 75, 15, ValorMultaDoCodigo(T(r), r.banco.TextoCodigoMulta(T(r)))),
    QK_R_CONST("ocorrencias do pagador", 200, 16, "00000000" "000" "00000"),
    QK_R_BLANKS(216, 1),
    QK_R_CONST("conta do debito", 217, 12, "000000000000"),
    QK_R_BLANKS(229, 2),
});


// The free field carries six digits of it, the headers all of it.
constexpr NecessidadeBanco kNecessidadesCecred[] = {
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1},
};
// Agreement (6), account with its digit (8), nosso número (9) and carteira (2, zeros on the right).
constexpr auto kCecredCampoLivre = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(Convenio, "convenio", 1, 6, r.banco.ConvenioInteiro(largura, "no código de barras")),
    QK_L_CONTA_E_DIGITO(7, 8),
    QK_L_EXATO("nosso numero", 15, 9, PadLeft(CecredNossoNumero9(T(r)), largura, '0')),
    QK_L_EXATO("carteira", 24, 2, [&] {
        // The cut comes first, so the count of zeros below can't go negative: "1" becomes "10",
        // "112" becomes "11" and an empty carteira becomes "00".
        std::string carteira = T(r).Carteira().substr(0, std::min<size_t>(largura, T(r).Carteira().size()));
        return carteira.append(largura - carteira.size(), '0');
    }()),
});
// Checked while compiling: the widths 6 + 8 + 9 + 2 must fill the 25 positions of the free field,
// so a changed width stops the build.
static_assert(layout::Tiles(kCecredCampoLivre, 25));
// The account the boleto prints before its digit.
constexpr auto kCecredContaImpressa = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(Conta, "conta", 1, 8, r.banco.ContaInteira(largura, false, "no boleto")),
});
} // namespace

constexpr layout::CampoLivre TQkBancoCecred::kCampoLivre{.campos = kCecredCampoLivre, .boleto = kCecredContaImpressa};

// Segment P's interest amount.
std::string TQkBancoCecred::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const { return JurosSePositivo(tamanho, t); }

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoCecred::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kCecredFileHeaderRows},
    .headerLote = {layout::cnab240::kLotHeader, kCecredLotHeaderRows},
    .p = {layout::cnab240::kSegmentP, kCecredSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kCecredSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kCecredSegmentoRRows},
};

// Record "7", then the fine's record "5".
constexpr layout::Registro400 kCecredTitulo400[] = {
    {.registro = {.campos = kCecredDetalhe400}},
    {.registro = {.campos = kCecredMulta400, .nome = "multa"}, .quando = [](const Remessa& r) { return T(r).PercentualMulta > 0; }},
};
// A title yields one or two lines, the second under the same condition that TemSegmentoR240 uses
// for segment R.
constexpr layout::Registros400 TQkBancoCecred::kRegistros400{.header = {.campos = kCecredHeader400},
                                                             .titulo = kCecredTitulo400};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoCecred{
    .tipo = TQkTipoCobranca::cobBancoCECRED, .numero = 85, .make = &Fabrica<TQkBancoCecred>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .semDigitoConta = true,
    
    .nomeNaTela = "Cecred", .necessidades = kNecessidadesCecred,
    .especies400 = kCecredEspecies400, .especies240 = kCecredEspecies240, .tamanhoConta = 8, .tamanhoCarteira = 2};

TQkBancoCecred::TQkBancoCecred(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    Digito = 1;
    Nome = "Banco Cecred";
    // Eight places for the account with its digit plus nine for the title number.
    TamanhoMaximoNossoNum = 17;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
    MultiplicadorInicialNN = 9;
    MultiplicadorFinalNN = 2;
    Codigos = Tabelas();
}

// Builds the 17-digit number, the account with its digit in eight places and the title number in
// nine: account 1234567, digit 8 and number 789 give "12345678000000789". A change here reaches
// the files, the printed boleto and the check digit together.
std::string TQkBancoCecred::FormatarNossoNumero(const TQkTitulo& t) const {
    const TQkCedente& c = Cedente();
    // Without this test a nosso número with no digits would be padded to nine zeros and look like
    // a real one.
    if (OnlyDigits(c.Conta() + c.ContaDigito).empty() || OnlyDigits(t.NossoNumero()).empty())
        throw std::runtime_error(NomeDoTitulo(t) +
                                 ": o Banco Cecred requer dígitos na conta do beneficiário e no nosso número");
    // The width is read from the free field's rows, which keeps the account part as wide as the
    // one in the barcode.
    return ContaInteira(layout::LarguraDe(kCecredCampoLivre, layout::DoCedente::ContaEDigito), true, "no nosso número") +
           PadLeft(CecredNossoNumero9(t), 9, '0');
}

// The check digit is computed over the account as well, not over the title number alone.
std::string TQkBancoCecred::BaseDigitoNossoNumero(const TQkTitulo& t) { return FormatarNossoNumero(t); }

// The remainder is the digit; 10 gives "1".
std::string TQkBancoCecred::TextoDigitoNossoNumero() {
    // Reads the remainder left in CalcDigito by the last calculation, so the one over
    // BaseDigitoNossoNumero has to run first. A remainder of 7 gives "7" and 0 gives "0".
    return CalcDigito.Remainder == 10 ? "1" : std::to_string(CalcDigito.Remainder);
}

// The limit is fixed and the arguments are ignored; the account is required because it makes up
// the first part of the number.
int TQkBancoCecred::TamanhoMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
    if (Cedente().Conta().empty()) throw std::runtime_error("Banco Cecred requer que a Conta seja informada.");
    return TamanhoMaximoNossoNum;
}

std::string TQkBancoCecred::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kCecredCampoLivre, t); }

std::string TQkBancoCecred::TextoNossoNumero(const TQkTitulo& t) { return FormatarNossoNumero(t); }

// Agency 0101 with digit 5 and account 12345678 with digit 9 print as "0101-5/12345678-9".
std::string TQkBancoCecred::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    return c.Agencia() + "-" + c.AgenciaDigito + "/" +
           ContaInteira(layout::LarguraDe(kCampoLivre.boleto, layout::DoCedente::Conta), false, "no boleto") + "-" +
           c.ContaDigito;
}

// Protest in calendar or working days, negativation, or neither.
std::string TQkBancoCecred::TextoCodigoNegativacao(const TQkTitulo& t) const {
    // Values 1 and 2 are protest, 4 is negativation, and the remaining ones, 0 and 3 included,
    // give "3".
    switch (t.CodigoNegativacao) {
    case 1:
    case 2: return "1";
    case 4: return "2";
    default: return "3";
    }
}

// Pairs the date and the days that belong to the code, so the caller need not know which of the
// title's two sets of fields applies.
TQkBancoCecred::ProtestoNegativacao TQkBancoCecred::DefinirProtestoNegativacao(const TQkTitulo& t) const {
    const std::string codigo = TextoCodigoNegativacao(t);
    if (codigo == "1") return {t.DataProtesto(), std::to_string(t.DiasDeProtesto())};
    if (codigo == "2") return {t.DataNegativacao, std::to_string(t.DiasDeNegativacao)};
    // The empty date is the sign for neither; test it before using the days.
    return {DateTime(), "3"};
}

// The late-interest code: a daily amount, a monthly rate, or none without both amount and date.
std::string TQkBancoCecred::TextoCodigoMora(const TQkTitulo& t) const {
    // This comes first because CodigoMoraJuros 0 would otherwise give a title without interest the
    // code "1" of a daily amount.
    if (!CecredComJuros(t)) return "3";
    return t.CodigoMoraJuros == 0 ? "1" : t.CodigoMoraJuros == 1 ? "2" : "3";
}

std::string TQkBancoCecred::TextoCodigoDesconto(const TQkTitulo& t) const { return t.IndicadorDesconto ? "1" : "0"; }
std::string TQkBancoCecred::TextoCodigoMulta(const TQkTitulo& t) const { return t.CodigoMulta == 0 ? "1" : "2"; }

std::string TQkBancoCecred::TextoDataMulta(const DateFieldArgs& a) const {
    return DataNoFormato(a, a.titulo.DataMoraJuros);
}

std::string TQkBancoCecred::CodigoCaracTitulo(const TQkTitulo& t) const { return CecredCaracteristica(t.CaracTitulo); }

bool TQkBancoCecred::TemSegmentoR240(const TQkTitulo& t) const { return t.PercentualMulta > 0; }

// Starts from the same code as the days in segment P, so a "3" here goes with an empty days text
// there.
std::string TQkBancoCecred::CodigoProtesto240(const TQkTitulo& t) const { return TextoCodigoNegativacao(t); }

// Segment P's twenty places; CNAB 400 writes the number as every bank does.
NossoNumeroDigito TQkBancoCecred::NossoNumeroRemessa(const TQkTitulo& t) {
    // CNAB 240 gets account and title number joined in the first member; the second stays empty,
    // so no separate digit is handed over.
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoClass::NossoNumeroRemessa(t);
    return {FormatarNossoNumero(t), ""};
}

} // namespace qk::boleto
