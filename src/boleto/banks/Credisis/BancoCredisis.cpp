/*
 * Writes the bank's remittances and the digits of its barcode from tables of fields, each field
 * naming its position, its width and the expression that fills it. The expressions take what they
 * need from the title, the beneficiary and the bank object, and call this class's methods where a
 * value has to be worked out. A CNAB 400 title becomes one of two details, chosen by the
 * convênio's length, followed by a fine record; CNAB 240 lays the bank's own fields over the
 * standard segments. The twenty-digit nosso número has one table, used by the barcode and by CNAB
 * 240 alike. The last table row hands the class, its formats and its needs to the factory.
 */
#include "boleto/banks/Credisis/BancoCredisis.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Brasil/BancoBrasil.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// Remittance codes beyond the shared ones; any other kind writes "01".
constexpr std::array<OcorrenciaRow, 9> kCredisisRemessa{{
    {K::RemessaCancelarDesconto, "32", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "10", {}},
    {K::RemessaDispensarJuros, "11", {}},
    {K::RemessaAlterarNomeEnderecoSacado, "12", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarModalidade, "40", {}},
}};

// The cast is unchecked, so a row that calls this may run only for a remittance whose bank is a
// TQkBancoCredisis. The CNAB 400 rows need it to reach ConvenioLongo, NossoNumero400 and
// InstrucoesRemessa, which this class declares itself.
TQkBancoCredisis& CredisisBank(const Remessa& r) { return static_cast<TQkBancoCredisis&>(r.banco); }
// Trimmed just as ConvenioLongo trims it, so that the text written and the length that picks the
// record agree.
std::string CredisisConvenio(const Remessa& r) { return Trim(C(r).Convenio); }

// Works together with the amount at 180: the date field tells whether there is a discount and
// whether it has a date.
std::string DescontoCredisis(const TQkTitulo& t) {
    // No discount, or a negative one, writes zeros whatever date the title holds.
    if (!(t.ValorDesconto > Money())) return "000000";
    // The comparison is strict: 5 March 2024 gives "050324", while 1 January 2000 itself, or an
    // earlier date, gives "777777".
    return t.DataDesconto > DateTime::FromDate(2000, 1, 1) ? FormatDateTime("ddmmyy", t.DataDesconto) : "777777";
}

// The rows follow one another without a gap from 1 to 394 and the sequence number closes the
// record, so widening one means narrowing or moving its neighbours. The convênio has two places,
// 41-46 and 130-136. ConvenioLongo leaves the second one empty for six characters or fewer.
constexpr auto kCredisisHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_AGENCIA("agencia", 27, 4, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 31, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 32, 8, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 40, 1, C(r).ContaDigito),
    // a convênio of six digits or fewer here, a longer one at 130
    QK_R_SE_COUBER(Convenio, "convenio", 41, 6, CredisisConvenio(r)),
    QK_R_TEXT("nome do cedente", 47, 30, C(r).Nome),
    QK_R_NUMBER("banco", 77, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("nome do banco", 80, 15, "097CENTRALCRED"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_NUMBER("numero da remessa", 101, 7, std::to_string(r.numeroRemessa)),
    QK_R_BLANKS(108, 22),
    QK_R_DO_CEDENTE(Convenio, Text, "convenio longo", 130, 7,
                    CredisisBank(r).ConvenioLongo() ? r.banco.ConvenioInteiro(largura, "na remessa CNAB 400")
                                                    : std::string()),
    QK_R_BLANKS(137, 258),
    QK_R_SEQ,
});

// Positions 1-31 and 102-400, the same in both types of detail.
#define QK_CREDISIS_INICIO(TIPO)                                                                              \
    QK_R_CONST("identificacao", 1, 1, TIPO),                                                                  \
        QK_R_TEXT("tipo do cedente", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),  \
        QK_R_NUMBER("CNPJ/CPF do cedente", 4, 14, OnlyDigits(C(r).CNPJCPF())),                                \
        QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 400"), QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 22, 1, C(r).AgenciaDigito), \
        QK_R_CONTA("conta", 23, 8, "na remessa CNAB 400"),                \
        QK_R_DIGITO_CONTA(Text, "digito da conta", 31, 1, C(r).ContaDigito)
