#include "boleto/cnab/Cnab400.h"

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto::layout {

namespace {
constexpr RemessaRecord kHeaderRecord{"header", 400, cnab400::kHeader};
constexpr RemessaRecord kTrailerRecord{"trailer", 400, cnab400::kTrailer};
} // namespace

const RemessaRecord& BaseHeader400() { return kHeaderRecord; }
const RemessaRecord& BaseTrailer400() { return kTrailerRecord; }

} // namespace qk::boleto::layout

// The base layout's CNAB 400 frame, written with the records above.
namespace qk::boleto {

std::string UpperAsciiLetters(std::string_view s) { return layout::detail::UpperLetters(s); }

void TQkBancoClass::AddRegistro400(const layout::RemessaRecord& rec, LineList& linhas, const TQkTitulo* t,
                                   int numeroRemessa) {
    const int sequencia = static_cast<int>(linhas.size()) + 1;
    std::string registro;
    layout::AppendRemessa(rec, {*this, Boleto(), t, numeroRemessa, sequencia}, registro);
    linhas.push_back(std::move(registro));
}

namespace {
const layout::Tabela400* TabelaDe(const BancoRow& row) { return row.make ? row.make->tabela400 : nullptr; }
} // namespace

// Every record of the file carries its number, which some banks write in the title's records too.
void TQkBancoClass::GerarRegistroHeader400(int numeroRemessa, LineList& linhas) {
    numeroRemessa400_ = numeroRemessa;
    const layout::Tabela400* tabela = TabelaDe(row_);
    AddRegistro400(tabela ? *tabela->header : layout::BaseHeader400(), linhas, nullptr, numeroRemessa);
}

// A title's records in the table's order, each where its condition holds, numbered after the lines
// already written; a refusal leaves none of them behind.
void TQkBancoClass::GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) {
    const layout::Tabela400* tabela = TabelaDe(row_);
    if (!tabela) return;
    const std::size_t antes = linhas.size();
    layout::Remessa r{*this, Boleto(), &t, numeroRemessa400_, 0};
    try {
        for (const layout::Escrito400& e : tabela->titulo) {
            r.linha = e.linha;
            if (e.quando && !e.quando(r)) continue;
            const std::size_t vezes = e.vezes ? e.vezes(r) : 1;
            for (std::size_t i = 0; i < vezes; ++i) {
                r.linha = e.linha + i * e.passo;
                r.sequencia = static_cast<int>(linhas.size()) + 1;
                std::string registro;
                layout::AppendRemessa(*e.registro, r, registro);
                linhas.push_back(std::move(registro));
            }
        }
    } catch (...) {
        linhas.resize(antes);
        throw;
    }
}

void TQkBancoClass::GerarRegistroTrailler400(LineList& linhas) {
    const layout::Tabela400* tabela = TabelaDe(row_);
    AddRegistro400(tabela ? *tabela->trailer : layout::BaseTrailer400(), linhas, nullptr, numeroRemessa400_);
}

} // namespace qk::boleto
