// Every search that takes a name finds its record whatever the case and the
// accents typed ("JOAO" finds "JOÃO DA SILVA"), and what is typed never
// changes the statement.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

#include "MasterDataFixture.h"
#include "registry/FormCFOP.h"
#include "registry/FormEstoqueGrupo.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormEstoqueLocal.h"
#include "registry/FormPESSOA.h"
#include "registry/FormSelecionaCidade.h"
#include "registry/FormSelecionaEstoqueItem.h"
#include "registry/FormSelecionaNCM.h"
#include "registry/FormSelecionaPessoa.h"

namespace qk {
namespace {

using namespace registry;

// Starts from the first row wherever the cursor was, and keeps order and repeats. An empty dataset
// gives an empty list, so comparing the whole result also detects surplus rows.
std::vector<std::string> NamesIn(db::Dataset& q, const char* column) {
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.FieldByName(column).AsString());
    return out;
}

// Adds accented rows beside the plain ones of the base fixture. Person 2 has different words in
// name, trade name, address, contact and city, so each search can be shown to reach its own
// column.
struct NameSearches : test::MasterDataFixture {
    void SetUp() override {
        // Has to run first: it creates the data module that Exec uses and the unit, location and
        // rate that AddItem refers to.
        MasterDataFixture::SetUp();
        for (const char* sql : {
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (3549904, 1058, 'S', 'SÃO JOSÉ DOS CAMPOS', "
                 "'SP')",
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (9999999, 300, 'S', 'ÁUSTRIA', 'EX')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, FANTASIA, "
                 "ENDERECO, CONTATO_NOME, CONTATO_EMAIL1, UF_CIDADE, ID_CIDADE, ID_PAIS) VALUES (2, '2024-01-01 10:00', "
                 "'S', 'F', 'N', '52998224725', 'JOÃO DA SILVA', 'PADARIA SÃO JOÃO', 'RUA DA CONCEIÇÃO', 'JOSÉ', "
                 "'Joao.Silva@Exemplo.com', 'SP', 3549904, 1058)",
                 "INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, "
                 "MOVIMENTA_PEDIDO, MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, "
                 "BCICMS_DESCONTO) VALUES (2, '2024-01-01 10:00', 'S', 'AÇÚCARES E DOCES', 0, 'N', 'N', 'S', 'N', 'N', "
                 "'N', 'N')",
                 "INSERT INTO ESTOQUE_LOCAL (ID, DATA_CADASTRO, ATIVO, NOME) VALUES (2, '2024-01-01 10:00', 'S', "
                 "'DEPÓSITO CENTRAL')",
                 "INSERT INTO CFOP (ID, DESCRICAO, RESUMO) VALUES (1202, 'Devolução de venda', 'DEVOLUÇÃO DE VENDA')",
                 "INSERT INTO CFOP (ID, DESCRICAO, RESUMO) VALUES (5102, 'Venda de mercadoria', 'VENDA DE MERCADORIA')",
                 "INSERT INTO NATUREZA_OPERACAO (ID, DATA_CADASTRO, ATIVO, CFOP, DESCRICAO, FIN_DEVOLUCAO, FIN_AJUSTE, "
                 "EXP_ESTOQUE, GERA_DUPLICATA, INC_VENDA_VISTAPRAZO, DE_OLHO_NO_IMPOSTO) VALUES (3, '2024-01-01 10:00', "
                 "'S', 1202, 'DEVOLUÇÃO DE VENDA', 'S', 'N', 'S', 'N', 'N', 'N')",
                 "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('02011000', 'Carnes de bovino, em carcaças')",
             })
            Exec(sql);
        // AddItem puts the item in group 1, so it is moved to group 2 afterwards. The search by
        // group then has to find it through "AÇÚCARES E DOCES", since "acucares" does not occur in
        // the item's own name.
        AddItem(7, "7", "AÇÚCAR CRISTAL");
        Exec("UPDATE ESTOQUE_ITEM SET ID_GRUPO = 2 WHERE ID = 7");
    }
};

// A search of form F: the text typed into its box, the search run, the
// column of the rows it lists.
using NameSearch = std::function<std::vector<std::string>(const std::string&)>;
// F is deduced from the pointer to the edit box when the last two arguments are left out. A lambda
// cannot be matched against std::function<void(F&)> during deduction, so cases that pass one name
// the form explicitly, as in TypingInto<TFormCFOP>. By default BTNBUSCAClick runs the search and
// QRY holds the rows.
template <class F>
NameSearch TypingInto(QLineEdit* F::*box, const char* column, std::function<void(F&)> run = {},
              std::function<db::Dataset&(F&)> rows = {}) {
    // Captures by copy because the returned function outlives this call and its arguments.
    return [=](const std::string& typed) {
        // A new form for each search, so no text or result is left over from the one before.
        F f;
        (f.*box)->setText(QString::fromStdString(typed));
        if (run) run(f);
        else f.BTNBUSCAClick();
        // The names are copied out before the form, which owns the dataset, is destroyed on
        // return.
        return NamesIn(rows ? rows(f) : f.QRY, column);
    };
}

// Each case runs its form twice, once with a name that must be found and once with text that must
// find nothing.
TEST_F(NameSearches, ANameTypedWithoutItsAccentsFindsItsRecordInEverySearch) {
    struct Case {
        const char* search;
        NameSearch run;
        std::string typed;
        // The value in the listed column, which need not be the column searched: typing "jose"
        // matches the contact JOSÉ, and the list shows JOÃO DA SILVA.
        std::string found;
    };
    // The forms are not built here; each entry holds a function that does so when it is called.
    // The general register has three entries for one box, which searches trade name, address and
    // city alike. In the CFOP table "devolucao de" has to leave out 5102, VENDA DE MERCADORIA.
    const std::vector<Case> cases = {
        {"cadastro geral, nome", TypingInto(&TFormPESSOA::EDTPESQUISA, "NOME"), "joao da silva", "JOÃO DA SILVA"},
        {"cadastro geral, fantasia", TypingInto(&TFormPESSOA::EDTPESQCIDADE, "NOME"), "padaria sao joao", "JOÃO DA SILVA"},
        {"cadastro geral, endereço", TypingInto(&TFormPESSOA::EDTPESQCIDADE, "NOME"), "conceicao", "JOÃO DA SILVA"},
        {"cadastro geral, cidade", TypingInto(&TFormPESSOA::EDTPESQCIDADE, "NOME"), "sao jose", "JOÃO DA SILVA"},
        {"cadastro geral, e-mail", TypingInto(&TFormPESSOA::EDTPESQUISAFONE_EMAIL, "NOME"), "JOAO.SILVA@", "JOÃO DA SILVA"},
        {"seleção de pessoa", TypingInto(&TFormSelecionaPessoa::EDTPESQUISA, "NOME"), "Joao", "JOÃO DA SILVA"},
        {"seleção de e-mail", TypingInto(&TFormSelecionaPessoaEmail::EDTPESQUISAEMAIL, "NOME"), "jose", "JOÃO DA SILVA"},
        {"seleção de cidade", TypingInto<TFormSelecionaCidade>(&TFormSelecionaCidade::EDTPESQUISA, "NOME",
                                                           [](TFormSelecionaCidade& f) {
                                                               // The city picker needs its state chosen before the
                                                               // search, so it cannot use the default click alone.
                                                               f.ComboBoxUF->setCurrentText("SP");
                                                               f.BTNBUSCAClick();
                                                           }),
         "sao jose", "SÃO JOSÉ DOS CAMPOS"},
        {"seleção de país", TypingInto(&TFormSelecionaPais::EDTPESQUISA, "NOME"), "austria", "ÁUSTRIA"},
        {"seleção de itens, nome", TypingInto(&TFormSelecionaEstoqueItem::EDTPESQUISANOME, "NOME"), "acucar", "AÇÚCAR CRISTAL"},
        {"seleção de itens, grupo", TypingInto(&TFormSelecionaEstoqueItem::EDTPESQUISAGRUPO, "NOME"), "acucares",
         "AÇÚCAR CRISTAL"},
        {"cadastro de itens", TypingInto(&TFormEstoqueItem::EDTPESQUISANOME, "NOME"), "Acucar Cristal", "AÇÚCAR CRISTAL"},
        {"grupos de estoque", TypingInto(&TFormEstoqueGrupo::EDTPESQUISA, "NOME"), "acucares", "AÇÚCARES E DOCES"},
        {"locais de estoque", TypingInto(&TFormEstoqueLocal::EDTPESQUISA, "NOME"), "deposito", "DEPÓSITO CENTRAL"},
        {"naturezas de operação", TypingInto(&TFormCFOP::EDTPESQUISA, "DESCRICAO"), "devolucao", "DEVOLUÇÃO DE VENDA"},
        {"tabela de CFOP", TypingInto<TFormCFOP>(&TFormCFOP::EDTPESQUISATABELA, "RESUMO",
                                             [](TFormCFOP& f) { f.BTNBUSCATABELAClick(); },
                                             [](TFormCFOP& f) -> db::Dataset& { return f.QRYCFOP; }),
         "devolucao de", "DEVOLUÇÃO DE VENDA"},
        {"seleção de NCM", TypingInto(&TFormSelecionaNCM::EDTPESQUISANOME, "DESCRICAO"), "CARNES DE BOVINO, EM CARCACAS",
         "Carnes de bovino, em carcaças"},
    };
    for (const Case& c : cases) {
        // Compares the complete list, so a search that finds the right record along with others
        // fails too.
        EXPECT_EQ(c.run(c.typed), std::vector<std::string>{c.found}) << c.search << " [" << c.typed << "]";
        // typed text is a value compared, never part of the statement
        EXPECT_EQ(c.run("' OR 1=1 --"), std::vector<std::string>{}) << c.search;
    }
}

}  // namespace
}  // namespace qk