// InstrucoesRemessa is called twice, for the codes at 157 and for the days at 392. Both calls work
// from the unchanged title, so they give matching halves of one answer; a version that altered the
// title could make them differ. The discount's date and amount at 174 and 180 likewise depend on
// the same ValorDesconto.
#define QK_CREDISIS_FIM                                                                                       \
    QK_R_TEXT("tipo de cobranca", 102, 5, VariacaoCarteira(T(r))),                                            \
        QK_R_NUMBER("carteira", 107, 2, T(r).Carteira()),                                                     \
        QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),  \
        QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),                                      \
        QK_R_DATE6("vencimento", 121, T(r).Vencimento()),                                                     \
        QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()), QK_R_CONST("banco", 140, 3, "001"),    \
        QK_R_CONST("agencia cobradora", 143, 4, "0000"), QK_R_BLANKS(147, 1),                                 \
        QK_R_NUMBER("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),                                       \
        QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),                                            \
        QK_R_DATE6("data do documento", 151, T(r).DataDocumento),                                             \
        QK_R_NUMBER("instrucoes", 157, 4, CredisisBank(r).InstrucoesRemessa(T(r)).codigos),                           \
        QK_R_AMOUNT("juros de mora", 161, 13, T(r).ValorMoraJuros),                                           \
        QK_R_NUMBER("data do desconto", 174, 6, DescontoCredisis(T(r))),                                      \
        QK_R_AMOUNT("valor do desconto", 180, 13, T(r).ValorDesconto),                                        \
        QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF), QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),  \
        QK_R_TEXT("tipo do sacado", 219, 2,                                                                   \
                  T(r).Sacado.Pessoa == TQkPessoa::pFisica     ? "01"                                         \
                  : T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "02"                                         \
                                                               : "00"),                                       \
        QK_R_NUMBER("CNPJ/CPF do sacado", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),                          \
        QK_R_TEXT("nome do sacado", 235, 37, T(r).Sacado.NomeSacado), QK_R_BLANKS(272, 3),                     \
        QK_R_TEXT("endereco do sacado", 275, 40,                                                              \
                  Trim(T(r).Sacado.Logradouro) + ", " + Trim(T(r).Sacado.Numero) + ", " +                     \
                      Trim(T(r).Sacado.Complemento)),                                                         \
        QK_R_TEXT("bairro do sacado", 315, 12, Trim(T(r).Sacado.Bairro)),                                     \
        QK_R_TEXT("CEP do sacado", 327, 8, ADireita(OnlyDigits(T(r).Sacado.CEP), 8)),                         \
        QK_R_TEXT("cidade do sacado", 335, 15, Trim(T(r).Sacado.Cidade)),                                     \
        QK_R_TEXT("UF do sacado", 350, 2, T(r).Sacado.UF),                                                    \
        QK_R_TEXT("mensagem", 352, 40, LinhaDe(T(r).Mensagem, 0)),                                            \
        QK_R_TEXT("dias de protesto", 392, 2, CredisisBank(r).InstrucoesRemessa(T(r)).diasProtesto),                  \
        QK_R_BLANKS(394, 1), QK_R_SEQ

// Between the common start and end, positions 32 to 101 belong to this type. The convênio is set
// to the right of its six places, "123" becoming three blanks and "123", and the nosso número
// takes eleven places with its digit beside it at 74.
constexpr auto kCredisisDetalhe1 = std::to_array<RemessaField>({
    QK_CREDISIS_INICIO("1"),
    QK_R_SE_COUBER_DE(Convenio, Text, "convenio", 32, 6, PadLeft(CredisisConvenio(r), largura, ' ')),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_TEXT("nosso numero", 63, 11, ADireita(CredisisBank(r).NossoNumero400(T(r)).numero, 11)),
    QK_R_TEXT("digito do nosso numero", 74, 1, CredisisBank(r).NossoNumero400(T(r)).digito),
    QK_R_CONST("zeros", 75, 4, "0000"),
    QK_R_BLANKS(79, 7),
    QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 86, 3, Trim(C(r).Modalidade)),
    QK_R_ZEROS(89, 13),
    QK_CREDISIS_FIM,
});
// The seventh place of the convênio pushes the fields after it one position on, and the nosso
// número grows to seventeen places. There is no field for its digit, so the one NossoNumero400
// returns is not used here. The zeros shrink to seven places, so that this type also ends at 101,
// where the common part takes over.
constexpr auto kCredisisDetalhe7 = std::to_array<RemessaField>({
    QK_CREDISIS_INICIO("7"),
    QK_R_CONVENIO("convenio", 32, 7, "na remessa CNAB 400"),
    QK_R_TEXT("seu numero", 39, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 64, 17, CredisisBank(r).NossoNumero400(T(r)).numero),
    QK_R_CONST("zeros", 81, 4, "0000"),
    QK_R_BLANKS(85, 7),
    QK_R_DO_CEDENTE(Modalidade, Number, "modalidade", 92, 3, Trim(C(r).Modalidade)),
    QK_R_ZEROS(95, 7),
    QK_CREDISIS_FIM,
});
#undef QK_CREDISIS_INICIO
#undef QK_CREDISIS_FIM

