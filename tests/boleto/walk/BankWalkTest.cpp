// Every bank the bank form offers, from the form to its boletos and remittances:
// registered as a user types it, with the settings its layout asks for, two
// titles issued, their boleto printed to PDF (line and barcode read back and
// judged by the bank's own positions) and a remittance written in each layout
// the bank offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "boleto/Banco.h"
#include "boleto/RemessaDados.h"
#include "boleto/BoletoFixtures.h"
#include "boleto/screens/BoletoRemessaEngine.h"
#include "boleto/screens/CadastroBanco.h"
#include "boleto/screens/Tables.h"
#include "boleto/walk/BankWalkCards.h"
#include "operations/BankFormTyping.h"
#include "operations/FormBanco.h"
#include "platform/ui/LabelOf.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/MasterDataFixture.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"

using namespace qk;

namespace {

namespace fs = std::filesystem;

std::string Sql(DateTime d) { return "'" + FormatDateTime("yyyy-mm-dd", d) + "'"; }

using namespace qk::test::walk;

// Each table of the walk cards, every bank's rows in one.
template <typename Row>
const std::vector<Row>& Juntas(std::vector<Row> WalkCard::*tabela) {
    static const std::vector<Row> todas = [&] {
        std::vector<Row> out;
        for (const WalkCard* card : WalkCards()) out.insert(out.end(), (card->*tabela).begin(), (card->*tabela).end());
        return out;
    }();
    return todas;
}
const std::vector<CampoLivreDoBanco>& CamposLivres() { return Juntas(&WalkCard::camposLivres); }
const std::vector<Largo>& Largos() { return Juntas(&WalkCard::largos); }
const std::vector<Posicoes>& TodasPosicoes() { return Juntas(&WalkCard::posicoes); }
const std::vector<Guardado>& Guardados() { return Juntas(&WalkCard::guardados); }

// What a shop would type for each bank, from the walk cards.
const std::map<int, Ajuste>& Ajustes() {
    static const std::map<int, Ajuste> m = [] {
        std::map<int, Ajuste> a;
        for (const WalkCard* card : WalkCards())
            for (const Ajuste& x : card->ajustes) a.emplace(x.numero, x);
        return a;
    }();
    return m;
}

std::string Bacen(int numero) {
    const std::string n = std::to_string(numero);
    return std::string(3 - n.size(), '0') + n;
}

// What the user types for another bank first, then leaves when the form hides it.
const std::vector<std::pair<std::string, std::string>> kDigitadoParaOutro = {
    {"CONVENIO", "97531864"}, {"CODIGO_TRANSMISSAO", "864209753186420"}, {"MODALIDADE", "864"},
    {"OPERACAO", "9753186"}};
const boleto::CampoBanco kCamposDigitados[] = {boleto::CampoBanco::Convenio, boleto::CampoBanco::CodigoTransmissao,
                                               boleto::CampoBanco::Modalidade, boleto::CampoBanco::Operacao};


// The typeable line of a barcode, by the FEBRABAN rule.
std::string LinhaDoCodigo(const std::string& b) {
    const std::string f1 = b.substr(0, 4) + b.substr(19, 5), f2 = b.substr(24, 10), f3 = b.substr(34, 10);
    auto campo = [](const std::string& f) { return f.substr(0, 5) + "." + f.substr(5) + std::to_string(test::Mod10(f)); };
    return campo(f1) + " " + campo(f2) + " " + campo(f3) + " " + b.substr(4, 1) + " " + b.substr(5, 14);
}

// A boleto printed by the walk: its bank, the number its barcode opens with and its amount in cents.
struct Impresso {
    int banco;
    std::string numero;
    std::string valor;
};

struct BankWalk : test::MasterDataFixture {
    test::PreviewTaker previews;
    DateTime today = DateTime::Today();

    void SetUp() override {
        MasterDataFixture::SetUp();
        GiveTheCompanyAnAddress();
        ReopenCompanyUser();
    }

    // The bank registered through the form as a user types it, after typing
    // another bank's settings first; its refusal, or "".
    std::string Register(operations::TFormBanco& f, int numero) {
        f.BTNINCLUSAOClick();
        test::PickBank(f, "246"); // the bank that shows every setting
        for (const auto& [c, v] : kDigitadoParaOutro) test::Type(f, c, v);
        test::PickBank(f, Bacen(numero));
        std::vector<std::pair<std::string, std::string>> cols = {
            {"NOME", "BANCO " + Bacen(numero)}, {"AGENCIA_NUMERO", "123"},
            {"AGENCIA_DIGITO", "4"}, {"CONTA_NUMERO", "12345"}, {"CONTA_DIGITO", "6"},
            {"CEDENTE_CODIGO", "123456789"}, {"CODIGO_ESPECIE", "DM"}, {"CODIGO_CARTEIRA", "9"},
            {"CODIGO_GERACAO", "2"}};
        // a bank that writes both layouts is saved with one chosen
        if (test::Shown(f, "LAYOUT_REMESSA")) cols.emplace_back("LAYOUT_REMESSA", "CNAB 400");
        if (auto it = Ajustes().find(numero); it != Ajustes().end())
            for (const auto& [c, v] : it->second.colunas) {
                bool found = false;
                for (auto& [cc, vv] : cols)
                    if (cc == c) vv = v, found = true;
                if (!found) cols.emplace_back(c, v);
            }
        // a setting the bank shows and takes no value of is cleared, as the user would
        for (const auto& [c, v] : kDigitadoParaOutro)
            if (test::Shown(f, c) && std::ranges::find(cols, c, &std::pair<std::string, std::string>::first) == cols.end())
                cols.emplace_back(c, "");
        // the espécie last, once the layout is chosen, and only where that layout carries one; the code
        // only where the bank's outputs carry it and the form asks it
        for (const auto& [c, v] : cols)
            if (c != "CODIGO_ESPECIE" && (c != "CEDENTE_CODIGO" || test::Shown(f, c))) test::Type(f, c, v);
        const auto especie = std::ranges::find(cols, "CODIGO_ESPECIE", &std::pair<std::string, std::string>::first);
        if (test::Shown(f, "CODIGO_ESPECIE")) test::Type(f, "CODIGO_ESPECIE", especie->second);
        return Failure([&] { f.BTNGRAVARClick(); });
    }

