#include <gtest/gtest.h>

#include <atomic>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "boleto/RemessaNome.h"
#include "boleto/screens/BoletoRemessaEngine.h"
#include "boleto/screens/BoletoTituloEngine.h"
#include "boleto/screens/CadastroBanco.h"
#include "boleto/screens/FormBoletoRemessa.h"
#include "boleto/screens/FormBoletoTitulo.h"
#include "boleto/screens/Tables.h"
#include "platform/text/Format.h"
#include "platform/text/Port.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/LabelOf.h"
#include "platform/zip/Zip.h"
#include "registry/MasterDataFixture.h"
#include "registry/Tables.h"
#include "support/FirebirdServer.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "support/TempDatabase.h"
#include "support/TempDir.h"

using namespace qk;
using boleto::BoletoRemessaEngine;
using boleto::BoletoTituloEngine;
using boleto::TFormBoletoRemessa;
using boleto::TFormBoletoTitulo;

namespace {

namespace fs = std::filesystem;

std::string Sql(DateTime d) { return "'" + FormatDateTime("yyyy-mm-dd", d) + "'"; }

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The company with its address, bank 1 (Mercantil, remittance 7 the last one)
// with its boleto terms, and customer 2 in Porto Alegre.
// The pages and files the program opens with the desktop's handler.
struct OpenedPages final : ui::Browser {
    std::vector<std::string> urls;
    void OpenUrl(const std::string& url) override { urls.push_back(url); }
};

struct BoletoScreens : test::MasterDataFixture {
    test::PreviewTaker previews;
    OpenedPages opened;
    ScopedPort<ui::Browser> browserPort{ui::BrowserPort, &opened};
    DateTime today = DateTime::Today();

    void SetUp() override {
        MasterDataFixture::SetUp();
        GiveTheCompanyAnAddress();
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS, CEP, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO, ENDER_COMPLEMENTO) VALUES (2, "
             "'2024-01-01 10:00', 'S', 'F', 'N', '52998224725', 'JOAO DA SILVA', 'RS', 4314902, 1058, '90020000', "
             "'AV BORGES', '20', 'CENTRO', 'SALA 2')");
        Exec("INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, CODIGO_BACEN, NOME, ULTIMO_NUMERO_REMESSA, CEDENTE_CODIGO, "
             "AGENCIA_NUMERO, AGENCIA_DIGITO, CONTA_NUMERO, CONTA_DIGITO, FRASE_OBS, PERC_MULTA, PERC_JUROS_MES, "
             "PERC_DESCONTO_VENCIMENTO, PROTESTAR, QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, CODIGO_ESPECIE, "
             "CODIGO_CARTEIRA, CODIGO_ACEITE, CODIGO_GERACAO) VALUES (1, '2024-01-01 10:00', 'S', '389', "
             "'MERCANTIL', 7, '1234567', '123', '4', '12345', '6', 'Após vencimento cobrar multa', 2, 3, 2.5, 'C', "
             "5, 1, 'DM', '9', 'S', '2')");
        Exec("SET GENERATOR GEN_BANCO TO 1");
        ReopenCompanyUser();
    }

    // An account receivable of customer 2 at bank 1.
    void Account(int id, const std::string& value, DateTime due, const std::string& fatura = "123/1") {
        Exec("INSERT INTO CONTA (ID, DATA_CADASTRO, ATIVO, ID_PESSOA, ID_BANCO, PR, SITUACAO, FATURA, PARCELA, "
             "DATA_EMISSAO, DATA_VENCIMENTO, VALOR_CONTA, VALOR_JUROS, VALOR_MULTA, PERC_DESCONTO, VALOR_DESCONTO, "
             "VALOR_PARCIAL, VALOR_QUITADO, VALOR_DESC_VENCIMENTO) VALUES (" +
             std::to_string(id) + ", '2025-01-01 10:00', 'S', 2, 1, 'R', 'A', '" + fatura + "', 1, " + Sql(today) +
             ", " + Sql(due) + ", " + value + ", 0, 0, 0, 0, 0, 0, 0)");
    }

    // A title of the remittance, written as the title screen saves it.
    void Title(int id, int remessa, const std::string& value, const char* ativo = "S",
               const std::string& name = "JOAO DA SILVA") {
        Exec("INSERT INTO BOLETO_TITULO (ID, DATA_CADASTRO, ATIVO, ID_REMESSA, ID_PESSOA, SACADO_NOME, "
             "SACADO_DOCUMENTO, SACADO_UF, SACADO_CIDADE, SACADO_CEP, SACADO_ENDERECO, SACADO_ENDER_NUMERO, "
             "SACADO_ENDER_BAIRRO, SACADO_ENDER_COMPLEMENTO, PERC_MULTA, PERC_JUROS_MES, PERC_DESCONTO_VENCIMENTO, "
             "PROTESTAR, QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, DATA_DOCUMENTO, DATA_VENCIMENTO, DATA_PROCESSAMENTO, "
             "NUMERO_DOCUMENTO, NOSSO_NUMERO, SEU_NUMERO, ESPECIE_DOCUMENTO, CARTEIRA, CODIGO_ACEITE, CODIGO_GERACAO, "
             "CODIGO_MORA, VALOR_DOCUMENTO, VALOR_ABATIMENTO, VALOR_MORAJUROS, VALOR_DESCONTO, VALOR_MULTA, "
             "MENSAGEM) VALUES (" +
             std::to_string(id) + ", '2025-01-01 10:00', '" + ativo + "', " + std::to_string(remessa) + ", 2, '" +
             name + "', '52998224725', 'RS', 'PORTO ALEGRE', '90020000', 'AV BORGES', '20', 'CENTRO', 'SALA 2', 2, "
             "3, 0, 'N', 0, 1, " + Sql(today) + ", " + Sql(today.AddDays(30)) + ", " + Sql(today) + ", '" +
             std::to_string(id) + "', '" + std::to_string(id) + "', '" + std::to_string(id) + "', 'DM', '9', 'S', "
             "'2', '1', " + value + ", 0, 0.1, 0, 0, '123/1')");
    }

    // A title row in the making, as the screens hold it.
    std::unique_ptr<db::Query> TitleRow() {
        auto q = std::make_unique<db::Query>(dm->CONEXAO, dm->Trans, "QRYTITULO");
        q->AddFields(boleto::tables::BOLETO_TITULO);
        q->SQL.Add("SELECT * FROM BOLETO_TITULO WHERE ID = 0");
        q->Open();
        q->Append();
        q->FieldByName("ATIVO").SetAsString("S");
        q->FieldByName("DATA_CADASTRO").SetAsString("2025-01-01 10:00");
        return q;
    }

    std::string Committed(const std::string& sql) { return test::CommittedScalar(dm->CONEXAO, sql); }

    // The files of the remittance on record, the first one first ("-" for none).
    std::string FilesOnRecord(int remessa) {
        return Committed("SELECT COALESCE(LIST(ARQUIVO, ', '), '-') FROM (SELECT ARQUIVO FROM BOLETO_REMESSA_ARQUIVO "
                         "WHERE SITUACAO = 'G' AND ID_REMESSA = " + std::to_string(remessa) + " ORDER BY ID)");
    }

    // The rows of a statement with the table's columns, as the screens read them.
    std::unique_ptr<db::Query> Rows(const std::string& sql, const db::TableDecl& table) {
        auto q = std::make_unique<db::Query>(dm->CONEXAO, dm->Trans, "Q");
        q->AddFields(table);
        q->SQL.Add(sql);
        q->Open();
        return q;
    }

    std::string Base() {
        return (std::string("12345") + boleto::DayCode(today));
    }
};

// The rows of the screens into the engine.
// The bank's settings are declared once, a row per column: each names a column of BANCO,
// BOLETO_REMESSA and BOLETO_TITULO as the database has them, and every setting the remittance
// renews from its bank, or a bank's needs table names, is one the bank's row holds.
TEST(BoletoSettings, EachSettingNamesTheColumnsItsTablesHave) {
    using namespace boleto;
    for (const ColunaDaRemessa& c : kColunasDaRemessa) {
        SCOPED_TRACE(c.remessa ? c.remessa : c.banco);
        EXPECT_TRUE(c.banco || c.remessa);
        if (c.banco) {
            EXPECT_NE(registry::tables::BANCO.Find(c.banco), nullptr);
        }
        if (c.remessa) {
            EXPECT_NE(boleto::tables::BOLETO_REMESSA.Find(c.remessa), nullptr);
        }
        EXPECT_EQ(!c.banco, c.empresa != nullptr); // the shop's, else the bank's
        EXPECT_TRUE(c.banco || !(c.oQue || c.campo));
    }
    for (const ColunaDoPadrao& c : kPadroesDoBanco) {
        EXPECT_NE(registry::tables::BANCO.Find(c.banco), nullptr) << c.banco;
        EXPECT_NE(boleto::tables::BOLETO_TITULO.Find(c.titulo), nullptr) << c.titulo;
    }
    EXPECT_EQ(BankSettingsColumns(), "CONVENIO, CODIGO_TRANSMISSAO, MODALIDADE, OPERACAO, LAYOUT_REMESSA");
}

TEST_F(BoletoScreens, RowsConfigureTheBeneficiaryAndMakeTitlesByColumnName) {
    test::TempDir dir;
    boleto::TQkBoleto b;
    boleto::RemessaDados r;
    r.CODIGO_BACEN = "389";
    r.CEDENTE_NOME = "Loja Exemplo Ltda";
    r.CEDENTE_DOCUMENTO = "11.222.333/0001-81";
    r.CEDENTE_AGENCIA_NUMERO = "123";
    r.CEDENTE_AGENCIA_DIGITO = "4";
    r.CEDENTE_CONTA_NUMERO = "12345";
    r.CEDENTE_CONTA_DIGITO = "6";
    r.CEDENTE_CODIGO = "987654321";
    boleto::ConfigureBoleto(b, r);
    EXPECT_EQ(b.Banco().Numero(), 389);
    EXPECT_EQ(b.Cedente().CodigoCedente, "987654321");
    EXPECT_EQ(b.Cedente().Agencia(), "0123");
    // a code the bank needs is never taken from the account: left blank, it stays blank (and is refused);
    // a bank that asks none has its account for it
    r.CEDENTE_CODIGO = "";
    boleto::ConfigureBoleto(b, r);
    EXPECT_EQ(b.Cedente().CodigoCedente, "");
    r.CODIGO_BACEN = "001";
    boleto::ConfigureBoleto(b, r);
    EXPECT_EQ(b.Cedente().CodigoCedente, "12345");
    r.CODIGO_BACEN = "389";
    r.CEDENTE_CODIGO = "987654321";
    boleto::ConfigureBoleto(b, r);

    auto row = TitleRow();
    db::Query& t = *row;
    auto set = [&](const char* column, const std::string& value) { t.FieldByName(column).SetAsString(value); };
    t.FieldByName("DATA_VENCIMENTO").SetAsDateTime(DateTime::FromDate(2026, 12, 20));
    set("NUMERO_DOCUMENTO", "NF-9");
    set("ESPECIE_DOCUMENTO", "DM");
    set("NOSSO_NUMERO", "77");
    set("CARTEIRA", "9");
    set("CODIGO_GERACAO", "2");
    set("CODIGO_MORA", boleto::CodigoMoraValorDia(b.Banco().Layout()));
    EXPECT_EQ(db::Text(t, "CODIGO_MORA"), "1");  // Mercantil takes no "A"
    t.FieldByName("VALOR_DOCUMENTO").SetAsCurrency(Money::Parse("100"));
    t.FieldByName("VALOR_DESCONTO").SetAsCurrency(Money::Parse("2.5"));
    t.FieldByName("DATA_DESCONTO").SetAsDateTime(DateTime::FromDate(2026, 12, 18));
    set("PROTESTAR", "C");
    t.FieldByName("DATA_PROTESTO").SetAsDateTime(DateTime::FromDate(2026, 12, 25));
    set("SACADO_DOCUMENTO", "529.982.247-25");
    boleto::TQkTitulo* title = boleto::AddTitleFromRow(b, t);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->NossoNumero(), "000077");
    EXPECT_EQ(title->TipoDesconto, 1);
    EXPECT_EQ(title->DiasDeProtesto(), 5);
    EXPECT_EQ(title->Sacado.Pessoa, boleto::TQkPessoa::pFisica);
    std::vector<std::string> lines;
    b.AddStandardInstructions(*title, lines);
    EXPECT_EQ(lines[1], "Conceder desconto de R$ 2,50 para pagamento até 18/12/2026");
    set("ATIVO", "N");
    EXPECT_EQ(boleto::AddTitleFromRow(b, t), nullptr);
    EXPECT_EQ(b.ListadeBoletos().size(), 1u);

    b.DirArqRemessa = dir.path() / "REMESSA_389";
    b.NomeArqRemessa = boleto::NextRemittanceFileName([](const std::string&) { return false; }, "1234567",
                                                      DateTime::FromDate(2026, 10, 13));
    EXPECT_EQ(b.GerarRemessa(1).filename().string(), "12345O13.CRM");
}

