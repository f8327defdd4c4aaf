#pragma once
// A bank's factory row: the collection type it serves, the layout class that
// writes it, the files it writes and reads, what its beneficiary must carry and
// the engine's rules that differ per bank. The layout is given its row; the
// holder (Banco.h) chooses it.

#include "boleto/CodeRows.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qk::boleto {

class TQkBancoClass;
class TQkBoleto;
class TQkTitulo;
namespace layout {
struct Tabela400;
} // namespace layout

// A collection type, none being `TQkTipoCobranca{}`; named in TipoCobranca.h, which
// the banks' folders make, so that a new bank recompiles only the files naming one.
enum class TQkTipoCobranca : int;

// The collection type of a FEBRABAN bank number; the carteira matters only for 643.
TQkTipoCobranca TipoCobrancaFromBankNumber(int numero, const std::string& carteira = {});

// The check of a title's bank settings every barcode goes through, which the
// boleto above the layouts hands down.
using ChecagemDoTitulo = void (*)(const TQkBoleto&, const TQkTitulo&);

// What a bank layout is built from: the component it writes for, its factory
// row and that check (none where the layout is used alone).
struct BancoRow;
struct OrigemDoLayout {
    TQkBoleto& boleto;
    const BancoRow& row;
    ChecagemDoTitulo checa = nullptr;
};

// A beneficiary setting a bank's boleto or remittance takes beyond branch and account.
enum class CampoBanco { CodigoCedente, Convenio, CodigoTransmissao, Modalidade, Operacao, Posto };

// One setting a bank needs: its label as the bank's contract names it, the
// widths it takes and whether letters go in it.
struct NecessidadeBanco {
    CampoBanco campo;
    const char* rotulo;
    // the widest the bank itself takes, set only where no marked row carries it; a layout whose rows
    // carry it (`DoCedente`) in fewer places, or the barcode's free field, takes the fewest of them
    int minimo = 1, maximo = 20;
    bool obrigatorio = true;  // needed: blank or zeros, no boleto or file; else, left empty, the engine's default stands
    bool soExtremos = false;  // exactly `minimo` or exactly `maximo` characters
    bool letras = false;      // letters as well as digits
    // a number whose length the bank's own rules read: it reaches them in its significant digits, zeros
    // filling it only to `minimo`
    bool semZeros = false;
    bool so240 = false;       // written in the CNAB 240 headers only: required where the bank writes them
    // the bank's closed list of codes for it: the bank form offers these alone and the check takes no other
    std::span<const char* const> codigos = {};
};
// The convênio of the FEBRABAN CNAB 240 file and batch headers (33-52, 34-53), as wide as their rows.
inline constexpr NecessidadeBanco kConvenioCabecalhos240{
    .campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1, .so240 = true};

// The company code of a bank whose CNAB 400 header (27-46) and CNAB 240 headers (33-52) carry one
// contract value: the beneficiary code, which the CNAB 240 files need; CNAB 400 writes the account without it.
inline constexpr NecessidadeBanco kCodigoEmpresa{
    .campo = CampoBanco::CodigoCedente, .rotulo = "Código da Empresa", .minimo = 1, .so240 = true};

// The company code of a bank whose CNAB 400 header (27-46) writes the beneficiary code and whose return
// is checked against it; left blank, the account stands for it.
inline constexpr NecessidadeBanco kCodigoEmpresa400{
    .campo = CampoBanco::CodigoCedente, .rotulo = "Código da Empresa", .minimo = 1, .obrigatorio = false};
inline constexpr NecessidadeBanco kSoCodigoEmpresa400[] = {kCodigoEmpresa400};

// The fewest places a layout's records carry the beneficiary's account and agency in, read from
// the rows that carry them (banks/Fabrica.h: `NosRegistros240`, `kTabela400`); 0: no row carries it.
struct LargurasNosRegistros {
    int conta = 0;
    bool contaComDigito = false; // the account and its digit together
    bool digitoSemX = false;     // a row writes the account's digit as a digit: an "X" it cannot carry
    bool digitoAgenciaSemX = false; // the same of the agency's digit
    int agencia = 0;
    int campos[6] = {}; // each setting of the needs table, by `CampoBanco`
    constexpr int DoCampo(CampoBanco c) const { return campos[static_cast<int>(c)]; }
    // The fewest of these and `o`'s, each field where either carries it.
    constexpr LargurasNosRegistros ComOs(const LargurasNosRegistros& o) const {
        const auto menor = [](int a, int b) { return a == 0 || (b != 0 && b < a) ? b : a; };
        LargurasNosRegistros l = *this;
        if (menor(conta, o.conta) != conta) {
            l.conta = o.conta;
            l.contaComDigito = o.contaComDigito;
        }
        l.agencia = menor(agencia, o.agencia);
        l.digitoSemX = digitoSemX || o.digitoSemX;
        l.digitoAgenciaSemX = digitoAgenciaSemX || o.digitoAgenciaSemX;
        for (int i = 0; i < 6; ++i) l.campos[i] = menor(campos[i], o.campos[i]);
        return l;
    }
};