    void Title(int id, int remessa, const std::string& carteira) {
        // the bank's espécie, as a title takes it, or DM where its layout carries none
        const std::string especie = Scalar("SELECT COALESCE(B.CODIGO_ESPECIE, 'DM') FROM BANCO B JOIN BOLETO_REMESSA R "
                                           "ON R.ID_BANCO = B.ID WHERE R.ID = " + std::to_string(remessa));
        Exec("INSERT INTO BOLETO_TITULO (ID, DATA_CADASTRO, ATIVO, ID_REMESSA, ID_PESSOA, SACADO_NOME, "
             "SACADO_DOCUMENTO, SACADO_UF, SACADO_CIDADE, SACADO_CEP, SACADO_ENDERECO, SACADO_ENDER_NUMERO, "
             "SACADO_ENDER_BAIRRO, PERC_MULTA, PERC_JUROS_MES, PERC_DESCONTO_VENCIMENTO, PROTESTAR, "
             "QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, DATA_DOCUMENTO, DATA_VENCIMENTO, DATA_PROCESSAMENTO, "
             "NUMERO_DOCUMENTO, NOSSO_NUMERO, SEU_NUMERO, ESPECIE_DOCUMENTO, CARTEIRA, CODIGO_ACEITE, "
             "CODIGO_GERACAO, CODIGO_MORA, VALOR_DOCUMENTO, VALOR_ABATIMENTO, VALOR_MORAJUROS, VALOR_DESCONTO, "
             "VALOR_MULTA, MENSAGEM) VALUES (" +
             std::to_string(id) + ", '2025-01-01 10:00', 'S', " + std::to_string(remessa) +
             ", 1, 'JOAO DA SILVA', '52998224725', 'RS', 'PORTO ALEGRE', '90020000', 'AV BORGES', '20', 'CENTRO', "
             "2, 0, 0, 'N', 0, 1, " + Sql(today) + ", " + Sql(today.AddDays(30)) + ", " + Sql(today) + ", '" +
             std::to_string(id) + "', '" + std::to_string(id) + "', '" + std::to_string(id) + "', '" + especie + "', '" +
             carteira + "', 'S', '2', '1', " + std::to_string(100 + id) + ", 0, 0, 0, 0, '')");
    }

    // The remittance's data the remittance screen takes from the bank's row the form saved.
    static boleto::RemessaDados DadosDoForm(operations::TFormBanco& form) {
        boleto::RemessaDados r;
        r.CODIGO_BACEN = form.QRY.FieldByName("CODIGO_BACEN").AsString();
        r.CEDENTE_CODIGO = form.QRY.FieldByName("CEDENTE_CODIGO").AsString();
        r.CEDENTE_NOME = "LOJA EXEMPLO";
        r.CEDENTE_DOCUMENTO = "11222333000181";
        r.CEDENTE_AGENCIA_NUMERO = form.QRY.FieldByName("AGENCIA_NUMERO").AsString();
        r.CEDENTE_AGENCIA_DIGITO = form.QRY.FieldByName("AGENCIA_DIGITO").AsString();
        r.CEDENTE_CONTA_NUMERO = form.QRY.FieldByName("CONTA_NUMERO").AsString();
        r.CEDENTE_CONTA_DIGITO = form.QRY.FieldByName("CONTA_DIGITO").AsString();
        r.CEDENTE_ENDERECO = "RUA A";
        r.CEDENTE_ENDER_NUMERO = "1";
        r.CEDENTE_ENDER_BAIRRO = "CENTRO";
        r.CEDENTE_CEP = "90020000";
        r.CEDENTE_CIDADE = "PORTO ALEGRE";
        r.CEDENTE_UF = "RS";
        boleto::BankSettingsFromRow(r, form.QRY);
        return r;
    }

    // A value typed over a setting of the bank the form shows, and the refusal of its save, or "".
    std::string Typed(operations::TFormBanco& form, const std::string& coluna, const std::string& v) {
        form.BTNALTERACAOClick();
        test::Type(form, coluna, v);
        const std::string refused = Failure([&] { form.BTNGRAVARClick(); });
        if (!refused.empty()) {
            dialogs.answers.push_back(ui::MsgButton::Yes);
            form.BTNCANCELARClick();
        }
        return refused;
    }