// The fine of every title: its date is the late interest's, as the bank reads it.
constexpr auto kCredisisMulta = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 3, "599"),
    QK_R_TEXT("codigo da multa", 4, 1, T(r).PercentualMulta > 0 ? "2" : "9"),
    QK_R_DATE6("data da multa", 5, T(r).PercentualMulta > 0 ? T(r).DataMoraJuros : DateTime()),
    QK_R_AMOUNT("multa", 11, 12, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_BLANKS(23, 372),
    QK_R_SEQ,
});

// ---- CNAB 240 ----

// Movement codes of the CNAB 240 file; any other kind writes "01".
constexpr std::array<OcorrenciaRow, 3> kCredisisRemessa240{{
    {K::RemessaBaixar, "50", {}},
    {K::RemessaCancelarInstrucao, "51", {}},
    {K::RemessaAlterarDadosEmissaoBloqueto, "31", {}},
}};

// The issue code of the beneficiary's choice; the bank has none for a boleto the bank pre-issues.
std::string CredisisEmissao240(const TQkTitulo& t, const TQkCedente& c) {
    // An empty result means that the choice has no code here. The exception names the title and
    // stops it from being written with a code the bank does not take.
    if (auto codigo = CodigoEmissaoDistribuicao(c.ResponEmissao)) return *codigo;
    throw std::runtime_error(NomeDoTitulo(t) + ": o CrediSIS não aceita boletos pré-emitidos pelo banco no CNAB 240");
}

// "3" without a protest date; else "1" for calendar days, "2" for working days.
std::string CredisisProtesto240(const TQkTitulo& t) {
    // The missing date is tested first, so the kind of days matters only for a title that has a
    // protest date; an unknown kind is then refused rather than written as one of the other two.
    if (t.DataProtesto().IsEmpty()) return "3";
    if (t.TipoDiasProtesto() == 0) return "1";
    if (t.TipoDiasProtesto() == 1) return "2";
    throw std::runtime_error(NomeDoTitulo(t) + ": tipo de dias de protesto não aceito pelo CrediSIS");
}
// Counts the days from the due date to the protest: due on the 10th and protested on the 15th of
// the same month gives "5". A missing date, or a protest on or before the due date, gives "0".
std::string CredisisDiasProtesto240(const TQkTitulo& t) {
    const DateTime p = t.DataProtesto(), v = t.Vencimento();
    return !p.IsEmpty() && !v.IsEmpty() && p > v ? std::to_string(DaysBetween(v, p)) : "0";
}

// Positions without a row here, such as 133 to 166, keep the field of the standard file header. A
// new row must therefore match the standard field's limits or cover it whole.
constexpr auto kCredisisHeaderArquivo240Rows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 33, 20, C(r).Convenio),
    QK_R_AGENCIA("agencia", 53, 5, "na remessa CNAB 240"),
    QK_R_BLANKS(58, 1),
    QK_R_CONTA("conta", 59, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 71, 1, r.banco.TextoDigitoConta()),
    QK_R_BLANKS(72, 1),
    QK_R_TEXT("nome da empresa", 73, 30, C(r).Nome),
    QK_R_CONST("nome do banco", 103, 30, "097CENTRALCREDI"),
    QK_R_BLANKS(167, 56),
    QK_R_CONST("uso do banco", 223, 3, "CSP"),
    QK_R_BLANKS(226, 15),
});

// Only the fields that differ are listed; 54 to 58 and 74 to 199, for instance, stay as the
// standard lot header writes them.
constexpr auto kCredisisHeaderLote240Rows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(Convenio, Number, "convenio", 34, 20, C(r).Convenio),
    QK_R_BLANKS(59, 1),
    QK_R_CONTA("conta", 60, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 72, 1, r.banco.TextoDigitoConta()),
    QK_R_BLANKS(73, 1),
    QK_R_BLANKS(200, 41),
});

