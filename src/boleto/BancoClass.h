#pragma once
// The abstract bank layout: a bank's identity and field lengths, its check
// digits, barcode and digitable line, printed fields, remittance records and
// return reading. Each bank in banks/ overrides only where it differs.

#include "boleto/BancoRow.h"
#include "boleto/CodeRows.h"
#include "boleto/Occurrence.h"
#include "boleto/Titulo.h"
#include "platform/text/CalcDigito.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qk::boleto {

class TQkBoleto;
namespace layout {
struct ArquivoRetorno;
struct RetornoLayout;
template <class W, class R> struct Record;
template <class W, class R> struct Field;
struct Remessa;
using RemessaRecord = Record<Remessa, Remessa>;
using RemessaField = Field<Remessa, Remessa>;
struct Registros240;
struct Registros400;
struct Tabela400;
struct CampoLivre;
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

// The signatures of the layout's virtual functions, declared once: the base
// declares them, and a bank names those it overrides in one line,
// `QK_SOBREPOE(CampoLivre, TextoNossoNumero, ...)`.
#define QK_ASSINATURA_TQkBancoClass ~TQkBancoClass()
#define QK_ASSINATURA_LocalPagamento std::string LocalPagamento() const
#define QK_ASSINATURA_FatorVencimento std::string FatorVencimento(DateTime data) const
#define QK_ASSINATURA_DigitoCodigoBarras std::string DigitoCodigoBarras(std::string_view codigo43)
#define QK_ASSINATURA_CampoLivre std::string CampoLivre(const TQkTitulo& t)
#define QK_ASSINATURA_MontarCodigoBarras std::string MontarCodigoBarras(const TQkTitulo& t)
#define QK_ASSINATURA_LinhaDigitavel std::string LinhaDigitavel(const LinhaDigitavelArgs& a)
#define QK_ASSINATURA_TextoNossoNumero std::string TextoNossoNumero(const TQkTitulo& t)
#define QK_ASSINATURA_TextoAgenciaCodigoCedente std::string TextoAgenciaCodigoCedente(const TQkTitulo& t) const
#define QK_ASSINATURA_TextoCarteira std::string TextoCarteira(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoAceiteSN std::string CodigoAceiteSN(const TQkTitulo& t) const
#define QK_ASSINATURA_BaseDigitoNossoNumero std::string BaseDigitoNossoNumero(const TQkTitulo& t)
#define QK_ASSINATURA_TextoDigitoNossoNumero std::string TextoDigitoNossoNumero()
#define QK_ASSINATURA_CalcularDigitoNossoNumero std::string CalcularDigitoNossoNumero(const TQkTitulo& t)
#define QK_ASSINATURA_NossoNumeroRemessa NossoNumeroDigito NossoNumeroRemessa(const TQkTitulo& t)
#define QK_ASSINATURA_TamanhoMaximoNossoNumero int TamanhoMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero, const std::string& convenio)
#define QK_ASSINATURA_CodigoEspecieDoc std::string CodigoEspecieDoc(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoTipoSacado std::string CodigoTipoSacado(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoTipoAvalista std::string CodigoTipoAvalista(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoEmissao std::string CodigoEmissao(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigosInstrucao std::string CodigosInstrucao(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoCaracTitulo std::string CodigoCaracTitulo(const TQkTitulo& t) const
#define QK_ASSINATURA_TextoCodigoNegativacao std::string TextoCodigoNegativacao(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoProtesto240 std::string CodigoProtesto240(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoAceiteAN std::string CodigoAceiteAN(const TQkTitulo& t) const
#define QK_ASSINATURA_TextoCodigoMora std::string TextoCodigoMora(const TQkTitulo& t) const
#define QK_ASSINATURA_TextoDataMoraJuros std::string TextoDataMoraJuros(const DateFieldArgs& a) const
#define QK_ASSINATURA_TextoValorMoraJuros std::string TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const
#define QK_ASSINATURA_TextoCodigoDesconto std::string TextoCodigoDesconto(const TQkTitulo& t) const
#define QK_ASSINATURA_TextoDataDesconto std::string TextoDataDesconto(const DateFieldArgs& a) const
#define QK_ASSINATURA_CodigoDesconto2R240 std::string CodigoDesconto2R240(const TQkTitulo& t) const
#define QK_ASSINATURA_CodigoDesconto3R240 std::string CodigoDesconto3R240(const TQkTitulo& t) const
#define QK_ASSINATURA_TextoCodigoMulta std::string TextoCodigoMulta(const TQkTitulo& t) const
#define QK_ASSINATURA_TextoDataMulta std::string TextoDataMulta(const DateFieldArgs& a) const
#define QK_ASSINATURA_CodigoTipoInscricao std::string CodigoTipoInscricao() const
#define QK_ASSINATURA_CodigoResponEmissao std::string CodigoResponEmissao(const TQkTitulo& t) const
#define QK_ASSINATURA_LerNossoNumeroRetorno std::string LerNossoNumeroRetorno(std::string_view linha) const
#define QK_ASSINATURA_TamanhoContaArquivo int TamanhoContaArquivo() const
#define QK_ASSINATURA_PosicaoNossoNumeroRetorno int PosicaoNossoNumeroRetorno() const
#define QK_ASSINATURA_TamanhoNossoNumeroRetorno int TamanhoNossoNumeroRetorno() const
#define QK_ASSINATURA_PosicaoCarteiraRetorno int PosicaoCarteiraRetorno() const
#define QK_ASSINATURA_ConferirDadosRetorno bool ConferirDadosRetorno(const ConferirRetornoArgs& a) const
#define QK_ASSINATURA_LerRetorno400 void LerRetorno400(const layout::ArquivoRetorno& arquivo)
#define QK_ASSINATURA_LerRetorno240 void LerRetorno240(const layout::ArquivoRetorno& arquivo)
#define QK_ASSINATURA_TipoOcorrenciaToDescricao std::string TipoOcorrenciaToDescricao(OccurrenceKind tipo) const
#define QK_ASSINATURA_CodOcorrenciaToTipo OccurrenceKind CodOcorrenciaToTipo(int codigo) const
#define QK_ASSINATURA_TipoOcorrenciaToCod std::string TipoOcorrenciaToCod(OccurrenceKind tipo) const
#define QK_ASSINATURA_CodigoMotivoRejeicaoDescricao std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const
#define QK_ASSINATURA_DescricaoMotivoTexto std::string DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const
#define QK_ASSINATURA_TextoExtra1 std::string TextoExtra1(int valor) const
#define QK_ASSINATURA_TextoExtra2 std::string TextoExtra2(int valor) const
#define QK_ASSINATURA_CodOcorrenciaRemessaToTipo OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const
#define QK_ASSINATURA_TipoOcorrenciaToCodRemessa std::string TipoOcorrenciaToCodRemessa(OccurrenceKind tipo) const
#define QK_ASSINATURA_GerarRegistroHeader400 void GerarRegistroHeader400(int numeroRemessa, LineList& linhas)
#define QK_ASSINATURA_GerarRegistroHeader240 std::string GerarRegistroHeader240(int numeroRemessa)
#define QK_ASSINATURA_GerarRegistroDetalhe400 void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas)
#define QK_ASSINATURA_GerarRegistroDetalhe240 std::string GerarRegistroDetalhe240(const TQkTitulo& t, Lote240& lote)
#define QK_ASSINATURA_GerarRegistroTrailler400 void GerarRegistroTrailler400(LineList& linhas)
#define QK_ASSINATURA_GerarRegistrosTrailler240 std::string GerarRegistrosTrailler240(const LineList& linhas, const Lote240& lote)
#define QK_ASSINATURA_NomeArquivoRemessa std::string NomeArquivoRemessa()
#define QK_ASSINATURA_HeaderArquivo240 const layout::RemessaRecord& HeaderArquivo240() const
#define QK_ASSINATURA_HeaderLote240 const layout::RemessaRecord& HeaderLote240() const
#define QK_ASSINATURA_SegmentoP240 const layout::RemessaRecord& SegmentoP240() const
#define QK_ASSINATURA_SegmentoQ240 const layout::RemessaRecord& SegmentoQ240() const
#define QK_ASSINATURA_SegmentoR240 const layout::RemessaRecord& SegmentoR240() const
#define QK_ASSINATURA_SegmentoS240 const layout::RemessaRecord* SegmentoS240(const TQkTitulo& t) const
#define QK_ASSINATURA_TrailerLote240 const layout::RemessaRecord& TrailerLote240() const
#define QK_ASSINATURA_TrailerArquivo240 const layout::RemessaRecord& TrailerArquivo240() const
#define QK_ASSINATURA_TemSegmentoQ240 bool TemSegmentoQ240(const TQkTitulo& t) const
#define QK_ASSINATURA_TemSegmentoR240 bool TemSegmentoR240(const TQkTitulo& t) const
#define QK_ASSINATURA_SegmentoS240DoTitulo int SegmentoS240DoTitulo(const TQkTitulo& t) const
#define QK_SOBREPOE_UM(NOME) QK_ASSINATURA_##NOME override;
#define QK_PARENTESES ()
#define QK_EXPANDE(...) QK_EXPANDE3(QK_EXPANDE3(QK_EXPANDE3(QK_EXPANDE3(__VA_ARGS__))))
#define QK_EXPANDE3(...) QK_EXPANDE2(QK_EXPANDE2(QK_EXPANDE2(QK_EXPANDE2(__VA_ARGS__))))
#define QK_EXPANDE2(...) QK_EXPANDE1(QK_EXPANDE1(QK_EXPANDE1(QK_EXPANDE1(__VA_ARGS__))))
#define QK_EXPANDE1(...) __VA_ARGS__
#define QK_PARA_CADA(MACRO, ...) __VA_OPT__(QK_EXPANDE(QK_PARA_CADA_UM(MACRO, __VA_ARGS__)))
#define QK_PARA_CADA_UM(MACRO, A, ...) MACRO(A) __VA_OPT__(QK_PARA_CADA_DE_NOVO QK_PARENTESES(MACRO, __VA_ARGS__))
#define QK_PARA_CADA_DE_NOVO() QK_PARA_CADA_UM
// The overrides a bank's class declares, by name.
#define QK_SOBREPOE(...) QK_PARA_CADA(QK_SOBREPOE_UM, __VA_ARGS__)

class TQkBancoClass {
public:
    explicit TQkBancoClass(const OrigemDoLayout& origem);
    virtual QK_ASSINATURA_TQkBancoClass;
    TQkBancoClass(const TQkBancoClass&) = delete;
    TQkBancoClass& operator=(const TQkBancoClass&) = delete;