    std::unique_ptr<db::Query> Open(const std::string& sql, const db::TableDecl& table) {
        auto q = std::make_unique<db::Query>(dm->CONEXAO, dm->Trans, "Q");
        q->AddFields(table);
        q->SQL.Add(sql);
        q->Open();
        return q;
    }
};

TEST_F(BankWalk, EveryOfferedBankIssuesItsBoletosAndRemittancesFromTheScreens) {
    operations::TFormBanco form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    boleto::BoletoRemessaEngine engine(*dm);
    std::vector<Impresso> impressos;
    std::vector<fs::path> pdfs;
    int titleId = 0;
    for (const boleto::BancoOferecido& o : boleto::BancosOferecidos()) {
        SCOPED_TRACE("bank " + Bacen(o.numero));
        const std::string refused = Register(form, o.numero);
        ASSERT_EQ(refused, "");
        const int idBanco = std::stoi(Scalar("SELECT ID FROM BANCO WHERE CODIGO_BACEN = '" + Bacen(o.numero) + "'"));
        const int idRemessa = engine.GetOpenRemessa(idBanco).Id;
        const std::string carteira =
            Scalar("SELECT CODIGO_CARTEIRA FROM BANCO WHERE ID = " + std::to_string(idBanco));
        Title(++titleId, idRemessa, carteira);
        Title(++titleId, idRemessa, carteira);
        std::vector<std::string> layouts;
        if (o.row->remessa400) layouts.push_back("400");
        if (o.row->remessa240) layouts.push_back("240");
        for (const std::string& layout : layouts) {
            Exec("UPDATE BANCO SET LAYOUT_REMESSA = '" + layout + "' WHERE ID = " + std::to_string(idBanco));
            auto remessa = Open("SELECT * FROM BOLETO_REMESSA WHERE ID = " + std::to_string(idRemessa),
                                boleto::tables::BOLETO_REMESSA);
            auto titles = Open("SELECT * FROM BOLETO_TITULO WHERE ID_REMESSA = " + std::to_string(idRemessa) +
                                   " ORDER BY ID",
                               boleto::tables::BOLETO_TITULO);
            boleto::WrittenRemittance w;
            EXPECT_EQ(Failure([&] { w = engine.WriteRemittance(*remessa, today); }), "") << layout;
            if (w.File.empty()) continue;
            std::ifstream in(w.File, std::ios::binary);
            std::vector<std::string> records;
            for (std::string l; std::getline(in, l);) records.push_back(l);
            EXPECT_GE(records.size(), 4u) << "header, two titles and trailer in CNAB " << layout;
            // every record the layout's width, the bank named where FEBRABAN puts it: the number of the
            // bank that serves it (Santander for the numbers it took over), Santander's in ABC's CNAB 400,
            // written in Santander's record layout; BRB's own header is a short line of its own
            const size_t width = layout == "400" ? 400 : 240;
            const bool cabecalhoProprio = o.numero == 70;
            const std::string numero = o.numero == 246 && layout == "400" ? "033" : Bacen(o.row->numero);
            for (size_t i = cabecalhoProprio ? 1 : 0; i < records.size(); ++i)
                EXPECT_EQ(records[i].size(), width + 1) << "CR LF ends each record";
            if (layout == "240") {
                for (const std::string& l : records) EXPECT_EQ(l.substr(0, 3), numero);
            } else if (!cabecalhoProprio) {
                EXPECT_EQ(records[0].substr(76, 3), numero) << records[0].substr(0, 100);
            }
            // nothing typed for another bank reaches this one's boletos or files
            const boleto::TQkCedente& cedente = engine.QkBoleto1.Cedente();
            const std::string seen[] = {cedente.Convenio, cedente.CodigoTransmissao, cedente.Modalidade,
                                        cedente.Operacao};
            for (size_t i = 0; i < std::size(kCamposDigitados); ++i) {
                if (boleto::CampoDoBanco(*o.row, kCamposDigitados[i])) continue;
                EXPECT_NE(seen[i], kDigitadoParaOutro[i].second) << kDigitadoParaOutro[i].first;
                if (kDigitadoParaOutro[i].second.size() < 7) continue; // too short to tell from other fields
                for (const std::string& l : records)
                    EXPECT_EQ(l.find(kDigitadoParaOutro[i].second), std::string::npos) << kDigitadoParaOutro[i].first;
            }
            // where the FEBRABAN headers carry the convênio, it is the one the shop typed
            const boleto::NecessidadeBanco* convenio = boleto::NecessidadeDoCampo(*o.row, boleto::CampoBanco::Convenio);
            if (layout == "240" && convenio && convenio->so240) {
                EXPECT_NE(records[0].substr(32, 20).find("1234567"), std::string::npos) << records[0].substr(0, 60);
            }
            if (layout != layouts.front()) continue;
            // the first title's boleto: its amount tells its barcode from the others'
            impressos.push_back({o.numero, Bacen(o.row->numero), PadLeft(std::to_string((100 + titleId - 1) * 100), 10, '0')});
            pdfs.push_back(w.Pdf);
        }
    }
    ASSERT_FALSE(pdfs.empty());
    // every first boleto in one file, rasterised once and read in one pass
    const test::FirstPages read = test::ReadFirstPages(pdfs, dir.path(), 150, test::kBandaCodigoBarras);
    EXPECT_EQ(read.symbols.size(), pdfs.size());
    for (size_t i = 0; i < impressos.size(); ++i) {
        const Impresso& p = impressos[i];
        SCOPED_TRACE("bank " + Bacen(p.banco));
        const auto banco = std::ranges::find(CamposLivres(), p.banco, &CampoLivreDoBanco::numero);
        ASSERT_NE(banco, CamposLivres().end()) << "no free-field row";
        std::string code;
        for (const std::string& s : read.symbols)
            if (s.rfind("I2/5:", 0) == 0 && s.size() == 49 && s.substr(14, 10) == p.valor) code = s.substr(5);
        ASSERT_EQ(code.size(), 44u) << "no barcode of " << p.valor << " cents read";
        // bank, currency, check digit and amount where FEBRABAN puts them
        EXPECT_EQ(code.substr(0, 3), banco->abre ? banco->abre : p.numero);
        EXPECT_EQ(code[3], '9');
        EXPECT_EQ(code[4] - '0', test::Mod11Barcode(code.substr(0, 4) + code.substr(5))) << code;
        // the free field as the bank lays it out
        const std::string livre = code.substr(19);
        for (const Trecho& t : banco->trechos)
            EXPECT_EQ(livre.substr(static_cast<size_t>(t.de - 1), static_cast<size_t>(t.ate - t.de + 1)), t.digitos)
                << t.campo << " at " << t.de << "-" << t.ate << " of " << livre;
        EXPECT_NE(read.texts[i].find(LinhaDoCodigo(code)), std::string::npos) << LinhaDoCodigo(code);
    }
}



// The records of a remittance by kind, as `Lugar::registro` names them.
std::map<std::string, std::vector<std::string>> RegistrosPorTipo(const std::string& texto, const std::string& layout) {
    std::map<std::string, std::vector<std::string>> m;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        std::string tipo;
        if (layout == "400") tipo = l.substr(0, 1);
        else if (l.size() > 13) tipo = l[7] == '0' ? "arquivo" : l[7] == '1' ? "lote" : l[7] == '3' ? l.substr(13, 1) : l.substr(7, 1);
        m[tipo].push_back(l);
    }
    return m;
}

// Every declared place of the setting in every record of its kind holds the value whole. `comZeros`: the
// value was typed with leading zeros, which a place filled with blanks on the right may keep.
void JulgaPosicoes(const Largo& l, const std::string& layout, const std::string& texto, bool comZeros = false) {
    const auto registros = RegistrosPorTipo(texto, layout);
    const auto p = std::ranges::find_if(TodasPosicoes(), [&](const Posicoes& x) {
        return x.banco == l.banco && x.layout == layout && std::string(x.coluna) == l.coluna;
    });
    ASSERT_NE(p, TodasPosicoes().end()) << "no places of " << l.coluna << " in CNAB " << layout;
    for (const Lugar& g : p->lugares) {
        std::string v = g.valor ? g.valor : l.largo;
        ASSERT_LE(v.size(), static_cast<size_t>(g.tam)) << l.coluna << " wider than its place at " << g.de;
        v = g.enche == '0' ? std::string(g.tam - v.size(), '0') + v : v + std::string(g.tam - v.size(), ' ');
        const auto it = registros.find(g.registro);
        ASSERT_TRUE(it != registros.end()) << "no record " << g.registro << " in CNAB " << layout;
        auto semZeros = [](const std::string& x) { return x.substr(std::min(x.find_first_not_of('0'), x.size())); };
        for (const std::string& r : it->second) {
            const std::string lido = r.substr(static_cast<size_t>(g.de - 1), static_cast<size_t>(g.tam));
            if (comZeros && g.enche == ' ') {
                EXPECT_EQ(semZeros(TrimRight(lido)), semZeros(TrimRight(v))) << l.coluna << " at " << g.registro << ":"
                                                                          << g.de << " of " << r.substr(0, 80);
                EXPECT_NE(lido.front(), ' ')
                    << l.coluna << " at " << g.registro << ":" << g.de << "-" << (g.de + g.tam - 1) << " of " << r.substr(0, 80);
                continue;
            }
            EXPECT_EQ(lido, v) << l.coluna << " at " << g.registro << ":" << g.de << "-" << (g.de + g.tam - 1) << " of "
                               << r.substr(0, 80);
        }
    }
}

