#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Query.h"
#include "registry/MasterDataFixture.h"
#include "support/TempDatabase.h"

namespace qk::test {

// The master data of the registration tests, plus items 10 and 11 and a
// customer, person 2.
struct OperationsFixture : MasterDataFixture {
    void SetUp() override {
        MasterDataFixture::SetUp();
        AddItem(10, "A10", "ITEM A");
        AddItem(11, "B11", "ITEM B");
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS) VALUES (2, '2024-01-01 10:00', 'S', 'F', 'N', '11144477735', 'CLIENTE UM', 'RS', "
             "4314902, 1058)");
        Exec("SET GENERATOR GEN_PESSOA TO 2");
    }

    // What the database holds committed ("(nenhuma linha)" without rows).
    std::string Committed(const std::string& sql) { return CommittedScalar(dm->CONEXAO, sql); }
};

}  // namespace qk::test
