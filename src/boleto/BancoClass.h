#pragma once
// The abstract bank layout: a bank's identity and field lengths, its check
// digits, barcode and digitable line, printed fields, remittance records and
// return reading. Each bank in banks/ overrides only where it differs.

#include "boleto/CodeRows.h"
#include "boleto/Occurrence.h"
#include "boleto/Titulo.h"
#include "platform/text/CalcDigito.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk::boleto {

class TQkBanco;
class TQkBoleto;
namespace layout {
struct ArquivoRetorno;
struct RetornoLayout;
template <class W, class R> struct Record;
struct Remessa;
using RemessaRecord = Record<Remessa, Remessa>;
} // namespace layout

using LineList = std::vector<std::string>;

// A date field of a record: the title and the date pattern ("ddmmyy").
struct DateFieldArgs {
    const TQkTitulo& titulo;
    std::string_view formato;
};

struct LinhaDigitavelArgs {
    std::string_view codigoBarras;
    const TQkTitulo* titulo = nullptr;
};

struct ConferirRetornoArgs {
    std::string agencia;
    std::string conta;
    bool comparaCodigoCedente = false;
    std::string numeroInscricao;
};

// The counts of one CNAB 240 file, kept by the write that creates it.
struct Lote240 {
    int registros = 0; // detail records (segments) written so far
    int titulos = 0;
    Money valorTotal;
};

struct NossoNumeroDigito {
    std::string numero;
    std::string digito;
};

class TQkBancoClass {
public:
    explicit TQkBancoClass(TQkBanco& owner);
    virtual ~TQkBancoClass();                                                               // 1
    TQkBancoClass(const TQkBancoClass&) = delete;
    TQkBancoClass& operator=(const TQkBancoClass&) = delete;

