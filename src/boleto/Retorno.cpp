// The generic return readers of the bank layout. A file is read whole into new
// titles before anything of the component changes, so a bad line leaves the
// titles and the beneficiary as they were.

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "boleto/layout/Cnab400.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <stdexcept>

namespace qk::boleto {


void TQkBancoClass::LerRetorno400(const LineList& linhas) {
    TQkBoleto& boleto = Boleto();
    layout::RequireRecords(linhas, 400);

    layout::RetornoHeader h;
    layout::ReadRecord(layout::ReturnHeader400(), linhas[0], 1, h);
    if (layout::detail::NumberOr(h.bancoNumero, -1) != Numero)
        throw std::runtime_error(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);

    const std::string& l2 = linhas[1];
    const std::string agencia = Trim(l2.substr(25, TamanhoAgencia));
    const std::string conta = Trim(l2.substr(29, TamanhoContaArquivo()));
    const std::string contaDigito = l2.substr(29 + TamanhoContaArquivo(), 1);
    const bool fisica = l2.substr(1, 2) == "11";
    const std::string inscricao = fisica ? l2.substr(6, 11) : l2.substr(3, 14);

    ConferirDadosRetorno({agencia, conta, false, {}});
    if (!boleto.LeCedenteRetorno && h.codigoEmpresa != PadLeft(Cedente().CodigoCedente, 20, '0'))
        throw std::runtime_error("Código da Empresa do arquivo inválido");

    // Titles are built on a scratch component so that nothing is touched until the whole file reads.
    std::vector<std::unique_ptr<TQkTitulo>> novos;
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string& linha = linhas[i];
        if (linha[0] != '1') continue;
        const int lineNumber = static_cast<int>(i) + 1;
        auto t = std::make_unique<TQkTitulo>(boleto);
        layout::RetornoDetalhe d;
        d.titulo = t.get();
        layout::ReadRecord(layout::ReturnDetail400(), linha, lineNumber, d);

        const std::string oc = Trim(d.ocorrencia).empty() ? "00" : d.ocorrencia;
        const int64_t o = layout::detail::NumberOr(oc, -1);
        if (o < 0) throw layout::MalformedLine(lineNumber, "ocorrência inválida: " + oc);
        t->OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(o));
        if (o == 19) {
            t->CodigosMotivo.push_back(d.aceite);
            t->DescricoesMotivo.push_back(d.aceite == "A" ? "A - Aceito" : "D - Desprezado");
        } else {
            for (int m = 0; m < 5; ++m) {
                std::string code = d.motivos.substr(m * 2, 2);
                if (Trim(code).empty()) code = "00";
                const int64_t c = layout::detail::NumberOr(code, -1);
                if (c < 0) throw layout::MalformedLine(lineNumber, "motivo inválido: " + code);
                const auto tipo = t->OcorrenciaOriginal.Tipo;
                if (m == 0) {
                    const bool sempre = o == 2 || o == 6 || o == 9 || o == 10 || o == 15 || o == 17;
                    if (sempre || c != 0) {
                        t->CodigosMotivo.push_back(code);
                        t->DescricoesMotivo.push_back(CodigoMotivoRejeicaoDescricao(tipo, static_cast<int>(c)));
                    } else {
                        t->CodigosMotivo.push_back("00");
                        t->DescricoesMotivo.push_back("Sem Motivo");
                    }
                } else if (c != 0) {
                    t->CodigosMotivo.push_back(code);
                    t->DescricoesMotivo.push_back(CodigoMotivoRejeicaoDescricao(tipo, static_cast<int>(c)));
                }
            }
        }
        try {
            t->SetNossoNumero(LerNossoNumeroRetorno(linha));
            t->SetCarteira(linha.substr(PosicaoCarteiraRetorno() - 1, 3));
        } catch (const std::exception& e) {
            throw std::runtime_error("Linha " + std::to_string(lineNumber) + " do arquivo de retorno: " + e.what());
        }
        t->Liquidacao.Banco = static_cast<int>(layout::detail::NumberOr(d.bancoCobrador, -1));
        t->Liquidacao.Agencia = d.agenciaCobradora;
        t->Liquidacao.Origem.clear();
        novos.push_back(std::move(t));
    }

    // The file read whole: now the component takes it.
    boleto.NumeroArquivo = static_cast<int>(layout::detail::NumberOr(h.numeroArquivo, 0));
    if (!h.dataArquivo.IsEmpty()) boleto.DataArquivo = h.dataArquivo;
    if (!h.dataCredito.IsEmpty()) boleto.DataCreditoLanc = h.dataCredito;
    TQkCedente& c = Cedente();
    if (boleto.LeCedenteRetorno) {
        c.SetTipoInscricao(fisica ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
        c.SetCNPJCPF(inscricao);
        c.CodigoCedente = h.codigoEmpresa;
        c.Nome = h.nomeEmpresa;
        c.SetAgencia(agencia);
        c.AgenciaDigito = "0";
        c.SetConta(conta);
        c.ContaDigito = contaDigito;
    } else {
        c.SetTipoInscricao(fisica ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    }
    boleto.ListadeBoletos() = std::move(novos);
}


} // namespace qk::boleto
