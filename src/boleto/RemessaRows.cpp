/*
 * Copies a remittance's settings into a boleto, and checks the same settings against what the
 * bank's row and layout take. The two paths share no state and neither calls the other:
 * configuring falls back on a default for some blank settings, while the check reads the settings
 * as given and returns the first refusal, as a column and a sentence in Portuguese. The check goes
 * through bank, branch, account, the row's needs, carteira and layout, in that order.
 */
#include "boleto/RemessaRows.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>

namespace qk::boleto {

namespace {

// Keep in step with ColunaDoCampo: the check reads the value here and blames the column named
// there. Posto is held in the agency digit. A value with no case falls to CONVENIO in both.
const std::string& ValorDoCampo(const RemessaDados& r, CampoBanco campo) {
    switch (campo) {
        case CampoBanco::CodigoCedente: return r.CEDENTE_CODIGO;
        case CampoBanco::Convenio: return r.CONVENIO;
        case CampoBanco::CodigoTransmissao: return r.CODIGO_TRANSMISSAO;
        case CampoBanco::Modalidade: return r.MODALIDADE;
        case CampoBanco::Operacao: return r.OPERACAO;
        case CampoBanco::Posto: return r.CEDENTE_AGENCIA_DIGITO;
    }
    return r.CONVENIO;
}

// "do Banco do Brasil", "da Caixa Econômica Federal"
std::string DoBanco(const BancoRow& row) { return std::string(row.feminino ? "da " : "do ") + row.nome; }

std::string Artigo(CampoBanco campo) {
    return campo == CampoBanco::Modalidade || campo == CampoBanco::Operacao ? "a" : "o";
}

std::string Larguras(const NecessidadeBanco& n, const char* unidade) {
    const std::string u = std::string(" ") + unidade;
    // Equal ends are tested first, so a fixed width of 4 reads "4 dígitos"; ends 4 and 7 read "4
    // ou 7 dígitos" or "de 4 a 7 dígitos".
    if (n.minimo == n.maximo) return std::to_string(n.minimo) + u;
    if (n.soExtremos) return std::to_string(n.minimo) + " ou " + std::to_string(n.maximo) + u;
    return "de " + std::to_string(n.minimo) + " a " + std::to_string(n.maximo) + u;
}

// The digits of a number without its leading zeros.
size_t Significativos(const std::string& v) {
    const std::string d = OnlyDigits(v);
    const size_t first = d.find_first_not_of('0');
    // "00120" has five digits with the first nonzero at 2, so it counts 3. Zeros alone, or no
    // digits, count 0; subtracting npos would wrap around instead.
    return first == std::string::npos ? 0 : d.size() - first;
}

} // namespace

const char* ColunaDoCampo(CampoBanco campo) {
    switch (campo) {
        case CampoBanco::CodigoCedente: return "CEDENTE_CODIGO";
        case CampoBanco::Convenio: return "CONVENIO";
        case CampoBanco::CodigoTransmissao: return "CODIGO_TRANSMISSAO";
        case CampoBanco::Modalidade: return "MODALIDADE";
        case CampoBanco::Operacao: return "OPERACAO";
        case CampoBanco::Posto: return "AGENCIA_DIGITO";
    }
    return "CONVENIO";
}

void ConfigureBoleto(TQkBoleto& boleto, const RemessaDados& r) {
    // The bank is chosen before anything else, because the row read next follows from it and
    // decides the layout.
    boleto.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(static_cast<int>(ParseInt(r.CODIGO_BACEN))));
    // the layout chosen for the bank, else the one it writes (CNAB 400 where it writes both)
    const BancoRow& row = boleto.Banco().Row();
    const std::string layout = Trim(r.LAYOUT_REMESSA);
    // A choice the bank does not write raises no error here: "240" for a bank with only CNAB 400
    // gives c400. RecusaDoBanco is what refuses it.
    if (layout == "240" && row.remessa240)
        boleto.LayoutRemessa = TQkLayoutRemessa::c240;
    else if (layout == "400" && row.remessa400)
        boleto.LayoutRemessa = TQkLayoutRemessa::c400;
    else
        boleto.LayoutRemessa = row.remessa240 && !row.remessa400 ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
    TQkCedente& c = boleto.Cedente();
    c.ResponEmissao = TQkResponEmissao::tbCliEmite;
    c.Nome = r.CEDENTE_NOME;
    // Only digits are counted, so punctuation does not matter. Any count other than 11 or 14
    // leaves the type the cedente already had.
    const size_t digits = OnlyDigits(r.CEDENTE_DOCUMENTO).size();
    if (digits == 11) c.SetTipoInscricao(TQkPessoaCedente::pFisica);
    if (digits == 14) c.SetTipoInscricao(TQkPessoaCedente::pJuridica);
    c.SetCNPJCPF(r.CEDENTE_DOCUMENTO);
    c.SetAgencia(r.CEDENTE_AGENCIA_NUMERO);
    c.AgenciaDigito = r.CEDENTE_AGENCIA_DIGITO;
    c.SetConta(r.CEDENTE_CONTA_NUMERO);
    c.ContaDigito = r.CEDENTE_CONTA_DIGITO;
    // Trim only decides whether the code is blank; the code itself is stored untrimmed, and the
    // account number stands in for a blank one.
    c.CodigoCedente = Trim(r.CEDENTE_CODIGO).empty() ? r.CEDENTE_CONTA_NUMERO : r.CEDENTE_CODIGO;
    if (Trim(r.MODALIDADE).empty())
        c.Modalidade.assign(1, '1'); // assigning the literal trips a false -Wrestrict in optimised builds
    else
        c.Modalidade = Trim(r.MODALIDADE);
    c.Convenio = Trim(r.CONVENIO);
    c.CodigoTransmissao = Trim(r.CODIGO_TRANSMISSAO);
    c.Operacao = Trim(r.OPERACAO);
    c.Logradouro = r.CEDENTE_ENDERECO;
    c.NumeroRes = r.CEDENTE_ENDER_NUMERO;
    c.Complemento = r.CEDENTE_ENDER_COMPLEMENTO;
    c.Bairro = r.CEDENTE_ENDER_BAIRRO;
    c.CEP = r.CEDENTE_CEP;
    c.Cidade = r.CEDENTE_CIDADE;
    c.UF = r.CEDENTE_UF;
    c.CaracTitulo = TQkCaracTitulo::tcSimples;
}