// Every offered bank at the widest agency and account its form takes: one digit more is refused on
// the form naming the field and the width; the widest reaches the free field at the bank's places,
// the printed agency and code, and the places its layout gives it in every record it writes, whole.
// The widest typed with leading zeros to the column's width is the same number: the form takes it and
// every boleto and file writes it as the widest (the banks' own code lists aside, and a setting whose
// width is one of two).
TEST_F(BankWalk, TheWidestValuesTheFormTakesReachEveryBoletoAndFileWhole) {
    operations::TFormBanco form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    std::set<int> registrados;
    for (const Largo& l : Largos()) {
        SCOPED_TRACE("bank " + Bacen(l.banco) + " " + l.coluna);
        if (registrados.insert(l.banco).second) {
            ASSERT_EQ(Register(form, l.banco), "");
        }
        ASSERT_EQ(form.QRY.FieldByName("CODIGO_BACEN").AsString(), Bacen(l.banco));
        if (l.layout && Trim(form.QRY.FieldByName("LAYOUT_REMESSA").AsString()) != l.layout) {
            form.BTNALTERACAOClick();
            test::Type(form, "LAYOUT_REMESSA", std::string("CNAB ") + l.layout);
            // a layout that carries an espécie where the other carried none asks one
            if (test::Shown(form, "CODIGO_ESPECIE") && form.QRY.FieldByName("CODIGO_ESPECIE").AsString().empty())
                test::Type(form, "CODIGO_ESPECIE", "DM");
            ASSERT_EQ(Failure([&] { form.BTNGRAVARClick(); }), "");
        }
        const std::string antes = form.QRY.FieldByName(l.coluna).AsString();
        auto typed = [&](const std::string& v) { return Typed(form, l.coluna, v); };
        // a closed list takes its codes alone: none wider can be chosen
        auto* lista = dynamic_cast<ui::DBComboBox*>(form.ControlOf(l.coluna));
        if (!lista || lista->isEditable()) {
            EXPECT_EQ(typed(l.largo + "1"), l.recusa);
        }
        const int largura = form.QRY.FieldByName(l.coluna).Size;
        const boleto::NecessidadeBanco* n = nullptr;
        for (const boleto::NecessidadeBanco& x : boleto::BancoRowOfNumber(l.banco)->necessidades)
            if (boleto::ColunaDoCampo(x.campo) == l.coluna) n = &x;
        std::vector<std::string> digitados{l.largo};
        if ((!lista || lista->isEditable()) && !(n && (n->soExtremos || n->letras)) &&
            l.largo.size() < static_cast<size_t>(largura))
            digitados.push_back(std::string(static_cast<size_t>(largura) - l.largo.size(), '0') + l.largo);
        for (const std::string& digitado : digitados) {
            SCOPED_TRACE("typed \"" + digitado + "\"");
            const bool comZeros = digitado != l.largo;
            // with leading zeros the form counts the agency's and account's digits; another setting it may refuse
            const std::string recusa = typed(digitado);
            if (comZeros && !recusa.empty() && l.coluna != std::string("AGENCIA_NUMERO") &&
                l.coluna != std::string("CONTA_NUMERO"))
                continue;
            ASSERT_EQ(recusa, "");
            // the boleto and the files the remittance screen makes of the row
            boleto::RemessaDados r = DadosDoForm(form);
            // the layout the row chose, else the one the bank writes first
            const boleto::BancoRow& row = *boleto::BancoRowOfNumber(l.banco);
            const std::string escolhido = Trim(r.LAYOUT_REMESSA);
            const std::string layout = !escolhido.empty() ? escolhido : row.remessa400 ? "400" : "240";
            {
                SCOPED_TRACE("CNAB " + layout);
                r.LAYOUT_REMESSA = layout;
                boleto::TQkBoleto b;
                boleto::ConfigureBoleto(b, r);
                b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
                boleto::TQkTitulo& t =
                    test::AddTitle(b, "1", DateTime::FromDate(2027, 1, 15), Money::Parse("123.45"), "NF-1");
                t.SetCarteira(form.QRY.FieldByName("CODIGO_CARTEIRA").AsString());
                t.SetNossoNumero("1");
                // the bank's espécie, or DM where its layout carries none
                const std::string especie = form.QRY.FieldByName("CODIGO_ESPECIE").AsString();
                t.EspecieDoc = especie.empty() ? "DM" : especie;
                t.Sacado.CEP = "30110000";
                boleto::TQkBancoClass& banco = b.Banco().Layout();
                {
                    std::string code;
                    EXPECT_EQ(Failure([&] { code = banco.MontarCodigoBarras(t); }), "");
                    if (l.de > 0 && code.size() == 44) {
                        EXPECT_EQ(code.substr(19 + static_cast<size_t>(l.de - 1), static_cast<size_t>(l.ate - l.de + 1)),
                                  l.livre)
                            << "free field " << code.substr(19);
                    }
                    std::string impresso;
                    EXPECT_EQ(Failure([&] { impresso = banco.TextoAgenciaCodigoCedente(t); }), "");
                    if (l.impresso) {
                        EXPECT_NE(OnlyDigits(impresso).find(l.largo), std::string::npos) << impresso;
                    }
                    if (comZeros) {
                        EXPECT_EQ(OnlyDigits(impresso).find(digitado), std::string::npos) << impresso;
                    }
                }
                b.DirArqRemessa = dir.path();
                b.NomeArqRemessa = "largo" + layout + ".rem";
                fs::path arquivo;
                EXPECT_EQ(Failure([&] { arquivo = b.GerarRemessa(1); }), "");
                ASSERT_FALSE(arquivo.empty());
                std::ifstream in(arquivo, std::ios::binary);
                const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (!l.foraDaRemessa) {
                    EXPECT_NE(texto.find(l.largo), std::string::npos)
                        << l.coluna << " not whole in " << texto.substr(0, 120);
                    JulgaPosicoes(l, layout, texto, comZeros);
                }
                fs::remove(arquivo);
            }
        }
        ASSERT_EQ(typed(antes), "");
    }
}