// The nosso número has no row here: it comes through NossoNumeroRemessa, which returns all twenty
// places for this format. Two rows can refuse a title: the issue code, when CredisisEmissao240 has
// none to give, and the protest days, when they need three digits.
constexpr auto kCredisisSegmentoPRows = std::to_array<RemessaField>({
    QK_R_AGENCIA("agencia", 18, 5, "na remessa CNAB 240"),
    QK_R_BLANKS(23, 1),
    QK_R_CONTA("conta", 24, 12, "na remessa CNAB 240"),
    Propria(QK_R_CONST("carteira e cadastramento", 58, 2, "11")),
    QK_R_CONST("tipo de documento", 60, 1, " "),
    Propria(QK_R_TEXT("emissao", 61, 2, CredisisEmissao240(T(r), C(r)))),
    QK_R_AGENCIA("agencia cobradora", 101, 5, "na remessa CNAB 240"),
    // the species by its FEBRABAN code, as the CNAB 400 detail writes it
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    QK_R_BLANKS(166, 30),
    // 100 days or more do not fit: refused
    QK_R_NUMBER("dias de protesto", 222, 2, CredisisDiasProtesto240(T(r))),
    QK_R_BLANKS(224, 4),
    QK_R_BLANKS(230, 11),
});

// The CEP is split over two fields: "12345678" gives "12345" and "678". The start of the second
// part is held to the text's size because substr throws when it begins past the end, so a CEP of
// four digits gives those four and an empty suffix. A payer who is not a company is written as
// type "1", unlike the CNAB 400 detail, which keeps "00" for an undefined one.
constexpr auto kCredisisSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("endereco do sacado", 74, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_NUMBER("CEP do sacado", 129, 5, OnlyDigits(T(r).Sacado.CEP).substr(0, 5)),
    QK_R_NUMBER("sufixo do CEP", 134, 3,
                OnlyDigits(T(r).Sacado.CEP).substr(std::min<size_t>(5, OnlyDigits(T(r).Sacado.CEP).size()))),
    Propria(QK_R_BLANKS(154, 56)),
    QK_R_TEXT("nosso numero", 213, 20, r.banco.TextoNossoNumero(T(r))),
});

// Segment R goes out for every title, so its rows must also cope with one that has neither a
// second discount nor a fine. The date is emptied when the discount's code is "0", and the amount
// is an empty text unless it is positive. For the fine, 2.5 per cent is rounded to 250 hundredths
// and gets "00" behind it: "25000", which reads as 2.5000 with four decimals.
constexpr auto kCredisisSegmentoRRows = std::to_array<RemessaField>({
    QK_R_DATE8("data do desconto 2", 19,
               r.banco.TipoDescontoToCodigo(T(r).TipoDesconto2) == "0" ? DateTime() : T(r).DataDesconto2),
    QK_R_TEXT("desconto 2", 27, 15,
              T(r).ValorDesconto2 > Money() ? PadLeft(CentsText(T(r).ValorDesconto2), 15, '0') : std::string()),
    Propria(QK_R_CONST("codigo do desconto 3", 42, 1, "0")),
    QK_R_BLANKS(43, 23),
    // the percentage with four decimals, rounded to two
    QK_R_NUMBER("multa", 75, 15, T(r).PercentualMulta > 0 ? std::to_string(std::llrint(T(r).PercentualMulta * 100)) + "00" : ""),
    QK_R_BLANKS(90, 10),
    QK_R_TEXT("instrucao 1", 100, 40, T(r).Instrucao1),
    QK_R_TEXT("instrucao 2", 140, 40, T(r).Instrucao2),
    QK_R_BLANKS(180, 61),
});

// The lot's own header and trailer are counted too, hence the 2: a lot of 3 detail records writes
// 5.
constexpr auto kCredisisTrailerLote240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_CONST("zeros", 24, 23, "00000000000000000000000"),
    QK_R_BLANKS(47, 194),
});

// Here the 4 stands for the lot's header and trailer plus the file's, so the same 3 detail records
// write 7. A record added around the details would change this sum and, if it lies inside the lot,
// the lot trailer's as well.
constexpr auto kCredisisTrailerArquivo240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros", 24, 6, std::to_string(r.lote->registros + 4)),
    QK_R_BLANKS(30, 211),
});


