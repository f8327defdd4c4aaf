// Every reason text of every bank, as its returns read it: each kind, each
// layout, each code 00 to 99, through the numeric and the text lookup, held
// against its bank's golden, written once from the tables. A bank's reason rows declared
// once for several banks must leave every text as it stood, to the letter.
// The same for every remittance kind: the code each bank writes for it in each
// layout, and the kind each code 00 to 99 reads back as, so that command rows
// declared once for several banks keep every code and its order.

#include "BankCases.h"
#include "boleto/Boleto.h"
#include "boleto/CodeRows.h"
#include "boleto/Occurrence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

using namespace qk::boleto;
using namespace qk::test::banks;

namespace {

// A code's text with the code itself as "{}" where it starts the text ("07 - Outros Motivos",
// "007-..."), so that a run of codes read alike is written once.
std::string Molde(const std::string& text, int code) {
    const std::string n = TwoDigits(code);
    const size_t zeros = text.find_first_not_of('0');
    for (size_t z = 0; z <= std::min(zeros, text.size()); ++z)
        if (text.compare(z, n.size(), n) == 0 &&
            (z + n.size() == text.size() || !std::isdigit(static_cast<unsigned char>(text[z + n.size()]))))
            return text.substr(0, z) + "{}" + text.substr(z + n.size());
    return text;
}

// A text on one line of the file: its line breaks written as \r and \n.
std::string UmaLinha(const std::string& text) {
    std::string s;
    for (const char ch : text)
        if (ch == '\r') s += "\\r";
        else if (ch == '\n') s += "\\n";
        else s += ch;
    return s;
}

// The texts of codes 00 to 99: a run of three or more codes read alike is one line "00-99 {} - Outros Motivos".
std::string Bloco(const std::vector<std::string>& texts) {
    std::string s;
    for (size_t i = 0; i < texts.size();) {
        const std::string molde = UmaLinha(Molde(texts[i], static_cast<int>(i)));
        size_t j = i;
        while (j + 1 < texts.size() && UmaLinha(Molde(texts[j + 1], static_cast<int>(j + 1))) == molde) ++j;
        if (j >= i + 2)
            s += "  " + TwoDigits(static_cast<int>(i)) + '-' + TwoDigits(static_cast<int>(j)) + ' ' + molde + '\n';
        else
            for (size_t k = i; k <= j; ++k)
                s += "  " + TwoDigits(static_cast<int>(k)) + ' ' + UmaLinha(texts[k]) + '\n';
        i = j + 1;
    }
    return s;
}

// One bank's reasons in one layout through each lookup: the kinds that read
// alike in one group, then the texts of codes 00 to 99; the group of most kinds last, as "os demais".
void EscreverMotivos(std::ostream& out, const BankCase& bank, TQkLayoutRemessa layout) {
    TQkBoleto b;
    SetUpBank(b, bank.numero);
    b.LayoutRemessa = layout;
    for (const bool porTexto : {false, true}) {
        std::vector<std::pair<std::string, std::string>> grupos; // texts, kinds
        for (int ordinal = 0; ordinal < 1024; ++ordinal) {
            const auto kind = static_cast<OccurrenceKind>(ordinal);
            const std::string_view nome = OccurrenceDescription(kind);
            if (nome.empty()) continue;
            std::vector<std::string> texts;
            for (int code = 0; code < 100; ++code)
                texts.push_back(porTexto ? b.Banco().Layout().DescricaoMotivoTexto(kind, TwoDigits(code))
                                         : b.Banco().CodigoMotivoRejeicaoDescricao(kind, code));
            const std::string bloco = Bloco(texts);
            auto g = std::find_if(grupos.begin(), grupos.end(), [&](const auto& x) { return x.first == bloco; });
            if (g == grupos.end()) grupos.emplace_back(bloco, std::string(nome));
            else g->second += "; " + std::string(nome);
        }
        // the group of most kinds is written last as "os demais"
        const auto tipos = [](const auto& g) { return std::count(g.second.begin(), g.second.end(), ';'); };
        const auto maior = std::max_element(grupos.begin(), grupos.end(),
                                            [&](const auto& x, const auto& y) { return tipos(x) < tipos(y); });
        std::rotate(maior, maior + 1, grupos.end());
        grupos.back().second = "os demais";
        for (const auto& [bloco, kinds] : grupos)
            out << bank.numero << (layout == c240 ? " 240" : " 400") << (porTexto ? " texto: " : " número: ") << kinds
                << '\n' << bloco;
    }
}

// One bank's remittance commands in one layout: the code of every remittance
// kind (a run of kinds that write the same code on one line), then the kind
// each code 00 to 99 reads back as, a run of codes read alike on one line.
void EscreverComandos(std::ostream& out, const BankCase& bank, TQkLayoutRemessa layout) {
    TQkBoleto b;
    SetUpBank(b, bank.numero);
    b.LayoutRemessa = layout;
    const TQkBancoClass& banco = b.Banco().Layout();
    const std::string cabeca = std::to_string(bank.numero) + (layout == c240 ? " 240" : " 400");
    std::vector<std::pair<std::string, std::string>> codigos; // code, kinds
    for (int ordinal = 0; ordinal < 1024; ++ordinal) {
        const auto kind = static_cast<OccurrenceKind>(ordinal);
        const std::string_view nome = OccurrenceDescription(kind);
        if (nome.empty() || !nome.starts_with("Remessa")) continue;
        const std::string code = banco.TipoOcorrenciaToCodRemessa(kind);
        if (!codigos.empty() && codigos.back().first == code) codigos.back().second += "; " + std::string(nome);
        else codigos.emplace_back(code, std::string(nome));
    }
    for (const auto& [code, kinds] : codigos) out << cabeca << " escreve " << code << ": " << kinds << '\n';
    std::vector<std::string> lidos;
    for (int code = 0; code < 100; ++code)
        lidos.emplace_back(OccurrenceDescription(banco.CodOcorrenciaRemessaToTipo(code)));
    out << cabeca << " lê\n" << Bloco(lidos);
}

TEST(BankReasons, EveryBanksReasonTextsReadAsTheyStood) {
    for (const BankCase& bank : Banks()) {
        std::ostringstream out;
        for (const TQkLayoutRemessa layout : {c400, c240}) EscreverMotivos(out, bank, layout);
        ComparaComGolden(bank, "motivos.txt", out.str());
    }
}

TEST(BankReasons, EveryBanksRemittanceCommandsWriteAndReadAsTheyStood) {
    for (const BankCase& bank : Banks()) {
        std::ostringstream out;
        for (const TQkLayoutRemessa layout : {c400, c240}) EscreverComandos(out, bank, layout);
        ComparaComGolden(bank, "comandos.txt", out.str());
    }
}

} // namespace