// The cases every bank's declarations give for a layout: each setting it needs there left blank and
// of zeros (a posto is a number of the bank's own), and, where it has a closed list, a code outside it
// ("1" is the carteira code 001 Santander refuses) and one of another width.
// The modalidade the carteira on the form gives, where the bank's barcode carries the carteira as it.
const char* ModalidadeDaCarteira(const boleto::BancoRow& row, operations::TFormBanco& form,
                                 const boleto::NecessidadeBanco& n) {
    if (!row.modalidadeDaCarteira || n.campo != boleto::CampoBanco::Modalidade) return nullptr;
    return row.modalidadeDaCarteira(form.QRY.FieldByName("CODIGO_CARTEIRA").AsString());
}

struct Gerado {
    std::string coluna, valor, palavras;
};
std::vector<Gerado> CasosDasDeclaracoes(const boleto::BancoRow& row, const std::string& layout) {
    std::vector<Gerado> casos;
    for (const boleto::NecessidadeBanco& n : row.necessidades) {
        const std::string coluna = boleto::ColunaDoCampo(n.campo);
        const std::string rotulo = n.rotulo;
        if (n.obrigatorio && (!n.so240 || layout == "240")) {
            casos.push_back({coluna, "", "Informe " + std::string(n.campo == boleto::CampoBanco::Modalidade ||
                                                                         n.campo == boleto::CampoBanco::Operacao
                                                                     ? "a "
                                                                     : "o ") +
                                             rotulo});
            if (n.campo != boleto::CampoBanco::Posto) {
                const std::string zeros(static_cast<size_t>(std::max(n.minimo, 1)), '0');
                casos.push_back({coluna, zeros, "O cadastro guarda \"" + zeros + "\""});
            }
        }
        if (!n.codigos.empty())
            for (const char* fora : {"1", "999"}) casos.push_back({coluna, fora, "deve ser uma destas: " + [&] {
                std::string lista;
                for (const char* c : n.codigos) lista += (lista.empty() ? "" : ", ") + std::string(c);
                return lista;
            }()});
    }
    if (!row.semDigitoConta) casos.push_back({"CONTA_DIGITO", "", "Informe o Dígito da Conta"});
    return casos;
}