// The nosso número: bank, digit, agency, the convênio's first six digits and the six-digit number.
constexpr auto kCredisisNossoNumero = std::to_array<RemessaField>({
    QK_L_EXATO("banco", 1, 3, PadLeft(std::to_string(r.banco.Numero), largura, '0')),
    QK_L_EXATO("digito", 4, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_L_AGENCIA(5, 4),
    QK_L_DO_CEDENTE(Convenio, "convenio", 9, 6, r.banco.ConvenioNosDigitos(T(r), largura, "do nosso número e do código de barras")),
    QK_L_EXATO("numero", 15, 6, ZerosAEsquerda(OnlyDigits(T(r).NossoNumero()), largura)),
});
// 3 + 1 + 4 + 6 + 6 places make 20. A changed width that leaves a gap, an overlap or another total
// stops the build here, before a barcode can be printed with it.
static_assert(layout::Tiles(kCredisisNossoNumero, 20));
// The free field: zeros and the nosso número.
constexpr auto kCredisisCampoLivre = std::to_array<RemessaField>({
    QK_R_ZEROS(1, 5),
    QK_L_EXATO("nosso numero", 6, 20, r.banco.TextoNossoNumero(T(r))),
});
// Five zeros and the twenty digits fill the 25 places that a boleto's barcode reserves for the
// bank.
static_assert(layout::Tiles(kCredisisCampoLivre, 25));
} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesCredisis[] = {
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1, .obrigatorio = false},
};
} // namespace

// Segment P's interest amount.
std::string TQkBancoCredisis::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const { return JurosSePositivo(tamanho, t); }

// Segment R's fine date: the interest's date where the title charges a fine, blanks otherwise.
std::string TQkBancoCredisis::TextoDataMulta(const DateFieldArgs& a) const {
    return a.titulo.PercentualMulta > 0 ? FormatDateTime(a.formato, a.titulo.DataMoraJuros) : std::string();
}

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoCredisis::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kCredisisHeaderArquivo240Rows},
    .headerLote = {layout::cnab240::kLotHeader, kCredisisHeaderLote240Rows},
    .p = {layout::cnab240::kSegmentP, kCredisisSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kCredisisSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kCredisisSegmentoRRows},
    .trailerLote = {layout::cnab240::kLotTrailer, kCredisisTrailerLote240Rows},
    .trailerArquivo = {layout::cnab240::kFileTrailer, kCredisisTrailerArquivo240Rows},
};

// The detail of the beneficiary's convênio, of seven digits or fewer, and its fine record.
constexpr layout::Registro400 kCredisisTitulo[] = {
    {.registro = {.campos = kCredisisDetalhe1}, .quando = [](const Remessa& r) { return !CredisisBank(r).ConvenioLongo(); }},
    {.registro = {.campos = kCredisisDetalhe7}, .quando = [](const Remessa& r) { return CredisisBank(r).ConvenioLongo(); }},
    {.registro = {.campos = kCredisisMulta, .nome = "multa"}},
};
// The first two conditions are each other's negation, so every title gets exactly one detail. The
// fine record has no condition and follows it even for a title without a fine, carrying code "9"
// and an empty date; each title therefore takes two records of the file.
constexpr layout::Registros400 TQkBancoCredisis::kRegistros400{.header = {.campos = kCredisisHeader},
                                                               .titulo = kCredisisTitulo};

// These are the same two tables that TextoNossoNumero and CampoLivre write from, so a change in
// either reaches the printed number, the barcode and the CNAB 240 segments together.
constexpr layout::CampoLivre TQkBancoCredisis::kCampoLivre{.campos = kCredisisCampoLivre,
                                                           .nossoNumero = kCredisisNossoNumero};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoCredisis{
    .tipo = TQkTipoCobranca::cobCrediSIS, .numero = 97, .make = &Fabrica<TQkBancoCredisis>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true,
 
    .nomeNaTela = "CrediSIS",
    .necessidades = kNecessidadesCredisis,
    .especies400 = kEspeciesCnab240, .especies240 = kEspeciesCnab240, .tamanhoConta = 12, .tamanhoCarteira = 2};