TEST_F(BoletoScreens, ATitleFromAnAccountTakesItsKeyAndTheBanksTerms) {
    Exec("SET GENERATOR GEN_BOLETO_TITULO TO 41");
    BoletoTituloEngine engine(*dm);
    auto q = TitleRow();
    const DateTime due = today.AddDays(10);
    engine.TitleFromAccount(*q, {.IdBanco = 1, .IdRemessa = 0, .IdPessoa = 2, .IdConta = 0, .DataDocumento = today,
                                 .DataVencimento = due, .Valor = Money::Parse("100"), .Fatura = "123/1"});
    auto text = [&](const char* c) { return q->FieldByName(c).AsString(); };
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 42);
    EXPECT_EQ(text("NOSSO_NUMERO"), "42");
    for (const char* c : {"NUMERO_DOCUMENTO", "SEU_NUMERO"}) EXPECT_EQ(text(c), "123/1") << c;
    EXPECT_EQ(q->FieldByName("VALOR_DESCONTO").AsCurrency(), Money::Parse("2,50"));
    EXPECT_EQ(q->FieldByName("DATA_DESCONTO").AsDateTime(), due);
    EXPECT_EQ(q->FieldByName("VALOR_MORAJUROS").AsCurrency(), Money::Parse("0,10"));
    // this bank's layout writes an amount per day as "1"; "A" would be refused when remitted
    EXPECT_EQ(text("CODIGO_MORA"), "1");
    EXPECT_EQ(q->FieldByName("DATA_PROTESTO").AsDateTime(), due.AddDays(5));
    EXPECT_EQ(text("SACADO_NOME"), "JOAO DA SILVA");
    EXPECT_EQ(text("SACADO_CIDADE"), "PORTO ALEGRE");
    EXPECT_EQ(text("SACADO_ENDER_COMPLEMENTO"), "SALA 2");
    EXPECT_EQ(text("CARTEIRA"), "9");
    EXPECT_EQ(text("ESPECIE_DOCUMENTO"), "DM");
    EXPECT_EQ(text("MENSAGEM"), "Após vencimento cobrar multa");
    EXPECT_TRUE(q->FieldByName("ID_CONTA").IsNull());

    const struct {
        const char* fatura;
        const char* frase;
        const char* mensagem;
    } messages[] = {{"", "Após vencimento cobrar multa", "Após vencimento cobrar multa"}, {"123/1", "", ""}};
    for (const auto& m : messages) {
        Exec(std::string("UPDATE BANCO SET FRASE_OBS = ") + (*m.frase ? "'" + std::string(m.frase) + "'" : "NULL"));
        auto r = TitleRow();
        engine.TitleFromAccount(*r, {.IdBanco = 1, .IdRemessa = 0, .IdPessoa = 2, .DataDocumento = today,
                                     .DataVencimento = due, .Valor = Money::Parse("100"), .Fatura = m.fatura});
        EXPECT_EQ(r->FieldByName("MENSAGEM").AsString(), m.mensagem) << m.fatura;
    }
}

// A bank's monthly interest is one rule for every title: a third of a
// percent of the amount a day, in the bank's code of an amount per day,
// whether the title is typed on the screen or made from an account.
TEST_F(BoletoScreens, TheInterestOfATypedTitleIsTheOneATitleFromAnAccountGets) {
    Exec("UPDATE BANCO SET PERC_JUROS_MES = 1");
    const int remessa = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    for (const char* bacen : {"389", "104", "748"}) {
        SCOPED_TRACE(bacen);
        Exec(std::string("UPDATE BANCO SET CODIGO_BACEN = '") + bacen + "'");
        BoletoTituloEngine engine(*dm);
        auto fromAccount = TitleRow();
        engine.TitleFromAccount(*fromAccount, {.IdBanco = 1, .IdRemessa = remessa, .IdPessoa = 2,
                                               .DataDocumento = today, .DataVencimento = today.AddDays(10),
                                               .Valor = Money::Parse("300"), .Fatura = ""});
        EXPECT_EQ(fromAccount->FieldByName("VALOR_MORAJUROS").AsCurrency(), Money::Parse("0,10"));
        const std::string code = fromAccount->FieldByName("CODIGO_MORA").AsString();
        EXPECT_FALSE(code.empty());
        fromAccount->Cancel();

        TFormBoletoTitulo f(remessa);
        f.BTNINCLUSAOClick();
        f.QRY.FieldByName("VALOR_DOCUMENTO").SetAsFloat(300);
        EXPECT_EQ(f.QRY.FieldByName("VALOR_MORAJUROS").DisplayText(), "0,10") << "as the screen shows it";
        EXPECT_EQ(f.QRY.FieldByName("CODIGO_MORA").AsString(), code);
        f.QRY.FieldByName("VALOR_DOCUMENTO").SetAsFloat(600);
        EXPECT_EQ(f.QRY.FieldByName("VALOR_MORAJUROS").AsCurrency(), Money::Parse("0,20")) << "the amount retyped";
        f.QRY.Cancel();
    }
    // a title saved before, its amount altered
    Title(1, remessa, "10");
    Exec("UPDATE BOLETO_TITULO SET PERC_JUROS_MES = 3, VALOR_MORAJUROS = 0");
    TFormBoletoTitulo f(remessa);
    f.QRY.Edit();
    f.QRY.FieldByName("VALOR_DOCUMENTO").SetAsFloat(100);
    EXPECT_EQ(f.QRY.FieldByName("VALOR_MORAJUROS").AsCurrency(), Money::Parse("0,10"));
    f.QRY.Cancel();
}

TEST_F(BoletoScreens, TheTitleChecksStopTheSaveAtTheirField) {
    BoletoTituloEngine engine(*dm);
    auto q = TitleRow();
    engine.NewTitle(*q, 0);
    auto set = [&](const char* c, const std::string& v) { q->FieldByName(c).SetAsString(v); };
    set("SACADO_NOME", "JOAO DA SILVA");
    set("SACADO_DOCUMENTO", "529.982.247-25");
    set("SACADO_CEP", "90020000");
    set("SACADO_CIDADE", "PORTO ALEGRE");
    set("SACADO_UF", "RS");
    set("SACADO_ENDERECO", "AV BORGES");
    q->FieldByName("VALOR_DOCUMENTO").SetAsFloat(10);
    q->FieldByName("DATA_VENCIMENTO").SetAsDateTime(today.AddDays(7));
    auto refusal = [&]() -> std::pair<std::string, std::string> {
        try {
            engine.CheckTitle(*q, today);
        } catch (const boleto::TitleRefused& e) {
            return {e.Column, e.what()};
        }
        return {};
    };
    EXPECT_EQ(refusal().second, "");
    EXPECT_EQ(q->FieldByName("SACADO_DOCUMENTO").AsString(), "52998224725");

    const struct {
        const char* column;
        std::function<void()> change;
        const char* message;  // the beginning of it
    } cases[] = {
        {"DATA_VENCIMENTO", [&] { q->FieldByName("DATA_VENCIMENTO").SetAsDateTime(today.AddDays(6)); },
         "A Data de Vencimento deve ser POSTERIOR a 7 (SETE) dias."},
        {"DATA_VENCIMENTO", [&] { q->FieldByName("DATA_VENCIMENTO").Clear(); }, "Informe a Data de Vencimento."},
        {"VALOR_DOCUMENTO", [&] { q->FieldByName("VALOR_DOCUMENTO").SetAsFloat(0); }, "Informe o Valor do Boleto."},
        {"VALOR_DOCUMENTO", [&] { q->FieldByName("VALOR_DOCUMENTO").SetAsFloat(-5); }, "Informe o Valor do Boleto."},
        {"SACADO_DOCUMENTO", [&] { set("SACADO_DOCUMENTO", "529982247251"); }, "Informe o Documento !\r\n\r\nCPF"},
        {"SACADO_DOCUMENTO", [&] { set("SACADO_DOCUMENTO", "52998224724"); }, ""},
        {"SACADO_CEP", [&] { set("SACADO_CEP", ""); }, "Informe o CEP do Cliente/Sacado."},
        {"NUMERO_DOCUMENTO", [&] { set("NUMERO_DOCUMENTO", ""); }, "Informe o Número do Documento."},
    };
    for (const auto& c : cases) {
        const auto saved = q->FieldByName(c.column).GetValue();
        c.change();
        const auto [column, message] = refusal();
        EXPECT_EQ(column, c.column) << c.message;
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        EXPECT_FALSE(message.empty());
        q->FieldByName(c.column).SetValue(saved);
    }
}

TEST_F(BoletoScreens, TheForecastNumberBecomesTheKeyTheSaveTakes) {
    Exec("SET GENERATOR GEN_BOLETO_TITULO TO 41");
    const int remessa = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    BoletoTituloEngine engine(*dm);
    auto q = TitleRow();
    engine.NewTitle(*q, remessa);
    EXPECT_EQ(q->FieldByName("NUMERO_DOCUMENTO").AsString(), "42");
    EXPECT_EQ(q->FieldByName("PERC_JUROS_MES").AsFloat(), 3);
    EXPECT_EQ(q->FieldByName("VALOR_ABATIMENTO").AsFloat(), 0);
    q->FieldByName("SEU_NUMERO").SetAsString("PEDIDO 7");
    dm->NextId("BOLETO_TITULO", 1);  // another station saved title 42 meanwhile
    engine.TakeKey(*q);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 43);
    EXPECT_EQ(q->FieldByName("NUMERO_DOCUMENTO").AsString(), "43");
    EXPECT_EQ(q->FieldByName("NOSSO_NUMERO").AsString(), "43");
    EXPECT_EQ(q->FieldByName("SEU_NUMERO").AsString(), "PEDIDO 7");
}

// The remittance screen names the beneficiary code as its bank's form does, and shows none for a bank
// whose outputs carry none.
TEST_F(BoletoScreens, TheRemittanceScreenNamesTheCodeAsItsBankDoes) {
    const struct {
        const char* bacen;
        bool shown;
        const char* label;
    } cases[] = {{"389", true, "Código do Cedente"}, {"756", true, "Código do Beneficiário"},
                 {"237", true, "Código da Empresa"}, {"341", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bacen);
        Exec(std::string("UPDATE BANCO SET CODIGO_BACEN = '") + c.bacen + "'");
        Exec("DELETE FROM BOLETO_REMESSA");
        TFormBoletoRemessa f;
        f.show();
        f.DBLookupComboBoxBANCO1->setCurrentIndex(0);
        f.BTNINCLUSAOClick();
        QWidget* codigo = f.ControlOf("CEDENTE_CODIGO");
        ASSERT_NE(codigo, nullptr);
        EXPECT_EQ(!codigo->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(ui::LabelOf(codigo), c.label);
        }
    }
}