    // The slots a bank overrides where it differs. Each says what it gives and
    // where it is read; "P 107" is segment P's position 107 in cnab/Cnab240.h,
    // whose row reads the slot (QK_SLOTS_240 below): a bank that overrides it
    // lays no row of its own there, and one that does not override it lays
    // there only a constant, or a field of its own position or width
    // (layout::FalhasDePorta).
    // An override that feeds CNAB 400 and 240 alike keeps one door per layout
    // and says so beside it.

    // The boleto and its barcode.
    virtual QK_ASSINATURA_LocalPagamento;                                // printed place of payment
    virtual QK_ASSINATURA_FatorVencimento;                  // the due-date factor of the barcode
    virtual QK_ASSINATURA_DigitoCodigoBarras;         // the barcode's check digit
    virtual QK_ASSINATURA_CampoLivre;                        // the 25 digits of the free field
    // The widest beneficiary code the layout's version takes beyond its factory row's; 0: the row's.
    virtual int LarguraCodigoCedente() const { return 0; }
    virtual QK_ASSINATURA_MontarCodigoBarras;                // the 44 digits around CampoLivre
    virtual QK_ASSINATURA_LinhaDigitavel;           // the digitable line
    virtual QK_ASSINATURA_TextoNossoNumero;                  // nosso número as printed
    virtual QK_ASSINATURA_TextoAgenciaCodigoCedente;   // branch and code as printed
    virtual QK_ASSINATURA_TextoCarteira;               // carteira as printed
    virtual QK_ASSINATURA_CodigoAceiteSN;              // aceite "S"/"N": print, some rows

