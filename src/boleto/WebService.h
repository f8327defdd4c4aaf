#pragma once
// The web-service road of the boleto component: its settings and the model of
// a bank's answers. The engine itself sends nothing; a bank's own web-service
// class would override Enviar.

#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

#include <memory>
#include <string>
#include <vector>

namespace qk::boleto {

struct TQkArquivos {
    bool LogRegistro = false;
    std::string PathGravarRegistro;
    void Assign(const TQkArquivos& o) { *this = o; }
};

enum class TOperacao { tpInclui, tpAltera, tpBaixa, tpConsulta, tpConsultaDetalhe, tpPIXCriar, tpPIXCancelar, tpPIXConsultar };

struct TQkDataPeriodo {
    DateTime DataInicio, DataFinal;
};

// The filter of a title query.
struct TQkBoletoWSFiltroConsulta {
    int ContaCaucao = 0;
    std::string CnpjCpfPagador;
    TQkDataPeriodo DataVencimento, DataRegistro, DataMovimento;
    bool CodigoEstadoTituloCobranca = false;
    int IndicadorSituacao = 0;
    bool Boletovencido = false;
    double ValorTitulo = 0;
    int IndiceContinuidade = 0;
    int NumeroPagina = 0;
};

class TQkWebService : public TDFeSSL {
public:
    TQkWebService();
    TpcnTipoAmbiente Ambiente = taHomologacao;
    TOperacao Operacao = TOperacao::tpInclui;
    std::string VersaoDF = "1.2";
    TQkBoletoWSFiltroConsulta Filtro;
    // No bank web service is built: always refuses.
    virtual void Enviar();
};

struct TQkConfiguracoes {
    TQkArquivos Arquivos;
    TQkWebService WebService;
};

// The answer model. Assign copies every field; a rejection list assigned from
// another gains one new rejection per rejection of the source.
struct THeader {
    std::string Versao, Autenticacao, UsuarioServico, Usuario, Operacao, Sistema, Agencia, Convenio;
    int64_t IndicadorErro = 0, CodigoRetorno = 0, Quantidade = 0, Sequencia = 0, Data = 0, Hora = 0;
    void Assign(const THeader& o) { *this = o; }
};

struct TControleNegocial {
    std::string OriRetorno, CodRetorno, NSU, Retorno;
};
struct TIDBoleto {
    std::string CodBarras, LinhaDig, NossoNum, URL;
};
struct TComprovante {
    std::string Hora;
    int64_t Data = 0;
};
struct TSacadoRet {
    int Pessoa = 0;
    std::string NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Telefone;
};
struct TSacadoAvalistaRet {
    int Pessoa = 0;
    std::string NomeAvalista, CNPJCPF;
};
struct TTituloRet {
    TSacadoAvalistaRet SacadoAvalista;
    TSacadoRet Sacado;
    std::vector<std::string> Mensagem, Informativo, Instrucoes;
    std::string NossoNumero, SeuNumero, NumeroDocumento, Carteira, CodBarras, LinhaDig, EspecieDoc, EstadoTitulo;
    DateTime Vencimento, DataDocumento, DataProcessamento, DataBaixa, DataMovimento, DataCredito;
    Money ValorDocumento, ValorAbatimento, ValorDesconto, ValorMoraJuros, ValorPago, ValorRecebido;
    bool Aceite = false;
};
struct TDadosRet {
    std::string Excecao;
    TControleNegocial ControleNegocial;
    TComprovante Comprovante;
    TIDBoleto IDBoleto;
    TTituloRet TituloRet;
    void Assign(const TDadosRet& o) { *this = o; }
};
struct TRejeicao {
    std::string Campo, Mensagem, Valor, Codigo, Versao, Ocorrencia;
};
using TListaRejeicao = std::vector<TRejeicao>;

struct TRetEnvio {
    std::string CodRetorno, OriRetorno, MsgRetorno, JSON;
    int HTTPResultCode = 0;
    THeader Header;
    TDadosRet DadosRet;
    TListaRejeicao ListaRejeicao;

    TRejeicao& NewRejeicao() { return ListaRejeicao.emplace_back(); }
    void Assign(const TRetEnvio& o);
};

using TListaRetEnvio = std::vector<std::unique_ptr<TRetEnvio>>;

} // namespace qk::boleto