TEST_F(BoletoScreens, TheRemittanceScreenOpensWritesAndClosesARemittance) {
    TFormBoletoRemessa f;
    EXPECT_EQ(Failure([&] { f.BTNINCLUSAOClick(); }), "Selecione o Banco!");
    f.DBLookupComboBoxBANCO1->setCurrentIndex(0);
    f.BTNINCLUSAOClick();
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "Remessa de boletos criada com sucesso! \r\n\r\nNúmero da Remessa: 8");
    const int id = f.QRY.FieldByName("ID").AsInteger();
    EXPECT_EQ(f.QRY.FieldByName("CALC_SITUACAO").AsString(), "Em Aberto");
    EXPECT_EQ(f.QRY.FieldByName("CEDENTE_CIDADE").AsString(), "PORTO ALEGRE");
    f.BTNINCLUSAOClick();
    EXPECT_EQ(f.QRY.FieldByName("ID").AsInteger(), id);
    EXPECT_EQ(dialogs.Texts().size(), 1u) << "the open remittance is only shown";
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO_REMESSA FROM BANCO WHERE ID = 1"), "8");

    Title(1, id, "1234.5");
    Title(2, id, "10");
    Title(3, id, "99", "N");
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_QTDE_TITULOS").AsInteger(), 3);
    EXPECT_EQ(f.QRY.FieldByName("CALC_VALOR_TOTAL").DisplayText(), "1.343,50");
    // the list as a shop reads it: the day first, two decimals and a decimal comma
    Exec("UPDATE BOLETO_REMESSA SET DATA_CADASTRO = '2026-12-17 02:36' WHERE ID = " + std::to_string(id));
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    const auto cell = [&](const std::string& title) {
        const auto& columns = f.DBGrid1->Columns();
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c].Title == title)
                return f.DBGrid1->model()->data(f.DBGrid1->model()->index(f.QRY.RecNo() - 1, int(c))).toString().toStdString();
        return std::string("(no column)");
    };
    EXPECT_EQ(cell("Cadastro"), "17/12/2026 02:36");
    EXPECT_EQ(cell("Valor Total R$"), "1.343,50");
    f.BTNREMESSAClick();
    const fs::path folder = dir / "REMESSA_389";
    const fs::path file = folder / (Base() + ".CRM");
    ASSERT_TRUE(fs::exists(file));
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u) << "header, the two active titles, trailer";
    const fs::path pdf = folder / (Base() + "_CRM.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(test::PdfText(pdf).find("1.234,50"), std::string::npos);
    EXPECT_NE(test::PdfInfo(pdf).find("Pages:           2"), std::string::npos) << test::PdfInfo(pdf);
    ASSERT_EQ(previews.shown.size(), 1u);
    EXPECT_EQ(previews.shown[0].pages.size(), 2u);
    EXPECT_EQ(dialogs.Texts().back(), "Arquivo de Remessa gerado com Sucesso!\r\n\r\nNúmero: 8\r\n\r\nArquivo: " +
                                          file.string() + "\r\n\r\nPDF dos boletos: " + pdf.string() +
                                          "\r\n\r\nA seguir, a visualização dos boletos para impressão.");
    EXPECT_EQ(f.QRY.FieldByName("CALC_SITUACAO").AsString(), "Fechado");
    EXPECT_EQ(Committed("SELECT SITUACAO FROM BOLETO_REMESSA WHERE ID = " + std::to_string(id)), "F");

    // written again only when confirmed, under the next free name; the first stays
    const std::string first = test::ReadFile(file);
    dialogs.answers = {ui::MsgButton::No};
    f.BTNREMESSAClick();
    EXPECT_FALSE(fs::exists(folder / (Base() + ".RM1")));
    dialogs.answers = {ui::MsgButton::Yes};
    f.BTNREMESSAClick();
    EXPECT_TRUE(fs::exists(folder / (Base() + ".RM1")));
    EXPECT_TRUE(fs::exists(folder / (Base() + "_RM1.pdf")));
    EXPECT_EQ(test::ReadFile(file), first);
    EXPECT_EQ(cell("Arquivos"), Base() + ".CRM, " + Base() + ".RM1") << "each file the remittance was written into";
    EXPECT_EQ(FilesOnRecord(id), Base() + ".CRM, " + Base() + ".RM1");

    // one title's boleto
    previews.shown.clear();
    f.QRYTITULOS.First();
    f.BTNIMPRIMIRBOLETOClick();
    ASSERT_EQ(previews.shown.size(), 1u);
    EXPECT_EQ(previews.shown[0].pages.size(), 1u);
}

// A bank's own settings reach the beneficiary and choose the layout; empty, the defaults stand.
// A remittance keeps its own copy of its bank's account: once the bank's is
// corrected, the file is written with the copy only when the user agrees,
// and with the bank's data when the user asks for them.
// A bank and its title saved before the bank form asked the generation code.
TEST_F(BoletoScreens, ATitleWithoutAGenerationCodeIsNamedWithTheCodesAndWhereToMendThem) {
    Exec("UPDATE BANCO SET CODIGO_GERACAO = NULL");
    TFormBoletoRemessa f;
    f.DBLookupComboBoxBANCO1->setCurrentIndex(0);
    f.BTNINCLUSAOClick();
    const int id = f.QRY.FieldByName("ID").AsInteger();
    Title(1, id, "100");
    Exec("UPDATE BOLETO_TITULO SET CODIGO_GERACAO = NULL WHERE ID = 1");
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    const std::string named = "O título Nº 1 (JOAO DA SILVA) tem o Código Geração em branco; os aceitos do Banco "
                              "Mercantil do Brasil são: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9. Corrija o Código Geração do "
                              "banco em Cadastros > Tabelas > Bancos e, ao gerar a remessa ou o boleto, aceite levar "
                              "os dados atuais do banco aos títulos.";
    EXPECT_EQ(Failure([&] { f.BTNREMESSAClick(); }), named);
    EXPECT_EQ(Failure([&] { f.BTNIMPRIMIRBOLETOClick(); }), named);
    Exec("UPDATE BOLETO_TITULO SET CODIGO_GERACAO = 'X' WHERE ID = 1");
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    dialogs.answers = {ui::MsgButton::No, ui::MsgButton::Yes};  // the title's own code, which the bank lacks
    const std::string x = Failure([&] { f.BTNREMESSAClick(); });
    EXPECT_NE(x.find("tem o Código Geração \"X\"; os aceitos"), std::string::npos) << x;

    // mended where the message says: the file offers the bank's code to the title and is written
    Exec("UPDATE BANCO SET CODIGO_GERACAO = '2'");
    dialogs.answers = {ui::MsgButton::Yes};
    f.BTNREMESSAClick();
    EXPECT_TRUE(fs::exists(dir / "REMESSA_389" / (Base() + ".CRM")));
    EXPECT_EQ(Committed("SELECT CODIGO_GERACAO FROM BOLETO_TITULO WHERE ID = 1"), "2");
}

TEST_F(BoletoScreens, ARemittanceWhoseBankChangedIsWrittenOnlyAsTheUserChooses) {
    TFormBoletoRemessa f;
    f.DBLookupComboBoxBANCO1->setCurrentIndex(0);
    f.BTNINCLUSAOClick();
    const int id = f.QRY.FieldByName("ID").AsInteger();
    Title(1, id, "100");
    Title(2, id, "50");
    Exec("UPDATE BANCO SET CONTA_NUMERO = '54321', CONTA_DIGITO = '9'");
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    const fs::path folder = dir / "REMESSA_389";
    const std::string stale = "O cadastro do banco mudou depois que esta remessa foi criada:\r\nRemessa Nº 8:\r\n"
                              "  conta 12345 (no banco: 54321)\r\n  dígito da conta 6 (no banco: 9)\r\n\r\n"
                              "Deseja gerar o arquivo com os dados atuais do banco?";
    auto account = [&] { return f.Engine.QkBoleto1.Cedente().Conta() + "-" + f.Engine.QkBoleto1.Cedente().ContaDigito; };

    dialogs.answers = {ui::MsgButton::No, ui::MsgButton::No};
    f.BTNREMESSAClick();
    EXPECT_FALSE(fs::exists(folder / (Base() + ".CRM"))) << "stopped: nothing written";
    ASSERT_GE(dialogs.Texts().size(), 2u);
    EXPECT_EQ(dialogs.Texts()[dialogs.Texts().size() - 2], stale);

    // one boleto's preview asks the same; stopped, nothing is shown; agreed, with the remittance's own data
    dialogs.answers = {ui::MsgButton::No, ui::MsgButton::No};
    f.BTNIMPRIMIRBOLETOClick();
    EXPECT_TRUE(previews.shown.empty());
    EXPECT_NE(dialogs.Texts()[dialogs.Texts().size() - 2].find("Deseja gerar o boleto com os dados atuais do banco?"),
              std::string::npos);
    dialogs.answers = {ui::MsgButton::No, ui::MsgButton::Yes};
    f.BTNIMPRIMIRBOLETOClick();
    EXPECT_EQ(previews.shown.size(), 1u);
    EXPECT_EQ(account(), "0000012345-6") << "the remittance's own account, as agreed";

    // asked for the bank's data: the remittance takes them and the file carries them
    dialogs.answers = {ui::MsgButton::Yes};
    f.BTNREMESSAClick();
    ASSERT_TRUE(fs::exists(folder / (Base() + ".CRM")));
    EXPECT_EQ(account(), "0000054321-9");
    EXPECT_EQ(Committed("SELECT CEDENTE_CONTA_NUMERO || '-' || CEDENTE_CONTA_DIGITO FROM BOLETO_REMESSA WHERE ID = " +
                        std::to_string(id)),
              "54321-9");
    EXPECT_EQ(f.QRY.FieldByName("CEDENTE_CONTA_NUMERO").AsString(), "54321") << "the screen shows what was written";

    // the bank corrected again after the file: the generated remittance keeps what its file took, in a
    // second file and in a boleto's preview, and is not offered the bank's data
    Exec("UPDATE BANCO SET CONTA_NUMERO = '67890', CODIGO_CARTEIRA = '10'");
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    size_t asked = dialogs.Texts().size();
    dialogs.answers = {ui::MsgButton::Yes};
    f.BTNREMESSAClick();
    EXPECT_EQ(dialogs.Texts().size(), asked + 2) << "only \"já foi Gerada\" and the result";
    EXPECT_TRUE(fs::exists(folder / (Base() + ".RM1")));
    EXPECT_EQ(account(), "0000054321-9");
    ASSERT_TRUE(f.QRYTITULOS.Locate("ID", {db::Value(int64_t(2))}));
    previews.shown.clear();
    asked = dialogs.Texts().size();
    f.BTNIMPRIMIRBOLETOClick();
    EXPECT_EQ(dialogs.Texts().size(), asked);
    ASSERT_EQ(previews.shown.size(), 1u);
    ASSERT_EQ(f.Engine.QkBoleto1.ListadeBoletos().size(), 1u);
    EXPECT_EQ(f.Engine.QkBoleto1.ListadeBoletos()[0]->NumeroDocumento, "2");
    EXPECT_EQ(account(), "0000054321-9");
    EXPECT_EQ(Failure([&] { f.Engine.RenewFromBank(id); }),
              "A Remessa Nº 8 já foi gerada: os seus títulos ficam como o arquivo os levou ao banco.");
    EXPECT_EQ(Committed("SELECT LIST(DISTINCT CARTEIRA) || ' ' || MIN(R.CEDENTE_CONTA_NUMERO) FROM BOLETO_TITULO T "
                        "JOIN BOLETO_REMESSA R ON (R.ID = T.ID_REMESSA)"),
              "9 54321");
}

