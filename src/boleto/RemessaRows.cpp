#include "boleto/RemessaRows.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::boleto {

void ConfigureBoleto(TQkBoleto& boleto, const RemessaDados& r) {
    boleto.LayoutRemessa = TQkLayoutRemessa::c400;
    boleto.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(static_cast<int>(ParseInt(r.CODIGO_BACEN))));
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
    c.Modalidade = "1";
    c.Logradouro = r.CEDENTE_ENDERECO;
    c.NumeroRes = r.CEDENTE_ENDER_NUMERO;
    c.Complemento = r.CEDENTE_ENDER_COMPLEMENTO;
    c.Bairro = r.CEDENTE_ENDER_BAIRRO;
    c.CEP = r.CEDENTE_CEP;
    c.Cidade = r.CEDENTE_CIDADE;
    c.UF = r.CEDENTE_UF;
    c.CaracTitulo = TQkCaracTitulo::tcSimples;
}

TQkTitulo* AddTitleFromRow(TQkBoleto& boleto, const TituloDados& r) {
    if (r.ATIVO != "S") return nullptr;
    TQkTitulo& t = boleto.AddNewTitulo();
    t.SetVencimento(r.DATA_VENCIMENTO);
    t.DataDocumento = r.DATA_DOCUMENTO;
    t.NumeroDocumento = r.NUMERO_DOCUMENTO;
    t.SeuNumero = r.SEU_NUMERO;
    t.SetNossoNumero(r.NOSSO_NUMERO);
    t.EspecieDoc = r.ESPECIE_DOCUMENTO;
    t.SetCarteira(r.CARTEIRA);
    t.Aceite = r.CODIGO_ACEITE == "S" ? 0 : 1;
    t.SetCodigoGeracao(r.CODIGO_GERACAO);
    t.DataProcessamento = r.DATA_PROCESSAMENTO;
    t.SetValorDocumento(r.VALOR_DOCUMENTO);
    t.PercentualMulta = r.PERC_MULTA;
    t.SetCodigoMora(r.CODIGO_MORA);
    t.ValorMoraJuros = r.VALOR_MORAJUROS;
    if (r.VALOR_DESCONTO > Money()) {
        t.TipoDesconto = 1;
        t.ValorDesconto = r.VALOR_DESCONTO;
        t.DataDesconto = r.DATA_DESCONTO;
    }
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    const char protestar = r.PROTESTAR.empty() ? ' ' : r.PROTESTAR[0];
    if ((protestar == 'C' || protestar == 'U') && !r.DATA_PROTESTO.IsEmpty()) {
        t.SetTipoDiasProtesto(protestar == 'U' ? 1 : 0);
        t.SetDataProtesto(r.DATA_PROTESTO);
    }
    t.Mensagem = {r.MENSAGEM};
    TQkSacado& s = t.Sacado;
    s.NomeSacado = r.SACADO_NOME;
    const size_t digits = OnlyDigits(r.SACADO_DOCUMENTO).size();
    if (digits == 11) s.Pessoa = TQkPessoa::pFisica;
    if (digits == 14) s.Pessoa = TQkPessoa::pJuridica;
    s.CNPJCPF = r.SACADO_DOCUMENTO;
    s.Logradouro = r.SACADO_ENDERECO;
    s.Numero = r.SACADO_ENDER_NUMERO;
    s.Bairro = r.SACADO_ENDER_BAIRRO;
    s.Cidade = r.SACADO_CIDADE;
    s.UF = r.SACADO_UF;
    s.CEP = r.SACADO_CEP;
    return &t;
}

std::string CodigoMoraValorDia(const TQkBancoClass& banco) {
    return banco.CodigosMoraAceitos.find('A') != std::string::npos ? "A" : "1";
}

} // namespace qk::boleto