    virtual std::string LocalPagamento() const;                                             // 2
    virtual std::string FatorVencimento(DateTime data) const;                               // 3
    virtual std::string DigitoCodigoBarras(std::string_view codigo43);                      // 4
    virtual std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const;         // 5
    virtual std::string BaseDigitoNossoNumero(const TQkTitulo& t);                          // 6
    virtual std::string TextoDigitoNossoNumero();                                           // 7
    virtual std::string CampoLivre(const TQkTitulo& t);                                     // 8
    virtual NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t);                       // 9
    virtual std::string RegistroMensagem400(const TQkTitulo& t, int sequencia);             // 10
    virtual std::string CodigoEspecieDoc(const TQkTitulo& t) const;                         // 11
    virtual std::string CodigoTipoSacado(const TQkTitulo& t) const;                         // 12
    virtual std::string CodigoTipoAvalista(const TQkTitulo& t) const;                       // 13
    virtual std::string CodigoEmissao(const TQkTitulo& t) const;                            // 14
    virtual std::string CodigosInstrucao(const TQkTitulo& t) const;                         // 15
    virtual std::string CodigoCaracTitulo(const TQkTitulo& t) const;                        // 16
    virtual std::string TextoCodigoNegativacao(const TQkTitulo& t) const;                   // 17
    virtual std::string CodigoTipoDiasProtesto(const TQkTitulo& t) const;                   // 18
    virtual std::string CodigoAceiteAN(const TQkTitulo& t) const;                           // 19
    virtual std::string TextoCodigoMora(const TQkTitulo& t) const;                          // 20
    virtual std::string TextoDataMoraJuros(const DateFieldArgs& a) const;                   // 21
    virtual std::string TextoCodigoDesconto(const TQkTitulo& t) const;                      // 22
    virtual std::string TextoDataDesconto(const DateFieldArgs& a) const;                    // 23
    virtual std::string TextoCodigoMulta(const TQkTitulo& t) const;                         // 24
    virtual std::string TextoDataMulta(const DateFieldArgs& a) const;                       // 25
    virtual std::string LerNossoNumeroRetorno(std::string_view linha) const;                // 26
    virtual int TamanhoContaArquivo() const;                                                // 27
    virtual int TamanhoAgenciaArquivo() const;                                              // 28
    virtual int PosicaoNossoNumeroRetorno() const;                                          // 29
    virtual int TamanhoNossoNumeroRetorno() const;                                          // 30
    virtual int PosicaoCarteiraRetorno() const;                                             // 31
    virtual std::string CodigoTipoInscricao() const;                                        // 32
    virtual std::string CodigoResponEmissao() const;                                        // 33
    virtual std::string TextoDigitoAgencia() const;                                         // 35
    virtual std::string TextoDigitoConta() const;                                           // 36
    virtual std::string TextoDigitoAgenciaConta() const;                                    // 37
    virtual std::string ContaCorrente240() const;                                           // 39
    virtual std::string CodigoTipoDocumento() const;                                        // 40
    virtual std::string CodigoAceiteSN(const TQkTitulo& t) const;                           // 41
    virtual std::string CalcularDigitoNossoNumero(const TQkTitulo& t);                      // 42
    virtual int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                         const std::string& convenio);                      // 43
    virtual std::string TipoDescontoToCodigo(int tipo) const;                               // 44
    virtual std::string TipoOcorrenciaToDescricao(OccurrenceKind tipo) const;               // 45
    virtual OccurrenceKind CodOcorrenciaToTipo(int codigo) const;                           // 46
    virtual std::string TipoOcorrenciaToCod(OccurrenceKind tipo) const;                     // 47
    virtual std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const; // 48
    virtual std::string DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const; // 49
    virtual std::string TextoExtra1(int valor) const;                                       // 50
    virtual std::string TextoExtra2(int valor) const;                                       // 51
    virtual OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const;                    // 52
    virtual std::string TipoOcorrenciaToCodRemessa(OccurrenceKind tipo) const;              // 53
    virtual std::string MontarCodigoBarras(const TQkTitulo& t);                             // 54
    virtual std::string TextoNossoNumero(const TQkTitulo& t);                               // 55
    virtual std::string LinhaDigitavel(const LinhaDigitavelArgs& a);                        // 56
    virtual std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const;                // 57
    virtual std::string TextoCarteira(const TQkTitulo& t) const;                            // 58
    virtual void GerarRegistroHeader400(int numeroRemessa, LineList& linhas);               // 59
    virtual std::string GerarRegistroHeader240(int numeroRemessa);                          // 60
    virtual void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas);             // 61
    virtual std::string GerarRegistroDetalhe240(const TQkTitulo& t, Lote240& lote);         // 62
    virtual void GerarRegistroTrailler400(LineList& linhas);                                // 63
    virtual std::string GerarRegistrosTrailler240(const LineList& linhas, const Lote240& lote); // 64
    virtual void LerRetorno400(const layout::ArquivoRetorno& arquivo);                      // 65
    virtual void LerRetorno240(const layout::ArquivoRetorno& arquivo);                      // 66
    virtual std::string NomeArquivoRemessa();                                               // 67
    virtual bool ConferirDadosRetorno(const ConferirRetornoArgs& a) const;                  // 68

    // The CNAB 240 segments of a title, rows over the slots above: a bank
    // changes a field through its slot, or gives its own rows for a segment.
    virtual const layout::RemessaRecord& SegmentoP240() const;
    virtual const layout::RemessaRecord& SegmentoQ240() const;
    virtual const layout::RemessaRecord& SegmentoR240() const;
    // Segment Q follows P; a bank that writes P alone for some titles says so here.
    virtual bool TemSegmentoQ240(const TQkTitulo& t) const;
    // Segment R carries a second or third discount and the fine.
    virtual bool TemSegmentoR240(const TQkTitulo& t) const;
    // A fourth segment after R (the bank's messages), or none.
    virtual const layout::RemessaRecord* SegmentoS240(const TQkTitulo& t) const;

    // The one return routine: reads the file with the bank's records and steps
    // into scratch titles and beneficiary, and takes them only when all of it read.
    void LerArquivoRetorno(const layout::ArquivoRetorno& arquivo, const layout::RetornoLayout& layout);
    // The kind, code and text of a returned occurrence. A code the bank does not
    // list reads RetornoOutrasOcorrencias and keeps the code in its text.
    void LerOcorrenciaRetorno(TQkOcorrencia& o, int codigo) const;

    // Appends a CNAB 400 record numbered after the lines already in the list.
    void AddRegistro400(const layout::RemessaRecord& rec, LineList& linhas, const TQkTitulo* t = nullptr,
                        int numeroRemessa = 0);
    // A title's CNAB 400 detail and then its message record (RegistroMensagem400), both
    // written before either is added, so a refusal leaves neither behind.
    void AddDetalheEMensagem400(const layout::RemessaRecord& detalhe, const TQkTitulo& t, LineList& linhas);
    // Two CNAB 240 records of the file's frame (headers or trailers) joined by CR LF.
    std::string Registros240(const layout::RemessaRecord& a, const layout::RemessaRecord& b, int numeroRemessa,
                             const Lote240* lote = nullptr, int sequencia = 0);

    TQkBanco& Owner() const { return owner_; }
    TQkBoleto& Boleto() const;
    TQkCedente& Cedente() const;
    // The file layout the component writes and reads.
    TQkLayoutRemessa LayoutArquivo() const;
    // The beneficiary's account (and its digit) zero-filled to a field's `largura`; one whose
    // significant digits do not fit is refused, naming it and `onde` ("no código de barras").
    std::string ContaInteira(size_t largura, bool comDigito, std::string_view onde) const;
    // The same for the beneficiary's agency, without its digit, and for its code.
    std::string AgenciaInteira(size_t largura, std::string_view onde) const;
    std::string CodigoCedenteInteiro(size_t largura, std::string_view onde) const;

    int Digito = 0;
    std::string Nome = "Não definido";
    int Numero = 0;
    TQkCalcDigito CalcDigito;
    int TamanhoAgencia = 4;
    int TamanhoCarteira = 0;
    int TamanhoConta = 10;
    int TamanhoMaximoNossoNum = 10;
    int TamanhoNumeroDocumento = 15;
    std::vector<std::string> OrientacoesBanco;
    std::string CodigosMoraAceitos = "12";
    std::string CodigosGeracaoAceitos = "0123456789";
    int NumeroCorrespondente = 0;
    int LayoutVersaoArquivo = 0, LayoutVersaoLote = 0;
    int CasasDecimaisMoraJuros = 2;
    // The bank has no digit of branch and account: the CNAB 240 records leave it blank.
    bool DigitoAgenciaContaEmBranco = false;
    int MultiplicadorInicialNN = 0, MultiplicadorFinalNN = 0, MultiplicadorAtualNN = 0;
    std::string IdentificacaoSistema;
    std::string DensidadeGravacao;
    // The words that refuse a CNAB 240 file of a bank that writes and reads none.
    std::string RecusaCnab240 = "CNAB 240 não implementado para esse Banco!";
    // How the banks of the newer layouts word it.
    static constexpr std::string_view kCnab240NaoPermitido = "Não permitido para o layout deste banco.";
    // The bank's occurrence and reason codes; the occurrence slots read them.
    CodeTables Codigos;