// A title from an account whose document number the user changes to the
// note's while reviewing it: the boleto prints that number, and both layouts'
// files name the title by it, in their own-number fields as in their
// document-number fields.
TEST_F(BoletoScreens, ATitlesDocumentNumberAsTypedIsTheOneEveryFileWrites) {
    const struct {
        const char* bacen;
        const char* layout;
        const char* carteira;
        std::vector<std::pair<size_t, size_t>> fields;  // the title's line: the number's positions (from 1) and widths
        bool segmentP;
    } cases[] = {
        // seu número 38-62, número do documento 111-120
        {"389", "400", "9", {{38, 25}, {111, 10}}, false},
        // segment P: número do documento 63-77, seu número 196-220
        {"001", "240", "17", {{63, 15}, {196, 25}}, true},
    };
    int conta = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bacen);
        Exec(std::string("UPDATE BANCO SET CODIGO_BACEN = '") + c.bacen + "', CODIGO_CARTEIRA = '" + c.carteira +
             "', CONVENIO = '1234567', LAYOUT_REMESSA = '" + c.layout + "'");
        Exec("UPDATE BOLETO_REMESSA SET SITUACAO = 'F'");
        BoletoRemessaEngine engine(*dm);
        const int remessa = engine.GetOpenRemessa(1).Id;
        Account(++conta, "100", today.AddDays(10), "NOTA SÉRIE 1 NÚMERO 1001");
        {
            TFormBoletoTitulo f(0);
            f.InserirTituloDaConta(1, remessa, 2, conta, today, today.AddDays(10), Money::Parse("100"),
                                   "NOTA SÉRIE 1 NÚMERO 1001");
            f.QRY.FieldByName("NUMERO_DOCUMENTO").SetAsString("1001");
            EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
        }
        EXPECT_EQ(Committed("SELECT NUMERO_DOCUMENTO || ' ' || SEU_NUMERO FROM BOLETO_TITULO WHERE ID_CONTA = " +
                            std::to_string(conta)),
                  "1001 1001");
        auto rem = Rows("SELECT * FROM BOLETO_REMESSA WHERE ID = " + std::to_string(remessa), boleto::tables::BOLETO_REMESSA);
        auto titles = Rows("SELECT * FROM BOLETO_TITULO WHERE ID_REMESSA = " + std::to_string(remessa),
                           boleto::tables::BOLETO_TITULO);
        const auto lines = Lines(engine.WriteRemittance(*rem, today).File);
        const std::string& line = lines.at(c.segmentP ? 2 : 1);
        for (const auto& [pos, width] : c.fields) {
            std::string field = Trim(line.substr(pos - 1, width));
            field.erase(0, std::min(field.find_first_not_of('0'), field.size()));
            EXPECT_EQ(field, "1001") << "at " << pos;
        }
        EXPECT_EQ(engine.QkBoleto1.ListadeBoletos().at(0)->NumeroDocumento, "1001") << "as printed";
    }
}

// A boleto made from an account receivable is known by the invoice the payer
// has: its note's number where it came from one, else the invoice typed, with
// the instalment where the invoice has several. The instructions are the
// bank's line, not the invoice.
TEST_F(BoletoScreens, ATitleFromAnAccountIsNumberedByItsInvoiceAndInstalment) {
    Exec("INSERT INTO NOTA (ID, DATA_CADASTRO, ATIVO, SITUACAO, EMITENTE_DOCUMENTO, EMITENTE_IE, CODIGO_UF, "
         "CODIGO_NOTA, CFOP1, NATUREZA_OPERACAO, MODELO, SERIE, NUMERO, DATA_EMISSAO, HORA_EMISSAO, ES, "
         "CODIGO_DESTINO, CODIGO_IMPRESSAO, CODIGO_EMISSAO, DIGITO_VERIFICA, CODIGO_AMBIENTE, CODIGO_FINALIDADE, "
         "CODIGO_CONSFINAL, CODIGO_PRESENCA, CODIGO_FRETE, TOTAL_ICMS_VALOR_BASE, TOTAL_ICMS_VALOR, "
         "TOTAL_ICMS_VALOR_DESON, TOTAL_ICMSST_VALOR_BASE, TOTAL_ICMSST_VALOR, TOTAL_VALOR_ITENS, TOTAL_VALOR_FRETE, "
         "TOTAL_VALOR_OUTRO, TOTAL_VALOR_SEGURO, TOTAL_VALOR_DESCONTO, TOTAL_PIS_VALOR, TOTAL_COFINS_VALOR, "
         "TOTAL_IPI_VALOR, TOTAL_FCP_VALOR, TOTAL_FCPST_VALOR, TOTAL_FCPSTRET_VALOR, TOTAL_TRIBUTOS_VALOR, "
         "VALOR_TOTAL_NOTA, VALOR_ENTRADA, EMITENTE_UF, EMITENTE_ID_CIDADE, EMITENTE_CRT) VALUES (1, "
         "'2024-01-01 10:00', 'S', 'T', '11222333000181', '1234567890', '43', '00000001', '5102', 'VENDA', 55, 1, "
         "1003, '2024-01-01', '10:00', 'S', '1', '1', '1', '1', '1', '1', '1', '1', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 'RS', 4314902, '1')");
    Account(11, "100", today.AddDays(10), "1001");
    Account(12, "100", today.AddDays(10), "1002");
    Account(13, "100", today.AddDays(40), "1002");
    Account(14, "100", today.AddDays(10), "NOTA SÉRIE 1 NÚMERO 1003");
    Account(15, "100", today.AddDays(40), "NOTA SÉRIE 1 NÚMERO 1003");
    Exec("UPDATE CONTA SET PARCELA = 2 WHERE ID IN (13, 15)");
    Exec("UPDATE CONTA SET ID_NOTA = 1 WHERE ID IN (14, 15)");
    const struct {
        int conta;
        const char* numero;
    } cases[] = {{11, "1001"}, {13, "1002/2"}, {14, "1003/1"}};
    BoletoRemessaEngine engine(*dm);
    const int remessa = engine.GetOpenRemessa(1).Id;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numero);
        TFormBoletoTitulo f(0);
        f.InserirTituloDaConta(1, remessa, 2, c.conta, today, today.AddDays(10), Money::Parse("100"),
                               Committed("SELECT FATURA FROM CONTA WHERE ID = " + std::to_string(c.conta)));
        EXPECT_EQ(f.QRY.FieldByName("NUMERO_DOCUMENTO").AsString(), c.numero) << "as the review shows it";
        EXPECT_EQ(f.QRY.FieldByName("MENSAGEM").AsString(), "Após vencimento cobrar multa");
        EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    }
    auto rem = Rows("SELECT * FROM BOLETO_REMESSA WHERE ID = " + std::to_string(remessa), boleto::tables::BOLETO_REMESSA);
    auto titles = Rows("SELECT * FROM BOLETO_TITULO WHERE ID_REMESSA = " + std::to_string(remessa) + " ORDER BY ID",
                       boleto::tables::BOLETO_TITULO);
    const auto lines = Lines(engine.WriteRemittance(*rem, today).File);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].numero);
        const std::string& line = lines.at(1 + i);
        // Mercantil's seu número 38-62, zeros on the left, and número do documento 111-120
        EXPECT_EQ(line.substr(37, 25), PadLeft(cases[i].numero, 25, '0'));
        EXPECT_EQ(line.substr(110, 10), PadRight(cases[i].numero, 10, ' '));
        EXPECT_EQ(engine.QkBoleto1.ListadeBoletos().at(i)->NumeroDocumento, cases[i].numero) << "as printed";
    }
}

// Bradesco's company code is one value, typed once as its code: the CNAB 400
// header writes it at 27-46 and the CNAB 240 file and batch headers at 33-52
// and 34-53, never the account in one and another code in the other.
TEST_F(BoletoScreens, BradescosCompanyCodeIsWrittenByBothLayouts) {
    Exec("UPDATE BANCO SET CODIGO_BACEN = '237', CODIGO_CARTEIRA = '09', CEDENTE_CODIGO = '4567890', CONVENIO = NULL");
    BoletoRemessaEngine engine(*dm);
    const int id = engine.GetOpenRemessa(1).Id;
    Exec("UPDATE BOLETO_REMESSA SET CODIGO_BACEN = '237'");
    Title(1, id, "100");
    Exec("UPDATE BOLETO_TITULO SET CARTEIRA = '09'");
    const std::string code = "00000000000004567890";
    for (const char* layout : {"400", "240"}) {
        SCOPED_TRACE(layout);
        Exec(std::string("UPDATE BANCO SET LAYOUT_REMESSA = '") + layout + "'");
        auto remessa = Rows("SELECT * FROM BOLETO_REMESSA", boleto::tables::BOLETO_REMESSA);
        auto titles = Rows("SELECT * FROM BOLETO_TITULO", boleto::tables::BOLETO_TITULO);
        const auto lines = Lines(engine.WriteRemittance(*remessa, today).File);
        ASSERT_GE(lines.size(), 3u);
        if (std::string(layout) == "400") {
            EXPECT_EQ(lines[0].substr(26, 20), code);
        } else {
            EXPECT_EQ(lines[0].substr(32, 20), code);
            EXPECT_EQ(lines[1].substr(33, 20), code);
        }
    }
}

TEST_F(BoletoScreens, TheBanksSettingsReachTheBeneficiaryAndChooseTheLayout) {
    Exec("UPDATE BANCO SET CODIGO_BACEN = '001', CODIGO_CARTEIRA = '17', CONVENIO = '1234567', MODALIDADE = '019', "
         "LAYOUT_REMESSA = '240'");
    BoletoRemessaEngine engine(*dm);
    const int id = engine.GetOpenRemessa(1).Id;
    Exec("UPDATE BOLETO_REMESSA SET CODIGO_BACEN = '001'");
    Title(1, id, "100");
    Exec("UPDATE BOLETO_TITULO SET CARTEIRA = '17'");
    auto remessa = Rows("SELECT * FROM BOLETO_REMESSA", boleto::tables::BOLETO_REMESSA);
    auto titles = Rows("SELECT * FROM BOLETO_TITULO", boleto::tables::BOLETO_TITULO);
    const auto w = engine.WriteRemittance(*remessa, today);
    const auto lines = Lines(w.File);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 241u) << "a CNAB 240 file, CR LF";
    EXPECT_EQ(lines[0].substr(32, 9), "001234567");
    const boleto::TQkCedente& c = engine.QkBoleto1.Cedente();
    EXPECT_EQ(c.Convenio, "1234567");
    EXPECT_EQ(c.Modalidade, "019");

    Exec("UPDATE BANCO SET CODIGO_BACEN = '389', CONVENIO = NULL, MODALIDADE = NULL, LAYOUT_REMESSA = NULL");
    Exec("UPDATE BOLETO_REMESSA SET CODIGO_BACEN = '389'");
    Exec("UPDATE BOLETO_TITULO SET CARTEIRA = '9'");
    remessa = Rows("SELECT * FROM BOLETO_REMESSA", boleto::tables::BOLETO_REMESSA);
    titles = Rows("SELECT * FROM BOLETO_TITULO", boleto::tables::BOLETO_TITULO);
    const auto again = engine.WriteRemittance(*remessa, today);
    EXPECT_EQ(Lines(again.File)[0].size(), 401u) << "CNAB 400 where the bank writes both";
    EXPECT_EQ(c.Modalidade, "1");
    EXPECT_EQ(c.Convenio, "");

    // values left in the columns the bank form hides for Mercantil (typed for another bank) stay out
    Exec("UPDATE BANCO SET CONVENIO = '7654321', MODALIDADE = '55', OPERACAO = '9753186', "
         "CODIGO_TRANSMISSAO = '864209753186420'");
    remessa = Rows("SELECT * FROM BOLETO_REMESSA", boleto::tables::BOLETO_REMESSA);
    titles = Rows("SELECT * FROM BOLETO_TITULO", boleto::tables::BOLETO_TITULO);
    const auto hidden = engine.WriteRemittance(*remessa, today);
    EXPECT_EQ(c.Convenio + "|" + c.Modalidade + "|" + c.Operacao + "|" + c.CodigoTransmissao, "|1||");
    for (const std::string& l : Lines(hidden.File))
        for (const char* typed : {"7654321", "9753186", "864209753186420"}) EXPECT_EQ(l.find(typed), std::string::npos) << l;
}

TEST_F(BoletoScreens, AlterarBoletosShowsTheRemittancesTitlesOnceAGeneratedOneIsConfirmed) {
    {
        TFormBoletoRemessa empty;
        empty.DBLookupComboBoxBANCO1->setCurrentIndex(0);
        empty.BTNBUSCAClick();
        EXPECT_EQ(Failure([&] { empty.BTNALTERARBOLETOSClick(); }), "Selecione uma Remessa!");
    }
    const int id = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    Title(1, id, "10");
    Exec("UPDATE BOLETO_REMESSA SET SITUACAO = 'F'");
    TFormBoletoRemessa f;
    dialogs.answers = {ui::MsgButton::No};
    f.BTNALTERARBOLETOSClick();
    EXPECT_EQ(dialogs.Texts().back().find("A Remessa já foi Gerada !"), std::string("ATENÇÃO:\r\r").size());
    int opened = -1, rows = -1;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (auto* titles = dynamic_cast<TFormBoletoTitulo*>(w)) {
                opened = titles->IdRemessa();
                rows = titles->QRY.RecordCount();
            }
            w->hide();
        }
    });
    dialogs.answers = {ui::MsgButton::Yes};
    f.BTNALTERARBOLETOSClick();
    EXPECT_EQ(opened, id);
    EXPECT_EQ(rows, 1);
}