std::optional<RecusaBanco> RecusaDoBanco(const RemessaDados& r, const std::string& carteira) {
    const std::string bacen = Trim(r.CODIGO_BACEN);
    // The number must be three digits as text: "001" is looked up as 1, while "1" is refused. A
    // row without `make` is refused like an unknown number.
    const BancoRow* row = IsDigits(bacen) && bacen.size() == 3 ? BancoRowOfNumber(static_cast<int>(ParseInt(bacen)))
                                                               : nullptr;
    if (!row || !row->make)
        return RecusaBanco{"CODIGO_BACEN", "Código BACEN \"" + bacen + "\" não é de um banco com boleto no sistema."};
    if (row->naoAtendido)
        return RecusaBanco{"CODIGO_BACEN", std::string("Boletos ") + DoBanco(*row) + " ainda não podem ser emitidos: " +
                                               row->naoAtendido + "."};
    // This boleto serves only to reach the bank's layout and its widths. `layout` is a reference
    // obtained through it, so keep it alive for the checks below.
    TQkBoleto boleto;
    boleto.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(static_cast<int>(ParseInt(bacen))));
    const TQkBancoClass& layout = boleto.Banco().Layout();
    // Leading zeros do not count against the width: "0001234" fits a limit of 4.
    if (Significativos(r.CEDENTE_AGENCIA_NUMERO) > static_cast<size_t>(layout.TamanhoAgencia))
        return RecusaBanco{"AGENCIA_NUMERO", "O Número da Agência " + DoBanco(*row) + " deve ter até " +
                                                 std::to_string(layout.TamanhoAgencia) + " dígitos."};
    if (Significativos(r.CEDENTE_CONTA_NUMERO) > static_cast<size_t>(layout.TamanhoConta))
        return RecusaBanco{"CONTA_NUMERO", "O Número da Conta " + DoBanco(*row) + " deve ter até " +
                                               std::to_string(layout.TamanhoConta) + " dígitos."};
    for (const NecessidadeBanco& n : row->necessidades) {
        const std::string v = Trim(ValorDoCampo(r, n.campo));
        const std::string nome = std::string(n.rotulo) + " " + DoBanco(*row);
        const std::string coluna = ColunaDoCampo(n.campo);
        if (v.empty()) {
            // A blank optional setting is skipped, but once filled in it must meet the same digit
            // and width rules as a required one.
            if (!n.obrigatorio) continue;
            return RecusaBanco{coluna, "Informe " + Artigo(n.campo) + " " + nome + "."};
        }
        const std::string quem = (Artigo(n.campo) == "a" ? "A " : "O ") + nome;
        if (!n.letras && !IsDigits(v)) return RecusaBanco{coluna, quem + " deve ter só dígitos."};
        const int w = static_cast<int>(v.size());
        // Unlike branch and account, the width here includes leading zeros: "0123" is 4 wide. With
        // ends 4 and 7, a width of 5 fits a range but fails under `soExtremos`.
        const bool cabe = n.soExtremos ? (w == n.minimo || w == n.maximo) : (w >= n.minimo && w <= n.maximo);
        if (!cabe) return RecusaBanco{coluna, quem + " deve ter " + Larguras(n, n.letras ? "caracteres" : "dígitos") + "."};
    }
    const std::string cart = Trim(carteira);
    if (cart.empty()) return RecusaBanco{"CODIGO_CARTEIRA", "Informe a Carteira " + DoBanco(*row) + "."};
    // An empty list lets any carteira through to the width test. The match is on the exact text,
    // so "9" does not match "09".
    if (!row->carteiras.empty() && std::ranges::find(row->carteiras, cart) == row->carteiras.end())
        return RecusaBanco{"CODIGO_CARTEIRA", "A Carteira " + DoBanco(*row) + " deve ser uma destas: " +
                                                  Join(std::vector<std::string>(row->carteiras.begin(),
                                                                                row->carteiras.end()),
                                                       ", ") +
                                                  "."};
    // A layout width of 0 sets no limit.
    if (layout.TamanhoCarteira > 0 && cart.size() > static_cast<size_t>(layout.TamanhoCarteira))
        return RecusaBanco{"CODIGO_CARTEIRA", "A Carteira " + DoBanco(*row) + " deve ter até " +
                                                  std::to_string(layout.TamanhoCarteira) + " caracteres."};
    const std::string lay = Trim(r.LAYOUT_REMESSA);
    // Blank passes, because ConfigureBoleto then chooses the layout itself.
    if (!lay.empty() && !((lay == "400" && row->remessa400) || (lay == "240" && row->remessa240)))
        return RecusaBanco{"LAYOUT_REMESSA", (row->feminino ? "A " : "O ") + std::string(row->nome) +
                                                 " não escreve remessas CNAB " + lay + "."};
    return std::nullopt;
}

std::string CodigoMoraValorDia(const TQkBancoClass& banco) {
    // The accepted codes are one string, searched for the letter at any position.
    return banco.CodigosMoraAceitos.find('A') != std::string::npos ? "A" : "1";
}

} // namespace qk::boleto
