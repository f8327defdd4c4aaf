#include "boleto/Banco.h"

#include "boleto/Boleto.h"
#include "boleto/banks/BancoABCBrasil.h"
#include "boleto/banks/BancoAlfa.h"
#include "boleto/banks/BancoAmazonia.h"
#include "boleto/banks/BancoBanese.h"
#include "boleto/banks/BancoBanestes.h"
#include "boleto/banks/Bancoob.h"
#include "boleto/banks/BancoBradesco.h"
#include "boleto/banks/BancoBradescoMoneyPlus.h"
#include "boleto/banks/BancoBrasil.h"
#include "boleto/banks/BancoCecred.h"
#include "boleto/banks/BancoCitiBank.h"
#include "boleto/banks/BancoCredisis.h"
#include "boleto/banks/BancoCresolSCRS.h"
#include "boleto/banks/BancoDaycoval.h"
#include "boleto/banks/BancoHSBC.h"
#include "boleto/banks/BancoNordeste.h"
#include "boleto/banks/BancoItau.h"
#include "boleto/banks/BancoSafra.h"
#include "boleto/banks/BancoMercantil.h"
#include "boleto/banks/BancoPine.h"
#include "boleto/banks/BancoSantander.h"
#include "boleto/banks/BancoSicredi.h"
#include "boleto/banks/BancoUnicredES.h"
#include "boleto/banks/BancoUnicredRS.h"
#include "boleto/banks/Banrisul.h"
#include "boleto/banks/CaixaEconomica.h"
#include "boleto/banks/Uniprime.h"
#include "boleto/banks/UniprimeNortePR.h"
#include "boleto/banks/BancoRendimento.h"
#include "boleto/banks/BancoInter.h"
#include "boleto/banks/BancoBS2.h"
#include "boleto/banks/BancoC6.h"
#include "boleto/banks/BancoSofisaSantander.h"
#include "boleto/banks/BancoCresol.h"
#include "boleto/banks/BancoBRB.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

template <class T>
std::unique_ptr<TQkBancoClass> Make(TQkBanco& b) {
    return std::make_unique<T>(b);
}

using T = TQkTipoCobranca;
using C = CampoBanco;