// "Alterar Boletos" of the bank's remittance nº 8, the sixth the program
// keeps: the titles' screen says nº 8 and lists that remittance's titles.
TEST_F(BoletoScreens, TheTitlesScreenShowsTheRemittancesNumberNotItsKey) {
    Exec("SET GENERATOR GEN_BOLETO_REMESSA TO 5");
    TFormBoletoRemessa f;
    f.DBLookupComboBoxBANCO1->setCurrentIndex(0);
    f.BTNINCLUSAOClick();
    const int id = f.QRY.FieldByName("ID").AsInteger();
    ASSERT_EQ(id, 6);
    Title(1, id, "10");
    std::string shown;
    int rows = -1;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (auto* titles = dynamic_cast<TFormBoletoTitulo*>(w)) {
                shown = titles->EDTPESQUISAREMESSA->text().toStdString();
                rows = titles->QRY.RecordCount();
            }
            w->hide();
        }
    });
    f.BTNALTERARBOLETOSClick();
    EXPECT_EQ(shown, "8");
    EXPECT_EQ(rows, 1);
}

TEST_F(BoletoScreens, APayersNameTypedWithoutItsAccentsFindsItsTitles) {
    BoletoRemessaEngine remessas(*dm);
    const int remessa = remessas.GetOpenRemessa(1).Id;
    Title(1, remessa, "10", "S", "JOÃO DA CONCEIÇÃO");
    Title(2, remessa, "10", "S", "MARIA SOUZA");
    TFormBoletoTitulo f(remessa);
    for (const char* typed : {"joao da conceicao", "CONCEIÇÃO", "Conceicao"}) {
        f.EDTPESQUISANOME->setText(typed);
        f.BTNBUSCAClick();
        ASSERT_EQ(f.QRY.RecordCount(), 1) << typed;
        EXPECT_EQ(f.QRY.FieldByName("SACADO_NOME").AsString(), "JOÃO DA CONCEIÇÃO");
    }
}

TEST_F(BoletoScreens, TheTitleScreenGivesDefaultsRefusesAnEarlyDueDateAndSaves) {
    BoletoRemessaEngine remessas(*dm);
    const int remessa = remessas.GetOpenRemessa(1).Id;
    Title(1, remessa, "10", "S", "SILVA LTDA");
    Title(2, remessa, "10", "S", "MARIA SOUZA");
    Exec("SET GENERATOR GEN_BOLETO_TITULO TO 41");
    TFormBoletoTitulo f(remessa);
    EXPECT_EQ(f.QRY.RecordCount(), 2);
    f.EDTPESQUISANOME->setText("SILVA");
    f.BTNBUSCAClick();
    EXPECT_EQ(f.QRY.RecordCount(), 1);

    f.BTNINCLUSAOClick();
    EXPECT_EQ(f.QRY.FieldByName("NUMERO_DOCUMENTO").AsString(), "42");
    EXPECT_EQ(f.QRY.FieldByName("MENSAGEM").AsString(), "Após vencimento cobrar multa");
    EXPECT_EQ(f.QRY.FieldByName("ID_REMESSA").AsInteger(), remessa);
    for (auto [c, v] : {std::pair{"SACADO_NOME", "JOAO DA SILVA"}, {"SACADO_DOCUMENTO", "529.982.247-25"},
                        {"SACADO_CEP", "90020000"}, {"SACADO_CIDADE", "PORTO ALEGRE"}, {"SACADO_UF", "RS"},
                        {"SACADO_ENDERECO", "AV BORGES"}})
        f.QRY.FieldByName(c).SetAsString(v);
    f.QRY.FieldByName("VALOR_DOCUMENTO").SetAsFloat(150);
    f.QRY.FieldByName("DATA_VENCIMENTO").SetAsDateTime(today.AddDays(6));
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "A Data de Vencimento deve ser POSTERIOR a 7 (SETE) dias.");
    EXPECT_EQ(f.QRY.State(), db::DatasetState::Insert);
    f.QRY.FieldByName("DATA_VENCIMENTO").SetAsDateTime(today.AddDays(7));
    f.BTNGRAVARClick();
    EXPECT_EQ(Committed("SELECT NUMERO_DOCUMENTO || ' ' || SACADO_DOCUMENTO FROM BOLETO_TITULO WHERE ID = 42"),
              "42 52998224725");
}

// A bank registered as its form offers it has no fine days (no screen asks
// for them) and, without protest, no protest days either: its titles count
// both from the due date rather than being refused with a column's name.
TEST_F(BoletoScreens, ATitleOfABankWithoutDayCountsIsSaved) {
    Exec("UPDATE BANCO SET QTDE_DIAS_PROTESTO = NULL, QTDE_DIAS_MULTA = NULL, PROTESTAR = 'N'");
    const int remessa = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    TFormBoletoTitulo f(remessa);
    f.BTNINCLUSAOClick();
    for (auto [c, v] : {std::pair{"SACADO_NOME", "JOAO DA SILVA"}, {"SACADO_DOCUMENTO", "52998224725"},
                        {"SACADO_CEP", "90020000"}, {"SACADO_CIDADE", "PORTO ALEGRE"}, {"SACADO_UF", "RS"},
                        {"SACADO_ENDERECO", "AV BORGES"}})
        f.QRY.FieldByName(c).SetAsString(v);
    f.QRY.FieldByName("VALOR_DOCUMENTO").SetAsFloat(150);
    f.QRY.FieldByName("DATA_VENCIMENTO").SetAsDateTime(today.AddDays(10));
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(f.QRY.State(), db::DatasetState::Browse);
    EXPECT_EQ(Committed("SELECT QTDE_DIAS_PROTESTO || ' ' || QTDE_DIAS_MULTA || ' ' || PROTESTAR FROM BOLETO_TITULO"),
              "0 0 N");
}

TEST_F(BoletoScreens, TheActiveBoletosOfANoteMakeOnePdf) {
    const std::string key = "43250111222333000181550010000000091000000090";
    const std::string bare = "43250111222333000181550010000000101000000100";
    int parcela = 0;
    auto note = [&](int id, const std::string& nfeKey, std::initializer_list<int> accounts) {
        Exec(test::InsertRowSql(dm->CONEXAO, dm->Trans, "NOTA",
                                {{"ID", std::to_string(id)}, {"ATIVO", "'S'"}, {"EMITENTE_ID_CIDADE", "4314902"}, {"NUMERO", std::to_string(id)},
                                 {"NFE_CHAVE", "'" + nfeKey + "'"}}));
        for (int account : accounts)
            Exec(test::InsertRowSql(dm->CONEXAO, dm->Trans, "NOTA_PARCELA",
                                    {{"ID", std::to_string(++parcela)}, {"ATIVO", "'S'"}, {"ID_NOTA", std::to_string(id)},
                                     {"ID_CONTA", std::to_string(account)}}));
    };
    const int remessa = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    for (int id : {5, 6, 7}) Account(id, "100", today.AddDays(30));
    Title(1, remessa, "100");
    Title(2, remessa, "60", "N");
    Title(3, remessa, "70", "N");
    Exec("UPDATE BOLETO_TITULO SET ID_CONTA = ID + 4");
    note(1, key, {5, 6});
    note(2, bare, {7});

    TFormBoletoRemessa f;
    std::string file;
    f.GerarPDFBoletosNFe(key, file);
    EXPECT_EQ(fs::path(file), fs::path(dm->BasePath) / "PDF" / ("boleto_NFe_" + key + ".pdf"));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(test::PdfInfo(file).find("Pages:           1"), std::string::npos);
    EXPECT_TRUE(previews.shown.empty());
    // a note whose boletos are all inactive, and one without any, give no file
    for (const std::string& other : {bare, std::string(44, '9')}) {
        std::string none;
        f.GerarPDFBoletosNFe(other, none);
        EXPECT_EQ(none, "") << other;
    }

    // the bank's account corrected since: the user is asked before the customer's PDF is written
    Exec("UPDATE BANCO SET CONTA_NUMERO = '54321'");
    for (const auto answer : {ui::MsgButton::No, ui::MsgButton::Yes}) {
        dialogs.shown.clear();
        dialogs.answers = {answer};
        std::string again;
        f.GerarPDFBoletosNFe(key, again);
        EXPECT_EQ(again, file);
        ASSERT_FALSE(dialogs.Texts().empty());
        EXPECT_NE(dialogs.Texts()[0].find("conta 12345 (no banco: 54321)"), std::string::npos) << dialogs.Texts()[0];
        EXPECT_EQ(f.Engine.QkBoleto1.Cedente().Conta(), answer == ui::MsgButton::Yes ? "0000054321" : "0000012345");
    }
    dialogs.shown.clear();
    std::string renewed;
    f.GerarPDFBoletosNFe(key, renewed);
    EXPECT_TRUE(dialogs.Texts().empty()) << "the remittance has the bank's data now";
}

// Two stations reaching one database through a Firebird server.
struct TwoStations : BoletoScreens {
    test::FirebirdServer server{"masterkey"};
    test::TempDir otherDir;
    std::unique_ptr<app::TDM> other;

