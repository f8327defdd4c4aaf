#include "boleto/RemessaDados.h"

#include "boleto/Banco.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

namespace qk::boleto {

namespace {


std::string Artigo(CampoBanco campo) {
    return campo == CampoBanco::Modalidade || campo == CampoBanco::Operacao ? "a" : "o";
}

std::string Larguras(const NecessidadeBanco& n, const char* unidade) {
    const std::string u = std::string(" ") + unidade;
    // "1 dígito", not "1 dígitos"
    if (n.minimo == n.maximo) return std::to_string(n.minimo) + (n.minimo == 1 ? u.substr(0, u.size() - 1) : u);
    if (n.soExtremos) return std::to_string(n.minimo) + " ou " + std::to_string(n.maximo) + u;
    return "de " + std::to_string(n.minimo) + " a " + std::to_string(n.maximo) + u;
}

} // namespace

RemessaDados Aparados(RemessaDados r) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa) r.*c.dado = Trim(r.*c.dado);
    return r;
}

bool EscreveCnab240(const BancoRow& row, std::string_view layout) {
    const std::string l = Trim(std::string(layout));
    return row.remessa240 && (l == "240" || !row.remessa400);
}

namespace {
constexpr const ColunaDaRemessa& ColunaDe(CampoBanco campo) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.campo == campo) return c;
    throw std::logic_error("campo sem coluna");
}
} // namespace

const std::string& ValorDoCampo(const RemessaDados& r, CampoBanco campo) { return r.*ColunaDe(campo).dado; }

const char* ColunaDoCampo(CampoBanco campo) { return ColunaDe(campo).banco; }

const NecessidadeBanco* NecessidadeDoCampo(const BancoRow& row, CampoBanco campo) {
    for (const NecessidadeBanco& n : row.necessidades)
        if (n.campo == campo) return &n;
    return nullptr;
}

namespace {
// What a layout's records carry of the beneficiary, read from their rows, and what its return reader
// compares with it: the user sends the one and reads the other for the same layout.
LargurasNosRegistros NosRegistrosDoLayout(const BancoRow& row, bool c240) {
    if (!row.make) return {};
    if (c240) return row.make->registros240;
    return (row.make->larguras400 ? *row.make->larguras400 : LargurasNosRegistros{})
        .ComOs(row.make->retorno400);
}
// The widest a setting takes in the layout: the narrowest of the rows of its records and of its barcode's
// free field that carry it, where that is narrower than the bank takes; `doLayout` where the records' is it.
struct Maximo {
    int largura;
    bool doLayout = false;
};
Maximo MaximoNoLayout(const BancoRow& row, const NecessidadeBanco& n, bool c240) {
    Maximo m{n.maximo};
    const int nosRegistros = NosRegistrosDoLayout(row, c240).DoCampo(n.campo);
    if (nosRegistros > 0 && nosRegistros < m.largura) m = {nosRegistros, true};
    // as few in the barcode: every layout's boleto carries it so, and the words say no layout
    const int noCampoLivre = row.make ? row.make->campoLivre.DoCampo(n.campo) : 0;
    if (noCampoLivre > 0 && noCampoLivre <= m.largura) m = {noCampoLivre, false};
    return m;
}
} // namespace

std::string NoTamanhoDoBanco(const BancoRow& row, CampoBanco campo, bool c240, const std::string& valor) {
    const std::string v = Trim(valor);
    const NecessidadeBanco* n = NecessidadeDoCampo(row, campo);
    if (!n || n->letras || n->soExtremos || !IsDigits(v)) return v;
    const std::string significativo = DigitosSemZeros(v);
    const size_t minimo = static_cast<size_t>(n->minimo);
    if (n->semZeros && !significativo.empty())
        return significativo.size() >= minimo ? significativo : ZerosAEsquerda(significativo, minimo);
    const size_t maximo = static_cast<size_t>(MaximoNoLayout(row, *n, c240).largura);
    if (v.size() <= maximo || significativo.size() > maximo) return v;
    return ZerosAEsquerda(significativo, maximo);
}

bool CampoDoBanco(const BancoRow& row, CampoBanco campo) {
    return campo == CampoBanco::Posto || NecessidadeDoCampo(row, campo);
}

