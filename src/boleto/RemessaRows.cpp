#include "boleto/RemessaRows.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::boleto {

void ConfigureBoleto(TQkBoleto& boleto, const RemessaDados& r) {
    boleto.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(static_cast<int>(ParseInt(r.CODIGO_BACEN))));
    // a bank that writes CNAB 240 only gets it
    const BancoRow& row = boleto.Banco().Row();
    boleto.LayoutRemessa = row.remessa240 && !row.remessa400 ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
    TQkCedente& c = boleto.Cedente();
    c.ResponEmissao = TQkResponEmissao::tbCliEmite;
    c.Nome = r.CEDENTE_NOME;
    const size_t digits = OnlyDigits(r.CEDENTE_DOCUMENTO).size();
    if (digits == 11) c.SetTipoInscricao(TQkPessoaCedente::pFisica);
    if (digits == 14) c.SetTipoInscricao(TQkPessoaCedente::pJuridica);
    c.SetCNPJCPF(r.CEDENTE_DOCUMENTO);
    c.SetAgencia(r.CEDENTE_AGENCIA_NUMERO);
    c.AgenciaDigito = r.CEDENTE_AGENCIA_DIGITO;
    c.SetConta(r.CEDENTE_CONTA_NUMERO);
    c.ContaDigito = r.CEDENTE_CONTA_DIGITO;
    c.CodigoCedente = Trim(r.CEDENTE_CODIGO).empty() ? r.CEDENTE_CONTA_NUMERO : r.CEDENTE_CODIGO;
    c.Modalidade.assign(1, '1'); // assigning the literal trips a false -Wrestrict in optimised builds
    c.Logradouro = r.CEDENTE_ENDERECO;
    c.NumeroRes = r.CEDENTE_ENDER_NUMERO;
    c.Complemento = r.CEDENTE_ENDER_COMPLEMENTO;
    c.Bairro = r.CEDENTE_ENDER_BAIRRO;
    c.CEP = r.CEDENTE_CEP;
    c.Cidade = r.CEDENTE_CIDADE;
    c.UF = r.CEDENTE_UF;
    c.CaracTitulo = TQkCaracTitulo::tcSimples;
}

std::string CodigoMoraValorDia(const TQkBancoClass& banco) {
    return banco.CodigosMoraAceitos.find('A') != std::string::npos ? "A" : "1";
}

} // namespace qk::boleto