    void SetUp() override {
        UnzipAll(test::ProgramDir() / "BD_VAZIO.ZIP", dir.path(), kNoUnpackLimits);
        fs::rename(dir / "BD_VAZIO.FDB", dir / "BANCODEDADOS.FDB");
        test::WriteFile(dir / "CONEXAO.ini", "[CONEXAO]\r\nHOST=" + server.Host() + "\r\n");
        BoletoScreens::SetUp();
        ASSERT_NE(dm->CONEXAO.HostName, "");
        test::WriteFile(otherDir / "Instalacao.ini", "[INSTALACAO]\r\nSENHA_BD_PADRAO=masterkey\r\n");
        test::WriteFile(otherDir / "CONEXAO.ini", "[CONEXAO]\r\nHOST=" + server.Host() + "\r\nBASE=" +
                                                       (dir / "BANCODEDADOS.FDB").string() + "\r\n");
        other = std::make_unique<app::TDM>((otherDir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(other->CONEXAO.Connected());
    }
    void TearDown() override {
        other.reset();
        BoletoScreens::TearDown();
    }
};

TEST_F(TwoStations, IncluirAtBothOpensOneRemittanceAndRaisesTheNumberOnce) {
    BoletoRemessaEngine a(*dm), b(*other);
    const auto first = a.GetOpenRemessa(1);
    const auto second = b.GetOpenRemessa(1);
    EXPECT_TRUE(first.Created);
    EXPECT_FALSE(second.Created);
    EXPECT_EQ(first.Id, second.Id);
    EXPECT_EQ(first.Numero, "8");
    EXPECT_EQ(Committed("SELECT ULTIMO_NUMERO_REMESSA FROM BANCO WHERE ID = 1"), "8");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM BOLETO_REMESSA"), "1");
    EXPECT_EQ(Committed("SELECT CEDENTE_CODIGO || ' ' || CEDENTE_NOME || ' ' || CEDENTE_AGENCIA_NUMERO || ' ' || "
                        "CEDENTE_CONTA_NUMERO || ' ' || SITUACAO FROM BOLETO_REMESSA"),
              "1234567 LOJA EXEMPLO 123 12345 A");
}

TEST_F(TwoStations, IncluirWhileTheOtherStationIsOpeningTheSameBanksRemittanceTakesThatOne) {
    // the other station has raised the bank's number and written its remittance, not yet committed
    auto exec = [this](const std::string& sql) {
        db::Query q(other->CONEXAO, other->Trans, "Q");
        q.SQL.Add(sql);
        q.ExecSQL();
    };
    exec("UPDATE BANCO SET ULTIMO_NUMERO_REMESSA = ULTIMO_NUMERO_REMESSA + 1 WHERE ID = 1");
    BoletoRemessaEngine here(*dm);
    boleto::OpenRemittance got;
    std::string failure;
    std::atomic<bool> done{false};
    std::thread station([&] {
        try {
            got = here.GetOpenRemessa(1);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        done = true;
    });
    // the remittance is written once this station waits on the bank's row
    EXPECT_TRUE(test::WaitUntilAnotherRuns(other->CONEXAO, "BANCO", [&] { return done.load(); }));
    exec("INSERT INTO BOLETO_REMESSA (ID, DATA_CADASTRO, ATIVO, ID_BANCO, CODIGO_BACEN, NUMERO_REMESSA, SITUACAO) "
         "VALUES (GEN_ID(GEN_BOLETO_REMESSA, 1), '2026-12-16 10:00', 'S', 1, '389', '8', 'A')");
    other->CommitRetaining();
    station.join();
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(got.Created);
    EXPECT_EQ(got.Numero, "8");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM BOLETO_REMESSA"), "1");
    EXPECT_EQ(Committed("SELECT ULTIMO_NUMERO_REMESSA FROM BANCO WHERE ID = 1"), "8");
}

}  // namespace

// The bank of the search is the user's choice: picked from the list with the
// keyboard or the mouse, it stays when the list is read again.
TEST_F(BoletoScreens, ABankPickedInTheListOpensItsRemittance) {
    TFormBoletoRemessa f;
    ui::DBLookupComboBox* bank = f.DBLookupComboBoxBANCO1;
    ASSERT_EQ(bank->count(), 1);
    QTest::keyClick(bank, Qt::Key_Down);
    ASSERT_FALSE(bank->KeyValue().IsNull()) << "the list takes the user's choice";
    EXPECT_EQ(bank->KeyValue().AsInt64(), 1);
    f.show();  // the list is read again as the window shows
    EXPECT_EQ(bank->currentText().toStdString(), bank->itemText(0).toStdString()) << "kept when read again";
    EXPECT_EQ(Failure([&] { f.BTNINCLUSAOClick(); }), "");
    EXPECT_EQ(f.QRY.FieldByName("ID_BANCO").AsInteger(), 1);
    f.hide();
}

namespace {

// Every file of the folder, hidden ones too, with its bytes.
std::map<std::string, std::string> Folder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
            files[e.path().filename().string()] = ReadWholeFile(e.path());
    return files;
}

// Work on a thread of its own: the words it failed with ("" when none) and whether it ended.
struct OnAThread {
    std::string failure = "-";
    std::atomic<bool> ended{false};
    std::thread thread;
    explicit OnAThread(std::function<void()> work)
        : thread([this, work = std::move(work)] {
              failure = test::MasterDataFixture::Failure(work);
              ended = true;
          }) {}
    ~OnAThread() {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

// "Gerar Remessa" stopped at each point of its step: before the commit the
// remittance stays open and its folder holds nothing; after it, it is generated
// and its file is whole, or absent and written again with the same bytes under
// the same name, its boletos' PDF beside it as it was written with the file,
// and a plain second generation is refused.
TEST_F(BoletoScreens, AGenerationStoppedAtEachPointLeavesTheRemittanceAndItsFolderAgreeing) {
    using boleto::Regenerate;
    using boleto::RemittanceStep;
    const struct {
        RemittanceStep at;
        const char* situacao;
        bool file;
    } cases[] = {{RemittanceStep::TitlesRead, "A", false}, {RemittanceStep::FileWritten, "A", false},
                 {RemittanceStep::Marked, "A", false},     {RemittanceStep::Committed, "F", false},
                 {RemittanceStep::Placed, "F", true}};
    const fs::path folder = dir / "REMESSA_389";
    const std::string name = Base() + ".CRM", pdf = Base() + "_CRM.pdf";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        Exec("DELETE FROM BOLETO_TITULO");
        Exec("DELETE FROM BOLETO_REMESSA_ARQUIVO");
        Exec("DELETE FROM BOLETO_REMESSA");
        fs::remove_all(folder);
        BoletoRemessaEngine engine(*dm);
        engine.QkBoleto1.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        const boleto::OpenRemittance open = engine.GetOpenRemessa(1);
        const int id = open.Id;
        const std::string where = " FROM BOLETO_REMESSA WHERE ID = " + std::to_string(id);
        Title(1, id, "10");
        Title(2, id, "20");
        std::string written;  // the bytes synced under the temporary name
        engine.OnStep = [&](RemittanceStep s) {
            if (s == RemittanceStep::FileWritten)
                for (const auto& [n, bytes] : Folder(folder)) written = bytes;
            if (s == c.at) throw std::runtime_error("interrompido");
        };
        EXPECT_EQ(Failure([&] { engine.GenerateRemittance(id, today, Regenerate::No); }), "interrompido");
        engine.OnStep = nullptr;
        EXPECT_EQ(Committed("SELECT SITUACAO" + where), c.situacao);
        const auto files = Folder(folder);
        if (std::string(c.situacao) == "A") {
            EXPECT_TRUE(files.empty()) << "no file beside an open remittance";
            EXPECT_EQ(FilesOnRecord(id), "-");
            EXPECT_EQ(Failure([&] { engine.GenerateRemittance(id, today, Regenerate::No); }), "");
            EXPECT_EQ(Folder(folder).size(), 2u) << "the file and its PDF";
            EXPECT_EQ(Committed("SELECT SITUACAO" + where) + " " + FilesOnRecord(id), "F " + name)
                << "the name an interrupted generation took is its own again";
            continue;
        }
        EXPECT_EQ(FilesOnRecord(id), name);
        auto kept = Rows("SELECT * FROM BOLETO_REMESSA_ARQUIVO WHERE ID_REMESSA = " + std::to_string(id),
                         boleto::tables::BOLETO_REMESSA_ARQUIVO);
        const std::string keptPdf = kept->FieldByName("CONTEUDO_PDF").AsString();
        EXPECT_EQ(keptPdf.rfind("%PDF", 0), 0u);
        EXPECT_EQ(kept->FieldByName("CONTEUDO").AsString(), written);
        const boleto::RemittanceFile state = engine.FileOf(id);
        EXPECT_TRUE(state.Generated);
        EXPECT_EQ(state.File, folder / name);
        EXPECT_EQ(state.Present, c.file);
        EXPECT_EQ(files.size(), c.file ? 2u : 0u);
        if (c.file) {
            EXPECT_EQ(files.at(name), written) << "whole";
        }
        const std::string refused = Failure([&] { engine.GenerateRemittance(id, today, Regenerate::No); });
        EXPECT_EQ(refused.rfind("A Remessa Nº " + open.Numero + " já foi gerada; nenhum outro arquivo foi gravado.", 0), 0u)
            << refused;
        if (c.file) {
            EXPECT_NE(Failure([&] { engine.GenerateRemittance(id, today, Regenerate::SameFile); }), "");
        } else {
            EXPECT_EQ(Failure([&] { engine.GenerateRemittance(id, today, Regenerate::SameFile); }), "");
        }
        EXPECT_EQ(Folder(folder), (std::map<std::string, std::string>{{name, written}, {pdf, keptPdf}}))
            << "the same name, number and titles";
        ASSERT_EQ(Lines(folder / name).size(), 4u) << "header, both titles, trailer";
    }
}

// A generated remittance's second file is written only after the user is told
// it has one, and a lost file is offered again under its own name.
TEST_F(BoletoScreens, GerarRemessaAgainNamesTheFileItHasOrOffersTheLostOne) {
    const int id = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    Title(1, id, "10");
    const fs::path folder = dir / "REMESSA_389";
    TFormBoletoRemessa f;
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    dialogs.answers = {};
    f.BTNREMESSAClick();
    ASSERT_TRUE(fs::exists(folder / (Base() + ".CRM")));
    EXPECT_EQ(f.QRY.FieldByName("SITUACAO").AsString(), "F") << "the list shows the mark";

    dialogs.answers = {ui::MsgButton::No};
    const size_t asked = dialogs.Texts().size();
    f.BTNREMESSAClick();
    ASSERT_EQ(dialogs.Texts().size(), asked + 1);
    const std::string question = dialogs.Texts().back();
    EXPECT_NE(question.find("A Remessa já foi Gerada !"), std::string::npos) << question;
    EXPECT_NE(question.find("Arquivo já gravado: " + (folder / (Base() + ".CRM")).string()), std::string::npos)
        << question;
    EXPECT_FALSE(fs::exists(folder / (Base() + ".RM1"))) << "No writes nothing";

    const std::string bytes = test::ReadFile(folder / (Base() + ".CRM"));
    fs::remove(folder / (Base() + ".CRM"));
    dialogs.answers = {ui::MsgButton::Yes};
    f.BTNREMESSAClick();
    EXPECT_EQ(dialogs.Texts().at(asked + 1).rfind("A Remessa Nº 8 já foi gerada.\r\nArquivo: " +
                                                  (folder / (Base() + ".CRM")).string() + " (estação ", 0),
              0u)
        << dialogs.Texts().at(asked + 1);
    EXPECT_NE(dialogs.Texts().at(asked + 1).find("Ele não está na pasta desta estação:\r\n" + folder.string() +
                                                 "\r\n\r\nDeseja gravar nela o mesmo arquivo, com o mesmo nome e o "
                                                 "mesmo conteúdo?"),
              std::string::npos)
        << dialogs.Texts().at(asked + 1);
    EXPECT_EQ(test::ReadFile(folder / (Base() + ".CRM")), bytes);
    EXPECT_FALSE(fs::exists(folder / (Base() + ".RM1")));
}

// A generated remittance whose boletos' PDF is missing beside its file: "Gerar
// Remessa" offers the PDF alone and writes it as it was made with the file,
// though the bank's settings and a title changed since; no second file is
// written, the bank's data are not offered and the titles stay as they were.
TEST_F(BoletoScreens, AGeneratedRemittanceWithoutItsPdfHasItWrittenAgainAlone) {
    const int id = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    Title(1, id, "10");
    Title(2, id, "20");
    BoletoRemessaEngine(*dm).GenerateRemittance(id, today, boleto::Regenerate::No);
    const fs::path folder = dir / "REMESSA_389";
    const fs::path file = folder / (Base() + ".CRM"), pdf = folder / (Base() + "_CRM.pdf");
    const std::string bytes = test::ReadFile(file), boletos = test::ReadFile(pdf);
    EXPECT_NE(test::PdfText(pdf).find("20,00"), std::string::npos);
    fs::remove(pdf);
    Exec("UPDATE BANCO SET CODIGO_CARTEIRA = '10', CONTA_NUMERO = '54321'");
    Exec("UPDATE BOLETO_TITULO SET VALOR_DOCUMENTO = 99 WHERE ID = 2");
    TFormBoletoRemessa f;
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    const size_t asked = dialogs.Texts().size();
    dialogs.answers = {ui::MsgButton::Yes};
    f.BTNREMESSAClick();
    ASSERT_EQ(dialogs.Texts().size(), asked + 2) << "the PDF's question and its result, nothing of the bank";
    EXPECT_NE(dialogs.Texts().at(asked).find("O PDF dos boletos não está na pasta:\r\n" + pdf.string() +
                                             "\r\n\r\nDeseja gravar o PDF dos boletos novamente? Nenhum outro "
                                             "arquivo de remessa será gravado."),
              std::string::npos)
        << dialogs.Texts().at(asked);
    EXPECT_EQ(dialogs.Texts().at(asked + 1), "PDF dos boletos gravado: " + pdf.string() +
                                                 "\r\n\r\nA seguir, a visualização dos boletos para impressão.");
    EXPECT_EQ(Folder(folder), (std::map<std::string, std::string>{{file.filename().string(), bytes},
                                                                 {pdf.filename().string(), boletos}}))
        << "the boletos as they were written with the file";
    EXPECT_TRUE(previews.shown.empty()) << "no preview of the titles as they are now";
    EXPECT_EQ(opened.urls, (std::vector<std::string>{QUrl::fromLocalFile(QString::fromStdString(pdf.string()))
                                                         .toString()
                                                         .toStdString()}));
    EXPECT_EQ(Committed("SELECT LIST(DISTINCT CARTEIRA) FROM BOLETO_TITULO"), "9");
    EXPECT_EQ(FilesOnRecord(id), file.filename().string());

    // with its PDF there, the question is the second file's again
    dialogs.answers = {ui::MsgButton::No};
    f.BTNREMESSAClick();
    EXPECT_NE(dialogs.Texts().back().find("A Remessa já foi Gerada !"), std::string::npos) << dialogs.Texts().back();
    EXPECT_EQ(Folder(folder).size(), 2u);
}

// A title saved at another station while the remittance is generated: saved
// first, the generation waits for it and its file holds it; generated first,
// the title goes to the bank's next remittance. No title of a closed
// remittance is left out of its file.
TEST_F(TwoStations, ATitleSavedWhileTheRemittanceIsGeneratedIsInItsFileOrInTheNextRemittance) {
    using boleto::Regenerate;
    using boleto::RemittanceStep;
    auto insertAtOther = [this](int id, int remessa) {
        db::Query q(other->CONEXAO, other->Trans, "Q");
        q.SQL.Add(test::InsertRowSql(other->CONEXAO, other->Trans, "BOLETO_TITULO",
                                     {{"ID", std::to_string(id)}, {"ID_REMESSA", std::to_string(remessa)},
                                      {"ATIVO", "'S'"}, {"SACADO_NOME", "'MARIA'"}, {"SACADO_DOCUMENTO", "'52998224725'"},
                                      {"CODIGO_GERACAO", "'2'"}, {"CARTEIRA", "'9'"}, {"ESPECIE_DOCUMENTO", "'DM'"},
                                      {"NUMERO_DOCUMENTO", "'" + std::to_string(id) + "'"},
                                      {"NOSSO_NUMERO", "'" + std::to_string(id) + "'"}, {"VALOR_DOCUMENTO", "5"},
                                      {"DATA_VENCIMENTO", Sql(today.AddDays(30))}, {"CODIGO_MORA", "'1'"},
                                      {"CODIGO_ACEITE", "'S'"}, {"SACADO_UF", "'RS'"},
                                      {"SACADO_CIDADE", "'PORTO ALEGRE'"}, {"SACADO_CEP", "'90020000'"},
                                      {"SACADO_ENDERECO", "'AV BORGES'"}, {"SACADO_ENDER_NUMERO", "'20'"},
                                      {"SACADO_ENDER_BAIRRO", "'CENTRO'"}, {"DATA_DOCUMENTO", Sql(today)},
                                      {"DATA_PROCESSAMENTO", Sql(today)}}));
        q.ExecSQL();
    };
    const fs::path folder = dir / "REMESSA_389";
    BoletoRemessaEngine here(*dm);
    const int first = here.GetOpenRemessa(1).Id;
    Title(1, first, "10");

    // the other station's save holds the remittance and has written its title, not yet committed
    BoletoTituloEngine there(*other);
    ASSERT_EQ(there.HoldRemittance(first, true), first);
    insertAtOther(2, first);
    std::string failure = "-";
    std::atomic<bool> done{false};
    std::thread station([&] {
        failure = Failure([&] { here.GenerateRemittance(first, today, Regenerate::No); });
        done = true;
    });
    EXPECT_TRUE(test::WaitUntilAnotherRuns(other->CONEXAO, "BOLETO_REMESSA", [&] { return done.load(); }));
    other->CommitRetaining();
    station.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Lines(folder / (Base() + ".CRM")).size(), 4u) << "both titles in the file";

    // generated first: the save waits, then its title goes to the bank's open remittance
    const int second = here.GetOpenRemessa(1).Id;
    Title(3, second, "30");
    std::promise<void> holding, go;
    here.OnStep = [&](RemittanceStep s) {
        if (s != RemittanceStep::TitlesRead) return;
        holding.set_value();
        go.get_future().wait();
    };
    done = false;
    std::thread generating([&] {
        failure = Failure([&] { here.GenerateRemittance(second, today, Regenerate::No); });
        done = true;
    });
    holding.get_future().wait();
    int savedIn = 0;
    OnAThread save([&] { savedIn = there.HoldRemittance(second, true); });
    EXPECT_TRUE(test::WaitUntilAnotherRuns(dm->CONEXAO, "BOLETO_REMESSA", [&] { return save.ended.load(); }));
    go.set_value();
    generating.join();
    save.thread.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(save.failure, "");
    ASSERT_NE(savedIn, second);
    insertAtOther(4, savedIn);
    other->CommitRetaining();
    EXPECT_EQ(Lines(folder / (Base() + ".RM1")).size(), 3u) << "the one title it held";
    EXPECT_EQ(Committed("SELECT SITUACAO || ' ' || NUMERO_REMESSA FROM BOLETO_REMESSA WHERE ID = " +
                        std::to_string(savedIn)),
              "A 10");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM BOLETO_TITULO T JOIN BOLETO_REMESSA R ON (R.ID = T.ID_REMESSA) "
                        "WHERE R.SITUACAO = 'F'"),
              "3");
}