// Every offered bank in each layout it writes, with a BANCO row written straight to the table: a value
// one over each width the widths table declares, an agency or account of zeros. The remittance screen's engine writes no file and prints no boleto; the
// refusal names the setting in the bank form's words, and the remittance's names the title.
TEST_F(BankWalk, ABankRowSavedWithoutTheFormGivesNoBoletoNorFileOfAValueItsBankCannotCarry) {
    operations::TFormBanco form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    boleto::BoletoRemessaEngine engine(*dm);
    int titleId = 0;
    size_t casosJulgados = 0;
    for (const boleto::BancoOferecido& o : boleto::BancosOferecidos()) {
        SCOPED_TRACE("bank " + Bacen(o.numero));
        ASSERT_EQ(Register(form, o.numero), "");
        const std::string idBanco = Scalar("SELECT ID FROM BANCO WHERE CODIGO_BACEN = '" + Bacen(o.numero) + "'");
        const int idRemessa = engine.GetOpenRemessa(std::stoi(idBanco)).Id;
        const std::string remessaId = std::to_string(idRemessa);
        Title(++titleId, idRemessa, Scalar("SELECT CODIGO_CARTEIRA FROM BANCO WHERE ID = " + idBanco));
        const std::string titulo = "Título " + std::to_string(titleId);
        const fs::path pasta = fs::path(dm->BasePath) / ("REMESSA_" + Bacen(o.numero));
        std::vector<std::string> layouts;
        if (o.row->remessa400) layouts.push_back("400");
        if (o.row->remessa240) layouts.push_back("240");
        for (const std::string& layout : layouts) {
            SCOPED_TRACE("CNAB " + layout);
            Exec("UPDATE BANCO SET LAYOUT_REMESSA = '" + layout + "' WHERE ID = " + idBanco);
            std::vector<Guardado> casos = {{o.numero, "AGENCIA_NUMERO", "0", "Agência"},
                                           {o.numero, "CONTA_NUMERO", "00", "Conta"}};
            std::vector<std::string> valores; // the values one over, kept while `casos` points at them
            valores.reserve(Largos().size());
            for (const Largo& l : Largos()) {
                const std::string deLargo = l.layout ? l.layout : o.row->remessa400 ? "400" : "240";
                if (l.banco != o.numero || l.recusa.empty() || deLargo != layout) continue;
                valores.push_back(l.largo + "1");
                casos.push_back({o.numero, l.coluna, valores.back().c_str(), l.recusa.c_str()});
            }
            for (const Guardado& g : Guardados())
                if (g.banco == o.numero && (std::string(g.layout).empty() || g.layout == layout)) casos.push_back(g);
            const std::vector<Gerado> gerados = CasosDasDeclaracoes(*o.row, layout);
            for (const Gerado& g : gerados)
                casos.push_back({o.numero, g.coluna.c_str(), g.valor.c_str(), g.palavras.c_str()});
            // a title's espécie outside the list the bank's row declares for the layout, where it declares one
            if (!boleto::EspeciesDoBanco(*o.row, layout).empty())
                casos.push_back({o.numero, "ESPECIE_DOCUMENTO", "ZZ", "o Código Espécie \"ZZ\""});
            for (const Guardado& c : casos) {
                SCOPED_TRACE(std::string(c.coluna) + " = \"" + c.valor + "\"");
                // where the row's value lives: the title's espécie, the remittance's copy of the bank's
                // beneficiary, the bank's other settings
                const bool doTitulo = std::string(c.coluna) == "ESPECIE_DOCUMENTO";
                const auto copia = std::ranges::find_if(boleto::kCopiasDoBanco, [&](const boleto::ColunaDaRemessa& x) {
                    return std::string(x.banco) == c.coluna;
                });
                const std::string tabela = doTitulo ? "BOLETO_TITULO" : "BANCO";
                const std::string onde = doTitulo ? "ID = " + std::to_string(titleId) : "ID = " + idBanco;
                const std::string antes = Scalar("SELECT COALESCE(" + std::string(c.coluna) + ", '') FROM " + tabela +
                                                 " WHERE " + onde);
                auto grava = [&](const std::string& v) {
                    Exec("UPDATE " + tabela + " SET " + c.coluna + " = '" + v + "' WHERE " + onde);
                    if (copia != std::end(boleto::kCopiasDoBanco))
                        Exec("UPDATE BOLETO_REMESSA SET " + std::string(copia->remessa) + " = '" + v +
                             "' WHERE ID = " + remessaId);
                };
                grava(c.valor);
                std::set<fs::path> antesDaRemessa;
                if (fs::is_directory(pasta))
                    for (const auto& e : fs::directory_iterator(pasta)) antesDaRemessa.insert(e.path());
                auto remessa = Open("SELECT * FROM BOLETO_REMESSA WHERE ID = " + remessaId, boleto::tables::BOLETO_REMESSA);
                auto titles = Open("SELECT * FROM BOLETO_TITULO WHERE ID = " + std::to_string(titleId),
                                   boleto::tables::BOLETO_TITULO);
                const std::string remessaRecusada = Failure([&] { engine.WriteRemittance(*remessa, today); });
                EXPECT_NE(remessaRecusada.find(c.palavras), std::string::npos) << remessaRecusada;
                // the check's own refusals name the title; an agency or account left as none is the beneficiary's
                if (std::string(c.palavras).find(' ') != std::string::npos) {
                    EXPECT_EQ(remessaRecusada.rfind(titulo + ": ", 0), 0u) << remessaRecusada;
                    EXPECT_NE(remessaRecusada.find("Cadastros > Tabelas > Bancos"), std::string::npos) << remessaRecusada;
                    // the value as the row holds it, not as the beneficiary pads it
                    if (!doTitulo && *c.valor) {
                        EXPECT_NE(remessaRecusada.find("O cadastro guarda \"" + std::string(c.valor) + "\"."),
                                  std::string::npos)
                            << remessaRecusada;
                    }
                }
                std::set<fs::path> depois;
                if (fs::is_directory(pasta))
                    for (const auto& e : fs::directory_iterator(pasta)) depois.insert(e.path());
                EXPECT_EQ(depois, antesDaRemessa) << "a file or a boleto written";
                const size_t vistos = previews.shown.size();
                const std::string boletoRecusado = Failure([&] { engine.PreviewTitle(*remessa, *titles); });
                EXPECT_NE(boletoRecusado.find(c.palavras), std::string::npos) << boletoRecusado;
                EXPECT_EQ(previews.shown.size(), vistos) << "a boleto shown";
                grava(antes);
                ++casosJulgados;
            }
            // a title saved without an espécie (under a layout that carries none) is told where to give it one
            if (!boleto::EspeciesDoBanco(*o.row, layout).empty()) {
                const std::string especie =
                    Scalar("SELECT ESPECIE_DOCUMENTO FROM BOLETO_TITULO WHERE ID = " + std::to_string(titleId));
                Exec("UPDATE BOLETO_TITULO SET ESPECIE_DOCUMENTO = NULL WHERE ID = " + std::to_string(titleId));
                auto remessa = Open("SELECT * FROM BOLETO_REMESSA WHERE ID = " + remessaId, boleto::tables::BOLETO_REMESSA);
                auto titles = Open("SELECT * FROM BOLETO_TITULO WHERE ID = " + std::to_string(titleId),
                                   boleto::tables::BOLETO_TITULO);
                const std::string recusa = Failure([&] { engine.WriteRemittance(*remessa, today); });
                EXPECT_NE(recusa.find("o Código Espécie do título está em branco"), std::string::npos) << recusa;
                EXPECT_NE(recusa.find("Cadastros > Tabelas > Bancos"), std::string::npos) << recusa;
                Exec("UPDATE BOLETO_TITULO SET ESPECIE_DOCUMENTO = '" + especie + "' WHERE ID = " +
                     std::to_string(titleId));
            }
            // a row holding its values with the blanks the form trims is read as the form saves it
            std::vector<std::string> colunas = {"AGENCIA_NUMERO", "CONTA_NUMERO", "CONTA_DIGITO"};
            for (const boleto::NecessidadeBanco& n : o.row->necessidades)
                colunas.push_back(boleto::ColunaDoCampo(n.campo));
            for (const std::string& coluna : colunas) {
                const std::string copia = coluna == "CONTA_DIGITO"     ? "CEDENTE_CONTA_DIGITO"
                                          : coluna == "AGENCIA_DIGITO" ? "CEDENTE_AGENCIA_DIGITO"
                                          : coluna == "AGENCIA_NUMERO" ? "CEDENTE_AGENCIA_NUMERO"
                                          : coluna == "CONTA_NUMERO"   ? "CEDENTE_CONTA_NUMERO"
                                          : coluna == "CEDENTE_CODIGO" ? "CEDENTE_CODIGO"
                                                                       : "";
                const std::string de = copia.empty() ? "BANCO WHERE ID = " + idBanco
                                                     : "BOLETO_REMESSA WHERE ID = " + remessaId;
                const std::string col = copia.empty() ? coluna : copia;
                const std::string v = Scalar("SELECT COALESCE(" + col + ", '') FROM " + de);
                if (v.empty() || v.size() >= 20) continue;
                const std::string tabela = de.substr(0, de.find(' '));
                const std::string onde = de.substr(de.find("WHERE"));
                Exec("UPDATE " + tabela + " SET " + col + " = ' " + v + "' " + onde);
                auto remessa = Open("SELECT * FROM BOLETO_REMESSA WHERE ID = " + remessaId, boleto::tables::BOLETO_REMESSA);
                auto titles = Open("SELECT * FROM BOLETO_TITULO WHERE ID = " + std::to_string(titleId),
                                   boleto::tables::BOLETO_TITULO);
                boleto::WrittenRemittance w;
                EXPECT_EQ(Failure([&] { w = engine.WriteRemittance(*remessa, today); }), "")
                    << col << " = \" " << v << "\"";
                std::error_code ec;
                if (!w.File.empty()) fs::remove(w.File, ec);
                if (!w.Pdf.empty()) fs::remove(w.Pdf, ec);
                // the next write is the same open remittance's again: a file's name once given stays taken
                Exec("DELETE FROM BOLETO_REMESSA_ARQUIVO WHERE ID_REMESSA = " + remessaId);
                Exec("UPDATE BOLETO_REMESSA SET SITUACAO = 'A' WHERE ID = " + remessaId);
                Exec("UPDATE " + tabela + " SET " + col + " = '" + v + "' " + onde);
            }
        }
    }
    EXPECT_GE(casosJulgados, 2 * boleto::BancosOferecidos().size());
}