    // The nosso número and its digit.
    virtual QK_ASSINATURA_BaseDigitoNossoNumero;             // the digits the check digit covers
    virtual QK_ASSINATURA_TextoDigitoNossoNumero;                              // the digit from CalcDigito's result
    virtual QK_ASSINATURA_CalcularDigitoNossoNumero;         // the digit over BaseDigitoNossoNumero
    virtual QK_ASSINATURA_NossoNumeroRemessa;          // number and digit a record writes: P 38
    virtual QK_ASSINATURA_TamanhoMaximoNossoNumero;         // the width the title's setter keeps

    // Codes and texts of a title's remittance fields.
    virtual QK_ASSINATURA_CodigoEspecieDoc;            // espécie: P 107, CNAB 400 detail rows
    virtual QK_ASSINATURA_CodigoTipoSacado;            // payer's kind: CNAB 400 219, some Q 18
    virtual QK_ASSINATURA_CodigoTipoAvalista;          // guarantor's kind: Q 154
    virtual QK_ASSINATURA_CodigoEmissao;               // who prints, "1"/"2": some banks' rows
    virtual QK_ASSINATURA_CodigosInstrucao;            // two instructions: some rows
    virtual QK_ASSINATURA_CodigoCaracTitulo;           // title kind: P 58
    virtual QK_ASSINATURA_TextoCodigoNegativacao;      // protest or negativation: some P 221
    std::string CodigoTipoDiasProtesto(const TQkTitulo& t) const;              // by the kind of days; not a slot
    virtual QK_ASSINATURA_CodigoProtesto240;           // protest code: P 221
    virtual QK_ASSINATURA_CodigoAceiteAN;              // aceite "A"/"N": P 109
    virtual QK_ASSINATURA_TextoCodigoMora;             // interest code: P 118
    virtual QK_ASSINATURA_TextoDataMoraJuros;      // interest date: P 119
    virtual QK_ASSINATURA_TextoValorMoraJuros; // interest amount: P 127
    virtual QK_ASSINATURA_TextoCodigoDesconto;         // discount code: P 142
    virtual QK_ASSINATURA_TextoDataDesconto;       // discount date: P 143
    std::string TipoDescontoToCodigo(int tipo) const;                          // a discount kind's code; not a slot
    virtual QK_ASSINATURA_CodigoDesconto2R240;         // second discount's code: R 18
    virtual QK_ASSINATURA_CodigoDesconto3R240;         // third discount's code: R 42
    virtual QK_ASSINATURA_TextoCodigoMulta;            // fine code: R 66
    virtual QK_ASSINATURA_TextoDataMulta;          // fine date: R 67