// A title screen left open while its remittance was generated: the title
// saved goes to the bank's open remittance, and the user is told so.
TEST_F(BoletoScreens, ATitleSavedAfterItsRemittanceWasGeneratedGoesToTheNextOne) {
    const int generated = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    Account(11, "100", today.AddDays(10), "1001");
    TFormBoletoTitulo f(0);
    f.InserirTituloDaConta(1, generated, 2, 11, today, today.AddDays(10), Money::Parse("100"), "1001");
    Exec("UPDATE BOLETO_REMESSA SET SITUACAO = 'F' WHERE ID = " + std::to_string(generated));
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Committed("SELECT R.NUMERO_REMESSA || ' ' || R.SITUACAO FROM BOLETO_TITULO T JOIN BOLETO_REMESSA R "
                        "ON (R.ID = T.ID_REMESSA) WHERE T.ID_CONTA = 11"),
              "9 A");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM BOLETO_TITULO WHERE ID_REMESSA = " + std::to_string(generated)), "0");
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "A Remessa Nº 8 foi gerada enquanto o título era preparado; o título foi "
                                      "gravado na Remessa Nº 9.");
}

namespace {

// A remittance of bank 1 with two titles, generated at the first station.
int GeneratedAtTheFirst(BoletoScreens& t, app::TDM& dm) {
    BoletoRemessaEngine a(dm);
    const int id = a.GetOpenRemessa(1).Id;
    t.Title(1, id, "10");
    t.Title(2, id, "20");
    a.GenerateRemittance(id, t.today, boleto::Regenerate::No);
    return id;
}

}  // namespace

// A remittance generated at one station is named at the other where it was
// written; written again there, it is the same file under the same name with
// the same boletos' PDF, though its bank's carteira and a title changed since:
// the bank's data are not offered, the titles stay, and no second file of its
// number is written on its absence from that folder.
TEST_F(TwoStations, ARemittanceGeneratedAtOneStationIsTheSameFileAtTheOther) {
    const int id = GeneratedAtTheFirst(*this, *dm);
    const fs::path there = dir / "REMESSA_389" / (Base() + ".CRM");
    const fs::path here = otherDir / "REMESSA_389" / (Base() + ".CRM");
    const std::string bytes = test::ReadFile(there);
    const std::string boletos = test::ReadFile(dir / "REMESSA_389" / (Base() + "_CRM.pdf"));
    const std::string record = "SELECT ARQUIVO || ' ' || ESTACAO || ' ' || CAMINHO FROM BOLETO_REMESSA_ARQUIVO "
                               "WHERE ID_REMESSA = " + std::to_string(id);
    const std::string recorded = Committed(record);

    BoletoRemessaEngine b(*other);
    const boleto::RemittanceFile state = b.FileOf(id);
    EXPECT_TRUE(state.Generated);
    EXPECT_EQ(state.WrittenAt, there);
    EXPECT_FALSE(state.Station.empty());
    EXPECT_TRUE(state.Kept);
    EXPECT_TRUE(state.PdfKept);
    EXPECT_EQ(state.File, here);
    EXPECT_FALSE(state.Present);
    EXPECT_FALSE(state.Other);
    const std::string refused = Failure([&] { b.GenerateRemittance(id, today, boleto::Regenerate::No); });
    EXPECT_NE(refused.find("Arquivo: " + there.string() + " (estação " + state.Station + ")"), std::string::npos)
        << refused;

    // the screen of the second station (the program's data module is its own)
    ASSERT_EQ(app::DM, other.get());
    Exec("UPDATE BANCO SET CODIGO_CARTEIRA = '10'");
    Exec("UPDATE BOLETO_TITULO SET VALOR_DOCUMENTO = 99 WHERE ID = 2");  // a title changed after the file
    {
        TFormBoletoRemessa f;
        ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
        dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes};
        const size_t asked = dialogs.Texts().size();
        f.BTNREMESSAClick();
        ASSERT_EQ(dialogs.Texts().size(), asked + 2) << "the one question, then the result";
        EXPECT_EQ(dialogs.Texts().at(asked),
                  "A Remessa Nº 8 já foi gerada.\r\nArquivo: " + there.string() + " (estação " + state.Station +
                      ")\r\n\r\nEle não está na pasta desta estação:\r\n" + here.parent_path().string() +
                      "\r\n\r\nDeseja gravar nela o mesmo arquivo, com o mesmo nome e o mesmo conteúdo?");
    }
    EXPECT_EQ(Folder(here.parent_path()), (std::map<std::string, std::string>{{here.filename().string(), bytes},
                                                                             {Base() + "_CRM.pdf", boletos}}))
        << "the bytes and the boletos the first station wrote, not the titles as they are now";
    EXPECT_TRUE(previews.shown.empty());
    EXPECT_EQ(Committed("SELECT LIST(DISTINCT CARTEIRA) FROM BOLETO_TITULO"), "9");
    EXPECT_EQ(Folder(dir / "REMESSA_389").size(), 2u) << "the first station's folder as it was";
    EXPECT_EQ(Committed(record), recorded) << "still named where it was generated";
}

// At a station whose folder holds another file of the remittance's name, that
// file is named as not the remittance's and is neither replaced nor offered.
TEST_F(TwoStations, AnotherFileOfTheSameNameAtTheOtherStationIsNotTakenForTheRemittances) {
    const int id = GeneratedAtTheFirst(*this, *dm);
    const fs::path here = otherDir / "REMESSA_389" / (Base() + ".CRM");
    fs::create_directories(here.parent_path());
    test::WriteFile(here, "01REMESSA de outra loja\r\n");
    BoletoRemessaEngine b(*other);
    const boleto::RemittanceFile state = b.FileOf(id);
    EXPECT_TRUE(state.Other);
    EXPECT_FALSE(state.Present);
    const std::string refused = Failure([&] { b.GenerateRemittance(id, today, boleto::Regenerate::SameFile); });
    EXPECT_NE(refused.find(here.string() + " que não é o da Remessa Nº 8"), std::string::npos) << refused;
    ASSERT_EQ(app::DM, other.get());
    TFormBoletoRemessa f;
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
    const size_t asked = dialogs.Texts().size();
    const std::string told = Failure([&] { f.BTNREMESSAClick(); });
    EXPECT_EQ(dialogs.Texts().size(), asked) << "nothing asked";
    EXPECT_NE(told.find("Na pasta desta estação, o arquivo\r\n" + here.string() + "\r\nnão é o dessa remessa"),
              std::string::npos)
        << told;
    EXPECT_EQ(test::ReadFile(here), "01REMESSA de outra loja\r\n");
    EXPECT_EQ(Folder(here.parent_path()).size(), 1u);
}

// A new remittance's file takes the day's next name that no remittance of its
// bank holds, whichever station writes it and whatever its folder holds.
TEST_F(TwoStations, TheNextRemittanceOfTheDayTakesTheNextNameAtAnyStation) {
    GeneratedAtTheFirst(*this, *dm);
    BoletoRemessaEngine b(*other);
    const int next = b.GetOpenRemessa(1).Id;
    Title(3, next, "30");
    const boleto::WrittenRemittance w = b.GenerateRemittance(next, today, boleto::Regenerate::No);
    EXPECT_EQ(w.Name, Base() + ".RM1");
    EXPECT_EQ(w.File, otherDir / "REMESSA_389" / (Base() + ".RM1"));
    EXPECT_EQ(Committed("SELECT COUNT(DISTINCT ARQUIVO) FROM BOLETO_REMESSA_ARQUIVO WHERE SITUACAO = 'G'"), "2");
}

