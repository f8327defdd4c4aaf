#pragma once
// The bank holder: it owns the layout object of the chosen bank and replaces
// it when the collection type changes.

#include "boleto/BancoClass.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qk::boleto {

enum class TQkTipoCobranca {
    cobNenhum, cobBancoDoBrasil, cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco, cobItau,
    cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul, cobBanestes, cobHSBC, cobBancoDoNordeste, cobBRB,
    cobBicBanco, cobBradescoSICOOB, cobBancoSafra, cobSafraBradesco, cobBancoCECRED, cobBancoDaAmazonia,
    cobBancoDoBrasilSICOOB, cobUniprime, cobUnicredRS, cobBanese, cobCrediSIS, cobUnicredES, cobBancoCresolSCRS,
    cobCitiBank, cobBancoABCBrasil, cobDaycoval, cobUniprimeNortePR, cobBancoPine, cobBancoPineBradesco,
    cobUnicredSC, cobBancoAlfa, cobBancoDoBrasilAPI, cobBancoDoBrasilWS, cobBancoCresol, cobMoneyPlus, cobBancoC6,
    cobBancoRendimento, cobBancoInter, cobBancoSofisaSantander, cobBS2
};

// The collection type of a FEBRABAN bank number; the carteira matters only for 643.
TQkTipoCobranca TipoCobrancaFromBankNumber(int numero, const std::string& carteira = {});

using LayoutFactory = std::unique_ptr<TQkBancoClass> (*)(TQkBanco&);

// A beneficiary setting a bank's boleto or remittance takes beyond branch and account.
enum class CampoBanco { CodigoCedente, Convenio, CodigoTransmissao, Modalidade, Operacao, Posto };

// One setting a bank needs: its label as the bank's contract names it, the
// widths it takes and whether letters go in it.
struct NecessidadeBanco {
    CampoBanco campo;
    const char* rotulo;
    int minimo = 1, maximo = 20;
    bool obrigatorio = true;  // else, left empty, the engine's default stands
    bool soExtremos = false;  // exactly `minimo` or exactly `maximo` characters
    bool letras = false;      // letters as well as digits
    bool so240 = false;       // written in the CNAB 240 headers only: required where the bank writes them
    int maximo240 = 0;        // where the bank writes CNAB 240, what its records carry; 0: `maximo`
    std::span<const char* const> codigos = {}; // the bank's codes for it, which the bank form offers
};
// The convênio of the FEBRABAN CNAB 240 file and batch headers (33-52, 34-53).
inline constexpr NecessidadeBanco kConvenioCabecalhos240{
    .campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = 1, .maximo = 20, .so240 = true};

// The company code of a bank whose CNAB 400 header (27-46) and CNAB 240 headers (33-52) carry one
// contract value: the beneficiary code, which the CNAB 240 files need; CNAB 400 writes the account without it.
inline constexpr NecessidadeBanco kCodigoEmpresa{
    .campo = CampoBanco::CodigoCedente, .rotulo = "Código da Empresa", .minimo = 1, .maximo = 20, .so240 = true};

// The company code of a bank whose CNAB 400 header (27-46) writes the beneficiary code and whose return
// is checked against it; left blank, the account stands for it.
inline constexpr NecessidadeBanco kCodigoEmpresa400{
    .campo = CampoBanco::CodigoCedente, .rotulo = "Código da Empresa", .minimo = 1, .maximo = 20, .obrigatorio = false};
inline constexpr NecessidadeBanco kSoCodigoEmpresa400[] = {kCodigoEmpresa400};

// Where a bank carries the beneficiary's account (or agency) in fewer places
// than it may take: one that does not fit is refused, never cut.
enum class OndeConta {
    CodigoBarras,
    Boleto, // printed on every boleto
    Remessa400,
    Remessa240,
    CodigoBarrasConvenioCurto, // the barcode of a convênio under 7 digits
};
struct LimiteConta {
    OndeConta onde;
    int largura;
    bool comDigito = false; // the account and its digit together
};

struct RemessaDados;
struct PadroesTitulo;
struct RecusaBanco;
// A bank's own check of its settings, where a width depends on another of them.
using RecusaPropria = std::optional<RecusaBanco> (*)(const RemessaDados&, const PadroesTitulo&);

// Another collection type that a carteira chooses under the same bank number.
struct CarteiraOutroTipo {
    int carteira = 0; // none
    TQkTipoCobranca tipo = TQkTipoCobranca::cobNenhum;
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
    std::span<const LimiteConta> limitesConta = {}; // where the account is carried in fewer places than it takes
    std::span<const LimiteConta> limitesAgencia = {}; // the same for the agency
    int tamanhoDigitoConta = 1;                       // the places of the account's check digit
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

// The factory of a bank's layout class, for its row.
template <class Layout>
std::unique_ptr<TQkBancoClass> Fabrica(TQkBanco& banco) {
    return std::make_unique<Layout>(banco);
}

// Every row the bank files declare, as banks/Bancos.cpp lists them.
std::span<const BancoRow* const> BancosRegistrados();

// A bank number the screens offer: a bank whose boletos and remittances the program writes.
struct BancoOferecido {
    int numero;
    const BancoRow* row;
};
std::vector<BancoOferecido> BancosOferecidos();
// The row of a bank number, or nullptr when the factory has none.
const BancoRow* BancoRowOfNumber(int numero);
// The same for a bank's code as the screens hold it ("033"), nullptr for one not of digits.
const BancoRow* BancoRowOfCodigo(const std::string& codigo);

// The row of a collection type; a type without one gets an empty row.
const BancoRow& BancoRowOf(TQkTipoCobranca tipo);

class TQkBanco {
public:
    explicit TQkBanco(TQkBoleto& owner);
    ~TQkBanco();

    TQkBoleto& Boleto() const { return owner_; }
    TQkBancoClass& Layout() const { return *layout_; }

    TQkTipoCobranca TipoCobranca() const { return tipo_; }
    const BancoRow& Row() const { return BancoRowOf(tipo_); }
    // Refuses, before any file is touched, a layout the bank does not have:
    // "Banco não definido" for a bank not built, the bank's `RecusaCnab240`.
    void RequireLayout(bool remessa, bool c240) const;
    void SetTipoCobranca(TQkTipoCobranca v);

    int Numero() const { return layout_->Numero; }
    int Digito() const { return layout_->Digito; }
    std::string Nome() const { return layout_->Nome; }
    int TamanhoMaximoNossoNum() const { return layout_->TamanhoMaximoNossoNum; }
    void SetTamanhoMaximoNossoNum(int v) { layout_->TamanhoMaximoNossoNum = v; }
    std::string LocalPagamento();
    void SetLocalPagamento(const std::string& v);
    std::string CIP;

    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
        return layout_->CodigoMotivoRejeicaoDescricao(tipo, motivo);
    }
    std::string TextoExtra1(int v) const { return layout_->TextoExtra1(v); }
    std::string TextoExtra2(int v) const { return layout_->TextoExtra2(v); }

private:
    TQkBoleto& owner_;
    TQkTipoCobranca tipo_ = TQkTipoCobranca::cobNenhum;
    std::unique_ptr<TQkBancoClass> layout_;
    std::string localPagamento_;
};

} // namespace qk::boleto