    // The beneficiary in the CNAB 240 headers and segment P.
    virtual QK_ASSINATURA_CodigoTipoInscricao;                           // inscription kind: both headers' 18
    virtual QK_ASSINATURA_CodigoResponEmissao;         // who issues: P 61
    // Not slots: every bank writes them alike where it writes them.
    std::string TextoDigitoAgencia() const;                                    // branch digit: headers 58/59, P 23
    std::string TextoDigitoConta() const;                                      // account digit: headers, P 36
    std::string TextoDigitoAgenciaConta() const;                               // its two digits in one: headers, P 37
    std::string ContaCorrente240() const; // the headers' 14 places: the code where CodigoNaConta240, else ""
    std::string CodigoTipoDocumento() const;                                   // document kind: P 60

    // Returns.
    virtual QK_ASSINATURA_LerNossoNumeroRetorno;   // nosso número of a generic return
    virtual QK_ASSINATURA_TamanhoContaArquivo;                                   // account width a return compares
    virtual QK_ASSINATURA_PosicaoNossoNumeroRetorno;                             // where a generic return reads it
    virtual QK_ASSINATURA_TamanhoNossoNumeroRetorno;                             // and how wide
    virtual QK_ASSINATURA_PosicaoCarteiraRetorno;                                // where it reads the carteira
    virtual QK_ASSINATURA_ConferirDadosRetorno;     // the file is the beneficiary's
    virtual QK_ASSINATURA_LerRetorno400;
    virtual QK_ASSINATURA_LerRetorno240;

    // Occurrence and reason codes, both ways, over `Codigos`.
    virtual QK_ASSINATURA_TipoOcorrenciaToDescricao;
    virtual QK_ASSINATURA_CodOcorrenciaToTipo;
    virtual QK_ASSINATURA_TipoOcorrenciaToCod;
    virtual QK_ASSINATURA_CodigoMotivoRejeicaoDescricao;
    virtual QK_ASSINATURA_DescricaoMotivoTexto;
    virtual QK_ASSINATURA_TextoExtra1;                          // Sicredi's first extra code's text
    virtual QK_ASSINATURA_TextoExtra2;                          // and its second's
    virtual QK_ASSINATURA_CodOcorrenciaRemessaToTipo;
    virtual QK_ASSINATURA_TipoOcorrenciaToCodRemessa;

    // The remittance file: its records and its name. The CNAB 400 records are those of the class's
    // table (`kRegistros400`, banks/Fabrica.h), never an override of these.
    virtual QK_ASSINATURA_GerarRegistroHeader400;
    virtual QK_ASSINATURA_GerarRegistroHeader240;
    virtual QK_ASSINATURA_GerarRegistroDetalhe400;
    virtual QK_ASSINATURA_GerarRegistroDetalhe240;
    virtual QK_ASSINATURA_GerarRegistroTrailler400;
    virtual QK_ASSINATURA_GerarRegistrosTrailler240;
    virtual QK_ASSINATURA_NomeArquivoRemessa;