// A layout class's factory (banks/Fabrica.h, `Fabrica<Classe>`): what builds it, and the widths the
// check of the bank's settings reads from its records, derived once for the class at compile time.
struct FabricaDoLayout {
    std::unique_ptr<TQkBancoClass> (*constroi)(const OrigemDoLayout&) = nullptr;
    LargurasNosRegistros registros240 = {}; // what its class's CNAB 240 records carry
    bool tabela240 = false;                 // the class declares its CNAB 240 records (`kRegistros240`)
    // its class's CNAB 400 records (`kRegistros400`), laid, and what they carry; none: the base's
    const layout::Tabela400* tabela400 = nullptr;
    // what those records carry, as the check of the settings reads it without the records
    const LargurasNosRegistros* larguras400 = nullptr;
    // what its barcode's free field carries (`kCampoLivre`), in every form of it; the form only a
    // convênio of under seven digits writes; the agency and code its printed boleto carries in places of its own
    LargurasNosRegistros campoLivre = {}, campoLivreConvenioCurto = {}, boleto = {};
    // what the form only some carteiras write carries (`CampoLivre::porCarteira`), for the bank's own check
    LargurasNosRegistros campoLivrePorCarteira = {};
    // what its CNAB 400 return reader compares with the beneficiary's settings, in the rows it reads
    // them from (`kHeaderRetorno400`): a value longer than those places refuses every return
    LargurasNosRegistros retorno400 = {};
};
using LayoutFactory = const FabricaDoLayout*;

struct RemessaDados;
struct PadroesTitulo;
struct RecusaBanco;
// A bank's own check of its settings, where a width depends on another of them.
using RecusaPropria = std::optional<RecusaBanco> (*)(const RemessaDados&, const PadroesTitulo&);

// Another collection type that a carteira chooses under the same bank number.
struct CarteiraOutroTipo {
    int carteira = 0; // none
    TQkTipoCobranca tipo = {};
};

// A collection type's row, declared in its bank's file: the layout class that
// serves it, the files it writes and reads, and the engine's rules that differ per bank.
struct BancoRow {
    TQkTipoCobranca tipo;
    int numero = 0;                          // the FEBRABAN number that chooses it; 0: none does
    std::span<const int> outrosNumeros = {}; // more numbers that choose it
    CarteiraOutroTipo porCarteira = {};
    LayoutFactory make = nullptr; // none: not built yet, the placeholder layout serves it
    bool remessa400 = false, remessa240 = false, retorno400 = false, retorno240 = false;
    bool semDigitoConta = false, semDigitoAgencia = false; // the beneficiary may leave the digit empty
    int tamanhoDigitoConta = 1;                     // the places of the account's check digit
    bool numeraArquivoPelaRemessa = false; // NumeroArquivo := remittance number, and the bank names the file
    const char* nomeNaTela = nullptr;                // the bank as the shop's staff name it, as screens and messages show it
    bool feminino = false;                           // "da Caixa", not "do"
    std::span<const NecessidadeBanco> necessidades = {};  // what its beneficiary must carry
    std::span<const char* const> carteiras = {};          // the carteiras it takes; empty: any of its width
    bool outrasCarteiras = false;                         // the list is offered, any other of digits is taken too
    // the carteiras it collects without registration (leading zeros aside); a title of any other is
    // registered, as its CNAB 240 segment P says
    std::span<const char* const> carteirasSemRegistro = {};
    RecusaPropria recusaPropria = nullptr;
    // where the modalidade its barcode carries is the title's carteira: the code a carteira names (its
    // own or its one-digit code), none for another; the bank form fills it and the check refuses another
    const char* (*modalidadeDaCarteira)(std::string_view carteira) = nullptr;
    const char* naoAtendido = nullptr;               // why its boletos cannot be issued yet, or none
    // its CNAB 240 headers' convênio is the company code its CNAB 400 header writes: one value, the
    // beneficiary code, asked once and written by both
    bool convenioNoCodigo = false;
    // the species its CNAB 400 and CNAB 240 details code, which its writers, the bank form's list and its
    // check read; none: the layout carries no espécie, and the form asks none
    std::span<const EspecieRow> especies400 = {}, especies240 = {};
    // the widths its layout takes (carteira 0: any) and the generation codes it accepts, which
    // the layout and the bank form's check read
    int tamanhoAgencia = 4, tamanhoConta = 10, tamanhoCarteira = 0;
    const char* codigosGeracao = "0123456789";
};

// "do Banco do Brasil", "da Caixa Econômica Federal"
std::string DoBanco(const BancoRow& row);

} // namespace qk::boleto
