#pragma once
// The beneficiary, the payer and one boleto title.

#include "boleto/Occurrence.h"
#include "boleto/WebService.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QImage;

namespace qk::boleto {

class TQkBoleto;

enum class TQkPessoa { pFisica, pJuridica, pOutras, pNenhum };
enum class TQkPessoaCedente { pFisica, pJuridica };
enum class TQkTipoDocumento { Tradicional = 1, Escritural = 2 };
enum class TQkTipoCarteira { tctSimples, tctRegistrada, tctEletronica };
enum class TQkResponEmissao { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite, tbBancoPreEmite };
enum class TQkCaracTitulo {
    tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor, tcDireta,
    tcSimplesRapComReg, tcCaucionadaRapComReg, tcDiretaEspecial
};
enum class TQkIdentDistribuicao { tbBancoDistribui, tbClienteDistribui };

// Web-service credentials of the beneficiary: values the user supplies.
struct TQkCedenteWS {
    std::string ClientID, ClientSecret, KeyUser, Scope;
    bool IndicadorPix = false;
};

class TQkCedente {
public:
    explicit TQkCedente(TQkBoleto& owner) : owner_(&owner) {}

    std::string Nome, FantasiaCedente, CodigoCedente, CodigoTransmissao, AgenciaDigito, ContaDigito, Modalidade,
        Convenio, Logradouro, NumeroRes, Complemento, Bairro, Cidade, UF, CEP, Telefone,
        DigitoVerificadorAgenciaConta, Operacao;
    TQkTipoDocumento TipoDocumento = TQkTipoDocumento::Tradicional;
    TQkTipoCarteira TipoCarteira = TQkTipoCarteira::tctSimples;
    TQkResponEmissao ResponEmissao = TQkResponEmissao::tbCliEmite;
    TQkCaracTitulo CaracTitulo = TQkCaracTitulo::tcSimples;
    TQkIdentDistribuicao IdentDistribuicao = TQkIdentDistribuicao::tbClienteDistribui;
    TQkCedenteWS CedenteWS;

    const std::string& Agencia() const { return agencia_; }
    const std::string& Conta() const { return conta_; }
    const std::string& CNPJCPF() const { return cnpjCpf_; }
    TQkPessoaCedente TipoInscricao() const { return tipoInscricao_; }
    // A numeric branch or account is zero-filled to the current bank's length.
    void SetAgencia(const std::string& v);
    void SetConta(const std::string& v);
    // Validated as a CNPJ or a CPF by TipoInscricao and stored formatted.
    void SetCNPJCPF(const std::string& v);
    void SetTipoInscricao(TQkPessoaCedente v) { tipoInscricao_ = v; }

private:
    TQkBoleto* owner_; // a copy (a return's scratch beneficiary) reaches the same bank
    std::string agencia_, conta_, cnpjCpf_;
    TQkPessoaCedente tipoInscricao_ = TQkPessoaCedente::pJuridica;
};

struct TQkSacadoAvalista {
    TQkPessoa Pessoa = TQkPessoa::pNenhum;
    std::string NomeAvalista, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP;
};

struct TQkSacado {
    TQkPessoa Pessoa = TQkPessoa::pNenhum;
    std::string NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, MensagemCurta;
    TQkSacadoAvalista SacadoAvalista;
};

struct TQkOcorrencia {
    OccurrenceKind Tipo = OccurrenceKind::RemessaRegistrar;
    int CodigoOutrosDados = 0;
    // From a return file: the code as the bank wrote it and its text.
    std::string Codigo, Descricao;
};

// An NF-e the title refers to.
struct TQkDadosNFe {
    std::string ChaveNFe, NumNFe;
    DateTime EmissaoNFe;
    Money ValorNFe;
};

struct TQkTituloLiquidacao {
    int Banco = 0;
    std::string Agencia, Origem, FormaPagto;
};

class TQkTitulo {
public:
    explicit TQkTitulo(TQkBoleto& owner);

    TQkBoleto& QkBoleto() const { return *owner_; }