TQkBancoCredisis::TQkBancoCredisis(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    // Without this setting the rows of segment R could not count on being written for each title,
    // and the fine and the two instructions travel there.
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    LayoutVersaoArquivo = 101;
    LayoutVersaoLote = 60;
    NumeroCorrespondente = 97;
    Digito = 3;
    Nome = "CrediSIS";
    // The same six places that the number takes at the end of kCredisisNossoNumero; the two must
    // change together.
    TamanhoMaximoNossoNum = 6;
    DigitoAgenciaContaEmBranco = true;
    CodigosMoraAceitos = "123";
    // The first table is for CNAB 400 and the second for CNAB 240. Their rows have the same type,
    // so the order is all that tells them apart. The shared codes come last, for the kinds these
    // two leave out.
    Codigos.remessa = {kCredisisRemessa, kCredisisRemessa240, {}, kRemessaPadrao};
    Codigos.retorno = TabelaRetorno();
}

// Six characters is still short and seven is long, blanks around them not counted. This one test
// picks the header's convênio field, the type of detail, the width of the zeros in NossoNumero400
// and the reader of the CNAB 400 return, so a return is read by the same rule that wrote the
// remittance.
bool TQkBancoCredisis::ConvenioLongo() const { return Trim(Cedente().Convenio).size() > 6; }

// Modulus 11, weights 2 to 9 over the nosso número: remainder 0 and 10 read "1", 1 reads "0".
std::string TQkBancoCredisis::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // The digit is 11 minus the remainder: 3 gives "8" and 10 gives "1". Remainders 0 and 1 need
    // their own answers because 11 and 10 would not fit the single place of the digit.
    const int r = WeightedModulus(t.NossoNumero(), 2, 9, kMod11Remainder).remainder;
    return r == 0 || r == 10 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

// Bank, digit, agency, the convênio's first six digits and the six-digit nosso número.
std::string TQkBancoCredisis::TextoNossoNumero(const TQkTitulo& t) {
    // Tested before writing because the table fills the number with zeros on the left: an empty
    // one would otherwise come out as a plausible "000000". With agency 0012, convênio 123456 and
    // number 42 the result is "097", the digit, "0012", "123456" and "000042".
    if (OnlyDigits(t.NossoNumero()).empty()) throw std::runtime_error(NomeDoTitulo(t) + ": o nosso número não tem dígitos");
    return EscreveCampoLivre(kCredisisNossoNumero, t);
}

// Its second field calls TextoNossoNumero, so a title whose number has no digits is refused here
// too, with the same exception.
std::string TQkBancoCredisis::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kCredisisCampoLivre, t); }

// Gives agency, digit, account and digit in the form "1234-5/12345-6".
std::string TQkBancoCredisis::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    int64_t conta = 0;
    // Going through a number drops the leading zeros, "00012345" becoming "12345". An account that
    // cannot be read as one is shown as 0 rather than raising an error.
    if (!TryParseInt(c.Conta(), conta)) conta = 0;
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + std::to_string(conta) + "-" + c.ContaDigito;
}

// With a modality the two are joined, "18" and "019" giving "18/019"; without one no stray slash
// is left behind.
std::string TQkBancoCredisis::TextoCarteira(const TQkTitulo& t) const {
    return Cedente().Modalidade.empty() ? t.Carteira() : t.Carteira() + "/" + Cedente().Modalidade;
}

// The cases go from the most particular to the most general and the first that fits wins. Those of
// up to six characters of convênio aim at the eleven places of detail "1", and the one of seven at
// the seventeen of detail "7".
std::string TQkBancoCredisis::MontarNossoNumeroRemessa(const TQkTitulo& t) {
    const std::string& c = Cedente().Convenio;
    const std::string& n = t.NossoNumero();
    // Has to come before the test for six characters or fewer, which would also catch this
    // convênio. Here the number fills all seventeen places by itself and the convênio is left out
    // of it.
    if ((t.Carteira() == "16" || t.Carteira() == "18") && c.size() == 6 &&
        TamanhoMaximoNossoNumero(t.Carteira(), n, "") == 17)
        return PadLeft(n, 17, '0');
    // Four places and seven: convênio "123" and number "45" give "0123" and "0000045".
    if (c.size() <= 4) return PadLeft(c, 4, '0') + PadLeft(n, 7, '0');
    // Five or six characters take six places and leave five: "123456" and "42" give "123456" and
    // "00042".
    if (c.size() <= 6) return PadLeft(c, 6, '0') + PadLeft(n, 5, '0').substr(0, 5);
    // Seven places of convênio and the last ten digits of the number make seventeen. A longer
    // convênio falls through, and the number goes alone.
    if (c.size() == 7) return c + Ultimos(n, 10);
    return n;
}

