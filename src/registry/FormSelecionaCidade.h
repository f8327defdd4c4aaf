#pragma once

#include <string>
#include <vector>

#include "registry/FormBaseSeleciona.h"
#include "registry/RegistryCommon.h"

class QComboBox;
class QLineEdit;

namespace qk::registry {

// The list "Estado": the states and "EX", nothing chosen.
QComboBox* StateList(QWidget* parent);
void SelectState(QComboBox& list, const std::string& uf);
// The city search: the chosen state and the beginning of the name.
std::vector<std::string> CitySearch(const QComboBox& uf, const QLineEdit& name, Params& params);

// Searches the cities of one state (or the places abroad, "EX") by the
// beginning of their name.
class TFormSelecionaCidade : public TFormBaseSeleciona {
public:
    explicit TFormSelecionaCidade(QWidget* parent = nullptr);

    QComboBox* ComboBoxUF = nullptr;
    QLineEdit* EDTPESQUISA = nullptr;

    void BTNBUSCAClick() override;

protected:
    void FormShow() override;
};

// Countries are the places abroad of CIDADE.
class TFormSelecionaPais : public TFormBaseSeleciona {
public:
    explicit TFormSelecionaPais(QWidget* parent = nullptr);

    QLineEdit* EDTPESQUISA = nullptr;

    void BTNBUSCAClick() override;
};

}  // namespace qk::registry