    std::string Instrucao1, Instrucao2, Instrucao3;
    std::string LocalPagamento;
    TQkOcorrencia OcorrenciaOriginal;
    int TipoDesconto = 0, TipoDesconto2 = 0;
    int Parcela = 0, TotalParcelas = 0;
    double PercentualMulta = 0;
    bool MultaValorFixo = false;
    std::string SeuNumero;
    DateTime DataDocumento;
    std::string NumeroDocumento;
    std::string EspecieDoc = "DM";
    int Aceite = 1; // 0 accepted, 1 not accepted
    DateTime DataProcessamento;
    std::string UsoBanco, EspecieMoeda;
    std::vector<std::string> Mensagem, Informativo, Detalhamento;
    bool Verso = false;
    std::string ArquivoLogo, Competencia;
    TQkSacado Sacado;
    TQkTituloLiquidacao Liquidacao;
    std::vector<std::string> CodigosMotivo, DescricoesMotivo;
    DateTime DataOcorrencia, DataCredito, DataAbatimento, DataDesconto, DataDesconto2, DataDesconto3,
        DataMoraJuros, DataMulta, DataNegativacao, DataBaixa, DataLimitePagto;
    int DiasDeNegativacao = 0;
    int TipoDiasNegativacao = 0;
    Money ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorDesconto2, ValorDesconto3, ValorMoraJuros,
        ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos, ValorRecebido, ValorPago, DescontoPorDia;
    bool EmissaoPeloBanco = false;
    // For the bank layouts: the settlement code and text a return reads, the
    // fine kind (0 an amount, 1 a percentage), the discount flag, the NF-e list.
    std::string CodigoLiquidacao, DescricaoLiquidacao;
    int CodigoMulta = 0;
    bool IndicadorDesconto = false;
    std::vector<TQkDadosNFe> ListaDadosNFe;
    int CodigoNegativacao = 0;
    int CodigoMoraJuros = 0; // 1 and 3: a monthly percentage
    TQkCaracTitulo CaracTitulo = TQkCaracTitulo::tcSimples;
    int TipoImpressao = 1;
    std::string TextoPix;
    // The web-service answer, made on first use: a return of many titles does
    // not carry an empty answer for each.
    TRetEnvio& RetornoWeb();

    const std::string& NossoNumero() const { return nossoNumero_; }
    const std::string& Carteira() const { return carteira_; }
    const std::string& CodigoMora() const { return codigoMora_; }
    const std::string& CodigoGeracao() const { return codigoGeracao_; }
    DateTime Vencimento() const { return vencimento_; }
    DateTime DataProtesto() const { return dataProtesto_; }
    int DiasDeProtesto() const { return diasDeProtesto_; }
    int TipoDiasProtesto() const { return tipoDiasProtesto_; }
    Money ValorDocumento() const { return valorDocumento_; }
    // A protest date, or a write-off date, after the due date (none without one).
    bool ProtestoAposVencimento() const;
    bool BaixaAposVencimento() const;
    // A protest date with days to it.
    bool ProtestoComDias() const;

    void SetNossoNumero(const std::string& v);
    void SetCarteira(const std::string& v);
    void SetCodigoMora(const std::string& v);
    void SetCodigoGeracao(const std::string& v);
    void SetVencimento(DateTime v);
    void SetDataProtesto(DateTime v);
    void SetDiasDeProtesto(int v);
    void SetTipoDiasProtesto(int v);
    void SetValorDocumento(Money v);
    // The picture of ArquivoLogo when that file exists; else it stays as it was.
    void LoadLogo(QImage& picture) const;

private:
    void RecalcProtesto();
    void RecalcNegativacao();

    TQkBoleto* owner_;
    std::unique_ptr<TRetEnvio> retornoWeb_;
    std::string nossoNumero_, carteira_, codigoMora_, codigoGeracao_ = "2";
    DateTime vencimento_, dataProtesto_;
    int diasDeProtesto_ = 0, tipoDiasProtesto_ = 0;
    Money valorDocumento_;
};

// How a refusal names a title: "Título " and its document number, or its nosso
// número when it has none, so the user finds which title to mend.
std::string NomeDoTitulo(const TQkTitulo& t);

// Throws `e` again with the title's name in front, unless its words name it already.
void RecusaDoTitulo(const TQkTitulo& t, const std::exception& e, bool platform);
// Runs `write` for the title; a refusal that does not name it (a date or an
// amount the platform refuses, a bank's words) gets its name in front.
template <class Write>
decltype(auto) NomeandoTitulo(const TQkTitulo& t, Write&& write) {
    try {
        return write();
    } catch (const std::invalid_argument& e) {
        RecusaDoTitulo(t, e, true);
        throw;
    } catch (const std::runtime_error& e) {
        RecusaDoTitulo(t, e, false);
        throw;
    }
}

} // namespace qk::boleto