private:
    TQkBanco& owner_;
};

// An amount that a record writes only when there is one.
inline bool Positive(Money m) { return m > Money(); }
// The amount where the bank writes zeros for one not above zero; every other
// amount field refuses a negative.
inline Money SePositivo(Money m) { return Positive(m) ? m : Money(); }

// The sum of the amounts of the titles the remittance being written holds.
Money TotalTitulos(const TQkBoleto& boleto);
// The amount in cents, rounded half to even, as decimal digits.
std::string CentsText(Money amount);
// The fine as a percentage of the title: a fixed fine is its share of the
// amount (none when the title has no amount).
Money PercentualDaMulta(const TQkTitulo& t);
// The fine's percentage (or fixed amount) in hundredths, as the records write it.
std::string CentesimosMulta(const TQkTitulo& t);
// The fine's code: "0" none, "1" a fixed amount, "2" a percentage.
std::string CodigoDaMulta(const TQkTitulo& t);
// The fine a record writes for its fine code: "1" the percentage of the title
// as an amount in cents, "2" the percentage in hundredths; nothing for another
// code or a title without a fine.
std::string ValorMultaDoCodigo(const TQkTitulo& t, std::string_view codigo);
// The late-interest code as the title gives it: its first character; "1" (an
// amount a day) when it gives none but charges interest; else "3" (none).
std::string CodigoMoraInformado(const TQkTitulo& t);
// "1" (an amount a day) when the title charges interest, else "3" (none).
std::string CodigoMoraDoValor(const TQkTitulo& t);
// The discount's code where a date makes it fixed: "0" none, "1" up to its date, "3" without a date.
std::string CodigoDescontoDaData(const TQkTitulo& t);
// A date in a field's format; zeros for none.
std::string DataNoFormato(const DateFieldArgs& a, DateTime data);
// The fine's own date when the title charges a fine; none otherwise.
DateTime DataDaMultaCobrada(const TQkTitulo& t);
// The modulus-10 digit: weights 2 and 1 from the rightmost digit, a product
// above 9 counted as the sum of its digits, 10 - (sum mod 10), 0 for 10; a
// character that is not a digit counts 0.
std::string DigitoMod10(std::string_view digitos);
// A remainder of a check-digit sum and the digit it reads as, where a bank lists its own.
struct RestoDigito {
    int value; // the remainder
    std::string_view digito;
};
// The two control digits some banks append to a number: a modulus-10 digit
// (weights 2, 1), then a modulus-11 digit (weights 2 to 7) over the number and
// the first, the first raised by one whenever the remainder is 1. `campo`
// names the number in the refusal of a text that is not all digits.
std::string DigitosMod10Mod11(std::string_view digitos, std::string_view campo);
// Upper-cases the letters a to z only, as the records want.
std::string UpperAsciiLetters(std::string_view s);
// Zeros on the left to `n` characters; a longer text keeps its first `n`.
std::string ZerosAEsquerda(std::string_view s, size_t n);
// The digits of a text read as a number: without the zeros in front, "" when it holds no other.
std::string DigitosSemZeros(std::string_view s);
// The last `n` characters of a text, or all of it when shorter.
std::string Ultimos(std::string_view s, size_t n);
// The first `n` characters of a text, or all of it when shorter.
std::string Primeiros(std::string_view s, size_t n);
// The first character of a text, or `vazio` when it is empty.
std::string PrimeiroOu(std::string_view s, char vazio);
// A person's inscription code: "1" a natural person, "2" a company, else `outra`.
std::string CodigoPessoa(TQkPessoa p, std::string_view outra);
// Who issues and who sends the boleto in one two-digit code: "22" the
// beneficiary, "11" the bank, "41" the bank reissuing, "52" the bank not
// reissuing; none for a boleto the bank pre-issues.
std::optional<std::string> CodigoEmissaoDistribuicao(TQkResponEmissao e);
// A date from 2000 on; an earlier one reads as none.
DateTime DataDesde2000(DateTime d);
// The payer's street, number and complement, a blank between each, as the records write them.
std::string LogradouroNumeroComplemento(const TQkSacado& s);
// The same without the complement; and with the district, city and state instead.
std::string LogradouroNumero(const TQkSacado& s);
std::string LogradouroNumeroBairroCidadeUF(const TQkSacado& s);
// The guarantor's inscription code: "0" without a guarantor's name, "2" a company, else "1".
std::string TipoInscricaoAvalista(const TQkSacadoAvalista& a);
// The beneficiary's inscription code: "1" a natural person, "2" a company.
std::string CodigoInscricao(const TQkCedente& c);
// The text right-aligned in `largura` characters, blanks on the left; a longer one keeps its first characters.
std::string ADireita(std::string_view texto, int largura);
// The i-th line of a list (from 0), as a message's: empty when it has fewer.
std::string LinhaDe(const std::vector<std::string>& linhas, size_t i);
// The first name in `pasta` of `prefixo`, a counter from 1 (zero-filled to
// `largura`) and `extensao` that no file has; refused when every counter up to `maximo` is taken.
std::string PrimeiroNomeLivre(const std::filesystem::path& pasta, const std::string& prefixo, int largura,
                              std::string_view extensao, int maximo);
// Refuses a message of more lines than the bank's records hold, naming the title.
void RecusarMensagemLonga(const TQkTitulo& t, size_t maximo, std::string_view banco);

} // namespace qk::boleto
