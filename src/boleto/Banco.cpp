/*
 * Looks up registered banks by number, code or billing type, and keeps the layout object of a
 * TQkBanco in step with its type. The lookups hand out pointers or references to the registered
 * rows, not copies. A row carries the factory for its layout and the flags of the CNAB files it
 * handles, which RequireLayout checks before a file is written or read.
 */
#include "boleto/Banco.h"

#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <stdexcept>

namespace qk::boleto {

namespace {
// Zero stands for no number, so it matches no row, not even one whose numero is 0.
bool ChosenBy(const BancoRow& row, int numero) {
    return numero != 0 &&
           (row.numero == numero || std::ranges::find(row.outrosNumeros, numero) != row.outrosNumeros.end());
}
} // namespace

const BancoRow* BancoRowOfNumber(int numero) {
    for (const BancoRow* row : BancosRegistrados())
        if (ChosenBy(*row, numero)) return row;
    return nullptr;
}

// "001" finds bank 1; an empty code or one with letters gives null.
const BancoRow* BancoRowOfCodigo(const std::string& codigo) {
    const std::string c = Trim(codigo);
    return IsDigits(c) && !c.empty() ? BancoRowOfNumber(static_cast<int>(ParseInt(c))) : nullptr;
}

std::string DoBanco(const BancoRow& row) {
    if (!row.nomeNaTela) return "do banco";
    return std::string(row.feminino ? "da " : "do ") + row.nomeNaTela;
}

// A bank with two other numbers gives three entries, all pointing to the same row.
std::vector<BancoOferecido> BancosOferecidos() {
    std::vector<BancoOferecido> out;
    for (const BancoRow* row : BancosRegistrados()) {
        if (!row->make || row->naoAtendido || row->numero == 0) continue;
        out.push_back({row->numero, row});
        for (const int outro : row->outrosNumeros) out.push_back({outro, row});
    }
    std::ranges::sort(out, {}, &BancoOferecido::numero);
    return out;
}

const BancoRow& BancoRowOf(TQkTipoCobranca tipo) {
    for (const BancoRow* row : BancosRegistrados())
        if (row->tipo == tipo) return *row;
    // Static, so the reference stays valid after the return; a type without a row gets this one
    // instead of an error.
    static const BancoRow none{.tipo = TQkTipoCobranca::cobNenhum};
    return none;
}

TQkTipoCobranca TipoCobrancaFromBankNumber(int numero, const std::string& carteira) {
    const BancoRow* row = BancoRowOfNumber(numero);
    if (!row)
        throw std::runtime_error("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " +
                                 std::to_string(numero));
    // A carteira can select another type for the same bank. It is compared as a number, so "09"
    // equals 9; a blank or unreadable one falls back to the row's own type.
    if (row->porCarteira.carteira != 0 && carteira.find_first_not_of(' ') != std::string::npos) {
        try {
            if (std::stoi(carteira) == row->porCarteira.carteira) return row->porCarteira.tipo;
        } catch (const std::exception&) {
        }
    }
    return row->tipo;
}

TQkBanco::TQkBanco(TQkBoleto& owner, ChecagemDoTitulo checa)
    : owner_(owner), checa_(checa), layout_(std::make_unique<TQkBancoClass>(OrigemDoLayout{owner, Row(), checa})) {}
TQkBanco::~TQkBanco() = default;

void TQkBanco::SetTipoCobranca(TQkTipoCobranca v) {
    if (v == tipo_) return;
    // Must come before the old layout goes: a text equal to the old bank's default is dropped so
    // the new bank's can replace it, while a text set by the caller stays.
    if (localPagamento_ == layout_->LocalPagamento()) localPagamento_.clear();
    layout_.reset();
    tipo_ = v; // the layout takes its bank's number from the row
    const LayoutFactory make = Row().make;
    const OrigemDoLayout origem{owner_, Row(), checa_};
    layout_ = make ? make->constroi(origem) : std::make_unique<TQkBancoClass>(origem);
}

void TQkBanco::RequireLayout(bool remessa, bool c240) const {
    const BancoRow& row = Row();
    if (!row.make) throw std::runtime_error("Banco não definido");
    // For example, remessa with c240 false looks at remessa400.
    const bool has = remessa ? (c240 ? row.remessa240 : row.remessa400) : (c240 ? row.retorno240 : row.retorno400);
    // a bank that writes CNAB 240 only says so in its own words
    if (!has && remessa && !c240 && row.remessa240) throw std::runtime_error("CNAB 400 não implementado.");
    if (!has) throw std::runtime_error(c240 ? layout_->RecusaCnab240 : "CNAB 400 não implementado para esse Banco!");
}

std::string TQkBanco::LocalPagamento() {
    // Filled from the layout on first reading and kept.
    if (localPagamento_.empty()) localPagamento_ = layout_->LocalPagamento();
    return localPagamento_;
}

void TQkBanco::SetLocalPagamento(const std::string& v) {
    // Only blanks at the end are cut. A text of blanks alone becomes empty, which brings the
    // bank's default back at the next reading.
    const auto end = v.find_last_not_of(' ');
    localPagamento_ = end == std::string::npos ? std::string() : v.substr(0, end + 1);
}

} // namespace qk::boleto
