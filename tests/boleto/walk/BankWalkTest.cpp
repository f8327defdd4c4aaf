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
#include "operations/BankFormTyping.h"
#include "operations/FormBanco.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/MasterDataFixture.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"

using namespace qk;

namespace {

namespace fs = std::filesystem;

std::string Sql(DateTime d) { return "'" + FormatDateTime("yyyy-mm-dd", d) + "'"; }

// What a shop would type for a bank beyond branch 123-4, account 12345-6 and code 123456789.
struct Ajuste {
    int numero;
    std::vector<std::pair<std::string, std::string>> colunas;
};
const std::map<int, Ajuste>& Ajustes() {
    static const std::map<int, Ajuste> m = [] {
        const std::vector<std::pair<std::string, std::string>> santander = {
            {"CODIGO_TRANSMISSAO", "123400001234567"}, {"CEDENTE_CODIGO", "1234567"}, {"MODALIDADE", "101"},
            {"CODIGO_CARTEIRA", "101"}};
        std::map<int, Ajuste> a;
        for (const Ajuste& x : std::vector<Ajuste>{
                 {748, {{"AGENCIA_NUMERO", "0100"}, {"AGENCIA_DIGITO", "02"}, {"CEDENTE_CODIGO", "12345"},
                        {"CODIGO_CARTEIRA", "1"}, {"CODIGO_ESPECIE", "DMI"}}},
                 {104, {{"CEDENTE_CODIGO", "123456"}, {"CODIGO_CARTEIRA", "RG"}}},
                 {41, {{"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}},
                 {1, {{"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "17"}}},
                 {3, {{"CONVENIO", "1234"}, {"CODIGO_CARTEIRA", "2"}}},
                 {21, {{"CODIGO_CARTEIRA", "2"}}},
                 {341, {{"CODIGO_CARTEIRA", "109"}}},
                 {8, {santander}},
                 {33, {santander}},
                 {353, {santander}},
                 {637, {santander}},
                 {4, {{"CODIGO_CARTEIRA", "01"}}},
                 {399, {{"CONVENIO", "12345"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "CSB"},
                        {"CODIGO_ESPECIE", "DP"}}},
                 {756, {{"MODALIDADE", "01"}, {"CEDENTE_CODIGO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}},
                 {707, {{"OPERACAO", "1234567"}, {"CODIGO_CARTEIRA", "121"}}},
                 {643, {{"OPERACAO", "1234567"}, {"CODIGO_CARTEIRA", "112"}}},
                 {246, {{"CODIGO_TRANSMISSAO", "123400001234567"}, {"CONVENIO", "12345678"}, {"MODALIDADE", "121"},
                        {"OPERACAO", "1234567"}, {"CODIGO_CARTEIRA", "101"}}},
                 {97, {{"CODIGO_CARTEIRA", "17"}}},
                 {745, {{"CODIGO_CARTEIRA", "1"}}},
                 {77, {{"CODIGO_CARTEIRA", "112"}, {"CEDENTE_CODIGO", "1234567"}}},
                 {218, {{"CODIGO_CARTEIRA", "1"}}},
                 {422, {{"CODIGO_CARTEIRA", "1"}}},
                 {85, {{"CONVENIO", "123456"}, {"CODIGO_CARTEIRA", "1"}}},
                 {47, {{"AGENCIA_NUMERO", "12"}, {"CONVENIO", "1234567"}, {"CODIGO_CARTEIRA", "1"}}},
                 {133, {{"CONVENIO", "12345"}}},
                 // the banks whose CNAB 240 headers carry the convênio (Bradesco's is its company code)
                 {91, {{"CONVENIO", "1234567"}}},
                 {70, {{"MODALIDADE", "2"}, {"CODIGO_CARTEIRA", "1"}}},
             })
            a.emplace(x.numero, x);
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

// Where each bank's free field (barcode 20-44) carries what the walk types for it, written from the
// bank's layout: the places within the 25 and the digits there. The nosso número and the check digits
// are left out; what a bank carries of a value only in part says which part.
struct Trecho {
    int de, ate;
    const char* digitos;
    const char* campo;
};
struct CampoLivreDoBanco {
    int numero;
    std::vector<Trecho> trechos;
    const char* abre = nullptr; // the bank the barcode opens with, where it is another's
};
const std::vector<Trecho> kBradescoLivre = {
    {1, 4, "0123", "agência"}, {5, 6, "09", "carteira"}, {18, 24, "0012345", "conta"}, {25, 25, "0", "zero"}};
const std::vector<Trecho> kSantanderLivre = {{1, 1, "9", "fixo"},
                                             {2, 8, "1234567", "código do beneficiário"},
                                             {22, 22, "0", "IOF"},
                                             {23, 25, "101", "modalidade"}};
const std::vector<Trecho> kUnicredLivre = {{1, 4, "0123", "agência"}, {5, 14, "0000123456", "conta e dígito"}};
const CampoLivreDoBanco kCamposLivres[] = {
    {1, {{1, 6, "000000", "zeros"}, {7, 13, "1234567", "convênio"}, {24, 25, "17", "carteira"}}},
    {3, {{1, 3, "123", "agência"}, {4, 4, "4", "dígito da agência"}, {5, 8, "1234", "convênio"}, {25, 25, "8", "fixo"}}},
    {4, {{1, 4, "0123", "agência"}, {5, 11, "0012345", "conta"}, {12, 12, "6", "dígito da conta"}, {23, 25, "000", "zeros"}}},
    {8, kSantanderLivre},
    // the modalidade the screen gives a beneficiary without one
    {21, {{9, 19, "00000012345", "conta"}, {20, 20, "1", "modalidade"}, {21, 23, "021", "banco"}}},
    {25, {{1, 4, "0123", "agência"}, {5, 6, "09", "carteira"}, {18, 24, "0123456", "conta e dígito"}, {25, 25, "0", "zero"}}},
    {33, kSantanderLivre},
    // the beneficiary code without its two check digits
    {41, {{1, 2, "21", "emissão e produto"}, {3, 6, "0123", "agência"}, {7, 13, "1234567", "código do beneficiário"},
          {22, 23, "40", "fixo"}}},
    {47, {{1, 2, "12", "agência"}, {3, 11, "000123456", "conta e dígito"}, {21, 23, "047", "banco"}}},
    {70, {{1, 3, "000", "zeros"}, {4, 6, "123", "agência"}, {7, 12, "012345", "conta"}, {13, 13, "6", "dígito da conta"},
          {14, 14, "2", "modalidade"}, {21, 23, "070", "banco"}}},
    {77, {{1, 4, "0123", "agência"}, {5, 7, "112", "carteira"}, {8, 14, "1234567", "código do beneficiário"}}},
    {84, kBradescoLivre},
    {85, {{1, 6, "123456", "convênio"}, {7, 14, "00123456", "conta e dígito"}, {24, 25, "01", "carteira"}}},
    {91, kUnicredLivre},
    {97, {{1, 5, "00000", "zeros"}, {6, 8, "097", "banco"}, {10, 13, "0123", "agência"}, {14, 19, "000000", "convênio"}}},
    {99, kBradescoLivre},
    {104, {{1, 6, "123456", "código do beneficiário"}}},
    {133, kBradescoLivre},
    {136, kUnicredLivre},
    {218, {{1, 3, "001", "fixo"}, {4, 13, "0123456789", "código do beneficiário"}, {25, 25, "8", "fixo"}}},
    {237, kBradescoLivre},
    {246, {{1, 4, "0123", "agência"}, {5, 14, "1211234567", "modalidade e operação"}}},
    {274, kBradescoLivre},
    {341, {{1, 3, "109", "carteira"}, {13, 16, "0123", "agência"}, {17, 21, "12345", "conta"}, {22, 22, "6", "dígito da conta"},
           {23, 25, "000", "zeros"}}},
    {353, kSantanderLivre},
    {389, {{1, 4, "0123", "agência"}, {5, 6, "22", "modalidade"}, {7, 8, "09", "carteira"},
           {16, 24, "123456789", "código do beneficiário"}, {25, 25, "0", "sem desconto"}}},
    {399, {{12, 15, "0123", "agência"}, {16, 20, "12345", "conta"}, {21, 22, "06", "dígito da conta"}, {23, 25, "001", "CSB"}}},
    {422, {{1, 1, "7", "fixo"}, {2, 6, "00123", "agência"}, {7, 14, "00012345", "conta"}, {15, 15, "6", "dígito da conta"},
           {25, 25, "2", "fixo"}}},
    {633, kBradescoLivre},
    {637, kSantanderLivre, "033"},
    {643, {{1, 4, "0123", "agência"}, {5, 7, "112", "carteira"}, {8, 14, "1234567", "operação"}}},
    {707, {{1, 4, "0123", "agência"}, {5, 7, "121", "carteira"}, {8, 14, "1234567", "operação"}}},
    // the conta cosmos (account and digit in ten) from its second digit
    {745, {{1, 1, "3", "fixo"}, {2, 4, "001", "carteira"}, {5, 13, "000123456", "conta cosmos"}}},
    {748, {{1, 2, "11", "modalidade e carteira"}, {12, 15, "0100", "agência"}, {16, 17, "02", "posto"},
           {18, 22, "12345", "código do beneficiário"}, {23, 24, "10", "fixo"}}},
    {756, {{1, 1, "1", "carteira"}, {2, 5, "0123", "agência"}, {6, 7, "01", "modalidade"},
           {8, 14, "1234567", "código do beneficiário"}, {23, 25, "001", "parcela"}}},
};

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
        const auto banco = std::ranges::find(kCamposLivres, p.banco, &CampoLivreDoBanco::numero);
        ASSERT_NE(banco, std::end(kCamposLivres)) << "no free-field row";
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

// The widest value the bank form takes for a bank's setting, and what one digit more is told;
// where the bank's free field carries it, its places (1-25) and what they hold.
struct Largo {
    int banco;
    const char* coluna;
    std::string largo;   // distinct digits
    std::string recusa;  // the form's words for the widest with one digit more
    int de = 0, ate = 0; // the free field's places that carry it; 0: none
    std::string livre = {};
    bool impresso = true;               // the printed agency and code show it
    const char* foraDaRemessa = nullptr; // why the bank's records do not carry it
    const char* layout = nullptr;        // the layout chosen at the form, where not the bank's first
};
const Largo kLargos[] = {
    {1, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco do Brasil deve ter até 4 dígitos.", 0, 0, "", true},
    {1, "CONTA_NUMERO", "13579246", "O Número da Conta do Banco do Brasil deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira.", 0, 0, "", true},
    {1, "CONVENIO", "2468013", "O Convênio do Banco do Brasil deve ter de 4 a 7 dígitos.", 7, 13, "2468013", false},
    {1, "MODALIDADE", "864", "A Variação da Carteira do Banco do Brasil deve ter de 1 a 3 dígitos na remessa CNAB 400.", 0, 0, "", false},
    // the same with CNAB 240 chosen
    {1, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco do Brasil deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {1, "CONTA_NUMERO", "135792468024", "O Número da Conta do Banco do Brasil deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
    // the contract values the CNAB 240 files carry, with that layout chosen
    {1, "CONVENIO", "2468013", "O Convênio do Banco do Brasil deve ter de 4 a 7 dígitos.", 7, 13, "2468013", false, nullptr, "240"},
    {1, "MODALIDADE", "864", "A Variação da Carteira do Banco do Brasil deve ter de 1 a 3 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
    {3, "AGENCIA_NUMERO", "987", "O Número da Agência do Banco da Amazônia deve ter até 3 dígitos.", 1, 3, "987", true},
    {3, "CONTA_NUMERO", "1357924", "O Número da Conta do Banco da Amazônia deve ter até 7 dígitos.", 0, 0, "", true},
    {3, "CONVENIO", "2468", "O Convênio do Banco da Amazônia deve ter até 4 dígitos fora da carteira 001: o código de barras o leva inteiro.", 5, 8, "2468", false},
    {4, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco do Nordeste deve ter até 4 dígitos.", 1, 4, "9876", true},
    {4, "CONTA_NUMERO", "1357924", "O Número da Conta do Banco do Nordeste deve ter até 7 dígitos.", 5, 11, "1357924", true},
    {8, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", true},
    {8, "CONTA_NUMERO", "13579246802", "O Número da Conta do Santander deve ter até 11 dígitos.", 0, 0, "", false, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
    // Santander's numbers: the code, the transmission code and the modalidade in both layouts
    {8, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
    {8, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
    // the modalidade is one of the bank's codes, the carteira's own (101), chosen from its list
    {8, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
    {8, "CODIGO_TRANSMISSAO", "246801357924680", "O Código de Transmissão do Santander deve ter 15 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
    {8, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 240 do Santander nomeia o beneficiário pelo código de transmissão", "240"},
    {8, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {8, "CONTA_NUMERO", "135792468", "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira.", 0, 0, "", false, nullptr, "240"},
    {8, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras", "240"},
    {21, "AGENCIA_NUMERO", "987", "O Número da Agência do Banestes deve ter até 3 dígitos.", 0, 0, "", true, "o CNAB 400 do Banestes leva a conta sem a agência"},
    {21, "CONTA_NUMERO", "1357924680", "O Número da Conta do Banestes e o seu dígito devem ter juntos até 11 dígitos: a remessa CNAB 400 os leva inteiros.", 9, 19, "01357924680", true},
    {21, "MODALIDADE", "8", "A Modalidade do Banestes deve ter 1 dígito.", 20, 20, "8", false, "a modalidade vai só no código de barras"},
    // the same with CNAB 240 chosen
    {21, "AGENCIA_NUMERO", "987", "O Número da Agência do Banestes deve ter até 3 dígitos.", 0, 0, "", false, "o CNAB 240 do Banestes escreve zeros no lugar da agência", "240"},
    {21, "CONTA_NUMERO", "13579246802", "O Número da Conta do Banestes deve ter até 11 dígitos.", 0, 0, "", false, nullptr, "240"},
    {21, "MODALIDADE", "8", "A Modalidade do Banestes deve ter 1 dígito.", 20, 20, "8", false, "a modalidade vai só no código de barras", "240"},
    {25, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Alfa deve ter até 4 dígitos: o código de barras a leva inteira.", 1, 4, "9876", true},
    {25, "CONTA_NUMERO", "135792", "O Número da Conta do Banco Alfa e o seu dígito devem ter juntos até 7 dígitos: o código de barras os leva inteiros.", 18, 24, "1357926", true},
    {25, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
    {25, "OPERACAO", "2468013579", "A Operação do Banco Alfa deve ter de 1 a 10 caracteres na remessa CNAB 400.", 0, 0, "", false},
    {33, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", true},
    {33, "CONTA_NUMERO", "13579246802", "O Número da Conta do Santander deve ter até 11 dígitos.", 0, 0, "", false, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
    // the control takes no digit past the column's twenty: the widest is what is saved
    {33, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
    {33, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
    {33, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
    // the same with CNAB 240 chosen
    {33, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {33, "CONTA_NUMERO", "135792468", "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira.", 0, 0, "", false, nullptr, "240"},
    {33, "CODIGO_TRANSMISSAO", "246801357924680", "O Código de Transmissão do Santander deve ter 15 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
    {33, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 240 do Santander nomeia o beneficiário pelo código de transmissão", "240"},
    {33, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras", "240"},
    {41, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banrisul deve ter até 4 dígitos.", 3, 6, "9876", true},
    {41, "CONTA_NUMERO", "135792468024", "O Número da Conta do Banrisul deve ter até 12 dígitos.", 0, 0, "", false, "o CNAB 400 do Banrisul nomeia o beneficiário pelo código"},
    // the free field carries the code without its two check digits
    {41, "CEDENTE_CODIGO", "864209753", "O Código do Beneficiário do Banrisul deve ter 9 dígitos.", 7, 13, "8642097"},
    // the same with CNAB 240 chosen
    {41, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banrisul deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {41, "CONTA_NUMERO", "135792468024", "O Número da Conta do Banrisul deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
    {41, "CEDENTE_CODIGO", "864209753", "O Código do Beneficiário do Banrisul deve ter 9 dígitos.", 7, 13, "8642097", true, "o CNAB 240 do Banrisul nomeia o beneficiário pelo convênio", "240"},
    {41, "CONVENIO", "2468013579246", "O Convênio do Banrisul deve ter de 1 a 13 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
    {47, "AGENCIA_NUMERO", "98", "O Número da Agência do Banese deve ter até 2 dígitos.", 1, 2, "98", true, "o CNAB 400 do Banese nomeia o beneficiário pela conta"},
    {47, "CONTA_NUMERO", "13579246", "O Número da Conta do Banese deve ter até 8 dígitos: o código de barras a leva inteira.", 3, 11, "135792466", true},
    // the same with CNAB 240 chosen
    {47, "AGENCIA_NUMERO", "98", "O Número da Agência do Banese deve ter até 2 dígitos.", 0, 0, "", false, nullptr, "240"},
    {47, "CONTA_NUMERO", "13579246", "O Número da Conta do Banese deve ter até 8 dígitos: o código de barras a leva inteira.", 0, 0, "", false, nullptr, "240"},
    {47, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
    {70, "AGENCIA_NUMERO", "987", "O Número da Agência do BRB deve ter até 3 dígitos.", 4, 6, "987", true},
    {70, "CONTA_NUMERO", "135792", "O Número da Conta do BRB deve ter até 6 dígitos.", 7, 12, "135792", true},
    {70, "CONVENIO", "2468", "O Convênio do BRB deve ter 4 dígitos.", 0, 0, "", false},
    {70, "MODALIDADE", "8", "A Modalidade do BRB deve ter 1 dígito.", 14, 14, "8", false},
    {77, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Inter deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Inter leva a conta sem a agência"},
    {77, "CONTA_NUMERO", "135792468", "O Número da Conta do Banco Inter deve ter até 9 dígitos.", 0, 0, "", false},
    {77, "CEDENTE_CODIGO", "8642097", "O Código do Cedente do Banco Inter deve ter de 1 a 7 dígitos.", 8, 14, "8642097", true, "o código vai só no código de barras"},
    {84, "AGENCIA_NUMERO", "9876", "O Número da Agência da Uniprime Norte do Paraná deve ter até 4 dígitos.", 1, 4, "9876", true},
    {84, "CONTA_NUMERO", "1357924", "O Número da Conta da Uniprime Norte do Paraná deve ter até 7 dígitos.", 18, 24, "1357924", true},
    {84, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
    {85, "AGENCIA_NUMERO", "9876", "O Número da Agência do Cecred deve ter até 4 dígitos.", 0, 0, "", true},
    {85, "CONTA_NUMERO", "1357924", "O Número da Conta do Cecred e o seu dígito devem ter juntos até 8 dígitos: o código de barras os leva inteiros.", 7, 14, "13579246", true},
    {85, "CONVENIO", "246801", "O Convênio do Cecred deve ter de 1 a 6 dígitos.", 1, 6, "246801", false},
    // the same with CNAB 240 chosen
    {85, "AGENCIA_NUMERO", "9876", "O Número da Agência do Cecred deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {85, "CONTA_NUMERO", "1357924", "O Número da Conta do Cecred e o seu dígito devem ter juntos até 8 dígitos: o código de barras os leva inteiros.", 0, 0, "", false, nullptr, "240"},
    {85, "CONVENIO", "246801", "O Convênio do Cecred deve ter de 1 a 6 dígitos.", 1, 6, "246801", false, nullptr, "240"},
    {91, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred RS deve ter até 4 dígitos.", 1, 4, "9876", true},
    {91, "CONTA_NUMERO", "1357924", "O Número da Conta da Unicred RS deve ter até 7 dígitos.", 5, 14, "0013579246", true},
    {91, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
    // the same with CNAB 240 chosen
    {91, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred RS deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {91, "CONTA_NUMERO", "1357924", "O Número da Conta da Unicred RS deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
    {91, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente da Unicred RS deve ter de 1 a 14 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
    {91, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
    {97, "AGENCIA_NUMERO", "9876", "O Número da Agência do CrediSIS deve ter até 4 dígitos.", 10, 13, "9876", true},
    {97, "CONTA_NUMERO", "13579246", "O Número da Conta do CrediSIS deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira.", 0, 0, "", true},
    {97, "CONVENIO", "246801", "O Convênio do CrediSIS deve ter de 1 a 6 dígitos.", 14, 19, "246801", false},
    // the same with CNAB 240 chosen
    {97, "AGENCIA_NUMERO", "9876", "O Número da Agência do CrediSIS deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {97, "CONTA_NUMERO", "135792468024", "O Número da Conta do CrediSIS deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
    {97, "CONVENIO", "246801", "O Convênio do CrediSIS deve ter de 1 a 6 dígitos.", 14, 19, "246801", false, nullptr, "240"},
    {99, "AGENCIA_NUMERO", "9876", "O Número da Agência da Uniprime deve ter até 4 dígitos.", 1, 4, "9876", true},
    {99, "CONTA_NUMERO", "1357924", "O Número da Conta da Uniprime deve ter até 7 dígitos.", 18, 24, "1357924", true},
    {99, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
    {104, "AGENCIA_NUMERO", "9876", "O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos: o boleto a leva inteira.", 0, 0, "", true},
    {104, "CONTA_NUMERO", "1357924680", "O Número da Conta da Caixa Econômica Federal deve ter até 10 dígitos.", 0, 0, "", false, "a Caixa nomeia o beneficiário pelo código"},
    {104, "CEDENTE_CODIGO", "864209", "O Código do Beneficiário da Caixa Econômica Federal deve ter 6 dígitos.", 1, 6, "864209"},
    // the same with CNAB 240 chosen
    {104, "AGENCIA_NUMERO", "9876", "O Número da Agência da Caixa Econômica Federal deve ter até 4 dígitos: o boleto a leva inteira.", 0, 0, "", false, nullptr, "240"},
    {104, "CONTA_NUMERO", "1357924680", "O Número da Conta da Caixa Econômica Federal deve ter até 10 dígitos.", 0, 0, "", false, "a Caixa nomeia o beneficiário pelo código", "240"},
    {104, "CEDENTE_CODIGO", "864209", "O Código do Beneficiário da Caixa Econômica Federal deve ter 6 dígitos.", 1, 6, "864209", true, nullptr, "240"},
    {133, "AGENCIA_NUMERO", "9876", "O Número da Agência da Cresol deve ter até 4 dígitos: o código de barras a leva inteira.", 1, 4, "9876", true},
    {133, "CONTA_NUMERO", "1357924", "O Número da Conta da Cresol deve ter até 7 dígitos.", 18, 24, "1357924", true},
    {133, "CONVENIO", "24680135792468013579", "", 0, 0, "", false},
    // the same with CNAB 240 chosen
    {133, "AGENCIA_NUMERO", "9876", "O Número da Agência da Cresol deve ter até 4 dígitos: o código de barras a leva inteira.", 0, 0, "", false, nullptr, "240"},
    {133, "CONTA_NUMERO", "1357924", "O Número da Conta da Cresol deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
    {133, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
    {136, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred ES deve ter até 4 dígitos.", 1, 4, "9876", true},
    {136, "CONTA_NUMERO", "135792468", "O Número da Conta da Unicred ES e o seu dígito devem ter juntos até 10 dígitos: o código de barras os leva inteiros.", 5, 14, "1357924686", true},
    // its CNAB 400 return names the beneficiary by the code in fourteen places
    {136, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 400.", 0, 0, "", false},
    // the same with CNAB 240 chosen
    {136, "AGENCIA_NUMERO", "9876", "O Número da Agência da Unicred ES deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {136, "CONTA_NUMERO", "135792468", "O Número da Conta da Unicred ES e o seu dígito devem ter juntos até 10 dígitos: o código de barras os leva inteiros.", 0, 0, "", false, nullptr, "240"},
    {136, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
    {218, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco BS2 deve ter até 4 dígitos.", 0, 0, "", true, "o CNAB 400 do BS2 nomeia o beneficiário pelo CNPJ"},
    {218, "CONTA_NUMERO", "13579246", "O Número da Conta do Banco BS2 deve ter até 8 dígitos.", 0, 0, "", false, "o CNAB 400 do BS2 nomeia o beneficiário pelo CNPJ"},
    {218, "CEDENTE_CODIGO", "8642097531", "O Código do Cedente do Banco BS2 deve ter de 1 a 10 dígitos.", 4, 13, "8642097531", true, "o CNAB 400 do BS2 nomeia o beneficiário pelo CNPJ"},
    {237, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco deve ter até 4 dígitos.", 1, 4, "9876", true},
    {237, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco deve ter até 7 dígitos.", 18, 24, "1357924", true},
    // the same with CNAB 240 chosen
    {237, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {237, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
    {237, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
    {246, "AGENCIA_NUMERO", "9876", "O Número da Agência do ABC Brasil deve ter até 4 dígitos.", 1, 4, "9876", true},
    {246, "CONTA_NUMERO", "13579246", "O Número da Conta do ABC Brasil deve ter até 8 dígitos.", 0, 0, "", true, "o CNAB 400 do ABC, o do Santander, nomeia o beneficiário pelo código de transmissão"},
    // the control takes no digit past the column's twenty
    {246, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
    {246, "MODALIDADE", "864", "A Modalidade do ABC Brasil deve ter 3 dígitos.", 5, 7, "864", false, "a modalidade vai só no código de barras"},
    {246, "OPERACAO", "2468013", "A Operação do ABC Brasil deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras"},
    {246, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, "o CNAB 400 do ABC, o do Santander, nomeia o beneficiário pelo código de transmissão"},
    // the same with CNAB 240 chosen
    {246, "AGENCIA_NUMERO", "9876", "O Número da Agência do ABC Brasil deve ter até 4 dígitos.", 0, 0, "", false, "o CNAB 240 do ABC nomeia o beneficiário pelo convênio", "240"},
    {246, "CONTA_NUMERO", "13579246", "O Número da Conta do ABC Brasil deve ter até 8 dígitos.", 0, 0, "", false, "o CNAB 240 do ABC nomeia o beneficiário pelo convênio", "240"},
    {246, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false, "o CNAB 240 do ABC nomeia o beneficiário pelo convênio", "240"},
    {246, "CONVENIO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
    {246, "MODALIDADE", "864", "A Modalidade do ABC Brasil deve ter 3 dígitos.", 5, 7, "864", false, nullptr, "240"},
    {246, "OPERACAO", "2468013", "A Operação do ABC Brasil deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras", "240"},
    {274, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco MoneyPlus deve ter até 4 dígitos.", 1, 4, "9876", true},
    {274, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco MoneyPlus deve ter até 7 dígitos.", 18, 24, "1357924", true},
    // the same with CNAB 240 chosen
    {274, "AGENCIA_NUMERO", "9876", "O Número da Agência do Bradesco MoneyPlus deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {274, "CONTA_NUMERO", "1357924", "O Número da Conta do Bradesco MoneyPlus deve ter até 7 dígitos.", 0, 0, "", false, nullptr, "240"},
    {274, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
    {341, "AGENCIA_NUMERO", "9876", "O Número da Agência do Itaú deve ter até 4 dígitos.", 13, 16, "9876", true},
    {341, "CONTA_NUMERO", "13579", "O Número da Conta do Itaú deve ter até 5 dígitos.", 17, 21, "13579", true},
    // the same with CNAB 240 chosen
    {341, "AGENCIA_NUMERO", "9876", "O Número da Agência do Itaú deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {341, "CONTA_NUMERO", "13579", "O Número da Conta do Itaú deve ter até 5 dígitos.", 0, 0, "", false, nullptr, "240"},
    {353, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", true},
    {353, "CONTA_NUMERO", "13579246802", "O Número da Conta do Santander deve ter até 11 dígitos.", 0, 0, "", false, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
    {353, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
    {353, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Santander nomeia o beneficiário pelo código de transmissão"},
    {353, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
    {353, "CODIGO_TRANSMISSAO", "246801357924680", "O Código de Transmissão do Santander deve ter 15 dígitos na remessa CNAB 240.", 0, 0, "", false, nullptr, "240"},
    {353, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Santander deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 240 do Santander nomeia o beneficiário pelo código de transmissão", "240"},
    {353, "AGENCIA_NUMERO", "9876", "O Número da Agência do Santander deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {353, "CONTA_NUMERO", "135792468", "O Número da Conta do Santander deve ter até 9 dígitos: a remessa CNAB 240 a leva inteira.", 0, 0, "", false, nullptr, "240"},
    {353, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras", "240"},
    {389, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Mercantil do Brasil deve ter até 4 dígitos.", 1, 4, "9876", true},
    {389, "CONTA_NUMERO", "1357924680", "O Número da Conta do Banco Mercantil do Brasil deve ter até 10 dígitos.", 0, 0, "", false, "o Mercantil nomeia o beneficiário pelo código"},
    {389, "CEDENTE_CODIGO", "864209753", "O Código do Cedente do Banco Mercantil do Brasil deve ter de 1 a 9 dígitos.", 16, 24, "864209753", true},
    {399, "AGENCIA_NUMERO", "9876", "O Número da Agência do HSBC deve ter até 4 dígitos.", 12, 15, "9876", true},
    {399, "CONTA_NUMERO", "13579", "O Número da Conta do HSBC deve ter até 5 dígitos.", 16, 20, "13579", false},
    {399, "CONTA_DIGITO", "12", "O Dígito da Conta do HSBC deve ter até 2 dígitos.", 21, 22, "12", true},
    {399, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do HSBC deve ter de 1 a 7 dígitos.", 0, 0, "", true, "o CNAB 400 da carteira CSB nomeia o beneficiário pela agência e conta"},
    {399, "CONVENIO", "24680", "O Convênio do HSBC deve ter de 1 a 5 dígitos.", 0, 0, "", false},
    {422, "AGENCIA_NUMERO", "98765", "O Número da Agência do Safra deve ter até 5 dígitos.", 2, 6, "98765", true},
    {422, "CONTA_NUMERO", "13579246", "O Número da Conta do Safra deve ter até 8 dígitos.", 7, 14, "13579246", true},
    // its CNAB 400 return names the beneficiary by the code in fourteen places
    {422, "CEDENTE_CODIGO", "86420975318642", "O Código do Beneficiário do Safra deve ter de 1 a 14 dígitos na remessa CNAB 400.", 0, 0, "", false, "o CNAB 400 do Safra nomeia o beneficiário pela agência e a conta"},
    // the same with CNAB 240 chosen
    {422, "AGENCIA_NUMERO", "98765", "O Número da Agência do Safra deve ter até 5 dígitos.", 0, 0, "", false, nullptr, "240"},
    {422, "CONTA_NUMERO", "13579246", "O Número da Conta do Safra deve ter até 8 dígitos.", 0, 0, "", false, nullptr, "240"},
    {422, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false, nullptr, "240"},
    {633, "AGENCIA_NUMERO", "9876", "O Número da Agência do Banco Rendimento deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Rendimento nomeia o beneficiário pelo código da empresa"},
    {633, "CEDENTE_CODIGO", "86420975318642", "O Código do Cedente do Banco Rendimento deve ter de 1 a 14 dígitos na remessa CNAB 400.", 0, 0, "", false},
    {633, "CONTA_NUMERO", "1357924", "O Número da Conta do Banco Rendimento deve ter até 7 dígitos.", 18, 24, "1357924", true, "o CNAB 400 do Rendimento nomeia o beneficiário pelo código da empresa"},
    {637, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sofisa deve ter até 4 dígitos.", 0, 0, "", true},
    {637, "CONTA_NUMERO", "1357924680", "O Número da Conta do Sofisa deve ter até 10 dígitos.", 0, 0, "", false, "o CNAB 400 do Sofisa nomeia o beneficiário pelo código de transmissão"},
    {637, "CODIGO_TRANSMISSAO", "24680135792468013579", "", 0, 0, "", false},
    {637, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Sofisa deve ter de 1 a 7 dígitos.", 2, 8, "8642097", true, "o CNAB 400 do Sofisa nomeia o beneficiário pelo código de transmissão"},
    {637, "MODALIDADE", "101", "", 23, 25, "101", false, "a modalidade vai só no código de barras"},
    {643, "AGENCIA_NUMERO", "9876", "O Número da Agência do Pine deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Pine nomeia o beneficiário pelo código da empresa"},
    {643, "CONTA_NUMERO", "135792", "O Número da Conta do Pine deve ter até 6 dígitos.", 0, 0, "", false, "o CNAB 400 do Pine nomeia o beneficiário pelo código da empresa"},
    {643, "OPERACAO", "2468013", "A Operação do Pine deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras"},
    {643, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", true},
    {707, "AGENCIA_NUMERO", "9876", "O Número da Agência do Daycoval deve ter até 4 dígitos.", 1, 4, "9876", true, "o CNAB 400 do Daycoval nomeia o beneficiário pelo código da empresa"},
    {707, "CONTA_NUMERO", "1357924", "O Número da Conta do Daycoval deve ter até 7 dígitos.", 0, 0, "", true, "o CNAB 400 do Daycoval nomeia o beneficiário pelo código da empresa"},
    {707, "OPERACAO", "2468013", "A Operação do Daycoval deve ter 7 dígitos.", 8, 14, "2468013", false, "a operação vai só no código de barras"},
    {707, "CEDENTE_CODIGO", "24680135792468013579", "", 0, 0, "", false},
    {745, "AGENCIA_NUMERO", "98765", "O Número da Agência do Citibank deve ter até 5 dígitos.", 0, 0, "", true, "o CNAB 240 do Citibank escreve zeros no lugar da agência"},
    // the free field carries nine digits of the conta cosmos: the form takes no more
    {745, "CONTA_NUMERO", "13579246", "O Número da Conta do Citibank e o seu dígito devem ter juntos até 9 dígitos: o código de barras os leva inteiros.", 5, 13, "135792466", true},
    // the control takes no digit past the column's twenty
    {745, "CEDENTE_CODIGO", "86420975318642097531", "", 0, 0, "", false},
    {748, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicredi deve ter até 4 dígitos.", 12, 15, "9876", true, "o CNAB 400 do Sicredi nomeia o beneficiário pelo código"},
    {748, "CONTA_NUMERO", "13579", "O Número da Conta do Sicredi deve ter até 5 dígitos.", 0, 0, "", false, "o CNAB 400 do Sicredi nomeia o beneficiário pelo código"},
    {748, "CEDENTE_CODIGO", "86420", "O Código do Beneficiário do Sicredi deve ter 5 dígitos.", 18, 22, "86420"},
    {748, "AGENCIA_DIGITO", "35", "O Posto do Sicredi deve ter de 1 a 2 dígitos.", 16, 17, "35", true, "o CNAB 400 do Sicredi nomeia o beneficiário pelo código"},
    // the same with CNAB 240 chosen
    {748, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicredi deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {748, "CONTA_NUMERO", "13579", "O Número da Conta do Sicredi deve ter até 5 dígitos.", 0, 0, "", false, nullptr, "240"},
    {748, "CEDENTE_CODIGO", "86420", "O Código do Beneficiário do Sicredi deve ter 5 dígitos.", 18, 22, "86420", true, "o CNAB 240 do Sicredi nomeia o beneficiário pela agência e a conta", "240"},
    {748, "AGENCIA_DIGITO", "35", "O Posto do Sicredi deve ter de 1 a 2 dígitos.", 16, 17, "35", true, "o CNAB 240 do Sicredi nomeia o beneficiário pela agência e a conta", "240"},
    {756, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicoob deve ter até 4 dígitos.", 2, 5, "9876", true},
    {756, "CONTA_NUMERO", "13579246", "O Número da Conta do Sicoob deve ter até 8 dígitos: a remessa CNAB 400 a leva inteira.", 0, 0, "", false},
    {756, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Sicoob deve ter de 1 a 7 dígitos.", 8, 14, "8642097"},
    {756, "MODALIDADE", "86", "A Modalidade do Sicoob deve ter de 1 a 2 dígitos.", 6, 7, "86", false},
    // the same with CNAB 240 chosen
    {756, "AGENCIA_NUMERO", "9876", "O Número da Agência do Sicoob deve ter até 4 dígitos.", 0, 0, "", false, nullptr, "240"},
    {756, "CONTA_NUMERO", "135792468024", "O Número da Conta do Sicoob deve ter até 12 dígitos.", 0, 0, "", false, nullptr, "240"},
    {756, "CEDENTE_CODIGO", "8642097", "O Código do Beneficiário do Sicoob deve ter de 1 a 7 dígitos.", 8, 14, "8642097", true, "o CNAB 240 do Sicoob nomeia o beneficiário pela conta", "240"},
    {756, "MODALIDADE", "86", "A Modalidade do Sicoob deve ter de 1 a 2 dígitos.", 6, 7, "86", false, nullptr, "240"},
};

// Where each bank's own layout writes a setting: the record (CNAB 400 by its type at 1; CNAB 240
// "arquivo", "lote" or the detail's segment letter), its 1-based place and width, and its fill:
// '0' zero-filled on the left, ' ' blank-filled on the right. `valor` where the record holds more
// than the widest value typed (its check digit).
struct Lugar {
    const char* registro;
    int de, tam;
    char enche = '0';
    const char* valor = nullptr;
};
struct Posicoes {
    int banco;
    const char* layout;
    const char* coluna;
    std::vector<Lugar> lugares;
};
const Posicoes kPosicoes[] = {
    // a seven-digit convênio makes the detail a type "7"
    {1, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"7", 18, 4}}},
    {1, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "135792466"}, {"7", 23, 9, '0', "135792466"}}},
    {1, "400", "CONVENIO", {{"0", 130, 7}, {"7", 32, 7}}},
    {1, "400", "MODALIDADE", {{"7", 92, 3}}},
    {1, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 6, '0', "98764"}, {"lote", 54, 6, '0', "98764"}, {"P", 18, 6, '0', "98764"}}},
    {1, "240", "CONTA_NUMERO", {{"arquivo", 59, 13, '0', "1357924680246"}, {"lote", 60, 13, '0', "1357924680246"}, {"P", 24, 13, '0', "1357924680246"}}},
    {237, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
    {237, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
    {237, "240", "AGENCIA_NUMERO", {{"P", 18, 6, '0', "98764"}}},
    {237, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
    {341, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
    {341, "400", "CONTA_NUMERO", {{"0", 33, 6, '0', "135796"}, {"1", 24, 6, '0', "135796"}}},
    {341, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 19, 4}}},
    {341, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 31, 5}}},
    {748, "400", "CEDENTE_CODIGO", {{"0", 27, 5}, {"9", 6, 5}}},
    {748, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
    {748, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
    {756, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}, {"1", 143, 4}}},
    {756, "400", "CONTA_NUMERO", {{"1", 23, 9, '0', "135792466"}}},
    {756, "400", "CEDENTE_CODIGO", {{"0", 32, 9}}},
    {756, "400", "MODALIDADE", {{"1", 107, 2}}},
    {756, "240", "AGENCIA_NUMERO", {{"arquivo", 54, 4}, {"lote", 55, 4}, {"P", 19, 4}}},
    {756, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
    {33, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
    {104, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
    {3, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}, {"P", 101, 5}}},
    {3, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
    {3, "240", "CONVENIO", {{"arquivo", 33, 20, ' '}, {"lote", 34, 20, ' '}}},
    {47, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
    {47, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
    {97, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}, {"P", 101, 5}}},
    {97, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
    {136, "400", "AGENCIA_NUMERO", {{"1", 2, 5}}},
    {136, "400", "CONTA_NUMERO", {{"1", 8, 12}}},
    {136, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}}},
    {136, "240", "CONTA_NUMERO", {{"lote", 60, 13}}},
    {4, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
    {4, "400", "CONTA_NUMERO", {{"0", 33, 8, '0', "13579246"}, {"1", 24, 8, '0', "13579246"}}},
    // the account's eleven digits from its second, then its check digit
    {21, "400", "CONTA_NUMERO", {{"0", 27, 11, '0', "13579246806"}, {"1", 18, 11, '0', "13579246806"}}},
    {21, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
    {422, "400", "AGENCIA_NUMERO", {{"0", 27, 5}, {"1", 18, 5}}},
    {422, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "135792466"}, {"1", 23, 9, '0', "135792466"}}},
    {422, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}, {"P", 101, 5}}},
    {422, "240", "CONTA_NUMERO", {{"arquivo", 59, 13, '0', "135792466"}, {"P", 24, 13, '0', "135792466"}}},
    // the branch's four and the code's digits as one field
    {41, "400", "AGENCIA_NUMERO", {{"0", 27, 13, '0', "9876123456789"}, {"1", 18, 13, '0', "9876123456789"}}},
    {41, "400", "CEDENTE_CODIGO", {{"0", 27, 13, '0', "0123864209753"}, {"1", 18, 13, '0', "0123864209753"}}},
    {41, "240", "AGENCIA_NUMERO", {{"arquivo", 54, 4}, {"lote", 54, 5}, {"P", 18, 5}}},
    {41, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"P", 24, 12}}},
    // BRB's header opens with "DCB" and its details with "01"
    {70, "400", "AGENCIA_NUMERO", {{"D", 10, 3}, {"0", 3, 3}}},
    {70, "400", "CONTA_NUMERO", {{"D", 13, 7, '0', "1357926"}, {"0", 6, 7, '0', "1357926"}}},
    {70, "400", "CONVENIO", {{"0", 154, 4}}},
    {70, "400", "MODALIDADE", {{"0", 136, 1}}},
    {91, "400", "AGENCIA_NUMERO", {{"1", 2, 5}, {"1", 25, 13, '0', "0987600123456"}}},
    {91, "400", "CONTA_NUMERO", {{"1", 8, 12}, {"1", 25, 13, '0', "0012313579246"}}},
    {91, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
    {91, "240", "AGENCIA_NUMERO", {{"P", 18, 5}}},
    {91, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
    {84, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
    {84, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
    {99, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
    {99, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
    {133, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
    {133, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
    {246, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
    {274, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
    {274, "400", "CONTA_NUMERO", {{"1", 30, 8, '0', "13579246"}}},
    {274, "240", "AGENCIA_NUMERO", {{"P", 18, 5}}},
    {274, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
    // a convênio of six digits or fewer goes in the header's and the type "1" detail's six places
    {97, "400", "CONVENIO", {{"0", 41, 6}, {"1", 32, 6, ' '}}},
    // a six-digit code follows the branch's last four in the detail
    {104, "400", "CEDENTE_CODIGO", {{"0", 31, 7, ' '}, {"1", 18, 10, '0', "0123864209"}}},
    // carteira 101 writes the branch and its digit in the detail
    {8, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
    {33, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
    {353, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
    {637, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
    {246, "400", "AGENCIA_NUMERO", {{"1", 143, 5, '0', "98764"}}},
    {33, "240", "AGENCIA_NUMERO", {{"P", 18, 4}}},
    {33, "240", "CONTA_NUMERO", {{"P", 23, 10, '0', "1357924686"}, {"P", 33, 10, '0', "1357924686"}}},
    {8, "240", "AGENCIA_NUMERO", {{"P", 18, 4}}},
    {8, "240", "CONTA_NUMERO", {{"P", 23, 10, '0', "1357924686"}, {"P", 33, 10, '0', "1357924686"}}},
    {353, "240", "AGENCIA_NUMERO", {{"P", 18, 4}}},
    {353, "240", "CONTA_NUMERO", {{"P", 23, 10, '0', "1357924686"}, {"P", 33, 10, '0', "1357924686"}}},
    {136, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
    // the range opens the CSB our-number
    {399, "400", "CONVENIO", {{"1", 63, 5}}},
    {745, "240", "CONTA_NUMERO", {{"arquivo", 59, 12}, {"lote", 60, 12}, {"P", 24, 12}}},
    {47, "400", "CONTA_NUMERO", {{"0", 27, 11}, {"1", 18, 11}}},
    {25, "400", "AGENCIA_NUMERO", {{"1", 25, 5}}},
    {25, "400", "CONTA_NUMERO", {{"1", 30, 7}}},
    {104, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
    {85, "400", "AGENCIA_NUMERO", {{"0", 27, 4}}},
    {85, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "13579246"}}},
    {85, "400", "CONVENIO", {{"0", 130, 7}}},
    {85, "240", "AGENCIA_NUMERO", {{"arquivo", 53, 5}, {"lote", 54, 5}, {"P", 18, 5}}},
    {85, "240", "CONTA_NUMERO", {{"arquivo", 59, 13, '0', "13579246"}, {"lote", 60, 13, '0', "13579246"}, {"P", 24, 13, '0', "13579246"}}},
    {97, "400", "AGENCIA_NUMERO", {{"0", 27, 4}, {"1", 18, 4}}},
    {97, "400", "CONTA_NUMERO", {{"0", 32, 9, '0', "135792466"}, {"1", 23, 9, '0', "135792466"}}},
    {389, "400", "AGENCIA_NUMERO", {{"0", 27, 4}}},
    {389, "400", "CEDENTE_CODIGO", {{"1", 29, 9}}},
    {399, "400", "AGENCIA_NUMERO", {{"0", 28, 4}, {"0", 34, 4}, {"1", 19, 4}, {"1", 25, 4}}},
    {399, "400", "CONTA_NUMERO", {{"0", 38, 7, '0', "135796"}, {"1", 29, 7, '0', "135796"}}},
    {77, "400", "CONTA_NUMERO", {{"1", 28, 10, '0', "1357924686"}}},
    {633, "400", "CEDENTE_CODIGO", {{"0", 27, 14}, {"1", 18, 14}}},
    {133, "240", "AGENCIA_NUMERO", {{"P", 18, 5}}},
    {133, "240", "CONTA_NUMERO", {{"P", 24, 13, '0', "13579246"}}},
    {399, "400", "CONTA_DIGITO", {{"0", 38, 7, '0', "1234512"}, {"1", 29, 7, '0', "1234512"}}},
    {756, "240", "MODALIDADE", {{"P", 50, 2}}},
    {1, "240", "CONVENIO", {{"arquivo", 33, 9}, {"lote", 34, 9}}},
    {1, "240", "MODALIDADE", {{"arquivo", 48, 3}, {"lote", 49, 3}}},
    // the code's six and a zero on their right in seven places, as the bank lays them
    {104, "240", "CEDENTE_CODIGO", {{"arquivo", 59, 7, '0', "8642090"}, {"lote", 34, 7, '0', "8642090"}, {"lote", 60, 6}, {"P", 24, 7, '0', "8642090"}}},
    {745, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20, ' '}, {"lote", 34, 20, ' '}}},
    {41, "240", "CONVENIO", {{"arquivo", 33, 13}, {"lote", 34, 13}}},
    {85, "240", "CONVENIO", {{"arquivo", 33, 20, ' '}, {"lote", 34, 20, ' '}}},
    {97, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
    {133, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
    {91, "240", "CEDENTE_CODIGO", {{"arquivo", 59, 14}, {"lote", 60, 14}}},
    {91, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
    {136, "240", "CEDENTE_CODIGO", {{"arquivo", 59, 14}}},
    {8, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
    {353, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
    {637, "400", "CODIGO_TRANSMISSAO", {{"0", 27, 20}, {"1", 18, 20}}},
    {8, "240", "CODIGO_TRANSMISSAO", {{"arquivo", 33, 15}, {"lote", 54, 15}}},
    {33, "240", "CODIGO_TRANSMISSAO", {{"arquivo", 33, 15}, {"lote", 54, 15}}},
    {353, "240", "CODIGO_TRANSMISSAO", {{"arquivo", 33, 15}, {"lote", 54, 15}}},
    // the company code (the convênio) of the CNAB 400 header and the CNAB 240 headers
    {25, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
    {84, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
    {99, "400", "CEDENTE_CODIGO", {{"0", 27, 20}}},
    {133, "400", "CONVENIO", {{"0", 27, 20}}},
    {643, "400", "CEDENTE_CODIGO", {{"0", 27, 20, ' '}, {"1", 18, 20, ' '}}},
    {707, "400", "CEDENTE_CODIGO", {{"0", 27, 20, ' '}, {"1", 18, 20, ' '}}},
    {47, "240", "CONVENIO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
    {237, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
    {274, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
    {422, "240", "CEDENTE_CODIGO", {{"arquivo", 33, 20}, {"lote", 34, 20}}},
    // the convênio twice in each header, and in segment P
    {246, "240", "CONVENIO", {{"arquivo", 33, 20, ' '}, {"arquivo", 53, 20, ' '}, {"lote", 34, 20, ' '}, {"lote", 54, 20, ' '}, {"P", 18, 20, ' '}}},
    {246, "240", "MODALIDADE", {{"P", 44, 3}}},
    {25, "400", "OPERACAO", {{"1", 95, 10, ' '}}},
};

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
    const auto p = std::ranges::find_if(kPosicoes, [&](const Posicoes& x) {
        return x.banco == l.banco && x.layout == layout && std::string(x.coluna) == l.coluna;
    });
    ASSERT_NE(p, std::end(kPosicoes)) << "no places of " << l.coluna << " in CNAB " << layout;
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
    for (const Largo& l : kLargos) {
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

// What a BANCO row saved without the form (an old row, one an upgrade moved) holds that its bank
// cannot carry, beyond the widths above: the setting, the value, the words its refusal says and the
// layout chosen ("400", "240"; empty: every layout the bank writes). A setting a bank asks once it
// declares it gets its row here, as Santander's and Sofisa's blank modalidade, which their barcode
// carries; a title's espécie outside the list a bank's row declares for a layout is judged below from
// that list, for every bank that declares one.
struct Guardado {
    int banco;
    const char* coluna;
    const char* valor;
    const char* palavras;
    const char* layout = "";
};
const std::vector<Guardado> kGuardados = {
    // the carteira the walk registers is 101: a modalidade of another carteira would make its barcode
    // name 102 while the boleto and the records say 101
    {8, "MODALIDADE", "102", "A Modalidade do Santander deve ser 101, a da Carteira 101"},
    {33, "MODALIDADE", "102", "A Modalidade do Santander deve ser 101, a da Carteira 101"},
    {353, "MODALIDADE", "201", "A Modalidade do Santander deve ser 101, a da Carteira 101"},
    {637, "MODALIDADE", "102", "A Modalidade do Sofisa deve ser 101, a da Carteira 101"},
};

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
            valores.reserve(std::size(kLargos));
            for (const Largo& l : kLargos) {
                const std::string deLargo = l.layout ? l.layout : o.row->remessa400 ? "400" : "240";
                if (l.banco != o.numero || l.recusa.empty() || deLargo != layout) continue;
                valores.push_back(l.largo + "1");
                casos.push_back({o.numero, l.coluna, valores.back().c_str(), l.recusa.c_str()});
            }
            for (const Guardado& g : kGuardados)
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
              "do título.");
    dialogs.answers.push_back(ui::MsgButton::Yes);
    form.BTNCANCELARClick();
    ASSERT_EQ(Typed(form, "CODIGO_CARTEIRA", "102"), "");
    EXPECT_EQ(Scalar("SELECT CODIGO_CARTEIRA || ' ' || MODALIDADE FROM BANCO WHERE CODIGO_BACEN = '033'"),
              "102 102");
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
    for (const Largo& l : kLargos) {
        const boleto::BancoRow* row = boleto::BancoRowOfNumber(l.banco);
        ASSERT_NE(row, nullptr) << l.banco;
        const std::string layout = l.layout ? l.layout : row->remessa400 ? "400" : "240";
        const Chave k{l.banco, layout, l.coluna};
        largos.insert(k);
        if (!l.foraDaRemessa) naRemessa.insert(k);
    }
    std::set<Chave> posicoes;
    for (const Posicoes& p : kPosicoes) EXPECT_TRUE(posicoes.insert({p.banco, p.layout, p.coluna}).second);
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
    EXPECT_EQ(nomes(menos(pedidas, largos)), "") << "asked by the form, no widest value in kLargos";
    EXPECT_EQ(nomes(menos(largos, oferecidas)), "") << "in kLargos, not asked by the form";
    EXPECT_EQ(nomes(menos(naRemessa, posicoes)), "") << "carried by the records, no places in kPosicoes";
    EXPECT_EQ(nomes(menos(posicoes, naRemessa)), "") << "places in kPosicoes of no widest value the records carry";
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