namespace {

// Where the bank's outputs of the layout write the account's (or the agency's) check digit as a digit, so
// that an "X" would be refused or lost there: its barcode's free field (whatever the layout) or the
// layout's records, as their rows carry it; none where every one of them writes it as typed.
const char* OndeODigitoNaoLevaX(const BancoRow& row, bool c240, const RemessaDados& r, bool agencia) {
    if (!row.make) return nullptr;
    const auto semX = [agencia](const LargurasNosRegistros& l) { return agencia ? l.digitoAgenciaSemX : l.digitoSemX; };
    if (semX(row.make->campoLivre)) return "o código de barras";
    if (semX(row.make->campoLivreConvenioCurto) && Trim(r.CONVENIO).size() < 7)
        return "o código de barras de um convênio de menos de 7 dígitos";
    if (semX(NosRegistrosDoLayout(row, c240))) return c240 ? "a remessa CNAB 240" : "a remessa CNAB 400";
    return nullptr;
}

// A value of zeros names no agency, account, code or convênio: it counts as none.
bool SoZeros(const std::string& v) { return !v.empty() && v.find_first_not_of('0') == std::string::npos; }

// The settings being checked: the bank's row, the row of the BANCO table and the layout chosen.
struct Conta {
    const BancoRow& row;
    const RemessaDados& r;
    std::string lay;
    bool escreve240;
};

// What the files write as numbers: digits only, within the bank's widths.
struct NumeroDaConta {
    const char* coluna;
    const std::string& valor;
    const char* nome; // without its article
    int largura;
    bool digito;       // a check digit: "0" is one
    const char* semX;  // where a check digit "X" is not carried; none: it may be X
    bool regraPropria; // the bank's needs say what it takes, below
    bool pedido;       // every boleto and file asks it, as the remittance's beneficiary check does
};
std::array<NumeroDaConta, 4> NumerosDaConta(const Conta& c) {
    const BancoRow& row = c.row;
    const NecessidadeBanco* posto = NecessidadeDoCampo(row, CampoBanco::Posto);
    return {{
        {"AGENCIA_NUMERO", c.r.CEDENTE_AGENCIA_NUMERO, "Número da Agência", row.tamanhoAgencia, false, nullptr, false,
         true},
        {"AGENCIA_DIGITO", c.r.CEDENTE_AGENCIA_DIGITO, posto ? posto->rotulo : "Dígito da Agência", 1, true,
         OndeODigitoNaoLevaX(row, c.escreve240, c.r, true), posto != nullptr, !row.semDigitoAgencia},
        {"CONTA_NUMERO", c.r.CEDENTE_CONTA_NUMERO, "Número da Conta", row.tamanhoConta, false, nullptr, false, true},
        {"CONTA_DIGITO", c.r.CEDENTE_CONTA_DIGITO, "Dígito da Conta", row.tamanhoDigitoConta, true,
         OndeODigitoNaoLevaX(row, c.escreve240, c.r, false), false, !row.semDigitoConta},
    }};
}

// What the remittance's beneficiary check and every boleto ask, which an old row may lack; an agency or
// account of zeros names none.
std::optional<RecusaBanco> RecusaDosPedidos(const Conta& c) {
    for (const NumeroDaConta& n : NumerosDaConta(c)) {
        if (!n.pedido) continue;
        const std::string v = Trim(n.valor);
        if (v.empty() || (!n.digito && SoZeros(v)))
            return RecusaBanco{n.coluna, "Informe o " + std::string(n.nome) + " " + DoBanco(c.row) + "."};
    }
    return std::nullopt;
}

// The agency, the account and their digits typed: digits (a digit or X), within the bank's widths.
std::optional<RecusaBanco> RecusaDosNumeros(const Conta& c) {
    for (const NumeroDaConta& n : NumerosDaConta(c)) {
        const std::string v = Trim(n.valor);
        if (v.empty() || n.regraPropria) continue;
        const auto quem = [&] { return "O " + std::string(n.nome) + " " + DoBanco(c.row); };
        const bool x = v == "X" || v == "x";
        if (n.digito && x && n.semX)
            return RecusaBanco{n.coluna, quem() + " deve ser um dígito: " + n.semX + " não leva X."};
        if (!IsDigits(v) && !(n.digito && x))
            return RecusaBanco{n.coluna, quem() + (!n.digito ? " deve ter só dígitos."
                                                   : n.semX ? " deve ser um dígito."
                                                            : " deve ser um dígito ou X.")};
        const size_t tamanho = n.digito ? v.size() : DigitosSemZeros(v).size();
        if (tamanho > static_cast<size_t>(n.largura))
            return RecusaBanco{n.coluna, quem() + " deve ter até " + std::to_string(n.largura) +
                                             (n.largura == 1 ? " dígito." : " dígitos.")};
    }
    return std::nullopt;
}

// The account (`conta`) or the agency where the bank carries it in fewer digits than it may take: the
// layout's records, its barcode's free field and its printed boleto, as their rows carry it.
std::optional<RecusaBanco> RecusaDosLugares(const Conta& c, bool conta, const std::string& valor,
                                            const std::string& digito, const char* coluna, const char* nome) {
    const LargurasNosRegistros registros = NosRegistrosDoLayout(c.row, c.escreve240);
    const LargurasNosRegistros nada{};
    const FabricaDoLayout* fabrica = c.row.make;
    const struct {
        const LargurasNosRegistros& larguras;
        const char* onde;
        bool convenioCurto = false; // only for a convênio of under seven digits
    } lugares[] = {
        {registros, c.escreve240 ? "a remessa CNAB 240" : "a remessa CNAB 400"},
        {fabrica ? fabrica->campoLivre : nada, "o código de barras"},
        {fabrica ? fabrica->campoLivreConvenioCurto : nada, "o código de barras de um convênio de menos de 7 dígitos",
         true},
        {fabrica ? fabrica->boleto : nada, "o boleto"},
    };
    size_t significativos = std::string::npos; // counted where a place is narrower than the value may be
    std::optional<RecusaBanco> recusa;
    int larguraDaRecusa = 0;
    for (const auto& l : lugares) {
        const int largura = conta ? l.larguras.conta : l.larguras.agencia;
        if (largura <= 0) continue;
        if (l.convenioCurto && Trim(c.r.CONVENIO).size() >= 7) continue;
        if (significativos == std::string::npos) significativos = DigitosSemZeros(valor).size();
        const bool comDigito = conta && l.larguras.contaComDigito;
        const size_t digitos = significativos + (comDigito ? Trim(digito).size() : 0);
        if (digitos <= static_cast<size_t>(largura)) continue;
        // where a place every layout has carries it in as few digits as the records, the words name no layout
        if (recusa && largura > larguraDaRecusa) continue;
        const std::string quem = nome + (" " + DoBanco(c.row));
        const std::string ate = std::to_string(largura) + " dígitos: " + l.onde;
        recusa = RecusaBanco{coluna, comDigito
                                         ? quem + " e o seu dígito devem ter juntos até " + ate + " os leva inteiros."
                                         : quem + " deve ter até " + ate + " a leva inteira."};
        larguraDaRecusa = largura;
        if (&l != &lugares[0]) break;
    }
    return recusa;
}

// One setting of the bank's needs: asked where needed, digits unless letters go in it, in its closed
// list, and within its widths, the narrowest row of the layout that carries it.
std::optional<RecusaBanco> RecusaDaNecessidade(const Conta& c, const NecessidadeBanco& n, int larguraCodigo) {
    const std::string v = Trim(ValorDoCampo(c.r, n.campo));
    const auto nome = [&] { return std::string(n.rotulo) + " " + DoBanco(c.row); };
    const char* coluna = ColunaDoCampo(n.campo);
    // a value of zeros names no beneficiary, code or contract (a posto is the bank's own number)
    if (v.empty() || (n.campo != CampoBanco::Posto && SoZeros(v))) {
        // never taken from another setting: every layout that carries it asks it
        const bool pedido = n.obrigatorio && !(n.so240 && !c.escreve240);
        if (pedido)
            return RecusaBanco{coluna, "Informe " + Artigo(n.campo) + " " + nome() +
                                           (n.so240 ? ", que a remessa CNAB 240 leva." : ".")};
        if (v.empty()) return std::nullopt;
    }
    const auto quem = [&] { return (Artigo(n.campo) == "a" ? "A " : "O ") + nome(); };
    if (!n.letras && !IsDigits(v)) return RecusaBanco{coluna, quem() + " deve ter só dígitos."};
    // a closed list: a code the bank does not have is none of its
    if (!n.codigos.empty() && std::ranges::find(n.codigos, v) == n.codigos.end())
        return RecusaBanco{coluna, quem() + " deve ser uma destas: " +
                                       Join(std::vector<std::string>(n.codigos.begin(), n.codigos.end()), ", ") + "."};
    // the layout's records may carry fewer than the bank takes: the narrowest row that carries it
    NecessidadeBanco aqui = n;
    const Maximo noLayout = MaximoNoLayout(c.row, n, c.escreve240);
    bool limiteDoLayout = noLayout.doLayout;
    if (noLayout.largura < n.maximo) {
        aqui.maximo = noLayout.largura;
        if (aqui.soExtremos && aqui.maximo <= aqui.minimo) aqui.minimo = aqui.maximo;
    }
    // a layout version whose barcode and records carry the code in more places takes that many
    if (n.campo == CampoBanco::CodigoCedente && larguraCodigo > aqui.maximo) {
        aqui.maximo = larguraCodigo;
        limiteDoLayout = false;
    }
    // where the layouts read it as a number its leading zeros take no place
    const int w = static_cast<int>(!n.letras && !aqui.soExtremos && static_cast<int>(v.size()) > aqui.maximo
                                       ? DigitosSemZeros(v).size()
                                       : v.size());
    const bool cabe = aqui.soExtremos ? (w == aqui.minimo || w == aqui.maximo) : (w >= aqui.minimo && w <= aqui.maximo);
    if (!cabe)
        return RecusaBanco{coluna, quem() + " deve ter " + Larguras(aqui, n.letras ? "caracteres" : "dígitos") +
                                       (limiteDoLayout ? c.escreve240 ? " na remessa CNAB 240." : " na remessa CNAB 400."
                                                       : ".")};
    return std::nullopt;
}

// An espécie the layout's list does not name: the form's words, whatever the letters' case, as the
// writers code it.
RecusaBanco EspecieForaDaLista(const Conta& c, std::span<const EspecieRow> especies) {
    std::vector<std::string> nomes;
    for (const EspecieRow& e : especies) nomes.emplace_back(e.especie);
    return RecusaBanco{"CODIGO_ESPECIE",
                       "O Código Espécie " + DoBanco(c.row) + " deve ser um destes: " + Join(nomes, ", ") + "."};
}

// The title's own espécie, named with its value and layout, in the words its writers would refuse it; a
// blank one the engine leaves to the layout, which asks it where it carries one.
std::optional<RecusaBanco> RecusaDaEspecieDoTitulo(const Conta& c, const PadroesTitulo& padroes) {
    const auto especies = EspeciesDoBanco(c.row, c.lay);
    const std::string especie = Trim(padroes.especie);
    // a listed code itself is left to the writers, which take it where their bank's layout does
    const bool codigo = std::ranges::any_of(especies, [&](const EspecieRow& e) { return e.codigo == especie; });
    if (especies.empty() || especie.empty() || codigo || !CodigoDaEspecie(especies, especie, true).empty())
        return std::nullopt;
    RecusaBanco recusa = EspecieForaDaLista(c, especies);
    recusa.mensagem = "o Código Espécie \"" + especie + "\" " + DoBanco(c.row) + " na remessa CNAB " +
                      (c.escreve240 ? "240" : "400") + recusa.mensagem.substr(recusa.mensagem.find(" deve ser"));
    return recusa;
}

// The carteira the form saves: given, in the bank's list where it has a closed one, digits unless
// listed, within the bank's width.
std::optional<RecusaBanco> RecusaDaCarteira(const Conta& c, const std::string& cart) {
    const BancoRow& row = c.row;
    if (cart.empty()) return RecusaBanco{"CODIGO_CARTEIRA", "Informe a Carteira " + DoBanco(row) + "."};
    const bool listada = std::ranges::find(row.carteiras, cart) != row.carteiras.end();
    if (!row.carteiras.empty() && !row.outrasCarteiras && !listada)
        return RecusaBanco{"CODIGO_CARTEIRA",
                           "A Carteira " + DoBanco(row) + " deve ser uma destas: " +
                               Join(std::vector<std::string>(row.carteiras.begin(), row.carteiras.end()), ", ") + "."};
    if (!listada && !IsDigits(cart))
        return RecusaBanco{"CODIGO_CARTEIRA", "A Carteira " + DoBanco(row) + " deve ter só dígitos."};
    if (row.tamanhoCarteira > 0 && cart.size() > static_cast<size_t>(row.tamanhoCarteira))
        return RecusaBanco{"CODIGO_CARTEIRA", "A Carteira " + DoBanco(row) + " deve ter até " +
                                                  std::to_string(row.tamanhoCarteira) + " caracteres."};
    return std::nullopt;
}

// The title defaults the form saves: carteira, espécie, generation code and layout chosen, as the
// title's setters and the layouts refuse them, then what every boleto and file asks.
std::optional<RecusaBanco> RecusaDosPadroes(const Conta& c, const PadroesTitulo& padroes) {
    const BancoRow& row = c.row;
    if (auto recusa = RecusaDaCarteira(c, Trim(padroes.carteira))) return recusa;
    // a layout that carries no espécie asks none
    const auto especies = EspeciesDoBanco(row, c.lay);
    if (!especies.empty() && Trim(padroes.especie).empty())
        return RecusaBanco{"CODIGO_ESPECIE",
                           "Informe o Código Espécie " + DoBanco(row) + " (por exemplo DM, Duplicata Mercantil)."};
    if (!especies.empty() && CodigoDaEspecie(especies, Trim(padroes.especie)).empty())
        return EspecieForaDaLista(c, especies);
    // one code of those the layout accepts, as the title's setter checks it
    const std::string geracao = Trim(padroes.geracao);
    if (geracao.size() != 1 || std::string_view(row.codigosGeracao).find(geracao) == std::string_view::npos)
        return RecusaBanco{"CODIGO_GERACAO",
                           (geracao.empty() ? "Informe o Código Geração " + DoBanco(row) + ": um destes: "
                                            : "O Código Geração " + DoBanco(row) + " deve ser um destes: ") +
                               CodigosGeracaoDoBanco(row.codigosGeracao) + "."};
    const std::string& lay = c.lay;
    if (!lay.empty() && !((lay == "400" && row.remessa400) || (lay == "240" && row.remessa240)))
        return RecusaBanco{"LAYOUT_REMESSA", (row.feminino ? "A " : "O ") + std::string(row.nomeNaTela) +
                                                 " não escreve remessas CNAB " + lay + "."};
    if (auto recusa = RecusaDosPedidos(c)) return recusa;
    if (lay.empty() && row.remessa400 && row.remessa240)
        return RecusaBanco{"LAYOUT_REMESSA", "Informe o Layout da Remessa " + DoBanco(row) + ": CNAB 400 ou CNAB 240."};
    return std::nullopt;
}

// The check of a bank's settings and title defaults, its bank's row at hand. `doTitulo`: the engine's
// of one title before every output, `padroes` its carteira and espécie: every setting the bank's
// boleto and records need, present, whole and in its list; the defaults the form saves (generation
// code, layout chosen) the title's setters and the layouts refuse.
std::optional<RecusaBanco> RecusaDaConta(const BancoRow& banco, const RemessaDados& r, const PadroesTitulo& padroes,
                                         bool doTitulo, int larguraCodigo = 0) {
    const std::string lay = Trim(r.LAYOUT_REMESSA);
    const Conta c{banco, r, lay, EscreveCnab240(banco, lay)};
    if (auto recusa = RecusaDosNumeros(c)) return recusa;
    if (auto recusa = RecusaDosLugares(c, true, r.CEDENTE_CONTA_NUMERO, r.CEDENTE_CONTA_DIGITO, "CONTA_NUMERO",
                                       "O Número da Conta"))
        return recusa;
    if (auto recusa = RecusaDosLugares(c, false, r.CEDENTE_AGENCIA_NUMERO, r.CEDENTE_AGENCIA_DIGITO, "AGENCIA_NUMERO",
                                       "O Número da Agência"))
        return recusa;
    for (const NecessidadeBanco& n : banco.necessidades)
        if (auto recusa = RecusaDaNecessidade(c, n, larguraCodigo)) return recusa;
    if (banco.recusaPropria)
        if (auto recusa = banco.recusaPropria(r, padroes)) return recusa;
    if (!doTitulo) return RecusaDosPadroes(c, padroes);
    if (auto recusa = RecusaDaEspecieDoTitulo(c, padroes)) return recusa;
    return RecusaDosPedidos(c);
}

} // namespace

