#pragma once
// A till: the invoice tests' company and products, a consumer-receipt series
// (ID 3, till 1, series 2), cash as the form of payment, and the till of
// that series over the same fiscal data module.
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "invoicing/NoteFixture.h"
#include "pos/PdvTill.h"
#include "registry/FormStatus1.h"

namespace qk::test {

struct TillFixture : NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        for (const char* sql : {
                 "INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, "
                 "ULTIMO_NUMERO, SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, "
                 "ACESSO_CADGERAL, INCLUIR_CADGERAL) VALUES (3, '2024-01-01 10:00', 'S', 1, 1, 65, 2, 0, 5102, 'S', "
                 "'N', 'N', 'S', 'S')",
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, "
                 "'2024-01-01 10:00', 'S', '01', 'DINHEIRO')",
                 "UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', VALOR_UNITARIO_VENDA = 5 WHERE ID = 1",
                 "UPDATE ESTOQUE_ITEM SET ICMSSN_TRIBUTACAO = '102', VALOR_UNITARIO_VENDA = 12.5, "
                 "CODIGO_BARRAS = '7891234567895' WHERE ID = 2",
             })
            Exec(sql);
        // a till sells only with the certificate and the CSC set (an authority's tests set its own)
        WriteFiscalSettings((dir.path() / "certificado.pfx").string(), "senha");
        till = std::make_unique<pos::PdvTill>(*dm, *dfe, 3);
    }
    void TearDown() override {
        till.reset();
        NoteFixture::TearDown();
    }

    // A sale of the given codes, one of each, paid in cash to the cent.
    void Sell(std::initializer_list<const char*> codes) {
        till->StartSale();
        for (const char* code : codes) till->AddItem(code, Money::FromInt(1));
        const Money total = till->Sale().GetNoteQuery().FieldByName("VALOR_TOTAL_NOTA").AsCurrency();
        till->Sale().AddPayment(1, "01", total, Money());
        till->FinishSale();
    }

    std::string Memo() { return dfe->FormStatus1().MemoResposta->toPlainText().toStdString(); }
    bool Green() { return dfe->FormStatus1().lblStatus->styleSheet().contains("green"); }

    std::string Column(int id, const std::string& column) {
        return Scalar("SELECT " + column + " FROM NOTA WHERE ID = " + std::to_string(id));
    }
    int Count(const std::string& sql) { return std::stoi(Scalar("SELECT COUNT(*) FROM " + sql)); }

    std::unique_ptr<pos::PdvTill> till;
};

}  // namespace qk::test