// What each bank's layout takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesBrasil[] = {
    {.campo = C::Convenio, .rotulo = "Convênio", .minimo = 4, .maximo = 7},
    {.campo = C::Modalidade, .rotulo = "Variação da Carteira", .minimo = 1, .maximo = 3, .obrigatorio = false},
};
constexpr const char* kCarteirasBrasil[] = {"11", "12", "15", "16", "17", "18", "31", "51"};
constexpr NecessidadeBanco kNecessidadesAmazonia[] = {
    {.campo = C::Convenio, .rotulo = "Convênio", .minimo = 4, .maximo = 7},
};
constexpr NecessidadeBanco kNecessidadesSantander[] = {
    {.campo = C::CodigoTransmissao, .rotulo = "Código de Transmissão", .minimo = 15, .maximo = 20, .soExtremos = true},
    {.campo = C::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 1, .maximo = 7},
    {.campo = C::Modalidade, .rotulo = "Modalidade", .minimo = 1, .maximo = 3, .obrigatorio = false},
};
constexpr NecessidadeBanco kNecessidadesModalidadeDeUm[] = {
    {.campo = C::Modalidade, .rotulo = "Modalidade", .minimo = 1, .maximo = 1, .obrigatorio = false},
};
constexpr NecessidadeBanco kNecessidadesCaixa[] = {
    {.campo = C::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 6, .maximo = 7},
};
constexpr const char* kCarteirasCaixa[] = {"RG", "SR"};
constexpr NecessidadeBanco kNecessidadesBanrisul[] = {
    {.campo = C::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 9, .maximo = 9},
};
constexpr NecessidadeBanco kNecessidadesABC[] = {
    {.campo = C::CodigoTransmissao, .rotulo = "Código de Transmissão", .minimo = 15, .maximo = 20, .soExtremos = true},
    {.campo = C::Convenio, .rotulo = "Convênio", .minimo = 1, .maximo = 20},
    {.campo = C::Modalidade, .rotulo = "Modalidade", .minimo = 3, .maximo = 3},
    {.campo = C::Operacao, .rotulo = "Operação", .minimo = 7, .maximo = 7},
};
constexpr NecessidadeBanco kNecessidadesHSBC[] = {
    {.campo = C::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 1, .maximo = 7},
    {.campo = C::Convenio, .rotulo = "Convênio", .minimo = 1, .maximo = 5, .obrigatorio = false},
};
constexpr const char* kCarteirasHSBC[] = {"CSB", "CNR"};
constexpr NecessidadeBanco kNecessidadesOperacao[] = {
    {.campo = C::Operacao, .rotulo = "Operação", .minimo = 7, .maximo = 7},
};
constexpr NecessidadeBanco kNecessidadesSicredi[] = {
    {.campo = C::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 5, .maximo = 5},
    {.campo = C::Posto, .rotulo = "Posto", .minimo = 1, .maximo = 2},
};
constexpr NecessidadeBanco kNecessidadesSicoob[] = {
    {.campo = C::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 1, .maximo = 7},
    {.campo = C::Modalidade, .rotulo = "Modalidade", .minimo = 1, .maximo = 2, .obrigatorio = false},
};
constexpr const char* kCarteirasSicoob[] = {"1", "3"};
constexpr NecessidadeBanco kNecessidadesBRB[] = {
    {.campo = C::Modalidade, .rotulo = "Modalidade", .minimo = 1, .maximo = 1, .obrigatorio = false},
    {.campo = C::Convenio, .rotulo = "Convênio", .minimo = 4, .maximo = 20, .obrigatorio = false},
};
constexpr NecessidadeBanco kNecessidadesConvenio[] = {
    {.campo = C::Convenio, .rotulo = "Convênio", .minimo = 1, .maximo = 20},
};
constexpr NecessidadeBanco kNecessidadesCredisis[] = {
    {.campo = C::Convenio, .rotulo = "Convênio", .minimo = 1, .maximo = 7, .obrigatorio = false},
};