std::optional<RecusaBanco> RecusaDoBanco(const RemessaDados& r, const PadroesTitulo& padroes) {
    const std::string bacen = Trim(r.CODIGO_BACEN);
    const BancoRow* row = IsDigits(bacen) && bacen.size() == 3 ? BancoRowOfNumber(static_cast<int>(ParseInt(bacen)))
                                                               : nullptr;
    if (!row || !row->make)
        return RecusaBanco{"CODIGO_BACEN", "Código BACEN \"" + bacen + "\" não é de um banco com boleto no sistema."};
    return RecusaDoBanco(*row, r, padroes);
}

std::optional<RecusaBanco> RecusaDoBanco(const BancoRow& row, const RemessaDados& r, const PadroesTitulo& padroes) {
    if (row.naoAtendido)
        return RecusaBanco{"CODIGO_BACEN", std::string("Boletos ") + DoBanco(row) + " ainda não podem ser emitidos: " +
                                               row.naoAtendido + "."};
    return RecusaDaConta(row, r, padroes, false);
}

namespace {
// What the row holds in a column of the check's refusal.
std::string ValorDaColuna(const RemessaDados& r, const std::string& coluna) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if ((c.oQue || c.campo) && c.banco && coluna == c.banco) return r.*c.dado;
    return {};
}
} // namespace