// The same cases typed at the bank form, for every offered bank and layout: a setting the bank needs
// left blank or of zeros is refused where it is typed; a closed list is a list, holding the bank's codes.
TEST_F(BankWalk, TheBankFormAsksEverySettingTheBanksOutputsNeedAndOffersOnlyItsCodes) {
    operations::TFormBanco form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    size_t julgados = 0;
    for (const boleto::BancoOferecido& o : boleto::BancosOferecidos()) {
        SCOPED_TRACE("bank " + Bacen(o.numero));
        ASSERT_EQ(Register(form, o.numero), "");
        std::vector<std::string> layouts;
        if (o.row->remessa400) layouts.push_back("400");
        if (o.row->remessa240) layouts.push_back("240");
        for (const std::string& layout : layouts) {
            SCOPED_TRACE("CNAB " + layout);
            if (layouts.size() > 1) {
                form.BTNALTERACAOClick();
                test::Type(form, "LAYOUT_REMESSA", "CNAB " + layout);
                if (test::Shown(form, "CODIGO_ESPECIE") && form.QRY.FieldByName("CODIGO_ESPECIE").AsString().empty())
                    test::Type(form, "CODIGO_ESPECIE", "DM");
                ASSERT_EQ(Failure([&] { form.BTNGRAVARClick(); }), "");
            }
            for (const boleto::NecessidadeBanco& n : o.row->necessidades) {
                const std::string coluna = boleto::ColunaDoCampo(n.campo);
                if (n.codigos.empty()) continue;
                auto* lista = dynamic_cast<ui::DBComboBox*>(form.ControlOf(coluna));
                ASSERT_NE(lista, nullptr) << coluna;
                EXPECT_FALSE(lista->isEditable()) << coluna;
                std::vector<std::string> itens;
                for (int i = 0; i < lista->count(); ++i) itens.push_back(lista->itemText(i).toStdString());
                std::vector<std::string> oferecidos(n.codigos.begin(), n.codigos.end());
                // a modalidade the carteira gives is offered alone
                if (const char* daCarteira = ModalidadeDaCarteira(*o.row, form, n))
                    oferecidos = {daCarteira};
                EXPECT_EQ(itens, oferecidos) << coluna;
            }
            for (const Gerado& g : CasosDasDeclaracoes(*o.row, layout)) {
                SCOPED_TRACE(g.coluna + " = \"" + g.valor + "\"");
                auto* lista = dynamic_cast<ui::DBComboBox*>(form.ControlOf(g.coluna));
                // a value outside a closed list cannot be typed (above); blank is its none
                if (lista && !lista->isEditable() && !g.valor.empty()) continue;
                ASSERT_TRUE(test::Shown(form, g.coluna)) << "the form does not ask " << g.coluna;
                form.BTNALTERACAOClick();
                if (lista && !lista->isEditable())
                    form.QRY.FieldByName(g.coluna).Clear();
                else
                    test::Type(form, g.coluna, g.valor);
                const std::string recusa = Failure([&] { form.BTNGRAVARClick(); });
                // the form says what is missing where it is typed; the row's value the engine quotes
                const std::string palavras =
                    g.palavras.rfind("O cadastro guarda", 0) == 0 ? std::string("Informe ") : g.palavras;
                EXPECT_NE(recusa.find(palavras), std::string::npos) << recusa;
                if (!recusa.empty()) {
                    dialogs.answers.push_back(ui::MsgButton::Yes);
                    form.BTNCANCELARClick();
                }
                ++julgados;
            }
        }
    }
    EXPECT_GE(julgados, boleto::BancosOferecidos().size());
}

// The beneficiary code is asked only of a bank whose barcode, boleto, files or return check carry it,
// under the one name the bank gives it, as its walk card says; Banco do Brasil and Itaú, whose
// outputs carry none, do not ask it.
TEST_F(BankWalk, TheBeneficiaryCodeIsAskedOnlyWhereTheBankCarriesItUnderItsName) {
    std::map<int, const char*> rotulos;
    for (const WalkCard* card : WalkCards())
        for (const CodigoDoBanco& c : card->codigos) rotulos.emplace(c.banco, c.rotulo);
    operations::TFormBanco form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    form.BTNINCLUSAOClick();
    for (int i = 0; i < form.DBComboBoxCODIGO_BACEN->count(); ++i) {
        const std::string code = form.DBComboBoxCODIGO_BACEN->itemData(i).toString().toStdString();
        SCOPED_TRACE("bank " + code);
        test::PickBank(form, code);
        const auto it = rotulos.find(std::stoi(code));
        ASSERT_NE(it, rotulos.end()) << "the bank's walk card does not say whether the form asks its code (.codigos)";
        if (it->second) {
            ASSERT_TRUE(test::Shown(form, "CEDENTE_CODIGO"));
            EXPECT_EQ(ui::LabelOf(form.ControlOf("CEDENTE_CODIGO")), it->second);
        } else {
            EXPECT_FALSE(test::Shown(form, "CEDENTE_CODIGO"));
        }
    }
    dialogs.answers.push_back(ui::MsgButton::Yes);
    form.BTNCANCELARClick();
}

// A number its layouts read as one takes its width in significant digits: Cecred's convênio 0012345
// is its six-digit 012345, the barcode's places 1-6, the CNAB 400 header's 130-136 and detail's 32-38
// (seven, zero-filled) and the CNAB 240 file header's 33-52 (from the left, blank-filled).
TEST_F(BankWalk, ANumberWithLeadingZerosIsTheNumberItsLayoutsCarry) {
    operations::TFormBanco form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    ASSERT_EQ(Register(form, 85), "");
    EXPECT_EQ(Typed(form, "CONVENIO", "1234567"), "O Convênio do Cecred deve ter de 1 a 6 dígitos.");
    ASSERT_EQ(Typed(form, "CONVENIO", "0012345"), "");
    EXPECT_EQ(form.QRY.FieldByName("CONVENIO").AsString(), "0012345");
    boleto::RemessaDados r = DadosDoForm(form);
    for (const std::string layout : {"400", "240"}) {
        SCOPED_TRACE("CNAB " + layout);
        r.LAYOUT_REMESSA = layout;
        boleto::TQkBoleto b;
        boleto::ConfigureBoleto(b, r);
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        boleto::TQkTitulo& t = test::AddTitle(b, "1", DateTime::FromDate(2027, 1, 15), Money::Parse("123.45"), "NF-1");
        t.SetCarteira("1");
        t.SetNossoNumero("1");
        t.EspecieDoc = "DM";
        t.Sacado.CEP = "30110000";
        std::string code;
        ASSERT_EQ(Failure([&] { code = b.Banco().Layout().MontarCodigoBarras(t); }), "");
        EXPECT_EQ(code.substr(19, 6), "012345") << code;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = "zeros" + layout + ".rem";
        fs::path arquivo;
        ASSERT_EQ(Failure([&] { arquivo = b.GerarRemessa(1); }), "");
        std::ifstream in(arquivo, std::ios::binary);
        std::vector<std::string> linhas;
        for (std::string l; std::getline(in, l);) linhas.push_back(l);
        ASSERT_GE(linhas.size(), 3u);
        if (layout == "400") {
            EXPECT_EQ(linhas[0].substr(129, 7), "0012345") << linhas[0];
            EXPECT_EQ(linhas[1].substr(31, 7), "0012345") << linhas[1];
        } else {
            EXPECT_EQ(linhas[0].substr(32, 20), "012345              ") << linhas[0];
        }
        fs::remove(arquivo);
    }
}