// One row per collection type the engine knows something of; a bank is built
// when its row names its layout class.
constexpr std::array<BancoRow, 38> kBancos{{
    {.tipo = T::cobBancoMercantil, .make = &Make<TQkBancoMercantil>, .remessa400 = true, .retorno400 = true,
     .retorno240 = true,
     .nome = "Banco Mercantil do Brasil"},
    {.tipo = T::cobSicred, .make = &Make<TQkBancoSicredi>, .remessa400 = true, .remessa240 = true, .retorno400 = true,
     .retorno240 = true,
     .nome = "Sicredi", .necessidades = kNecessidadesSicredi},
    {.tipo = T::cobBradesco, .make = &Make<TQkBancoBradesco>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Bradesco"},
    {.tipo = T::cobBancoDoBrasil, .make = &Make<TQkBancoBrasil>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Banco do Brasil", .necessidades = kNecessidadesBrasil, .carteiras = kCarteirasBrasil},
    {.tipo = T::cobBancoDoBrasilWS, .make = &Make<TQkBancoBrasil>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Banco do Brasil", .necessidades = kNecessidadesBrasil, .carteiras = kCarteirasBrasil},
    {.tipo = T::cobBancoDaAmazonia, .make = &Make<TQkBancoAmazonia>, .remessa240 = true, .retorno400 = true,
     .retorno240 = true,
     .nome = "Banco da Amazônia", .necessidades = kNecessidadesAmazonia},
    {.tipo = T::cobBanestes, .make = &Make<TQkBancoBanestes>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true, .semDigitoConta = true,
     .semDigitoAgencia = true,
     .nome = "Banestes", .necessidades = kNecessidadesModalidadeDeUm},
    {.tipo = T::cobBancoCECRED, .make = &Make<TQkBancoCecred>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true, .semDigitoConta = true,
     .nome = "Cecred"},
    {.tipo = T::cobBanese, .make = &Make<TQkBancoBanese>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true, .semDigitoConta = true,
     .semDigitoAgencia = true,
     .nome = "Banese"},
    {.tipo = T::cobCitiBank, .make = &Make<TQkBancoCitiBank>, .remessa240 = true, .retorno400 = true,
     .retorno240 = true, .semDigitoConta = true,
     .semDigitoAgencia = true,
     .nome = "Citibank"},
    {.tipo = T::cobBancoDoBrasilAPI, .make = &Make<TQkBancoBrasil>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true, .semDigitoConta = true, .semDigitoAgencia = true,
     .nome = "Banco do Brasil", .necessidades = kNecessidadesBrasil, .carteiras = kCarteirasBrasil},
    {.tipo = T::cobCaixaEconomica, .make = &Make<TQkCaixaEconomica>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true, .semDigitoAgencia = true,
     .nome = "Caixa Econômica Federal", .feminino = true, .necessidades = kNecessidadesCaixa, .carteiras = kCarteirasCaixa},
    {.tipo = T::cobCaixaSicob, .semDigitoAgencia = true},
    {.tipo = T::cobItau, .make = &Make<TQkBancoItau>, .remessa400 = true, .remessa240 = true, .retorno400 = true,
     .retorno240 = true, .semDigitoAgencia = true,
     .nome = "Itaú"},
    {.tipo = T::cobBanrisul, .make = &Make<TQkBanrisul>, .remessa400 = true, .remessa240 = true, .retorno400 = true,
     .retorno240 = true, .semDigitoAgencia = true,
     .nome = "Banrisul", .necessidades = kNecessidadesBanrisul},
    {.tipo = T::cobBancoInter, .make = &Make<TQkBancoInter>, .remessa400 = true, .retorno400 = true,
     .numeraArquivoPelaRemessa = true,
     .nome = "Banco Inter"},
    {.tipo = T::cobSantander, .make = &Make<TQkBancoSantander>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Santander", .necessidades = kNecessidadesSantander},
    {.tipo = T::cobBancoob, .make = &Make<TQkBancoob>, .remessa400 = true, .remessa240 = true, .retorno400 = true,
     .retorno240 = true, .semDigitoAgencia = true,
     .nome = "Sicoob", .necessidades = kNecessidadesSicoob, .carteiras = kCarteirasSicoob},
    {.tipo = T::cobBancoCresolSCRS, .make = &Make<TQkBancoCresolSCRS>, .remessa400 = true, .retorno400 = true,
     .retorno240 = true,
     .nome = "Cresol SC/RS", .feminino = true, .necessidades = kNecessidadesConvenio},
    {.tipo = T::cobUniprimeNortePR, .make = &Make<TQkUniprimeNortePR>, .remessa400 = true, .retorno400 = true,
     .retorno240 = true,
     .nome = "Uniprime Norte do Paraná", .feminino = true},
    {.tipo = T::cobMoneyPlus, .make = &Make<TQkBancoBradescoMoneyPlus>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Bradesco MoneyPlus"},
    {.tipo = T::cobDaycoval, .make = &Make<TQkBancoDaycoval>, .remessa400 = true, .retorno400 = true,
     .nome = "Daycoval", .necessidades = kNecessidadesOperacao},
    {.tipo = T::cobBancoABCBrasil, .make = &Make<TQkBancoABCBrasil>, .remessa400 = true, .remessa240 = true,
     .retorno240 = true,
     .nome = "ABC Brasil", .necessidades = kNecessidadesABC},
    {.tipo = T::cobHSBC, .make = &Make<TQkBancoHSBC>, .remessa400 = true, .retorno400 = true, .retorno240 = true,
     .nome = "HSBC", .necessidades = kNecessidadesHSBC, .carteiras = kCarteirasHSBC},
    {.tipo = T::cobBancoPine, .make = &Make<TQkBancoPine>, .remessa400 = true, .retorno400 = true,
     .nome = "Pine", .necessidades = kNecessidadesOperacao},
    {.tipo = T::cobBancoAlfa, .make = &Make<TQkBancoAlfa>, .remessa400 = true, .retorno400 = true, .retorno240 = true,
     .nome = "Banco Alfa"},
    {.tipo = T::cobBancoRendimento, .make = &Make<TQkBancoRendimento>, .remessa400 = true, .retorno400 = true,
     .retorno240 = true,
     .nome = "Banco Rendimento"},
    {.tipo = T::cobBS2, .make = &Make<TQkBancoBS2>, .remessa400 = true, .retorno400 = true,
     .nome = "Banco BS2"},
    {.tipo = T::cobBancoC6, .make = &Make<TQkBancoC6>, .remessa400 = true, .retorno400 = true, .retorno240 = true,
     .nome = "C6 Bank",
     .naoAtendido = "o campo livre do C6 tem 24 dígitos, um a menos que o código de barras pede"},
    {.tipo = T::cobBancoSofisaSantander, .make = &Make<TQkBancoSofisaSantander>, .remessa400 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Sofisa", .necessidades = kNecessidadesSantander},
    {.tipo = T::cobCrediSIS, .make = &Make<TQkBancoCredisis>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "CrediSIS", .necessidades = kNecessidadesCredisis},
    {.tipo = T::cobUnicredRS, .make = &Make<TQkBancoUnicredRS>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Unicred RS", .feminino = true},
    {.tipo = T::cobBancoSafra, .make = &Make<TQkBancoSafra>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Safra"},
    {.tipo = T::cobBancoDoNordeste, .make = &Make<TQkBancoNordeste>, .remessa400 = true, .retorno400 = true,
     .nome = "Banco do Nordeste"},
    {.tipo = T::cobBRB, .make = &Make<TQkBancoBRB>, .remessa400 = true, .retorno400 = true,
     .nome = "BRB", .necessidades = kNecessidadesBRB},
    {.tipo = T::cobUniprime, .make = &Make<TQkUniprime>, .remessa400 = true, .retorno400 = true,
     .retorno240 = true,
     .nome = "Uniprime", .feminino = true},
    {.tipo = T::cobBancoCresol, .make = &Make<TQkBancoCresol>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Cresol", .feminino = true, .necessidades = kNecessidadesConvenio},
    {.tipo = T::cobUnicredES, .make = &Make<TQkBancoUnicredES>, .remessa400 = true, .remessa240 = true,
     .retorno400 = true, .retorno240 = true,
     .nome = "Unicred ES", .feminino = true},
}};

struct BankNumberRow {
    int numero;
    TQkTipoCobranca tipo;
};

constexpr std::array<BankNumberRow, 36> kBankNumbers{{
    {1, TQkTipoCobranca::cobBancoDoBrasil},     {3, TQkTipoCobranca::cobBancoDaAmazonia},
    {4, TQkTipoCobranca::cobBancoDoNordeste},   {8, TQkTipoCobranca::cobSantander},
    {33, TQkTipoCobranca::cobSantander},        {353, TQkTipoCobranca::cobSantander},
    {21, TQkTipoCobranca::cobBanestes},         {25, TQkTipoCobranca::cobBancoAlfa},
    {41, TQkTipoCobranca::cobBanrisul},         {47, TQkTipoCobranca::cobBanese},
    {70, TQkTipoCobranca::cobBRB},              {77, TQkTipoCobranca::cobBancoInter},
    {84, TQkTipoCobranca::cobUniprimeNortePR},  {85, TQkTipoCobranca::cobBancoCECRED},
    {91, TQkTipoCobranca::cobUnicredRS},        {97, TQkTipoCobranca::cobCrediSIS},
    {99, TQkTipoCobranca::cobUniprime},         {104, TQkTipoCobranca::cobCaixaEconomica},
    {133, TQkTipoCobranca::cobBancoCresol},     {136, TQkTipoCobranca::cobUnicredES},
    {218, TQkTipoCobranca::cobBS2},             {237, TQkTipoCobranca::cobBradesco},
    {246, TQkTipoCobranca::cobBancoABCBrasil},  {274, TQkTipoCobranca::cobMoneyPlus},
    {336, TQkTipoCobranca::cobBancoC6},         {341, TQkTipoCobranca::cobItau},
    {389, TQkTipoCobranca::cobBancoMercantil},  {399, TQkTipoCobranca::cobHSBC},
    {422, TQkTipoCobranca::cobBancoSafra},      {633, TQkTipoCobranca::cobBancoRendimento},
    {637, TQkTipoCobranca::cobBancoSofisaSantander}, {643, TQkTipoCobranca::cobBancoPine},
    {707, TQkTipoCobranca::cobDaycoval},        {745, TQkTipoCobranca::cobCitiBank},
    {748, TQkTipoCobranca::cobSicred},           {756, TQkTipoCobranca::cobBancoob},
}};

} // namespace

const BancoRow* BancoRowOfNumber(int numero) {
    for (const auto& row : kBankNumbers)
        if (row.numero == numero) return &BancoRowOf(row.tipo);
    return nullptr;
}

std::vector<BancoOferecido> BancosOferecidos() {
    std::vector<BancoOferecido> out;
    for (const auto& n : kBankNumbers) {
        const BancoRow& row = BancoRowOf(n.tipo);
        if (row.make && !row.naoAtendido) out.push_back({n.numero, &row});
    }
    std::ranges::sort(out, {}, &BancoOferecido::numero);
    return out;
}

const BancoRow& BancoRowOf(TQkTipoCobranca tipo) {
    for (const auto& row : kBancos)
        if (row.tipo == tipo) return row;
    static const BancoRow none{.tipo = TQkTipoCobranca::cobNenhum};
    return none;
}

TQkTipoCobranca TipoCobrancaFromBankNumber(int numero, const std::string& carteira) {
    for (const auto& row : kBankNumbers) {
        if (row.numero != numero) continue;
        if (numero == 643 && carteira.find_first_not_of(' ') != std::string::npos) {
            try {
                if (std::stoi(carteira) == 9) return TQkTipoCobranca::cobBancoPineBradesco;
            } catch (const std::exception&) {
            }
        }
        return row.tipo;
    }
    throw std::runtime_error("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " +
                             std::to_string(numero));
}

TQkBanco::TQkBanco(TQkBoleto& owner) : owner_(owner), layout_(std::make_unique<TQkBancoClass>(*this)) {}
TQkBanco::~TQkBanco() = default;

void TQkBanco::SetTipoCobranca(TQkTipoCobranca v) {
    if (v == tipo_) return;
    if (localPagamento_ == layout_->LocalPagamento()) localPagamento_.clear();
    layout_.reset();
    const LayoutFactory make = BancoRowOf(v).make;
    layout_ = make ? make(*this) : std::make_unique<TQkBancoClass>(*this);
    tipo_ = v;
}

void TQkBanco::RequireLayout(bool remessa, bool c240) const {
    const BancoRow& row = Row();
    if (!row.make) throw std::runtime_error("Banco não definido");
    const bool has = remessa ? (c240 ? row.remessa240 : row.remessa400) : (c240 ? row.retorno240 : row.retorno400);
    // a bank that writes CNAB 240 only says so in its own words
    if (!has && remessa && !c240 && row.remessa240) throw std::runtime_error("CNAB 400 não implementado.");
    if (!has) throw std::runtime_error(c240 ? layout_->RecusaCnab240 : "CNAB 400 não implementado para esse Banco!");
}

std::string TQkBanco::LocalPagamento() {
    if (localPagamento_.empty()) localPagamento_ = layout_->LocalPagamento();
    return localPagamento_;
}

void TQkBanco::SetLocalPagamento(const std::string& v) {
    const auto end = v.find_last_not_of(' ');
    localPagamento_ = end == std::string::npos ? std::string() : v.substr(0, end + 1);
}

} // namespace qk::boleto
