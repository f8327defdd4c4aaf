#pragma once
#include <functional>
#include <memory>
#include <string>

#include "registry/FormBaseSeleciona.h"
#include "registry/RegistryCommon.h"

class QLineEdit;

namespace qk::ui {
class RadioGroup;
}

namespace qk::registry {

class TFormBase;

// The person kind and masked document columns of the person pickers:
// "Usuário" for the company's own row, else the kind's name.
void CalcPersonColumns(db::Dataset& ds);

// The "Tipo" radio group of the person searches ("Todos", "Pessoa Física",
// "Pessoa Jurídica") and the WHERE line its chosen item adds.
ui::RadioGroup* KindGroup(QWidget* parent);
std::string KindCondition(const ui::RadioGroup& g);

// Searches people by name, document, kind, phone and contact.
class TFormSelecionaPessoa : public TFormBaseSeleciona {
public:
    explicit TFormSelecionaPessoa(QWidget* parent = nullptr);

    QLineEdit* EDTPESQUISA = nullptr;
    QLineEdit* EDTPESQUISADOC = nullptr;
    ui::RadioGroup* RadioGroupTIPO = nullptr;
    QLineEdit* EDTPESQUISAFONE = nullptr;
    QLineEdit* EDTPESQUISAEMAIL = nullptr;
    QPushButton* BTNINCLUSAO = nullptr;

    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick();

    // 0 when nobody has the document, the person's ID when one has it, -1
    // when several have it; the list stays on the matches.
    int FindByDocument(const std::string& document);
    // Searches list natural persons only.
    void FilterNaturalPersons();

protected:
    void FormShow() override;

private:
    void OpenWith(const std::vector<std::string>& conditions,
                  const Params& params);
};

// One row per stored e-mail address of the people found.
class TFormSelecionaPessoaEmail : public TFormBaseSeleciona {
public:
    explicit TFormSelecionaPessoaEmail(QWidget* parent = nullptr);

    QLineEdit* EDTPESQUISA = nullptr;
    QLineEdit* EDTPESQUISAEMAIL = nullptr;
    ui::RadioGroup* RadioGroupTIPO = nullptr;

    void BTNBUSCAClick() override;
};

}  // namespace qk::registry