    // The CNAB 240 records, rows over the slots above: a bank changes a field
    // through its slot, or gives its own rows for a record in its class's
    // table (`kRegistros240`, banks/Fabrica.h), never by overriding these.
    virtual QK_ASSINATURA_HeaderArquivo240;
    virtual QK_ASSINATURA_HeaderLote240;
    virtual QK_ASSINATURA_SegmentoP240;
    virtual QK_ASSINATURA_SegmentoQ240;
    virtual QK_ASSINATURA_SegmentoR240;
    // A fourth segment after R (the bank's messages), or none.
    virtual QK_ASSINATURA_SegmentoS240;
    virtual QK_ASSINATURA_TrailerLote240;
    virtual QK_ASSINATURA_TrailerArquivo240;
    // Segment Q follows P; a bank that writes P alone for some titles says so here.
    virtual QK_ASSINATURA_TemSegmentoQ240;
    // Segment R carries a second or third discount and the fine.
    virtual QK_ASSINATURA_TemSegmentoR240;
    // Which of the segments after R of the class's table the title writes (from 0); -1 none.
    virtual QK_ASSINATURA_SegmentoS240DoTitulo;

    // The one return routine: reads the file with the bank's records and steps
    // into scratch titles and beneficiary, and takes them only when all of it read.
    void LerArquivoRetorno(const layout::ArquivoRetorno& arquivo, const layout::RetornoLayout& layout);
    // The kind, code and text of a returned occurrence. A code the bank does not
    // list reads RetornoOutrasOcorrencias and keeps the code in its text.
    void LerOcorrenciaRetorno(TQkOcorrencia& o, int codigo) const;

    // Appends a CNAB 400 record numbered after the lines already in the list.
    void AddRegistro400(const layout::RemessaRecord& rec, LineList& linhas, const TQkTitulo* t = nullptr,
                        int numeroRemessa = 0);
    // Two CNAB 240 records of the file's frame (headers or trailers) joined by CR LF.
    std::string Registros240(const layout::RemessaRecord& a, const layout::RemessaRecord& b, int numeroRemessa,
                             const Lote240* lote = nullptr, int sequencia = 0);

    TQkBoleto& Boleto() const { return boleto_; }
    // the factory row the layout was built from
    const BancoRow& Row() const { return row_; }
    TQkCedente& Cedente() const;
    // The file layout the component writes and reads.
    TQkLayoutRemessa LayoutArquivo() const;
    // The espécies the bank's row declares for that layout, with their codes.
    std::span<const EspecieRow> EspeciesDoArquivo() const;
    // The beneficiary's account (and its digit) zero-filled to a field's `largura`; one whose
    // significant digits do not fit is refused, naming it and `onde` ("no código de barras").
    std::string ContaInteira(size_t largura, bool comDigito, std::string_view onde) const;
    // The same for the beneficiary's agency, without its digit, for its code and for its convênio.
    std::string AgenciaInteira(size_t largura, std::string_view onde) const;
    std::string CodigoCedenteInteiro(size_t largura, std::string_view onde) const;
    // The beneficiary's posto (its agency digit) the same way: "003" is posto 03.
    std::string PostoInteiro(size_t largura, std::string_view onde) const;
    // The convênio's significant digits in the `largura` digits `onde` ("do código de barras") gives it;
    // a longer one is refused naming the title `t`, never cut.
    std::string ConvenioNosDigitos(const TQkTitulo& t, size_t largura, std::string_view onde) const;
    // The title's free field (or the key its check digits close) written from the bank's rows.
    std::string EscreveCampoLivre(std::span<const layout::RemessaField> rows, const TQkTitulo& t);
    // Whether the bank registers the title: the beneficiary's carteira kind says so, or the title's
    // carteira is none of those its factory row collects without registration.
    bool TituloRegistrado(const TQkTitulo& t) const;
    std::string ConvenioInteiro(size_t largura, std::string_view onde) const;
    std::string ModalidadeInteira(size_t largura, std::string_view onde) const;
    std::string OperacaoInteira(size_t largura, std::string_view onde) const;