// A second bank account of bank 1's number (389), its remittances numbered apart.
void SecondAccount(BoletoScreens& t) {
    t.Exec("INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, CODIGO_BACEN, NOME, ULTIMO_NUMERO_REMESSA, CEDENTE_CODIGO, "
           "AGENCIA_NUMERO, AGENCIA_DIGITO, CONTA_NUMERO, CONTA_DIGITO, PERC_MULTA, PERC_JUROS_MES, "
           "PERC_DESCONTO_VENCIMENTO, PROTESTAR, QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, CODIGO_ESPECIE, "
           "CODIGO_CARTEIRA, CODIGO_ACEITE, CODIGO_GERACAO) SELECT 2, DATA_CADASTRO, ATIVO, CODIGO_BACEN, "
           "'MERCANTIL 2', 0, CEDENTE_CODIGO, AGENCIA_NUMERO, AGENCIA_DIGITO, '54321', CONTA_DIGITO, PERC_MULTA, "
           "PERC_JUROS_MES, PERC_DESCONTO_VENCIMENTO, PROTESTAR, QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, CODIGO_ESPECIE, "
           "CODIGO_CARTEIRA, CODIGO_ACEITE, CODIGO_GERACAO FROM BANCO WHERE ID = 1");
}

// Two stations generating at once the remittances of two accounts of one
// bank's number, whose files share the day's names: each takes its name by a
// short write of its own, and this one's generation neither waits for the
// other's, held open after it took its name, nor takes that name.
TEST_F(TwoStations, TwoAccountsOfABankGeneratingAtOnceTakeTwoNamesWithoutWaiting) {
    SecondAccount(*this);
    BoletoRemessaEngine a(*dm), b(*other);
    const int first = b.GetOpenRemessa(1).Id;
    const int second = a.GetOpenRemessa(2).Id;
    Title(1, first, "10");
    Title(2, second, "20");
    std::promise<void> named, go;
    b.OnStep = [&](boleto::RemittanceStep s) {
        if (s != boleto::RemittanceStep::FileWritten) return;
        named.set_value();
        go.get_future().wait();
    };
    boleto::WrittenRemittance there, here;
    OnAThread station([&] { there = b.GenerateRemittance(first, today, boleto::Regenerate::No); });
    named.get_future().wait();
    const std::string failure = Failure([&] { here = a.GenerateRemittance(second, today, boleto::Regenerate::No); });
    go.set_value();
    station.thread.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(station.failure, "");
    EXPECT_EQ(there.Name, Base() + ".CRM");
    EXPECT_EQ(here.Name, Base() + ".RM1");
    EXPECT_TRUE(fs::exists(otherDir / "REMESSA_389" / there.Name));
    EXPECT_TRUE(fs::exists(dir / "REMESSA_389" / here.Name));
}

// A name another station is taking at that very moment: the generation waits
// for that short write alone and, once it is committed, takes the next name.
TEST_F(TwoStations, ANameTakenElsewhereAtTheSameMomentGivesTheNextOne) {
    BoletoRemessaEngine here(*dm);
    const int id = here.GetOpenRemessa(1).Id;
    Title(1, id, "10");
    db::Query q(other->CONEXAO, other->Trans, "Q");
    q.SQL.Add("INSERT INTO BOLETO_REMESSA_ARQUIVO (ID, DATA_CADASTRO, ATIVO, ID_REMESSA, CODIGO_BACEN, SITUACAO, "
              "ARQUIVO, CHAVE_ARQUIVO) VALUES (GEN_ID(GEN_BOLETO_REMESSA_ARQUIVO, 1), '2026-12-16 10:00', 'S', 999, "
              "'389', 'R', '" + Base() + ".CRM', '389/" + Base() + ".CRM')");
    q.ExecSQL();
    boleto::WrittenRemittance w;
    OnAThread generating([&] { w = here.GenerateRemittance(id, today, boleto::Regenerate::No); });
    EXPECT_TRUE(test::WaitUntilAnotherRuns(other->CONEXAO, "INSERT INTO BOLETO_REMESSA_ARQUIVO",
                                           [&] { return generating.ended.load(); }));
    other->CommitRetaining();
    generating.thread.join();
    EXPECT_EQ(generating.failure, "");
    EXPECT_EQ(w.Name, Base() + ".RM1");
    EXPECT_EQ(FilesOnRecord(id), Base() + ".RM1");
}

// A second file of a remittance ("gerar novamente" where its file is) keeps
// the first one's name on record: the next remittance of the day, at a station
// whose folder holds neither, takes a third name, and the list at that station
// names both files of the first.
TEST_F(TwoStations, ASecondFileKeepsTheFirstOnesNameFromEveryOtherRemittance) {
    const int first = GeneratedAtTheFirst(*this, *dm);
    EXPECT_EQ(BoletoRemessaEngine(*dm).GenerateRemittance(first, today, boleto::Regenerate::NewFile).Name,
              Base() + ".RM1");
    BoletoRemessaEngine b(*other);
    const int next = b.GetOpenRemessa(1).Id;
    Title(3, next, "30");
    EXPECT_EQ(b.GenerateRemittance(next, today, boleto::Regenerate::No).Name, Base() + ".RM2");
    EXPECT_EQ(FilesOnRecord(first), Base() + ".CRM, " + Base() + ".RM1");
    EXPECT_EQ(Committed("SELECT COUNT(*) || ' ' || COUNT(DISTINCT CHAVE_ARQUIVO) FROM BOLETO_REMESSA_ARQUIVO"), "3 3");
    ASSERT_EQ(app::DM, other.get());
    TFormBoletoRemessa f;
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(first))}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_ARQUIVOS").AsString(), Base() + ".CRM, " + Base() + ".RM1");
}

// A title's screen open at the other station while this one generates the
// title's remittance: the alteration and the deletion are asked "A Remessa já
// foi Gerada !", naming the remittance and its file, as their saves find the
// remittance, and are made only once agreed; the file stays as the bank got it.
TEST_F(TwoStations, ATitleOfARemittanceGeneratedMeanwhileIsChangedOnlyAsAgreed) {
    const int id = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    Title(1, id, "10");
    Title(2, id, "20");
    ASSERT_EQ(app::DM, other.get());
    TFormBoletoTitulo f(id);
    ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(2))}));
    f.BTNALTERACAOClick();
    f.QRY.FieldByName("VALOR_DOCUMENTO").SetAsFloat(999);
    BoletoRemessaEngine(*dm).GenerateRemittance(id, today, boleto::Regenerate::No);
    const fs::path file = dir / "REMESSA_389" / (Base() + ".CRM");
    const std::string bytes = test::ReadFile(file);
    const std::string question = "ATENÇÃO:\r\rA Remessa já foi Gerada !\r\n\r\nRemessa Nº 8, arquivo " + Base() +
                                 ".CRM.\r\nO arquivo gerado não muda: o banco só recebe esta mudança num novo "
                                 "arquivo da remessa.\r\rDeseja Continuar mesmo Assim ?";
    auto value = [&] { return Committed("SELECT CAST(VALOR_DOCUMENTO AS INTEGER) FROM BOLETO_TITULO WHERE ID = 2"); };
    dialogs.answers = {ui::MsgButton::No};
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), question);
    EXPECT_EQ(value(), "20");
    EXPECT_TRUE(f.QRY.IsEditing()) << "left for the user to cancel or save";
    dialogs.answers = {ui::MsgButton::Yes};
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(value(), "999");

    TFormBoletoTitulo g(id);
    ASSERT_TRUE(g.QRY.Locate("ID", {db::Value(int64_t(1))}));
    auto count = [&] { return Committed("SELECT COUNT(*) FROM BOLETO_TITULO WHERE ID = 1"); };
    dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::No};  // "Confirma Exclusão", then the remittance's
    EXPECT_EQ(Failure([&] { g.BTNEXCLUSAOClick(); }), "");
    EXPECT_EQ(dialogs.Texts().back(), question);
    EXPECT_EQ(count(), "1");
    dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes};
    EXPECT_EQ(Failure([&] { g.BTNEXCLUSAOClick(); }), "");
    EXPECT_EQ(count(), "0");
    EXPECT_EQ(test::ReadFile(file), bytes);
}

namespace {

// Every file below the folder but the database, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() != ".FDB") files[e.path().string()] = ReadWholeFile(e.path());
    return files;
}

}  // namespace

// Names read from the database that a file or a folder here is made of: a
// generated remittance's file name, its bank's number and the beneficiary code
// its names begin with. One that is not a plain file name (a separator, "..",
// an absolute name, a drive, a control character) is refused naming the
// remittance and the value, at "Gerar Remessa" and at the PDF alone, and
// nothing is written, in the program's folder or outside it.
TEST_F(BoletoScreens, NamesFromTheDatabaseThatAreNotPlainFileNamesWriteNothing) {
    test::TempDir outside;
    const fs::path folder = dir / "REMESSA_389";
    const int id = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    Title(1, id, "10");
    BoletoRemessaEngine(*dm).GenerateRemittance(id, today, boleto::Regenerate::No);
    fs::remove_all(folder);  // a station whose folder lacks the file
    const std::string where = " WHERE ID_REMESSA = " + std::to_string(id);
    const std::string absolute = (outside / "fora.CRM").string();
    const struct {
        std::string value;
        std::string shown;
    } names[] = {{"../../fora.CRM", "\"../../fora.CRM\""}, {absolute, "\"" + absolute + "\""},
                 {"..\\fora.CRM", "\"..\\fora.CRM\""},      {"sub/fora.CRM", "\"sub/fora.CRM\""},
                 {"C:fora.CRM", "\"C:fora.CRM\""},          {"fora\r\n.CRM", "\"fora??.CRM\""},
                 {"..", "\"..\""}};
    const auto before = Tree(dir.path());
    auto refusedWith = [&](const std::string& what, const std::string& shown) {
        return "A Remessa Nº 8 tem no banco de dados " + what + " " + shown +
               ", que não forma um nome simples de arquivo: nenhum arquivo foi gravado.";
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.value);
        db::Query q(dm->CONEXAO, dm->Trans, "Q");
        q.SQL.Add("UPDATE BOLETO_REMESSA_ARQUIVO SET ARQUIVO = :ARQUIVO" + where);
        q.ParamByName("ARQUIVO").SetAsString(n.value);
        q.ExecSQL();
        dm->CommitRetaining();
        const std::string refused = refusedWith("o nome de arquivo", n.shown);
        EXPECT_EQ(Failure([&] { BoletoRemessaEngine(*dm).GenerateRemittance(id, today, boleto::Regenerate::SameFile); }),
                  refused);
        EXPECT_EQ(Failure([&] { BoletoRemessaEngine(*dm).RewritePdf(id); }), refused);
        TFormBoletoRemessa f;
        ASSERT_TRUE(f.QRY.Locate("ID", {db::Value(int64_t(id))}));
        EXPECT_EQ(Failure([&] { f.BTNREMESSAClick(); }), refused);
        EXPECT_FALSE(fs::is_regular_file((folder / n.value).lexically_normal()));
    }
    Exec("UPDATE BOLETO_REMESSA_ARQUIVO SET ARQUIVO = '" + Base() + ".CRM'" + where);

    // a bank's number and a beneficiary code the names are made of, in a remittance still open
    const int open = BoletoRemessaEngine(*dm).GetOpenRemessa(1).Id;
    Title(2, open, "20");
    const std::string row = " WHERE ID = " + std::to_string(open);
    Exec("UPDATE BOLETO_REMESSA SET CODIGO_BACEN = '../'" + row);
    EXPECT_EQ(Failure([&] { BoletoRemessaEngine(*dm).GenerateRemittance(open, today, boleto::Regenerate::No); }),
              "A Remessa Nº 9 tem no banco de dados o código de banco \"../\", que não forma um nome simples de "
              "arquivo: nenhum arquivo foi gravado.");
    Exec("UPDATE BOLETO_REMESSA SET CODIGO_BACEN = '389', CEDENTE_CODIGO = '../..'" + row);
    EXPECT_EQ(Failure([&] { BoletoRemessaEngine(*dm).GenerateRemittance(open, today, boleto::Regenerate::No); }),
              "A Remessa Nº 9 tem no banco de dados o código de cedente \"../..\", que não forma um nome simples de "
              "arquivo: nenhum arquivo foi gravado.");
    EXPECT_EQ(Committed("SELECT SITUACAO FROM BOLETO_REMESSA" + row), "A");
    EXPECT_EQ(Tree(dir.path()), before) << "nothing written in the program's folder";
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "fora.CRM"));
}