// Santander's carteira and modalidade are one code: the carteira chosen gives the modalidade, and a row
// that holds another (saved before, or outside the form) is refused.
TEST_F(BankWalk, SantandersModalidadeIsTheCarteirasOwnCode) {
    operations::TFormBanco form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    ASSERT_EQ(Register(form, 33), "");
    EXPECT_EQ(form.QRY.FieldByName("MODALIDADE").AsString(), "101");
    ASSERT_EQ(Typed(form, "CODIGO_CARTEIRA", "201"), "");
    EXPECT_EQ(form.QRY.FieldByName("MODALIDADE").AsString(), "201");
    form.BTNALTERACAOClick();
    form.QRY.FieldByName("MODALIDADE").SetAsString("102");
    EXPECT_EQ(Failure([&] { form.BTNGRAVARClick(); }),
              "A Modalidade do Santander deve ser 201, a da Carteira 201: o código de barras a leva como a carteira "
              "do título. O cadastro tem a Modalidade 102.");
    dialogs.answers.push_back(ui::MsgButton::Yes);
    form.BTNCANCELARClick();
    ASSERT_EQ(Typed(form, "CODIGO_CARTEIRA", "102"), "");
    EXPECT_EQ(Scalar("SELECT CODIGO_CARTEIRA || ' ' || MODALIDADE FROM BANCO WHERE CODIGO_BACEN = '033'"),
              "102 102");

    // a row saved with another modalidade shows it, and its save names it
    Exec("UPDATE BANCO SET MODALIDADE = '201' WHERE CODIGO_BACEN = '033'");
    form.BTNBUSCAClick();
    ASSERT_TRUE(form.QRY.Locate("CODIGO_BACEN", {std::string("033")}));
    QApplication::processEvents();
    EXPECT_EQ(form.DBComboBoxMODALIDADE->currentText().toStdString(), "201");
    form.BTNALTERACAOClick();
    EXPECT_EQ(form.DBComboBoxMODALIDADE->currentText().toStdString(), "201") << "editing keeps what the row holds";
    EXPECT_EQ(Failure([&] { form.BTNGRAVARClick(); }),
              "A Modalidade do Santander deve ser 102, a da Carteira 102: o código de barras a leva como a carteira "
              "do título. O cadastro tem a Modalidade 201.");
    dialogs.answers.push_back(ui::MsgButton::Yes);
    form.BTNCANCELARClick();
}

// The walk's tables hold every bank and layout the factory offers: each offered bank, in each layout it
// writes, has the widest agency and account and the widest of every setting its row asks there, and each
// widest value its records carry has its places; no row names a bank, a layout or a setting the bank form
// does not offer there.
TEST(BankWalkTables, TheWidestValuesAndTheirPlacesCoverEveryBankAndLayoutTheFactoryOffers) {
    using Chave = std::tuple<int, std::string, std::string>; // bank, layout, column
    std::set<Chave> pedidas, oferecidas;
    for (const boleto::BancoOferecido& o : boleto::BancosOferecidos()) {
        std::vector<std::string> layouts;
        if (o.row->remessa400) layouts.push_back("400");
        if (o.row->remessa240) layouts.push_back("240");
        for (const std::string& layout : layouts) {
            for (const char* coluna : {"AGENCIA_NUMERO", "CONTA_NUMERO"}) pedidas.insert({o.numero, layout, coluna});
            for (const char* coluna : {"AGENCIA_DIGITO", "CONTA_DIGITO"}) oferecidas.insert({o.numero, layout, coluna});
            for (const boleto::NecessidadeBanco& n : o.row->necessidades)
                if (!n.so240 || layout == "240") pedidas.insert({o.numero, layout, boleto::ColunaDoCampo(n.campo)});
        }
    }
    oferecidas.insert(pedidas.begin(), pedidas.end());
    std::set<Chave> largos, naRemessa;
    for (const Largo& l : Largos()) {
        const boleto::BancoRow* row = boleto::BancoRowOfNumber(l.banco);
        ASSERT_NE(row, nullptr) << l.banco;
        const std::string layout = l.layout ? l.layout : row->remessa400 ? "400" : "240";
        const Chave k{l.banco, layout, l.coluna};
        largos.insert(k);
        if (!l.foraDaRemessa) naRemessa.insert(k);
    }
    std::set<Chave> posicoes;
    for (const Posicoes& p : TodasPosicoes()) EXPECT_TRUE(posicoes.insert({p.banco, p.layout, p.coluna}).second);
    auto nomes = [](const std::set<Chave>& s) {
        std::string t;
        for (const auto& [banco, layout, coluna] : s) t += " " + Bacen(banco) + "/" + layout + "/" + coluna;
        return t;
    };
    auto menos = [](const std::set<Chave>& a, const std::set<Chave>& b) {
        std::set<Chave> d;
        std::ranges::set_difference(a, b, std::inserter(d, d.end()));
        return d;
    };
    EXPECT_EQ(nomes(menos(pedidas, largos)), "") << "asked by the form, no widest value in its walk card";
    EXPECT_EQ(nomes(menos(largos, oferecidas)), "") << "in its walk card, not asked by the form";
    EXPECT_EQ(nomes(menos(naRemessa, posicoes)), "") << "carried by the records, no places in its walk card";
    EXPECT_EQ(nomes(menos(posicoes, naRemessa)), "") << "places in its walk card of no widest value the records carry";
}

// The bank the program cannot serve is not offered.
TEST(BankList, TheOfferedBanksLeaveOutThoseTheProgramCannotServe) {
    std::set<int> offered;
    for (const auto& o : boleto::BancosOferecidos()) offered.insert(o.numero);
    EXPECT_EQ(offered.count(336), 0u);
    EXPECT_EQ(offered.count(1), 1u);
    EXPECT_GE(offered.size(), 30u);
}

}  // namespace
