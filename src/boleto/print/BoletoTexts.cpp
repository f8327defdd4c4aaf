/*
 * Turns one title, with its beneficiary, payer and bank layout, into the finished strings a boleto
 * is drawn from. TextsOf drives it: the barcode is built first because the digitable line is
 * derived from it, then the instruction lines are completed and joined, and the remaining texts
 * are formatted. Wording that differs by bank is asked of the bank's layout, while the small
 * helpers here fix the separators, padding and prefixes. Nothing is stored between calls, so the
 * result depends on the arguments and, for an unset processing date, on today.
 */
#include "boleto/print/BoletoTexts.h"

#include <stdexcept>

#include "dfe/print/LayoutKit.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::boleto {

namespace {

// The break goes before a line only once text exists, so leading empty lines vanish while inner
// ones stay: {"", "a", "", "b"} gives "a\n\nb".
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

// The separators are fixed, so an empty complemento still leaves its space: "Rua A 10  - Centro,
// ...".
std::string PayerAddress(const std::string& logradouro, const std::string& numero, const std::string& complemento,
                         const std::string& bairro, const std::string& cidade, const std::string& uf,
                         const std::string& cep) {
    return logradouro + " " + numero + " " + complemento + " - " + bairro + ", " + cidade + " / " + uf + " - " + cep;
}

// A date with serial 0 counts as unset, just like an empty one.
bool Positive(const DateTime& d) { return !d.IsEmpty() && d.ToSerial() > 0; }

std::string Three(int v) { return PadLeft(std::to_string(v), 3, '0'); }

}  // namespace

std::string PrefixOf(TQkPessoa p) {
    return p == TQkPessoa::pFisica ? "CPF: " : p == TQkPessoa::pJuridica ? "CNPJ: " : "DOC.: ";
}

// A check digit above 9 has no single figure and prints as X; bank 1 with digit 9 gives "001-9".
std::string BankNumberText(const TQkBanco& b) {
    const int d = b.Digito();
    return PadLeft(std::to_string(b.Numero()), 3, '0') + "-" + (d > 9 ? std::string("X") : std::to_string(d));
}

BoletoTexts TextsOf(TQkBoletoFCClass& p, TQkBoleto& b, const TQkTitulo& t) {
    TQkBancoClass& layout = b.Banco().Layout();
    const TQkCedente& c = b.Cedente();
    BoletoTexts x;
    x.codigo = layout.MontarCodigoBarras(t); // checked there: 44 digits or a refusal naming the document
    x.linha = layout.LinhaDigitavel({x.codigo, &t});
    // The beneficiary has a person type of its own, so PrefixOf, which takes the payer's type,
    // cannot be used here.
    const std::string prefix = c.TipoInscricao() == TQkPessoaCedente::pFisica    ? "CPF: "
                               : c.TipoInscricao() == TQkPessoaCedente::pJuridica ? "CNPJ: "
                                                                                   : "DOC.: ";
    // The standard instructions go into this copy, leaving the title's own message as it was; the
    // join must wait for them.
    x.instrucoesLinhas = t.Mensagem;
    b.AddStandardInstructions(t, x.instrucoesLinhas);
    x.instrucoes = Joined(x.instrucoesLinhas);
    x.numero = BankNumberText(b.Banco());
    x.local = t.LocalPagamento;
    // Dates and values come in two forms: the "Sempre" one is formatted whatever it holds, the
    // other is blank when unset or not above zero.
    x.vencimentoSempre = qk::layout::D(t.Vencimento());
    x.vencimento = Positive(t.Vencimento()) ? x.vencimentoSempre : "";
    x.cedenteDoc = prefix + c.CNPJCPF();
    x.beneficiario = c.Nome + " - " + x.cedenteDoc;
    x.endereco = c.Logradouro + "," + c.NumeroRes + " " + (c.Complemento.empty() ? "" : c.Complemento + " ") +
                 c.Bairro + ", " + c.Cidade + "/" + c.UF + " " + c.CEP + " Fone: " + c.Telefone;
    x.cedenteEnderecoLinha = c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + " " + c.Bairro;
    x.cedenteCepCidade = "CEP: " + c.CEP + " " + c.Cidade + " / " + c.UF;
    x.agencia = layout.TextoAgenciaCodigoCedente(t);
    x.dataDoc = qk::layout::D(t.DataDocumento);
    x.numDoc = t.NumeroDocumento;
    x.especieDoc = t.EspecieDoc;
    x.aceite = p.AceiteText(t);
    x.dataProc = qk::layout::D(Positive(t.DataProcessamento) ? t.DataProcessamento : DateTime::Today());
    x.nossoNumero = layout.TextoNossoNumero(t);
    x.usoBanco = t.UsoBanco;
    x.carteira = layout.TextoCarteira(t);
    x.especie = Trim(t.EspecieMoeda).empty() ? "R$" : t.EspecieMoeda;
    x.valorSempre = qk::layout::M(t.ValorDocumento());
    x.valor = t.ValorDocumento() > Money() ? x.valorSempre : "";
    x.valorReais = FormatFloat(",R$ 0.00", t.ValorDocumento());
    x.competencia = t.Competencia;
    const TQkSacado& s = t.Sacado;
    x.pagador = s.NomeSacado;
    x.pagadorEnd = PayerAddress(s.Logradouro, s.Numero, s.Complemento, s.Bairro, s.Cidade, s.UF, s.CEP);
    x.pagadorDoc = qk::layout::Doc(s.CNPJCPF, false);
    x.pagadorLinhas = s.Logradouro + " " + s.Numero + " " + s.Complemento + " " + s.Bairro;
    x.pagadorCidadeLinha = s.CEP + " " + s.Cidade + " " + s.UF;
    x.pagadorCepCidade = "CEP: " + s.CEP + " " + s.Cidade + " / " + s.UF;
    const TQkSacadoAvalista& a = s.SacadoAvalista;
    // Without a guarantor's name its texts stay empty, even if an address is filled in.
    if (!a.NomeAvalista.empty()) {
        x.avalistaNome = a.NomeAvalista;
        x.avalista = a.NomeAvalista + " - " + PrefixOf(a.Pessoa) + " " + qk::layout::Doc(a.CNPJCPF, false);
        x.avalistaEnd = PayerAddress(a.Logradouro, a.Numero, a.Complemento, a.Bairro, a.Cidade, a.UF, a.CEP);
    }
    x.orientacoes = Joined(layout.OrientacoesBanco);
    // Instalment 2 of 12 gives "002 /012".
    x.parcela = Three(t.Parcela) + " /" + Three(t.TotalParcelas);
    return x;
}

}  // namespace qk::boleto
