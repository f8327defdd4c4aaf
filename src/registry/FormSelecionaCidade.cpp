/*
 * Provides two pickers over the CIDADE table, one for the cities of a state and one for countries,
 * which are its rows with state "EX". The state list and the city query are free functions, so
 * other forms can use the same search. In both pickers a search collects SQL lines and parameters
 * together and reopens the grid's query with them.
 */
#include "registry/FormSelecionaCidade.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <stdexcept>

#include "platform/ui/DBGrid.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

QComboBox* StateList(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName("ComboBoxUF");
    for (auto& uf : kStatesAndAbroad) c->addItem(QString::fromStdString(uf));
    // Qt selects the first item added to an empty list; -1 undoes that, so CitySearch refuses to
    // run until a state is chosen.
    c->setCurrentIndex(-1);
    return c;
}

// Names are compared without regard to case and accents: "são" finds "SÃO PAULO".
std::vector<std::string> CitySearch(const QComboBox& uf, const QLineEdit& name, Params& params) {
    if (uf.currentText().isEmpty()) throw std::runtime_error("Informe a UF.");
    // Replaces whatever the caller had in params, so it must come before TextMatch adds to them.
    params = {{"UF", uf.currentText().toStdString()}};
    return {"SELECT * FROM CIDADE", "WHERE UF  = :UF",
            "AND " + TextMatch(params, "NOME", name.text().toStdString(), TextAt::Start, {"NOME"})};
}

void SelectState(QComboBox& list, const std::string& uf) {
    // An unknown state makes findText return -1, which leaves nothing selected. The match is
    // exact: "sp" does not select "SP".
    list.setCurrentIndex(list.findText(QString::fromStdString(uf)));
}

TFormSelecionaCidade::TFormSelecionaCidade(QWidget* parent) : TFormBaseSeleciona("FormSelecionaCidade", parent) {
    SetHeaderText("Selecionar Cidade");
    ComboBoxUF = AddRowTo(SearchLayout, "Estado", StateList(GroupBox1));
    EDTPESQUISA = AddRowTo(SearchLayout, "Nome Cidade", new QLineEdit(GroupBox1));
    EDTPESQUISA->setObjectName("EDTPESQUISA");
    DBGrid1->AddColumn("ID", "Código", 80);
    DBGrid1->AddColumn("NOME", "Nome da Cidade", 300);
    DBGrid1->AddColumn("UF", "UF", 40);
}

void TFormSelecionaCidade::FormShow() {
    auto& user = Dm().QRYUSUARIO;
    // Proposes the state of the system user; with no user row the list is left unselected. This
    // happens on every show, replacing an earlier choice.
    std::string uf = user.Active() && !user.IsEmpty() ? user.FieldByName("UF_CIDADE").AsString() : std::string();
    SelectState(*ComboBoxUF, uf);
    TFormBaseSeleciona::FormShow();
}

void TFormSelecionaCidade::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    Params params;
    auto lines = CitySearch(*ComboBoxUF, *EDTPESQUISA, params);
    Reopen(QRY, lines, params);
}

TFormSelecionaPais::TFormSelecionaPais(QWidget* parent) : TFormBaseSeleciona("FormSelecionaPais", parent) {
    setCaption("Tabela de Países - Selecionar País");
    SetHeaderText("Tabela de Países - Selecionar País");
    EDTPESQUISA = AddRowTo(SearchLayout, "Nome do País", new QLineEdit(GroupBox1));
    EDTPESQUISA->setObjectName("EDTPESQUISA");
    DBGrid1->AddColumn("ID_PAIS", "Código País", 100);
    DBGrid1->AddColumn("NOME", "Nome do País", 300);
}

void TFormSelecionaPais::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    Params params = {{"UF", "EX"}};
    // Matches anywhere in the name, unlike the city search, which matches from its start.
    const std::string name = TextMatch(params, "NOME", EDTPESQUISA->text().toStdString(), TextAt::Anywhere, {"NOME"});
    Reopen(QRY, {"SELECT ID_PAIS, NOME", "FROM CIDADE", "WHERE UF = :UF", "AND " + name, "ORDER BY NOME"}, params);
}

}  // namespace qk::registry