NossoNumeroDigito TQkBancoCredisis::NossoNumero400(const TQkTitulo& t) {
    const int k = TQkBancoBrasil::CarteiraNumero(t);
    // Carteiras 11, 31 and 51 are numbered by the bank whoever issues the boleto; 12, 15 and 17
    // only when the beneficiary does not issue it. The rest, 16 and 18 among them, send their own
    // number.
    const bool bancoNumera = k == 11 || k == 31 || k == 51 ||
                             ((k == 12 || k == 15 || k == 17) && Cedente().ResponEmissao != TQkResponEmissao::tbCliEmite);
    // The count of zeros follows the detail that will hold them, seventeen places in type "7" and
    // eleven in type "1". The digit is a blank because there is no number yet to work it out from.
    if (bancoNumera) return {std::string(ConvenioLongo() ? 17 : 11, '0'), " "};
    return {MontarNossoNumeroRemessa(t), CalcularDigitoNossoNumero(t)};
}

// A protest after the due date asks for 03, 04 or 05 days, or 06 and its count;
// with none the registration carries "07". The title keeps its own instructions.
TQkBancoCredisis::Instrucoes TQkBancoCredisis::InstrucoesRemessa(const TQkTitulo& t) const {
    // The second instruction is brought to two digits here, since it is joined behind the first in
    // the four places at 157.
    const std::string i1 = Trim(t.Instrucao1), i2 = ZerosAEsquerda(Trim(t.Instrucao2), 2);
    const DateTime p = t.DataProtesto(), v = t.Vencimento();
    // Without both dates, or with a protest that is not after the due date, there is nothing to
    // count, and the days stay blank.
    if (p.IsEmpty() || v.IsEmpty() || !(p > v)) return {"07" + i2, "  "};
    const int64_t d = DaysBetween(v, p);
    // Three, four and five days have a code of their own: 4 days give "04". Other counts share
    // "06", so 10 days give "06" here and "10" in the days field.
    const std::string codigo = d >= 3 && d <= 5 ? "0" + std::to_string(d) : "06";
    // Refused rather than cut: 100 written in two places would ask for another term. The test
    // comes before the title's own first instruction is considered, so it holds for those titles
    // as well.
    if (d > 99)
        throw std::runtime_error(NomeDoTitulo(t) + ": " + std::to_string(d) +
                                 " dias de protesto não cabem em 2 posições");
    // The range must stay the same as the one that chose the code: where the code already tells
    // the days the field is blank, and where it is "06" the count is needed.
    const std::string dias = d >= 3 && d <= 5 ? "  " : PadLeft(std::to_string(d), 2, '0');
    // an instruction of the title's own goes as it is
    return {(i1.empty() || i1 == codigo ? codigo : ZerosAEsquerda(i1, 2)) + i2, dias};
}

} // namespace qk::boleto

namespace qk::boleto {

std::string TQkBancoCredisis::TextoCodigoMora(const TQkTitulo& t) const { return CodigoMoraDoValor(t); }

std::string TQkBancoCredisis::TextoCodigoDesconto(const TQkTitulo& t) const { return CodigoDescontoDaData(t); }

// Tests the percentage just as TextoDataMulta and segment R's amount do, so that code, date and
// amount agree on whether the title has a fine.
std::string TQkBancoCredisis::TextoCodigoMulta(const TQkTitulo& t) const { return t.PercentualMulta > 0 ? "2" : "1"; }

std::string TQkBancoCredisis::CodigoProtesto240(const TQkTitulo& t) const { return CredisisProtesto240(t); }

// The second discount by its kind, with or without an amount.
std::string TQkBancoCredisis::CodigoDesconto2R240(const TQkTitulo& t) const { return TipoDescontoToCodigo(t.TipoDesconto2); }

// Segment P's twenty places; CNAB 400 writes the number as every bank does.
NossoNumeroDigito TQkBancoCredisis::NossoNumeroRemessa(const TQkTitulo& t) {
    // The layout is asked at each call because one object can write either format. In CNAB 240 the
    // digit is returned empty, as TextoNossoNumero already carries it in its fourth place and a
    // second one would lengthen the field.
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoClass::NossoNumeroRemessa(t);
    return {TextoNossoNumero(t), ""};
}

} // namespace qk::boleto