namespace {
std::optional<RecusaBanco> RecusaDosDados(const BancoRow& row, const RemessaDados& r, const TQkTitulo& t,
                                          int larguraCodigo) {
    // a bank not built has the placeholder layout, refused before any output as "Banco não definido"
    if (!row.make) return std::nullopt;
    // the title's carteira is zero-filled to the bank's width: it is the listed one of the same number
    std::string carteira = Trim(t.Carteira());
    if (IsDigits(carteira))
        for (const char* listada : row.carteiras)
            if (IsDigits(listada) && DigitosSemZeros(listada) == DigitosSemZeros(carteira)) carteira = listada;
    return RecusaDaConta(row, r, PadroesTitulo{carteira, t.EspecieDoc, t.CodigoGeracao()}, true, larguraCodigo);
}
} // namespace

std::string OndeCorrigir(Correcao correcao, const std::string& oQue) {
    return "Corrija" + (oQue.empty() ? std::string() : " " + oQue + " do banco") + " em Cadastros > Tabelas > Bancos" +
           (correcao == Correcao::SoNoBanco
                ? "."
                : " e, ao gerar a remessa ou o boleto, aceite levar os dados atuais do banco aos títulos.");
}

void ChecaDados(const BancoRow& row, const RemessaDados& r, const TQkTitulo& t, int larguraCodigo,
                Correcao correcao) {
    const auto recusa = RecusaDosDados(row, r, t, larguraCodigo);
    if (!recusa) return;
    const std::string guardado = Trim(ValorDaColuna(r, recusa->coluna));
    throw std::runtime_error(NomeDoTitulo(t) + ": " + recusa->mensagem +
                             (guardado.empty() ? std::string() : " O cadastro guarda \"" + guardado + "\".") + " " +
                             OndeCorrigir(correcao));
}

std::span<const EspecieRow> EspeciesDoBanco(const BancoRow& row, const std::string& layout) {
    return EscreveCnab240(row, layout) ? row.especies240 : row.especies400;
}

std::string CodigosGeracaoDoBanco(std::string_view aceitos) {
    std::vector<std::string> codigos;
    for (const char g : aceitos) codigos.emplace_back(1, g);
    return Join(codigos, ", ");
}

std::string CodigoMoraValorDia(const TQkBancoClass& banco) {
    return banco.CodigosMoraAceitos.find('A') != std::string::npos ? "A" : "1";
}

} // namespace qk::boleto