    int Digito = 0;
    std::string Nome = "Não definido";
    int Numero = 0; // the number the files write: the factory row's, unless the bank's files are another's
    TQkCalcDigito CalcDigito;
    // the factory row's widths
    int TamanhoAgencia = 4;
    int TamanhoCarteira = 0;
    int TamanhoConta = 10;
    int TamanhoMaximoNossoNum = 10;
    int TamanhoNumeroDocumento = 15;
    std::vector<std::string> OrientacoesBanco;
    std::string CodigosMoraAceitos = "12";
    std::string CodigosGeracaoAceitos = "0123456789"; // the factory row's
    int NumeroCorrespondente = 0;
    int LayoutVersaoArquivo = 0, LayoutVersaoLote = 0;
    int CasasDecimaisMoraJuros = 2;
    // When a CNAB 240 title writes segment R: as TemSegmentoR240 says, always or never.
    enum class QuandoSegmentoR { PeloTitulo, Sempre, Nunca };
    QuandoSegmentoR EscreveSegmentoR240 = QuandoSegmentoR::PeloTitulo;
    // The place of payment the boleto prints, where the bank words its own.
    std::string TextoLocalPagamento;
    // The CNAB 240 headers carry the beneficiary code in the account's 14 places.
    bool CodigoNaConta240 = false;
    // The bank has no digit of branch and account: the CNAB 240 records leave it blank.
    bool DigitoAgenciaContaEmBranco = false;
    // The CNAB 240 headers take the digit of branch and account, where the beneficiary has none, from the
    // last of an account digit of two characters (the beneficiary keeps it).
    bool DigitoAgenciaContaDaConta240 = true;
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
    TQkBoleto& boleto_;
    const BancoRow& row_;
    ChecagemDoTitulo checa_;
    int numeroRemessa400_ = 0; // the CNAB 400 file's number, from its header on
};

// The slots the CNAB 240 base records of cnab/Cnab240.h read, a bit each
// (`slot::CodigoEspecieDoc`): a base row names those it reads (`Gancho`), and
// a bank's records are laid over them knowing which the bank overrides
// (`SlotsDoBanco`), so that a field has one door, the slot or a row.
#define QK_SLOTS_240(X)                                                                                     \
    X(CodigoTipoInscricao) X(NossoNumeroRemessa) X(CodigoCaracTitulo)                   \
    X(CodigoResponEmissao) X(CodigoEspecieDoc) X(CodigoAceiteAN) X(TextoCodigoMora) X(TextoDataMoraJuros)   \
    X(TextoValorMoraJuros) X(TextoCodigoDesconto) X(TextoDataDesconto) X(CodigoProtesto240)            \
    X(CodigoTipoAvalista) X(CodigoDesconto2R240) X(CodigoDesconto3R240) X(TextoCodigoMulta) X(TextoDataMulta)                     \
    X(TipoOcorrenciaToCodRemessa)
namespace slot {
enum Indice : int {
#define QK_SLOT_INDICE(NOME) i##NOME,
    QK_SLOTS_240(QK_SLOT_INDICE)
#undef QK_SLOT_INDICE
};
#define QK_SLOT_BIT(NOME) inline constexpr std::uint32_t NOME = std::uint32_t{1} << i##NOME;
QK_SLOTS_240(QK_SLOT_BIT)
#undef QK_SLOT_BIT
} // namespace slot

// The slots of QK_SLOTS_240 that `Bank` (or a bank class it derives from) overrides.
template <class Bank>
consteval std::uint32_t SlotsDoBanco() {
    std::uint32_t s = 0;
#define QK_SLOT_SOBREPOSTO(NOME)                                                                             \
    if (!std::is_same_v<decltype(&Bank::NOME), decltype(&TQkBancoClass::NOME)>) s |= slot::NOME;
    QK_SLOTS_240(QK_SLOT_SOBREPOSTO)
#undef QK_SLOT_SOBREPOSTO
    return s;
}

// An amount that a record writes only when there is one.
inline bool Positive(Money m) { return m > Money(); }
// The amount where the bank writes zeros for one not above zero; every other
// amount field refuses a negative.
inline Money SePositivo(Money m) { return Positive(m) ? m : Money(); }

// The interest amount of a CNAB 240 segment P in `tamanho` places, in cents;
// a negative one is refused as the amount field refuses it.
std::string JurosNoSegmento(int tamanho, Money juros);
// The same for the title's interest, zeros where it charges none above zero.
std::string JurosSePositivo(int tamanho, const TQkTitulo& t);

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
// A title to be protested: it has a protest date or days.
bool TemProtesto(const TQkTitulo& t);
// The protest code of a title protested in calendar days "1" or business days "2", else "0".
std::string CodigoProtestoPorDias(const TQkTitulo& t);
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
